/*
 * Writes status texts and SQL trace lines into widgets of the main forms. These are looked up by
 * object name at each call, so no pointer can go stale and output is dropped while a form or
 * widget does not exist.
 */
#include "core/ui/MainWindowStatusOutput.h"

#include "core/i18n/Translate.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

namespace velmora {

namespace {

QWidget* topLevelForm(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

} // namespace

void MainWindowStatusOutput::setStatusText(const QString& text, int index)
{
    // While translation is active, panel 0 is emptied instead of showing the text.
    const QString shown = TranslationActive && index == 0 ? QString() : text;
    for (const QString& name : {QStringLiteral("FMain"), QStringLiteral("FMainS")}) {
        QWidget* form = topLevelForm(name);
        auto* bar = form ? form->findChild<QStatusBar*>(QStringLiteral("SB")) : nullptr;
        if (!bar)
            continue;
        const auto panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        if (index >= 0 && index < panels.size()) {
            panels[index]->setText(shown);
            // Draws at once, so the text appears even if the caller keeps the event loop waiting.
            bar->repaint();
        }
    }
}

void MainWindowStatusOutput::traceSql(const QString& line, bool isError)
{
    QWidget* mainForm = topLevelForm(QStringLiteral("FMain"));
    if (!mainForm)
        return;
    auto* pages = mainForm->findChild<QTabWidget*>(QStringLiteral("PCMain"));
    QPlainTextEdit* memo = nullptr;
    // Without pages, "mmoSQL" takes errors too. With pages, page 0 takes ordinary lines and page 1
    // errors; other combinations are dropped.
    if (!pages || (pages->currentIndex() == 0 && !isError))
        memo = mainForm->findChild<QPlainTextEdit*>(QStringLiteral("mmoSQL"));
    else if (pages->currentIndex() == 1 && isError)
        memo = mainForm->findChild<QPlainTextEdit*>(QStringLiteral("mmoSQLError"));
    if (!memo || !memo->isVisible())
        return;
    // The memo is emptied whole, and the new line becomes its first.
    if (memo->blockCount() > 5000)
        memo->clear();
    memo->appendPlainText(line);
}

MainWindowStatusOutput& MainWindowStatusOutput::shared()
{
    static MainWindowStatusOutput output;
    return output;
}

} // namespace velmora
