/*
 * Lays out four step buttons around an info label and keeps both in line with a data set it does
 * not own. A click goes through move(), which steps the data set and then calls refresh(), where
 * the label text and the enabled states are read anew. Nothing here listens to the data set, so
 * code that moves or reloads it elsewhere has to call refresh() itself.
 */
#include "platform/grid/ui/RowNavigator.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace velmora {

RowNavigator::RowNavigator(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    struct Spec {
        Step step;
        const char* name;
        const char* text;
        const char* hint;
    };
    static const Spec specs[] = {{Step::First, "btnFirst", "|<", "İlk Kayıt"},
                                 {Step::Prior, "btnPrior", "<", "Önceki Kayıt"},
                                 {Step::Next, "btnNext", ">", "Sonraki Kayıt"},
                                 {Step::Last, "btnLast", ">|", "Son Kayıt"}};
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    // The table's order is the order on screen, and the label goes in just ahead of the Next
    // button. Slots in m_buttons follow the enum value instead, so Step has to keep the values 0
    // to 3 for that four-element array.
    for (const Spec& spec : specs) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setText(QString::fromLatin1(spec.text));
        b->setToolTip(QString::fromUtf8(spec.hint));
        b->setAutoRaise(true);
        // Matches m_buttonsVisible, which starts as false.
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, step = spec.step] { move(step); });
        m_buttons[static_cast<int>(spec.step)] = b;
        if (spec.step == Step::Next)
            layout->addWidget(m_info);
        layout->addWidget(b);
    }
    layout->addStretch(1);
}

void RowNavigator::setDataSet(DataSet* dataSet)
{
    m_dataSet = dataSet;
    refresh();
}

void RowNavigator::setInfoFormat(const QString& format)
{
    m_format = format;
    refresh();
}

void RowNavigator::setButtonsVisible(bool visible)
{
    m_buttonsVisible = visible;
    for (QToolButton* b : m_buttons)
        b->setVisible(visible);
}

QToolButton* RowNavigator::button(Step step) const
{
    return m_buttons[static_cast<int>(step)];
}

QString RowNavigator::infoText() const
{
    if (!m_dataSet || !m_dataSet->isActive())
        return {};
    // The replacements work on a copy so that m_format keeps its placeholders for the next row.
    return QString(m_format)
        .replace(QLatin1String("[RecordIndex]"), QString::number(m_dataSet->recNo()))
        .replace(QLatin1String("[RecordCount]"), QString::number(m_dataSet->recordCount()));
}

void RowNavigator::refresh()
{
    m_info->setText(infoText());
    // An empty data set counts as inactive here, which disables all four buttons. Row numbers
    // start at 1: on row 1 of 5 only Next and Last are enabled, on row 5 only First and Prior.
    const bool active = m_dataSet && m_dataSet->isActive() && !m_dataSet->isEmpty();
    const int at = active ? m_dataSet->recNo() : 0;
    const int count = active ? m_dataSet->recordCount() : 0;
    button(Step::First)->setEnabled(active && at > 1);
    button(Step::Prior)->setEnabled(active && at > 1);
    button(Step::Next)->setEnabled(active && at < count);
    button(Step::Last)->setEnabled(active && at < count);
}

void RowNavigator::move(Step step)
{
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    try {
        switch (step) {
        case Step::First:
            m_dataSet->first();
            break;
        case Step::Prior:
            m_dataSet->prior();
            break;
        case Step::Next:
            m_dataSet->next();
            break;
        case Step::Last:
            m_dataSet->last();
            break;
        }
    } catch (const AppError& e) {
        emit errorShown(e.message());
    }
    // Also runs after a caught error, so the label and buttons show where the data set stands now.
    refresh();
}

} // namespace velmora
