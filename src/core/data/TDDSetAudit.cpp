// The audit rows a TDDSet writes into LOG for edited and deleted rows.
#include "core/data/AuditRow.h"
#include "core/data/PlainMessage.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace velmora {
namespace {

// Decides which fields are written out. The change test in writeEditAuditRow is wider and also
// counts memo and password fields, so a change to a password alone gives a row that does not name
// the field.
bool listedInAudit(const DataField& field)
{
    return field.isData() && !FieldKinds::isBinary(field.kind()) && !FieldKinds::isMemo(field.kind())
        && !isPasswordField(field.fieldName());
}

// Old values of these kinds arrive from the server as decimal or unsigned byte variants,
// which the edit summary leaves out.
bool summaryLeavesOut(const DataField& field)
{
    return !field.oldValue().isNull()
        && (field.kind() == FieldKind::Bcd || field.kind() == FieldKind::FmtBcd || field.kind() == FieldKind::Word);
}

QString label(const DataField& field)
{
    // Names are padded to 12 characters so that the values line up; a longer name is not cut.
    return field.fieldName().leftJustified(12, QLatin1Char(' ')) + QLatin1Char(':');
}

QString withoutQuotes(QString text)
{
    // Each quote is replaced by one blank, so the length stays the same and a limit applied before
    // still holds.
    return text.replace(QLatin1Char('\''), QLatin1Char(' ')).replace(QLatin1Char('"'), QLatin1Char(' '));
}

} // namespace

void TDDSet::writeEditAuditRow(const QString& table)
{
    const TVelmoraDB* connection = db();
    // New rows are not logged here, and without a user code nothing is.
    if (!connection || connection->eUserCode.isEmpty() || isInserting())
        return;
    bool changed = false;
    if (isEditing()) {
        for (int i = 0; i < fieldCount() && !changed; ++i) {
            const DataField& f = field(i);
            if (f.isData() && !FieldKinds::isBinary(f.kind()))
                changed = DataField::textOf(f.oldValue(), f.kind()) != f.asString();
        }
    }
    // An edit posted without any difference in text leaves no audit row.
    if (!changed)
        return;

    QString summary = QStringLiteral("BP : ");
    QString content;
    // For a card table the summary stays at its prefix and the content stays empty.
    if (!isCardTable(table)) {
        for (int i = 0; i < fieldCount(); ++i) {
            const DataField& f = field(i);
            if (!listedInAudit(f))
                continue;
            const QString oldText = DataField::textOf(f.oldValue(), f.kind());
            const QString newText = f.asString();
            QString line = label(f);
            // KOD changed from A1 to B2 adds "KOD:A1->B2 / " to the summary, and its content line
            // shows A1, a tab, the arrow and B2. An unchanged field gives only its present value.
            if (isEditing() && !summaryLeavesOut(f) && oldText != newText) {
                summary += f.fieldName() + QLatin1Char(':') + oldText + QStringLiteral("->") + newText
                    + QStringLiteral(" / ");
                line += QLatin1Char(' ') + oldText + QStringLiteral("\t-->");
            }
            line += QLatin1Char(' ') + newText;
            // A line of 1000 characters or more is dropped whole, not shortened.
            if (line.size() < 1000)
                content += line + QLatin1Char('\r');
        }
    }
    executeAuditRow(QStringLiteral("YENILE"), table.left(15), withoutQuotes(summary.left(100)), withoutQuotes(content));
}

// Has to run while the deleted row is still current, since it reads the values from the fields.
void TDDSet::writeDeleteAuditRow(const QString& table)
{
    const TVelmoraDB* connection = db();
    if (!connection || connection->eUserCode.isEmpty())
        return;
    QString content;
    if (!isCardTable(table)) {
        for (int i = 0; i < fieldCount(); ++i) {
            const DataField& f = field(i);
            if (listedInAudit(f))
                content += label(f) + QLatin1Char(' ') + f.asString() + QLatin1Char('\r');
        }
    }
    executeAuditRow(QStringLiteral("SIL"), table, QStringLiteral("BD"), content.replace(QLatin1Char('\''), QLatin1Char(' ')));
}

void TDDSet::executeAuditRow(const QString& islem, const QString& table, const QString& degisiklik,
                             const QString& icerik)
{
    // Not tested for null, because both callers return early without a connection.
    TVelmoraDB* connection = db();
    // Date and time come from one reading, so they cannot fall on different sides of midnight.
    const QDateTime now = Clock::instance().now();
    AuditRow row;
    row.date = now.date();
    row.time = formatLongTime(now.time());
    row.user = connection->eUserCode.left(15);
    row.islem = islem;
    row.table = table;
    // The first field stands for the record number, cut to 25 characters.
    row.kayitNo = fieldCount() > 0 ? field(0).asString().left(25) : QString();
    row.degisiklik = degisiklik;
    row.icerik = icerik;
    const SqlStatement statement = auditInsertStatement(row);
    // A failed log entry is reported but does not stop the edit or delete it belongs to.
    try {
        connection->executeStatement(statement.sql, statement.values);
    } catch (const AppError& error) {
        showPlainMessage(QStringLiteral("Log Kaydedilemedi; ") + error.message());
    }
}

} // namespace velmora
