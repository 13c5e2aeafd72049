/*
 * Shows one image in a scene whose coordinates are the image's pixels, so the band drawn in the
 * scene is also the selection on the page. A press sets the anchor, and press, move and release
 * all go through selectTo(), which works the band out afresh from it. Zooming changes the view's
 * transform and leaves the selection alone.
 */
#include "forms/documents/ImageView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPen>
#include <QPixmap>
#include <QWheelEvent>
#include <cmath>

namespace velmora {

ImageView::ImageView(QWidget* parent)
    : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setBackgroundBrush(palette().dark());
    m_page = scene()->addPixmap(QPixmap());
    m_page->setTransformationMode(Qt::SmoothTransformation);
    QPen pen(Qt::blue);
    pen.setStyle(Qt::DashLine);
    pen.setCosmetic(true);
    m_band = scene()->addRect(QRectF(), pen, QColor(0, 0, 255, 40));
    m_band->setZValue(1);
    m_band->hide();
}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    m_page->setPixmap(QPixmap::fromImage(image));
    // Set for each image, since a scene left to work out its own rectangle grows but never
    // shrinks.
    scene()->setSceneRect(QRectF(image.rect()));
    clearSelection();
}

void ImageView::fit()
{
    if (!m_image.isNull())
        fitInView(m_page, Qt::KeepAspectRatio);
}

void ImageView::zoomBy(double factor)
{
    const double next = zoom() * factor;
    // A step past the limits is refused, not clamped: at 45 a factor of 1.25 would give 56.25, so
    // the zoom stays 45.
    if (next < 0.02 || next > 50.0)
        return;
    scale(factor, factor);
}

double ImageView::zoom() const
{
    return transform().m11();
}

void ImageView::clearSelection()
{
    m_selection = QRect();
    m_selecting = false;
    m_band->hide();
}

void ImageView::wheelEvent(QWheelEvent* event)
{
    // One notch is 120 units: -240 gives -2 steps, a factor of 0.64. Smaller turns give 0 and are
    // left to the base class.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    zoomBy(std::pow(1.25, steps));
    event->accept();
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_image.isNull()) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    m_anchor = mapToScene(event->position().toPoint());
    selectTo(event->position().toPoint());
    event->accept();
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    selectTo(event->position().toPoint());
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_selecting || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    selectTo(event->position().toPoint());
    m_selecting = false;
    event->accept();
}

void ImageView::selectTo(const QPoint& viewPoint)
{
    const QRectF band = QRectF(m_anchor, mapToScene(viewPoint)).normalized() & QRectF(m_image.rect());
    // Rounds outwards, so 10.2 to 20.6 becomes 10 to 21 and partly covered pixels count.
    m_selection = band.toAlignedRect() & m_image.rect();
    if (band.isEmpty()) {
        m_band->hide();
        return;
    }
    m_band->setRect(band);
    m_band->show();
}

} // namespace velmora
