#pragma once

#include <QGraphicsView>
#include <QImage>
#include <QRect>

class QGraphicsPixmapItem;
class QGraphicsRectItem;

namespace velmora {

// A scanned page on screen: the wheel zooms (around the mouse), a drag with the left button
// selects a rectangle of the page.
class ImageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    // The whole page in the window.
    void fit();
    // Zooms by factor, within 1/50 to 50 times.
    void zoomBy(double factor);
    double zoom() const;
    // The selected part of the page in page pixels; empty when none.
    QRect selection() const { return m_selection; }
    void clearSelection();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void selectTo(const QPoint& viewPoint);

    QImage m_image;
    QGraphicsPixmapItem* m_page = nullptr;
    QGraphicsRectItem* m_band = nullptr;
    QPointF m_anchor;
    bool m_selecting = false;
    QRect m_selection;
};

} // namespace velmora
