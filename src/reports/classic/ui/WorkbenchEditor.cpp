/*
 * Builds the ruler, editor and context menu of the workbench and edits the text as a list of
 * lines. Whole-text changes pass through lines() and setLines(), while changes to a selection pass
 * through replaceSelection(), which takes a plain function from text to text. No copy of the text
 * is kept: the QPlainTextEdit is the only store, so each call reads it afresh.
 */
#include "reports/classic/ui/WorkbenchEditor.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace velmora {

WorkbenchEditor::WorkbenchEditor(QWidget& pane, QWidget& window, const QString& rulerText)
{
    auto* layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ruler = new QLabel(rulerText, &pane);
    ruler->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(ruler);
    editor = new QPlainTextEdit(&pane);
    editor->setObjectName(QStringLiteral("MM"));
    // A wrapped line would no longer stand under the ruler's marks.
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(editor, 1);
    menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // The signal gives a point in the editor's coordinates, while popup() needs a screen position.
    QObject::connect(editor, &QWidget::customContextMenuRequested, menu,
                     [this](const QPoint& at) { menu->popup(editor->mapToGlobal(at)); });
}

QStringList WorkbenchEditor::lines() const
{
    QStringList all = editor->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives one empty string, which is turned into no lines. A text "A"
    // with a line break after it still gives two, "A" and an empty one.
    if (all.size() == 1 && all.front().isEmpty())
        all.clear();
    return all;
}

// setPlainText() also clears the undo history, so the user cannot step back past this call.
void WorkbenchEditor::setLines(const QStringList& all)
{
    editor->setPlainText(all.join(QLatin1Char('\n')));
}

void WorkbenchEditor::replaceFirstLine(const QString& line)
{
    QStringList all = lines();
    if (all.isEmpty())
        all << line;
    else
        all[0] = line;
    setLines(all);
}

void WorkbenchEditor::replaceSelection(QString (*change)(QString))
{
    QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection())
        return;
    // toPlainText() on the fragment gives ordinary line breaks, where selectedText() would give
    // Unicode paragraph separators that joinSelectedLines() does not look for. insertText()
    // replaces the selection.
    cursor.insertText(change(cursor.selection().toPlainText()));
}

void WorkbenchEditor::joinSelectedLines()
{
    replaceSelection([](QString text) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    });
}

void WorkbenchEditor::upperCaseSelection()
{
    replaceSelection([](QString text) {
        for (QChar& c : text)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
        return text;
    });
}

void WorkbenchEditor::setFont(const QFont& font)
{
    editor->setFont(font);
    ruler->setFont(font);
}

void WorkbenchEditor::setWrapped(bool wrapped)
{
    // Wrapping only affects the display; lines() returns the same lines either way.
    editor->setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

} // namespace velmora
