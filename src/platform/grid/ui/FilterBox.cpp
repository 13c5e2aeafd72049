/*
 * Mirrors a FilterRow in a button, a check box and a label. User actions go straight to the row's
 * slots; the row answers with filterChanged, and refresh reads its state back, so the box keeps no
 * filter of its own.
 */
#include "platform/grid/ui/FilterBox.h"

#include "platform/grid/ui/FilterRow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace velmora {

FilterBox::FilterBox(FilterRow* row, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("btnFilterClear"));
    m_clear->setText(QStringLiteral("X"));
    m_clear->setToolTip(QStringLiteral("Filtreyi Temizle"));
    m_clear->setAutoRaise(true);
    m_active = new QCheckBox(this);
    m_active->setObjectName(QStringLiteral("chkFilterActive"));
    m_active->setToolTip(QStringLiteral("Filtre Açık / Kapalı"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblFilterText"));
    layout->addWidget(m_clear);
    layout->addWidget(m_active);
    layout->addWidget(m_text, 1);
    connect(m_clear, &QToolButton::clicked, m_row, &FilterRow::clear);
    connect(m_active, &QCheckBox::toggled, m_row, &FilterRow::setFilterActive);
    connect(m_row, &FilterRow::filterChanged, this, [this] { refresh(); });
    refresh();
}

QString FilterBox::text() const
{
    return m_text->text();
}

void FilterBox::setEnabledByOwner(bool enabled)
{
    m_enabled = enabled;
    refresh();
}

void FilterBox::setAlwaysShown(bool always)
{
    m_always = always;
    refresh();
}

void FilterBox::refresh()
{
    // Keeps toggled silent, because here the check box follows the row and not the user.
    const QSignalBlocker block(m_active);
    m_active->setChecked(m_row->filterActive());
    m_text->setText(m_row->filterText());
    // The label shows the filter last applied, while criteria() reads the editors as they stand
    // and makes them if needed. It is asked only for an enabled box that is not always shown.
    setVisible(m_enabled && (m_always || !m_row->criteria().isEmpty()));
}

} // namespace velmora
