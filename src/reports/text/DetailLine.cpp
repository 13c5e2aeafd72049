/*
 * Reads the placeholders of a detail line once, before any record is printed. The constructor
 * walks the line from left to right and parse turns each bracketed text into a DetailColumn; the
 * order found gives the column numbers that calculated columns refer to.
 */
#include "reports/text/DetailLine.h"

namespace velmora {

namespace {

const QChar kEuro(0x20AC);

bool isDetailOption(QChar c)
{
    static const QString options = QStringLiteral(">+~|$:^_") + kEuro;
    return options.contains(c);
}

// Column numbers take exactly two characters: "01" gives 1, while "1-" cannot be read and gives 0,
// which stands for no column.
int columnNumber(const QString& text, qsizetype at)
{
    bool ok = false;
    const int n = text.mid(at, 2).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

DetailLine::DetailLine(QString line) : m_text(std::move(line))
{
    m_breakAt = m_text.indexOf(QChar(0xE9));
    qsizetype open = 0;
    qsizetype close = 0;
    qsizetype from = 0;
    while (PlaceholderText::find(m_text, from, &open, &close)) {
        DetailColumn column = parse(m_text.mid(open, close - open + 1));
        column.start = open;
        m_hasGroup = m_hasGroup || column.group;
        m_hasSubgroup = m_hasSubgroup || column.subgroup;
        m_columns.push_back(std::move(column));
        from = close + 1;
    }
}

DetailColumn DetailLine::parse(QString text)
{
    using PlaceholderText::Alignment;
    DetailColumn column;
    // Measured before anything is cut out, so a value fills the whole space of the placeholder,
    // brackets included.
    column.width = int(text.size());
    text[0] = QLatin1Char(' ');
    text[text.size() - 1] = QLatin1Char(' ');
    column.scale = MillionScale::take(&text);

    // Positions past the end read as blanks, so a short placeholder such as "[A]" needs no length
    // checks below.
    auto at = [&text](qsizetype i) { return i < text.size() ? text.at(i) : QChar(' '); };
    QChar option = at(1);
    column.option = option;
    const QChar third = at(2);

    if (third == QLatin1Char('#')) {
        column.kind = DetailColumn::Kind::RowNumber;
    } else if (third == QLatin1Char('&') && at(3) == QLatin1Char('&')) {
        column.kind = DetailColumn::Kind::RunningBalance;
        column.operandA = columnNumber(text, 4);
        column.operation = at(6);
        column.operandB = columnNumber(text, 7);
        column.decimals = 2;
    } else if (third == QLatin1Char('&')) {
        column.kind = DetailColumn::Kind::Computed;
        column.operandA = columnNumber(text, 3);
        column.operation = at(5);
        column.operandB = columnNumber(text, 6);
        column.debitCredit = text.contains(QLatin1String("BA"));
        column.decimals = 2;
    }

    // "[~3X]" gives three decimals and then behaves like "+": right-aligned and totalled. "[|3X]"
    // behaves like ">", right-aligned without a total. column.option keeps the sign as written,
    // because the totals line treats "~" specially.
    if (option == QLatin1Char('~')) {
        if (third.isDigit()) {
            column.tildeDigit = third.digitValue();
            column.decimals = column.tildeDigit;
            text[2] = QLatin1Char(' ');
        }
        option = QLatin1Char('+');
    } else if (option == QLatin1Char('|')) {
        if (third.isDigit()) {
            column.decimals = third.digitValue();
            text[2] = QLatin1Char(' ');
        }
        option = QLatin1Char('>');
    } else if (option == QLatin1Char('$') || option == kEuro) {
        column.decimals = 2;
    }
    if (option == QLatin1Char('>') || option == QLatin1Char('+') || option == QLatin1Char('$') || option == kEuro)
        column.alignment = Alignment::Right;
    else if (option == QLatin1Char(':'))
        column.alignment = Alignment::Centre;
    column.group = option == QLatin1Char('^');
    column.subgroup = option == QLatin1Char('_');
    column.totalled = option == QLatin1Char('+') || option == QLatin1Char('$') || option == kEuro;
    // Blanked only when it is a real option; in "[KODU]" the second character belongs to the field
    // name.
    if (isDetailOption(column.option) && text.size() > 1)
        text[1] = QLatin1Char(' ');

    column.name = PlaceholderText::cleanName(text);
    return column;
}

} // namespace velmora
