#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <functional>

class QHBoxLayout;
class QHeaderView;
class QLabel;
class QMimeData;
class QToolButton;

namespace velmora {

// The group-by box above a grid's titles: a column title dragged into it groups by that
// column at the level where it is dropped; the grouped columns show as buttons in level
// order, and a button dragged out of the box (or its "Gruplamayı Kaldır" menu item) releases
// its level. The box only reports what was asked; the view regroups.
class GroupByBox : public QFrame {
    Q_OBJECT
public:
    // The drag data of a column title or a level button: the field's name.
    static const QString ColumnMimeType;
    static QMimeData* columnMime(const QString& fieldName);
    // The field a drag carries; empty when it carries none.
    static QString fieldOf(const QMimeData* mime);

    explicit GroupByBox(QWidget* parent = nullptr);

    // The grouped columns in level order: field names and captions.
    void setLevels(const QStringList& fields, const QStringList& captions);
    QStringList fields() const { return m_fields; }
    QToolButton* button(const QString& fieldName) const;
    // The level a column dropped at x (box coordinates) takes: the buttons left of x.
    int dropPosition(int x) const;

    // Titles of this header may be dragged into the box; fieldOfSection names a section's
    // field, empty for one that cannot group.
    void acceptTitlesOf(QHeaderView* header, std::function<QString(int)> fieldOfSection);

signals:
    void columnDropped(const QString& fieldName, int position);
    void levelReleased(const QString& fieldName);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool buttonEvent(QToolButton* button, QEvent* event);
    bool headerEvent(QEvent* event);

    QHBoxLayout* m_layout = nullptr;
    QLabel* m_hint = nullptr;
    QStringList m_fields;
    std::vector<QToolButton*> m_buttons;
    QPointer<QHeaderView> m_header;
    std::function<QString(int)> m_fieldOfSection;
    QPoint m_pressedAt;
    int m_pressedSection = -1;
};

} // namespace velmora
