/*
 * Applies the workbench's rules to a statement through a StoredStatement made anew in each call,
 * and turns the fields of a dataset into a text listing. No state is held between calls, so the
 * caller keeps the order: Prepare() does not repeat the refusal, and WorkbenchQuery::run() asks
 * IsRefused() first.
 */
#include "reports/classic/WorkbenchStatement.h"

#include "core/data/StoredStatement.h"

#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace velmora::WorkbenchStatement {

bool IsRefused(const QString& statement)
{
    const StoredStatement stored(statement);
    return stored.namesProtectedTables() || stored.changesFolioTransactions();
}

QString Prepare(const QString& statement, const QString& programDateLiteral)
{
    StoredStatement stored(statement);
    // Checked before the date is put in, so a text of two statements raises with nothing replaced.
    stored.requireSingle();
    return stored.replaceProgramDate(ProgramDateRule::Workbench, programDateLiteral).text();
}

bool ReadsInPages(const QString& statement)
{
    return StoredStatement(statement).readsInPages();
}

// The size shows for the two text kinds only: a WideString of 10 gives "String(10)". Date, time
// and date-time share one name, and a kind without a case here reads "UnKnown".
QString TypeName(FieldKind kind, int size)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::WideString: return QStringLiteral("String(%1)").arg(size);
    case FieldKind::SmallInt: return QStringLiteral("SmallInt");
    case FieldKind::Integer: return QStringLiteral("Integer");
    case FieldKind::Word: return QStringLiteral("Word");
    case FieldKind::Boolean: return QStringLiteral("Boolean");
    case FieldKind::Float: return QStringLiteral("Float");
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: return QStringLiteral("Date");
    case FieldKind::Blob: return QStringLiteral("Byte");
    case FieldKind::AutoInc: return QStringLiteral("AutoNumber");
    case FieldKind::Memo:
    case FieldKind::WideMemo: return QStringLiteral("Memo");
    case FieldKind::LargeInt: return QStringLiteral("LargeInt");
    default: return QStringLiteral("UnKnown");
    }
}

QStringList TableStructure(const QString& table, const DataSet& dataSet)
{
    QStringList lines{table, QString(), QString(), QStringLiteral("Field Name          Field Type "),
                      QStringLiteral("---------------     ------------")};
    for (int f = 0; f < dataSet.fieldCount(); ++f) {
        const DataField& field = dataSet.field(f);
        // leftJustified pads but does not cut: "KODU" gets 11 blanks, while a name of 20
        // characters stays whole and pushes its type to the right of the column.
        lines << field.fieldName().leftJustified(15, QLatin1Char(' ')) + QStringLiteral(" :  ")
                     + TypeName(field.kind(), field.size());
    }
    return lines;
}

} // namespace velmora::WorkbenchStatement
