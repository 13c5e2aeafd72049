#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace velmora {

class FilterRow;

// The filter box under a grid: the filter as text, a switch that turns it on and off, and a
// button that clears every criterion. Shown while there is a filter, or always.
class FilterBox : public QWidget {
    Q_OBJECT
public:
    explicit FilterBox(FilterRow* row, QWidget* parent = nullptr);

    QCheckBox* activeBox() const { return m_active; }
    QToolButton* clearButton() const { return m_clear; }
    QString text() const;
    // Off: never shown, whatever the filter.
    void setEnabledByOwner(bool enabled);
    // Shown also while no filter is set.
    void setAlwaysShown(bool always);
    // Shows the row's filter again (after FilterRow::setCriteria, which hands nothing over).
    void refresh();

private:

    FilterRow* m_row;
    QCheckBox* m_active = nullptr;
    QLabel* m_text = nullptr;
    QToolButton* m_clear = nullptr;
    bool m_enabled = true;
    bool m_always = false;
};

} // namespace velmora
