#pragma once

#include <QStringList>

class QFont;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace velmora {

// The classic report workbench's editor pane: the column ruler over the editor that holds
// the statement in its first line and the layout below it, and the editor's context menu.
// The ruler keeps the editor's font so that its marks stand over the editor's columns.
class WorkbenchEditor {
public:
    // Makes the ruler, the editor and the menu on pane; the menu is owned by window.
    WorkbenchEditor(QWidget& pane, QWidget& window, const QString& ruler);

    // The editor's lines; none for an empty editor.
    QStringList lines() const;
    void setLines(const QStringList& lines);
    // The first line replaced, or added to an empty editor.
    void replaceFirstLine(const QString& line);
    // The selected lines joined into one, line breaks becoming blanks.
    void joinSelectedLines();
    // The selection's letters a to z in upper case; other letters stay as they are.
    void upperCaseSelection();
    void setFont(const QFont& font);
    void setWrapped(bool wrapped);

    QLabel* ruler = nullptr;
    QPlainTextEdit* editor = nullptr;
    QMenu* menu = nullptr;

private:
    void replaceSelection(QString (*change)(QString));
};

} // namespace velmora
