/*
 * Recognises marker lines and turns a layout's statement into the text to run, passing it through
 * one StoredStatement: the single-statement check comes first, then the date, then the extra
 * conditions.
 */
#include "reports/text/LayoutStatement.h"

#include "core/data/StoredStatement.h"
#include "reports/ReportServices.h"

namespace velmora {

bool LayoutStatement::isMarker(const QString& line)
{
    return line.contains(QLatin1String(">>>>>>>>>>>>>>>"));
}

QString LayoutStatement::prepare(const QString& statement, ReportServices& services, const QString& layoutName)
{
    StoredStatement stored(statement, layoutName);
    stored.requireSingle();
    stored.replaceProgramDate(ProgramDateRule::Layout, services.SQLProgramDate());
    stored.addConditions(services.QueryFormExtraCondition());
    return stored.text();
}

} // namespace velmora
