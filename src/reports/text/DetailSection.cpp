/*
 * Expands the detail line of a text layout into printed rows, group and subgroup headings and
 * footers, and a closing totals block. run reads the line, binds its columns to the row source,
 * passes each record to produceRecord, ends with closeSection and then inserts the produced lines
 * in one go. The shared state is the set of sums per column: records add to the subgroup, group
 * and grand totals, and the footers print and restart the first two. Columns are worked from left
 * to right, so a calculated column sees this record's amounts only from columns before it.
 */
#include "reports/text/DetailSection.h"

#include "core/logs/ErrorLog.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/LayoutFillState.h"
#include "reports/text/ReportRowSource.h"

#include <QDateTime>
#include <algorithm>

namespace velmora {

namespace {

const QChar kEuro(0x20AC);
const QChar kEsc(27);

// QString::left returns the whole text for a negative count. In a layout of 5 characters, length -
// 6 is -1 and must give an empty text instead.
QString leftOf(const QString& text, qsizetype count)
{
    return text.left(std::max<qsizetype>(count, 0));
}

// Other kinds, LargeInt and Bcd among them, are printed through fieldText and not added to totals.
bool isDetailNumeric(ReportFieldKind kind)
{
    return kind == ReportFieldKind::Float || kind == ReportFieldKind::Integer || kind == ReportFieldKind::Currency;
}

QTime readTime(const QString& text)
{
    const QString sep = FormatSettings::current().timeSeparator;
    // The format with seconds is tried first; a text without them fails it and is read by the
    // second one.
    for (const QString& format : {QStringLiteral("H%1m%1s").arg(sep), QStringLiteral("H%1m").arg(sep)}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

// A date-time text in the short date and time formats, read as far as the time of day.
QTime readDateTimeText(const QString& text)
{
    // Two parts must be a valid date followed by a time. A single part is a time if it holds the
    // time separator, else a date, which counts as midnight. Anything else gives an invalid time,
    // and the caller then prints the text unchanged.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 2)
        return parseShortDate(parts.at(0)).isValid() ? readTime(parts.at(1)) : QTime();
    if (parts.size() != 1)
        return QTime();
    if (parts.at(0).contains(FormatSettings::current().timeSeparator))
        return readTime(parts.at(0));
    return parseShortDate(parts.at(0)).isValid() ? QTime(0, 0) : QTime();
}

QString debitCreditSuffix(double value)
{
    if (value > 0)
        return QStringLiteral(" (B)");
    if (value == 0)
        return QStringLiteral(" (-)");
    return QStringLiteral(" (A)");
}

// These names are compared with the whole upper-cased layout name, not searched for inside it. In
// these layouts fields are added to the totals for main accounts only.
const QStringList& accountingNames()
{
    static const QStringList names = {
        QStringLiteral("FMIZAN.LST"),  QStringLiteral("FMIZAN0.LST"), QStringLiteral("FMIZAN1.LST"),
        QStringLiteral("FMIZANKUM0.LST"), QStringLiteral("FMIZAN2.LST"), QStringLiteral("FMIZAN3.LST"),
        QStringLiteral("FMIZANX.LST"), QStringLiteral("FMUHFISI.RPF"), QStringLiteral("YEVDEF.RPR")};
    return names;
}

const QStringList& trialBalanceNames()
{
    static const QStringList names = {QStringLiteral("FMIZAN.LST"), QStringLiteral("FMIZAN2.LST"),
                                      QStringLiteral("FMIZANKUM0.LST"), QStringLiteral("FMIZAN3.LST"),
                                      QStringLiteral("FMIZANX.LST")};
    return names;
}

// Moves the detail rows back to their first record however the section ends. A move that
// fails here is logged: thrown from a destructor it would end the program.
struct RewindRows {
    ReportRowSource* rows;
    ~RewindRows()
    {
        try {
            rows->first();
        } catch (const AppError& error) {
            WriteErrorLog(error.message());
        }
    }
};

} // namespace

qsizetype DetailSection::run(QStringList& lines, qsizetype index, ReportRowSource* detail)
{
    ReportContext& context = m_state.context;
    const QString raw = lines.at(index);
    const qsizetype closeBrace = raw.indexOf(QLatin1Char('}'));
    int minimum = 0;
    // The minimum number of rows is the two characters after the brace: "}12" asks for 12. A
    // single character after the brace is not read, and unreadable text counts as 0.
    if (raw.size() >= closeBrace + 3) {
        bool ok = false;
        const int n = raw.mid(closeBrace + 1, 2).toInt(&ok);
        minimum = ok ? n : 0;
    }
    QString layoutLine = raw.left(closeBrace + 1);
    // Taken before the conditions are inserted, since that moves the lines above the detail line.
    context.PageHeading1 = index >= 2 ? lines.at(index - 2) : QString();
    context.PageHeading2 = index >= 1 ? lines.at(index - 1) : QString();

    const QString upperName = m_state.layoutName.toUpper();
    if ((upperName.contains(QLatin1String(".RPR")) || upperName.contains(QLatin1String(".LST")))
        && !context.ReportConditions.isEmpty()) {
        // The shortened text is stored back in the context, so whoever reads the conditions later
        // gets this version, with one leading blank and cut to the layout's width.
        context.ReportConditions = leftOf(QLatin1Char(' ') + context.ReportConditions.trimmed(), layoutLine.size() - 1);
        // Both inserts use the same place, so the conditions end up above the blank line. For a
        // detail line at 5 they stand at 4 and 5, the heading line moves to 6 and the detail line
        // to 7, hence the step of two.
        const qsizetype at = std::max<qsizetype>(index - 1, 0);
        lines.insert(at, QString());
        lines.insert(at, context.ReportConditions);
        index += 2;
    }
    // Without a row source the section leaves just this blank line.
    lines[index] = QStringLiteral(" ");
    if (!detail)
        return index;

    const qsizetype openBrace = layoutLine.indexOf(QLatin1Char('{'));
    if (openBrace >= 0)
        layoutLine[openBrace] = QLatin1Char(' ');
    // The braces are blanked rather than removed, so the columns keep their positions in the line.
    layoutLine[closeBrace] = QLatin1Char(' ');
    m_line.emplace(layoutLine);

    const size_t columns = m_line->columns().size();
    m_lineValues.assign(columns, 0);
    m_subgroupTotals.assign(columns, 0);
    m_groupTotals.assign(columns, 0);
    m_grandTotals.assign(columns, 0);
    m_printed = m_groupCount = m_subgroupCount = m_rowCounter = 0;
    m_previousGroup.clear();
    m_previousSubgroup.clear();
    m_currentSubgroup.clear();
    m_failureReported = false;
    m_out.clear();

    m_detail = detail;
    // Declared before the first record is read, so the rows are also rewound when a refused
    // question or a failing read leaves this method by an exception.
    RewindRows rewind{detail};
    detail->first();
    bindFields();
    ReportServices& services = m_state.services;
    m_accounting = accountingNames().contains(upperName);
    m_yevdef = upperName.contains(QLatin1String("YEVDEF"));
    m_koduField = detail->fieldIndex(QStringLiteral("KODU"));
    m_fontField = detail->fieldIndex(QStringLiteral("Font"));
    m_bold = services.GetPcConfig(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("0"))
             == QLatin1String("1");
    if (m_bold) {
        // The bold codes are ESC followed by the character whose number is configured; a setting
        // that is not a number gives character 0.
        m_boldOn = QString(kEsc) + QChar(services.GetPcConfig(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısında Koyu Yazı Modu"), QStringLiteral("71")).toInt());
        m_boldOff = QString(kEsc) + QChar(services.GetPcConfig(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"), QStringLiteral("72")).toInt());
    }

    while (!detail->eof()) {
        produceRecord();
        detail->next();
    }
    // The row source is at its end here. The footers test eof() and therefore print no heading for
    // a following group.
    closeSection(minimum, std::max<qsizetype>(openBrace, 0));

    QStringList result;
    result.reserve(lines.size() + m_out.size());
    result.append(lines.mid(0, index));
    result.append(m_out);
    result.append(lines.mid(index));
    lines = std::move(result);
    // The rows go in before the blank line that replaced the detail line; the result is that
    // line's new index, after all inserted rows.
    const qsizetype blank = index + m_out.size();
    m_out.clear();
    return blank;
}

void DetailSection::bindFields()
{
    const std::vector<DetailColumn>& columns = m_line->columns();
    m_fields.assign(columns.size(), FieldBinding{});
    for (size_t c = 0; c < columns.size(); ++c) {
        const DetailColumn& column = columns[c];
        if (column.kind != DetailColumn::Kind::Field)
            continue;
        FieldBinding& field = m_fields[c];
        const QString& name = column.name;
        // A name with a dot is a field index from 0: ".3" binds the fourth field. An index outside
        // the row source's fields gives -1, which is treated like an unknown name.
        if (name.contains(QLatin1Char('.'))) {
            QString digits = name;
            digits.remove(QLatin1Char('.'));
            bool ok = false;
            const int n = digits.toInt(&ok);
            field.index = ok && n >= 0 && n < m_detail->fieldCount() ? n : -1;
        } else {
            field.index = m_detail->fieldIndex(name);
        }
        if (field.index < 0)
            continue;
        field.numeric = isDetailNumeric(m_detail->fieldKind(field.index));
        field.namesCurrency = PlaceholderText::namesCurrency(name);
        field.currency = field.numeric && (m_detail->fieldIsCurrency(field.index) || field.namesCurrency);
        const QString upper = name.toUpper();
        field.timeName = upper.contains(QLatin1String("SAAT")) || upper.contains(QLatin1String("TIME"));
    }
}

// Numbers count from 1. Zero, the mark of an unreadable operand, and numbers past the last column
// count as 0.0.
double DetailSection::column(const std::vector<double>& values, int number) const
{
    return number >= 1 && size_t(number) <= values.size() ? values[size_t(number - 1)] : 0.0;
}

QString DetailSection::failedField(const DetailColumn& column)
{
    ReportServices& services = m_state.services;
    // A missing field fails again in every record, so the question is asked while the first record
    // is being built, once per failing column, and later records print a blank. Names starting
    // with "3" are left blank without asking. Refusing ends the section by an exception.
    const bool ask = (!m_failureReported || m_printed == 0) && !column.name.startsWith(QLatin1Char('3'));
    if (ask
        && !services.ConfirmBox(column.name + services.Translate(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?"))))
        throw AppError(QStringLiteral("'%1' alanı bulunamadı").arg(column.name));
    m_failureReported = true;
    return QString();
}

QString DetailSection::fieldValue(size_t c, double* number, bool* numeric, bool* present)
{
    const FieldBinding& field = m_fields[c];
    if (field.index < 0)
        return failedField(m_line->columns()[c]);
    // The mark stays set after this call and totalsDecimals reads it, so the footers depend on the
    // last numeric or currency-named column read before them. A plain numeric column clears it
    // again.
    if (field.numeric)
        m_state.currencyMark = m_detail->fieldIsCurrency(field.index);
    if (field.namesCurrency)
        m_state.currencyMark = true;

    const QVariant raw = m_detail->value(field.index);
    // A null number is reported as numeric but not present: its cell stays blank and nothing is
    // added to the totals.
    if (field.numeric) {
        *numeric = true;
        *present = !raw.isNull();
        *number = *present ? raw.toDouble() : 0.0;
        return QString();
    }
    // Only fields whose name contains "SAAT" or "TIME" are reduced to a time of day.
    if (!field.timeName)
        return m_detail->fieldText(field.index);
    if (raw.isNull())
        return QString();
    const int width = m_line->columns()[c].width;
    switch (m_detail->fieldKind(field.index)) {
    case ReportFieldKind::DateTime:
    case ReportFieldKind::Date:
        return PlaceholderText::timeOfDay(raw.toDateTime().time(), width);
    case ReportFieldKind::Time:
        return PlaceholderText::timeOfDay(raw.toTime(), width);
    default: {
        const QString text = m_detail->fieldText(field.index);
        const QTime time = readDateTimeText(text);
        return time.isValid() ? PlaceholderText::timeOfDay(time, width) : text;
    }
    }
}

void DetailSection::produceRecord()
{
    using Kind = DetailColumn::Kind;
    // Cleared for each record, so a null or text field counts as 0 in computed columns instead of
    // keeping the previous record's amount.
    std::fill(m_lineValues.begin(), m_lineValues.end(), 0.0);
    const std::vector<DetailColumn>& columns = m_line->columns();
    const bool hasGroup = m_line->hasGroup();
    const bool hasSubgroup = m_line->hasSubgroup();
    int mainAccount = -1; // whether KODU names a main account, read once per record when needed
    QString line = m_line->text();

    for (size_t c = 0; c < columns.size(); ++c) {
        const DetailColumn& col = columns[c];
        QString value;
        bool numeric = false;
        bool present = false;
        double number = 0;
        int decimals = col.decimals;
        switch (col.kind) {
        case Kind::RowNumber:
            value = QString::number(m_rowCounter + 1);
            break;
        // The balance is the difference of two running sums, assigned rather than added. With 100
        // in column A and then 30 in column B, the rows show 100 and 70. Both operands must stand
        // to the left to include the current record. The innermost level present in the layout
        // decides which balance is printed.
        case Kind::RunningBalance: {
            const double grand = column(m_grandTotals, col.operandA) - column(m_grandTotals, col.operandB);
            const double group = column(m_groupTotals, col.operandA) - column(m_groupTotals, col.operandB);
            const double subgroup = column(m_subgroupTotals, col.operandA) - column(m_subgroupTotals, col.operandB);
            m_grandTotals[c] = grand;
            m_groupTotals[c] = group;
            m_subgroupTotals[c] = subgroup;
            number = hasSubgroup ? subgroup : hasGroup ? group : grand;
            numeric = present = true;
            break;
        }
        case Kind::Computed: {
            const double a = column(m_lineValues, col.operandA);
            const double b = column(m_lineValues, col.operandB);
            const char op = char(col.operation.unicode());
            // Division by zero and an unknown sign both give 0.
            number = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : op == '/' && b != 0 ? a / b : 0.0;
            m_lineValues[c] = number;
            m_grandTotals[c] += number;
            m_groupTotals[c] += number;
            m_subgroupTotals[c] += number;
            numeric = present = true;
            break;
        }
        case Kind::Field:
            value = fieldValue(c, &number, &numeric, &present);
            if (present) {
                m_lineValues[c] = number;
                if (!m_accounting) {
                    m_grandTotals[c] += number;
                    m_groupTotals[c] += number;
                    m_subgroupTotals[c] += number;
                } else {
                    // Accounting layouts add a record only if its KODU is exactly three characters
                    // long: "100" counts, "100.01" is just printed. Subgroup totals get nothing
                    // from fields here.
                    if (mainAccount < 0)
                        mainAccount = m_koduField >= 0 && m_detail->fieldText(m_koduField).size() == 3 ? 1 : 0;
                    if (mainAccount == 1) {
                        m_grandTotals[c] += number;
                        m_groupTotals[c] += number;
                    }
                }
            }
            // A currency field prints two decimals whatever the layout's option asked for.
            if (numeric && m_fields[c].currency)
                decimals = 2;
            break;
        }

        if (numeric) {
            // Scaling touches the printed copy only. The sums and the debit or credit suffix use
            // the full amount.
            double shown = number;
            col.scale.apply(&shown, &present);
            value = present ? formatNumber(shown, decimals) : QString();
            if (col.kind == Kind::Computed && col.debitCredit)
                value += debitCreditSuffix(number);
        }
        // Start positions were measured once in the layout, so writing a value must not change the
        // line's length, or the columns after it would land in the wrong place.
        PlaceholderText::write(line, col.start, col.width, numeric ? PlaceholderText::fitNumber(value, col.width) : value,
                               col.alignment);

        // For a numeric group column the formatted text is compared, so two amounts that print
        // alike belong to the same group.
        if (col.group && value != m_previousGroup) {
            // The inner level closes first. Its heading is left out here because the new
            // subgroup's name may stand in a column not read yet.
            if (hasSubgroup && m_subgroupCount > 0)
                subgroupFooter(SubgroupMode::WithoutHeading);
            groupFooter(value);
            // Forgetting the name gives a subgroup its heading again when the new group starts
            // with the same one.
            if (hasSubgroup)
                m_previousSubgroup.clear();
            m_previousGroup = value;
        }
        if (col.subgroup)
            m_currentSubgroup = value;
    }

    // Done after the loop, when all columns are known. m_groupCount is 0 right after a group
    // change, and the subgroup's totals were printed there already, so only the heading is due.
    // The record's own line is put out after these, below its headings.
    if (hasSubgroup && m_currentSubgroup != m_previousSubgroup)
        subgroupFooter(m_groupCount > 0 ? SubgroupMode::Normal : SubgroupMode::WithoutTotals);
    m_previousSubgroup = m_currentSubgroup;
    ++m_rowCounter;
    qsizetype breakAt = m_line->breakAt();
    if (m_bold && m_fontField >= 0 && m_detail->value(m_fontField).toInt() == 1) {
        line = m_boldOn + line + m_boldOff;
        // The codes in front of the line push the break mark to the right, and the split has to
        // follow it.
        if (breakAt >= 0)
            breakAt += m_boldOn.size();
    }
    putSplit(line, breakAt, false);
    ++m_printed;
    ++m_groupCount;
    ++m_subgroupCount;
}

void DetailSection::closeSection(int minimum, qsizetype openBrace)
{
    // No new record is waiting at the end, so the footers must have nothing to subtract.
    std::fill(m_lineValues.begin(), m_lineValues.end(), 0.0);
    if (m_line->hasSubgroup() && m_subgroupCount > 0)
        subgroupFooter(SubgroupMode::Normal);
    groupFooter(QString());

    const qsizetype length = m_line->length();
    QString rule;
    if (m_line->breakAt() >= 0) {
        rule = QString(std::max<qsizetype>(m_line->breakAt() - 1, 0), QLatin1Char('='));
    } else {
        // The rule starts under the opening brace and ends at the line's full length: brace at 3
        // and length 40 give 1 + 3 blanks, 35 signs and the final one.
        rule = QString(openBrace, QLatin1Char(' '));
        rule += QString(std::max<qsizetype>(length - 2 - rule.size(), 0), QLatin1Char('='));
    }
    put(QLatin1Char(' ') + rule + QLatin1Char('='));

    ReportServices& services = m_state.services;
    const QString upperName = m_state.layoutName.toUpper();
    if (trialBalanceNames().contains(upperName)
        && services.GetConfig(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"),
                              QStringLiteral("0"))
               == QLatin1String("1")) {
        // Columns 5 and 6 get the difference of the totals of columns 3 and 4 instead of their own
        // sums: 500 and 300 give 200 and 0, 300 and 500 give 0 and 200.
        const double debit = column(m_grandTotals, 3);
        const double credit = column(m_grandTotals, 4);
        if (m_grandTotals.size() >= 5)
            m_grandTotals[4] = std::max(debit - credit, 0.0);
        if (m_grandTotals.size() >= 6)
            m_grandTotals[5] = std::max(credit - debit, 0.0);
    }
    putSplit(totalsLine(m_grandTotals, false, true), m_line->breakAt(), true);

    // Records are counted, not lines: a minimum of 10 with 7 records adds three blank lines,
    // however many headings were printed.
    for (int k = m_printed; k < minimum; ++k)
        put(QString());

    if (services.GetPcConfig(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("1"))
            == QLatin1String("1")
        && !upperName.contains(QLatin1String(".RPF"))) {
        put(QStringLiteral(" "));
        put(QStringLiteral(" _______________"));
        put(services.Translate(QStringLiteral(" Listelenen")) + QString::asprintf("%5d", m_printed));
    }
}

void DetailSection::groupFooter(const QString& newValue)
{
    const qsizetype length = m_line->length();
    // Before the first group there is nothing to close. The caller must therefore set
    // m_previousGroup after this call, not before.
    if (!m_previousGroup.isEmpty()) {
        const qsizetype end = m_line->breakAt() >= 0 ? m_line->breakAt() + 1 : length;
        put(QLatin1Char(' ') + QString(std::max<qsizetype>(end - 3, 0), QLatin1Char('_')) + QLatin1Char('_'));
        const QString totals = totalsLine(m_groupTotals, true, true);
        // " Adet : " and four digits take 12 characters, the part cut from the totals, so the
        // columns stay in place for counts up to 9999.
        putSplit(QString::asprintf(" Adet : %4d", m_groupCount) + totals.mid(12), m_line->breakAt(), true);
        put(QString());
    }
    if (!m_detail->eof()) {
        QString heading = m_yevdef ? QLatin1Char(' ') + leftOf(newValue, length - 4)
                                   : QStringLiteral(" Grup : ") + leftOf(newValue, length - 6);
        // Measured before the bold codes are added, so the dotted line matches the visible
        // heading.
        const qsizetype headingLength = heading.size();
        if (m_yevdef && m_bold)
            heading = m_boldOn + heading + m_boldOff;
        put(heading);
        put(QLatin1Char(' ') + QString(std::max<qsizetype>(headingLength - 1, 0), QLatin1Char('.')));
    }
    // The new group starts with the current record's amounts read so far; columns further right
    // add theirs afterwards. The count starts at 0 because produceRecord counts the record at its
    // end.
    m_groupTotals = m_lineValues;
    m_groupCount = 0;
}

void DetailSection::subgroupFooter(SubgroupMode mode)
{
    const qsizetype length = m_line->length();
    // WithoutTotals prints just the heading and WithoutHeading just the totals; the sums and the
    // count restart in either case.
    if (mode != SubgroupMode::WithoutTotals && !m_previousSubgroup.isEmpty()) {
        put(QStringLiteral("   ") + QString(std::max<qsizetype>(length - 5, 0), QLatin1Char('.')) + QLatin1Char('.'));
        const QString totals = totalsLine(m_subgroupTotals, true, false);
        put(QString::asprintf("   Adet:%4d", m_subgroupCount) + totals.mid(12));
        put(QString());
    }
    if (!m_detail->eof() && mode != SubgroupMode::WithoutHeading) {
        const QString heading = QStringLiteral("   Alt Grup : ") + leftOf(m_currentSubgroup, length - 6);
        put(heading.leftJustified(length - 1, QLatin1Char('.')));
    }
    m_subgroupTotals = m_lineValues;
    m_subgroupCount = 0;
}

QString DetailSection::totalsLine(const std::vector<double>& totals, bool subtractLine, bool debitCredit) const
{
    QString line = m_line->text();
    const std::vector<DetailColumn>& columns = m_line->columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        const DetailColumn& col = columns[c];
        if (!col.totalled) {
            // Columns without a total are blanked, else the placeholder's own text would show in
            // the footer.
            PlaceholderText::write(line, col.start, col.width, QStringView(), PlaceholderText::Alignment::Left);
            continue;
        }
        // The record that starts the next group is usually in the sums already and is taken out:
        // 150 with a new 50 gives 100. The small addend lifts a tiny negative remainder of the
        // subtraction above zero.
        const double value = subtractLine ? totals[c] - m_lineValues[c] + 0.00000000001 : totals[c];
        QString text = formatNumber(value, totalsDecimals(col));
        if (debitCredit && col.kind == DetailColumn::Kind::Computed && col.debitCredit)
            text += debitCreditSuffix(value);
        PlaceholderText::write(line, col.start, col.width, PlaceholderText::fitNumber(text, col.width),
                               PlaceholderText::Alignment::Right);
    }
    return line;
}

int DetailSection::totalsDecimals(const DetailColumn& column) const
{
    int decimals = 0;
    if (column.option == QLatin1Char('$') || column.option == kEuro)
        decimals = 2;
    if (m_state.currencyMark)
        decimals = 2;
    if (column.kind == DetailColumn::Kind::Computed && column.debitCredit)
        decimals = 2;
    // "~" is tested last and so overrides the currency rules. Without a digit it gives two
    // decimals here, although the rows of a plain field use none.
    if (column.option == QLatin1Char('~'))
        decimals = column.tildeDigit >= 0 ? column.tildeDigit : 2;
    return decimals;
}

void DetailSection::putSplit(const QString& line, qsizetype at, bool limitSecond)
{
    // The break mark itself is dropped, and a line without one stays whole. Totals lines limit the
    // second part to 255 characters; record lines do not.
    if (at < 0 || at >= line.size()) {
        put(line);
        return;
    }
    put(line.left(at));
    const QString second = line.mid(at + 1);
    put(limitSecond ? second.left(255) : second);
}

} // namespace velmora
