/*
 * Turns a dataset's current row into one audit insert, before an edit is posted or a row is
 * deleted, and runs it on the dataset's connection. An edit compares each field's old value with
 * its current text, so it has to be logged while the dataset still holds the old values; a delete
 * takes the current text alone. Both paths end in write, which adds the time, the user and the
 * record's identifying text. Without a connection or a user code nothing is written.
 */
#include "core/data/RowAuditLog.h"

#include "core/data/AuditRow.h"
#include "core/data/PlainMessage.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace velmora {
namespace {

// Both the edit and the delete text pass through this filter, so a field kept out here shows its
// value in neither.
bool listedInAudit(const DataField& field)
{
    return field.isData() && !FieldKinds::isBinary(field.kind()) && !FieldKinds::isMemo(field.kind())
        && !isPasswordField(field.fieldName());
}

// Old values of these kinds arrive from the server as decimal or unsigned byte variants,
// which the edit summary leaves out.
bool summaryLeavesOut(const DataField& field)
{
    // A null old value holds no such variant, so a field of these kinds that goes from null to a
    // number can still enter the summary.
    return !field.oldValue().isNull()
        && (field.kind() == FieldKind::Bcd || field.kind() == FieldKind::FmtBcd || field.kind() == FieldKind::Word);
}

// Pads to 12 characters so that the colons line up: "ADET" gets eight spaces. A longer name is
// kept whole.
QString label(const DataField& field)
{
    return field.fieldName().leftJustified(12, QLatin1Char(' ')) + QLatin1Char(':');
}

// Each quote becomes one space, so the length stays as the caller cut it.
QString withoutQuotes(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char(' ')).replace(QLatin1Char('"'), QLatin1Char(' '));
}

} // namespace

void RowAuditLog::edited(const QString& table) const
{
    if (!m_connection || m_connection->eUserCode.isEmpty() || m_rows.isInserting())
        return;
    // Outside the edit state this stays false and no row is written. The test is wider than
    // listedInAudit: a change in a password field alone still leads to a row, but its value is not
    // in it.
    bool changed = false;
    if (m_rows.isEditing()) {
        for (int i = 0; i < m_rows.fieldCount() && !changed; ++i) {
            const DataField& f = m_rows.field(i);
            if (f.isData() && !FieldKinds::isBinary(f.kind()))
                changed = DataField::textOf(f.oldValue(), f.kind()) != f.asString();
        }
    }
    if (!changed)
        return;

    // For a card table both texts stay as they start here, so the row records that an edit took
    // place without its details.
    QString summary = QStringLiteral("BP : ");
    QString content;
    if (!isCardTable(table)) {
        for (int i = 0; i < m_rows.fieldCount(); ++i) {
            const DataField& f = m_rows.field(i);
            if (!listedInAudit(f))
                continue;
            const QString oldText = DataField::textOf(f.oldValue(), f.kind());
            const QString newText = f.asString();
            QString line = label(f);
            if (m_rows.isEditing() && !summaryLeavesOut(f) && oldText != newText) {
                summary += f.fieldName() + QLatin1Char(':') + oldText + QStringLiteral("->") + newText
                    + QStringLiteral(" / ");
                // A change of ADET from 5 to 7 ends up as the label, " 5", a tab, "-->" and " 7";
                // an unchanged field has the label and its value only.
                line += QLatin1Char(' ') + oldText + QStringLiteral("\t-->");
            }
            line += QLatin1Char(' ') + newText;
            // A line of 1000 characters or more is dropped whole, not cut.
            if (line.size() < 1000)
                content += line + QLatin1Char('\r');
        }
    }
    write(QStringLiteral("YENILE"), table.left(15), withoutQuotes(summary.left(100)), withoutQuotes(content));
}

void RowAuditLog::deleted(const QString& table) const
{
    if (!m_connection || m_connection->eUserCode.isEmpty())
        return;
    QString content;
    if (!isCardTable(table)) {
        for (int i = 0; i < m_rows.fieldCount(); ++i) {
            const DataField& f = m_rows.field(i);
            if (listedInAudit(f))
                content += label(f) + QLatin1Char(' ') + f.asString() + QLatin1Char('\r');
        }
    }
    write(QStringLiteral("SIL"), table, QStringLiteral("BD"), content.replace(QLatin1Char('\''), QLatin1Char(' ')));
}

void RowAuditLog::write(const QString& islem, const QString& table, const QString& degisiklik,
                        const QString& icerik) const
{
    TVelmoraDB* connection = m_connection;
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = Clock::instance().now();
    AuditRow row;
    row.date = now.date();
    row.time = formatLongTime(now.time());
    row.user = connection->eUserCode.left(15);
    row.islem = islem;
    row.table = table;
    // The record is identified by the text of the dataset's first field, whichever field that is,
    // so the column order of the query matters here.
    row.kayitNo = m_rows.fieldCount() > 0 ? m_rows.field(0).asString().left(25) : QString();
    row.degisiklik = degisiklik;
    row.icerik = icerik;
    const SqlStatement statement = auditInsertStatement(row);
    try {
        connection->executeStatement(statement.sql, statement.values);
    } catch (const AppError& error) {
        showPlainMessage(QStringLiteral("Log Kaydedilemedi; ") + error.message());
    }
}

} // namespace velmora
