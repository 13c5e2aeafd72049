/*
 * Gives a plain-text editor SQL colouring and a strip of line numbers on its left. Qt calls
 * highlightBlock for one text block at a time, and the block state carries an open block comment
 * from one line to the next. The strip is a child widget that sits in the left viewport margin and
 * hands its painting back to the editor, which knows where the blocks lie. gutterWidth feeds both
 * the margin and the strip's geometry, so the two stay in step as the line count grows.
 */
#include "reporttool/ui/SqlMemo.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSet>
#include <QTextBlock>

namespace velmora {

// Painting goes back to the memo because the block geometry calls it needs are protected members
// of QPlainTextEdit. The memo is also the parent widget, so m_memo stays valid as long as the
// strip exists.
class SqlMemoGutter : public QWidget {
public:
    explicit SqlMemoGutter(SqlMemo* memo) : QWidget(memo), m_memo(memo) {}
    QSize sizeHint() const override { return {m_memo->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_memo->paintGutter(event); }

private:
    SqlMemo* m_memo;
};

namespace {

// Block states kept by the document. A block without a state reports -1, so the first line counts
// as not being in a comment.
enum State { Plain = 0, InComment = 1 };

} // namespace

SqlHighlighter::SqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

bool SqlHighlighter::isKeyword(const QString& word)
{
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "NULL", "LIKE", "BETWEEN", "ORDER", "GROUP",
        "BY", "HAVING", "AS", "ON", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "UNION", "ALL",
        "DISTINCT", "TOP", "PERCENT", "INSERT", "INTO", "VALUES", "UPDATE", "SET", "DELETE", "CASE", "WHEN", "THEN",
        "ELSE", "END", "EXISTS", "ASC", "DESC", "WITH", "NOLOCK", "CREATE", "DROP", "ALTER", "TABLE", "VIEW",
        "DECLARE", "BEGIN", "IF", "SUM", "COUNT", "MIN", "MAX", "AVG", "CAST", "CONVERT", "ISNULL"};
    return words.contains(word.toUpper());
}

// Scans the line once from left to right, and each branch moves i past what it coloured. That
// keeps key words inside strings and comments from being coloured, and "--" inside a string from
// starting a comment.
void SqlHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat keyword;
    keyword.setForeground(Qt::darkBlue);
    keyword.setFontWeight(QFont::Bold);
    QTextCharFormat string;
    string.setForeground(Qt::darkRed);
    QTextCharFormat comment;
    comment.setForeground(Qt::darkGreen);
    comment.setFontItalic(true);

    int i = 0;
    const int n = int(text.size());
    if (previousBlockState() == InComment) {
        const int end = int(text.indexOf(QLatin1String("*/")));
        if (end < 0) {
            setFormat(0, n, comment);
            setCurrentBlockState(InComment);
            return;
        }
        setFormat(0, end + 2, comment);
        i = end + 2;
    }
    // Set before the scan so that a state left from an earlier pass does not survive. When the
    // state of a block changes, Qt highlights the next block too, which spreads or ends a block
    // comment down the text.
    setCurrentBlockState(Plain);
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            setFormat(i, n - i, comment);
            return;
        }
        if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0) {
                setFormat(i, n - i, comment);
                setCurrentBlockState(InComment);
                return;
            }
            setFormat(i, end + 2 - i, comment);
            i = end + 2;
            continue;
        }
        if (c == u'\'') {
            int j = i + 1;
            while (j < n) {
                if (text.at(j) == u'\'') {
                    // A doubled quote stands for a quote inside the string. In 'it''s' the quotes
                    // at 3 and 4 are skipped together, the one at 6 ends the string, and 7
                    // characters are coloured.
                    if (j + 1 < n && text.at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j has reached n, and the limit keeps the range inside the
            // line.
            const int end = std::min(j + 1, n);
            setFormat(i, end - i, string);
            i = end;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            // Takes the whole word before testing it, so ORDERS is not coloured for the ORDER in
            // it.
            int j = i;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == u'_'))
                ++j;
            if (isKeyword(text.mid(i, j - i)))
                setFormat(i, j - i, keyword);
            i = j;
            continue;
        }
        ++i;
    }
}

SqlMemo::SqlMemo(QWidget* parent)
    : QPlainTextEdit(parent), m_gutter(new SqlMemoGutter(this)), m_highlighter(new SqlHighlighter(document()))
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    // The font has to be set before the margin below is worked out, since gutterWidth measures a
    // digit in it.
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this](int) { setViewportMargins(gutterWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // A non-zero dy means the text was scrolled, so the strip's pixels move along; otherwise
        // just the rows touched are repainted.
        if (dy)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    setViewportMargins(gutterWidth(), 0, 0, 0);
}

int SqlMemo::gutterWidth() const
{
    const int digits = QString::number(std::max(1, blockCount())).size();
    // Room for at least two digits plus 6 pixels. With digits 8 pixels wide, 99 lines need 22 and
    // 100 lines need 30.
    return 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, int(digits));
}

void SqlMemo::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    m_gutter->setGeometry(QRect(r.left(), r.top(), gutterWidth(), r.height()));
}

void SqlMemo::paintGutter(QPaintEvent* event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), palette().window());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    // Walks down from the first visible block, adding up heights, and stops below the area to
    // repaint. Block numbers count from 0, hence the + 1 in the text drawn.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            painter.drawText(0, top, m_gutter->width() - 3, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        top += height;
        block = block.next();
    }
}

} // namespace velmora
