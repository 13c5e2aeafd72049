/*
 * Keeps host callbacks under their upper-cased names and runs them on demand, while separate lists
 * hold the spelling and order of first registration for listing.
 */
#include "platform/report/ReportRegistry.h"

namespace velmora::report {

void ReportRegistry::registerVariable(const QString& name, Variable value)
{
    // Registering a name again, as "user" after "USER", replaces the callback but keeps the first
    // spelling and place.
    if (!m_variables.contains(name.toUpper()))
        m_variableOrder.append(name);
    m_variables.insert(name.toUpper(), std::move(value));
}

void ReportRegistry::registerFunction(const QString& name, Function function, const FunctionInfo& info)
{
    if (!m_functions.contains(name.toUpper()))
        m_functionOrder.append(name);
    m_functions.insert(name.toUpper(), std::move(function));
    // Replaced along with the callback: registering again without info clears the earlier
    // description.
    m_functionInfo.insert(name.toUpper(), info);
}

ReportRegistry::FunctionInfo ReportRegistry::functionInfo(const QString& name) const
{
    return m_functionInfo.value(name.toUpper());
}

bool ReportRegistry::hasVariable(const QString& name) const
{
    return m_variables.contains(name.toUpper());
}

bool ReportRegistry::hasFunction(const QString& name) const
{
    return m_functions.contains(name.toUpper());
}

QVariant ReportRegistry::variable(const QString& name) const
{
    const auto it = m_variables.constFind(name.toUpper());
    // The callback runs on each read; its result is not kept.
    return it == m_variables.constEnd() ? QVariant() : (*it)();
}

QVariant ReportRegistry::call(const QString& name, const QVariantList& args) const
{
    const auto it = m_functions.constFind(name.toUpper());
    return it == m_functions.constEnd() ? QVariant() : (*it)(args);
}

} // namespace velmora::report
