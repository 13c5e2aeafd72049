#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace velmora::report {

// Variables and functions a host offers to designs ("USER", "Yaziyla", ...). Names compare
// without case. The runners and the report tool register theirs before preparing.
class ReportRegistry {
public:
    using Variable = std::function<QVariant()>;
    using Function = std::function<QVariant(const QVariantList& args)>;

    void registerVariable(const QString& name, Variable value);
    void registerFunction(const QString& name, Function function);
    bool hasVariable(const QString& name) const;
    bool hasFunction(const QString& name) const;
    QVariant variable(const QString& name) const;                        // null when unknown
    QVariant call(const QString& name, const QVariantList& args) const; // null when unknown

private:
    QHash<QString, Variable> m_variables; // upper-case names
    QHash<QString, Function> m_functions;
};

} // namespace velmora::report
