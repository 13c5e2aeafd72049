#pragma once

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

namespace velmora {

// Colours SQL: key words, quoted strings, "--" line comments and "/* */" block comments.
class SqlHighlighter : public QSyntaxHighlighter {
public:
    explicit SqlHighlighter(QTextDocument* document);

    // Whether a word is one of the SQL key words coloured (any case).
    static bool isKeyword(const QString& word);

protected:
    void highlightBlock(const QString& text) override;
};

// The SQL editor of the design frame: monospace 10 pt, SQL colours, line numbers in a gutter.
class SqlMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SqlMemo(QWidget* parent = nullptr);

    int gutterWidth() const;
    SqlHighlighter* highlighter() const { return m_highlighter; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SqlMemoGutter;
    void paintGutter(QPaintEvent* event);
    QWidget* m_gutter;
    SqlHighlighter* m_highlighter;
};

} // namespace velmora
