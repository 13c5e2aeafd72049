/*
 * Shows the grouped columns as buttons and turns drags into requests. An event filter watches both
 * the level buttons and the viewport of a grid header, starts a drag carrying the field name, and
 * the box's drop handlers read that name back. The outcome leaves as columnDropped or
 * levelReleased, and the buttons change when setLevels is called. m_fields and m_buttons run in
 * parallel, so an index in one names the same level in the other.
 */
#include "platform/grid/ui/GroupByBox.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

namespace velmora {

const QString GroupByBox::ColumnMimeType = QStringLiteral("application/x-velmora-grid-column");

QMimeData* GroupByBox::columnMime(const QString& fieldName)
{
    auto* mime = new QMimeData;
    mime->setData(ColumnMimeType, fieldName.toUtf8());
    return mime;
}

QString GroupByBox::fieldOf(const QMimeData* mime)
{
    return mime && mime->hasFormat(ColumnMimeType) ? QString::fromUtf8(mime->data(ColumnMimeType)) : QString();
}

GroupByBox::GroupByBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    setMinimumHeight(fontMetrics().height() + 14);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 3, 6, 3);
    m_layout->setSpacing(4);
    m_hint = new QLabel(QStringLiteral("Gruplamak istediğiniz sütun başlığını buraya sürükleyin"), this);
    m_hint->setEnabled(false);
    m_layout->addWidget(m_hint);
    m_layout->addStretch(1);
}

// Replaces all buttons, keeping m_fields and m_buttons the same length and order.
void GroupByBox::setLevels(const QStringList& fields, const QStringList& captions)
{
    // Deletion is deferred because a button's menu and its drag both emit levelReleased from
    // inside that button's own event handling, and a listener may call setLevels from there.
    for (QToolButton* b : m_buttons)
        b->deleteLater();
    m_buttons.clear();
    m_fields = fields;
    m_hint->setVisible(fields.isEmpty());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("group_") + fields.at(i));
        // A missing caption falls back to the field name.
        b->setText(captions.value(i, fields.at(i)));
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        // The handler keeps its own copy of the name, since m_fields may be replaced while the
        // menu is open.
        const QString field = fields.at(i);
        connect(b, &QWidget::customContextMenuRequested, this, [this, b, field](const QPoint& at) {
            QMenu menu;
            QAction* release = menu.addAction(QStringLiteral("Gruplamayı Kaldır"));
            if (menu.exec(b->mapToGlobal(at)) == release)
                emit levelReleased(field);
        });
        b->installEventFilter(this);
        // Buttons before the hint and the stretch, in level order.
        m_layout->insertWidget(static_cast<int>(i), b);
        m_buttons.push_back(b);
    }
}

QToolButton* GroupByBox::button(const QString& fieldName) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return m_buttons[size_t(i)];
    }
    return nullptr;
}

// Counts the button centres left of x. With centres at 40, 120 and 200, x = 130 gives 2, x = 10
// gives 0, and x = 300 gives 3, after the last level.
int GroupByBox::dropPosition(int x) const
{
    int position = 0;
    for (const QToolButton* b : m_buttons) {
        if (b->geometry().center().x() < x)
            ++position;
    }
    return position;
}

void GroupByBox::acceptTitlesOf(QHeaderView* header, std::function<QString(int)> fieldOfSection)
{
    m_header = header;
    m_fieldOfSection = std::move(fieldOfSection);
    // The viewport is watched because it is the widget that receives the header's mouse events.
    header->viewport()->installEventFilter(this);
}

void GroupByBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (fieldOf(event->mimeData()).isEmpty())
        return;
    // The drags started here offer just a move, so the drop has to answer with that action.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void GroupByBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (fieldOf(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void GroupByBox::dropEvent(QDropEvent* event)
{
    const QString field = fieldOf(event->mimeData());
    if (field.isEmpty())
        return;
    // Accepting the move makes the drag return something other than IgnoreAction, which tells
    // buttonEvent that the button landed in the box and its level must stay.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const int position = dropPosition(event->position().toPoint().x());
    // The view rebuilds the buttons: the one dragged must outlive its drag.
    QMetaObject::invokeMethod(this, [this, field, position] { emit columnDropped(field, position); },
                              Qt::QueuedConnection);
}

bool GroupByBox::eventFilter(QObject* watched, QEvent* event)
{
    // m_header turns null when the header is destroyed, so it is tested before use.
    if (m_header && watched == m_header->viewport())
        return headerEvent(event);
    if (auto* b = qobject_cast<QToolButton*>(watched); b && std::find(m_buttons.begin(), m_buttons.end(), b) != m_buttons.end())
        return buttonEvent(b, event);
    return QFrame::eventFilter(watched, event);
}

// Starts a drag once a pressed button has moved far enough. Events before that return false, so
// the button still handles them as usual.
bool GroupByBox::buttonEvent(QToolButton* button, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressedAt = mouse->position().toPoint();
        return false;
    }
    if (event->type() != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The distance is the sum of both axes. With a start distance of 10, a move of (4, 5) is 9 and
    // does nothing, while (6, 5) is 11 and starts the drag.
    if (!(mouse->buttons() & Qt::LeftButton)
        || (mouse->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return false;
    const auto at = std::find(m_buttons.begin(), m_buttons.end(), button);
    // The name is copied before the drag, because exec runs an event loop in which the levels may
    // change.
    const QString field = m_fields.value(at - m_buttons.begin());
    // The drag takes over the mouse, so the button is raised here instead of waiting for its own
    // release.
    button->setDown(false);
    auto* drag = new QDrag(button);
    drag->setMimeData(columnMime(field));
    drag->setPixmap(button->grab());
    // Dropped anywhere but the box: the level is released.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction)
        emit levelReleased(field);
    // True keeps the move that began the drag from reaching the button.
    return true;
}

// Watches for a title being pulled upwards. While the box is hidden the header works as if it were
// not watched.
bool GroupByBox::headerEvent(QEvent* event)
{
    if (!isVisible() || !m_fieldOfSection)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressedAt = mouse->position().toPoint();
        // Another mouse button stores -1, and so does a press beside the sections; both keep the
        // moves that follow from starting a drag.
        m_pressedSection = mouse->button() == Qt::LeftButton ? m_header->logicalIndexAt(m_pressedAt) : -1;
        return false;
    }
    if (event->type() != QEvent::MouseMove || m_pressedSection < 0)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A title dragged up out of the titles goes to the box; along them it still moves.
    if (!(mouse->buttons() & Qt::LeftButton) || mouse->position().y() >= 0)
        return false;
    const QString field = m_fieldOfSection(m_pressedSection);
    if (field.isEmpty())
        return false;
    const int section = m_pressedSection;
    // Clearing the pressed section before exec keeps later moves from starting a second drag for
    // the same press.
    m_pressedSection = -1;
    QWidget* viewport = m_header->viewport();
    auto* drag = new QDrag(viewport);
    drag->setMimeData(columnMime(field));
    // The picture is cut from the section's place in the viewport, so it follows scrolling and
    // moved columns.
    drag->setPixmap(viewport->grab(QRect(m_header->sectionViewportPosition(section), 0,
                                         m_header->sectionSize(section), m_header->height())));
    drag->exec(Qt::MoveAction);
    // The titles end their own press off every section: no title click (no sorting) follows.
    const QPointF off(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, off, viewport->mapToGlobal(off), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // This event passes through the box's own filter too, where headerEvent returns false for a
    // release, so it still reaches the header.
    QApplication::sendEvent(viewport, &release);
    return true;
}

} // namespace velmora
