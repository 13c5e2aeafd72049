/*
 * Turns the rows of a ReportRowSource into CSV text: write() collects quoted fields in one string,
 * and its flush step encodes that string and hands it to a QSaveFile. ColumnTexts supplies a
 * field's text from the row the source currently stands on, so text() has to run between two moves
 * of the source. Output stays in a temporary file until commit(); a failure before that throws
 * through fail() and leaves an existing file at the path as it was.
 */
#include "reports/export/CsvExport.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/SpreadsheetText.h"
#include "reports/export/ValueKey.h"
#include "reports/text/ReportRowSource.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

// Text is encoded and written in pieces of about this many characters.
constexpr qsizetype ChunkSize = 1 << 18;

// The value a"b is appended as "a""b"; and the copy for doubling is made just for values that hold
// a quote. The ";" also follows the last field of a line.
void appendQuoted(QString& out, const QString& value)
{
    out += QLatin1Char('"');
    if (value.contains(QLatin1Char('"'))) {
        QString doubled = value;
        out += doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    } else {
        out += value;
    }
    out += QStringLiteral("\";");
}

// The display texts of a date or number column: formatting is the writer's dearest step,
// and such columns repeat their values. Other kinds are read as they come.
class ColumnTexts {
public:
    ColumnTexts(const ReportRowSource& data, int field) : m_data(data), m_field(field), m_kind(data.fieldKind(field))
    {
        switch (m_kind) {
        case ReportFieldKind::Float:
        case ReportFieldKind::Currency:
        case ReportFieldKind::Bcd:
        case ReportFieldKind::Date:
        case ReportFieldKind::Time:
        case ReportFieldKind::DateTime:
            m_cached = true;
            break;
        default:
            break;
        }
    }

    QString text()
    {
        if (m_kind == ReportFieldKind::Text || m_kind == ReportFieldKind::Other)
            return SpreadsheetText::defused(m_data.fieldText(m_field));
        if (!m_cached)
            return m_data.fieldText(m_field);
        // Nulls leave before valueKey(), where a null number would turn into 0 and share its key,
        // and so its cached text, with a real 0.
        const QVariant value = m_data.value(m_field);
        if (value.isNull())
            return QString();
        const quint64 key = valueKey(value, m_kind);
        const auto found = m_texts.constFind(key);
        if (found != m_texts.cend())
            return found.value();
        QString text = m_data.fieldText(m_field);
        // Past 16384 distinct values the table stops growing: new ones are then formatted at each
        // visit, while stored ones still come from it.
        if (m_texts.size() < 16384)
            m_texts.insert(key, text);
        return text;
    }

private:
    const ReportRowSource& m_data;
    int m_field;
    ReportFieldKind m_kind;
    bool m_cached = false;
    QHash<quint64, QString> m_texts;
};

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw AppError(QStringLiteral("CSV dosyası yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

QString CsvExport::fileNameOf(const QString& fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    QString name = fileName.mid(slash + 1).toUpper();
    // ".XLSX" has to go before ".XLS": RAPOR.XLSX would otherwise shrink to RAPORX.
    for (const QString& extension : {QStringLiteral(".XLSX"), QStringLiteral(".XLS"), QStringLiteral(".RPR")})
        name.remove(extension);
    return fileName.left(slash + 1) + name + QStringLiteral(".csv");
}

QString CsvExport::quoted(const QString& value)
{
    QString result;
    appendQuoted(result, value);
    return result;
}

QString CsvExport::write(const QString& fileName, ReportRowSource& data)
{
    const QString path = fileNameOf(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());

    QString text;
    text.reserve(ChunkSize + 4096);
    auto flush = [&] {
        const QByteArray bytes = CodePage::fromUnicode(text);
        if (file.write(bytes) != bytes.size()) {
            // A short write counts as a failure. cancelWriting() bars a later commit(), and fail()
            // throws out of write().
            const QString reason = file.errorString();
            file.cancelWriting();
            fail(path, reason);
        }
        text.clear();
    };

    const int fields = data.fieldCount();
    std::vector<ColumnTexts> columns;
    columns.reserve(size_t(fields));
    for (int i = 0; i < fields; ++i) {
        appendQuoted(text, SpreadsheetText::defused(data.fieldName(i)));
        columns.emplace_back(data, i);
    }
    text += QStringLiteral("\r\n");
    for (data.first(); !data.eof(); data.next()) {
        for (ColumnTexts& column : columns)
            appendQuoted(text, column.text());
        text += QStringLiteral("\r\n");
        // Tested after whole rows, so a long row can take the buffer past ChunkSize.
        if (text.size() >= ChunkSize)
            flush();
    }
    flush();
    if (!file.commit())
        fail(path, file.errorString());
    return path;
}

} // namespace velmora
