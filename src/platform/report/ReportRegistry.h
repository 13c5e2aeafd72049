#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <QStringList>

#include <functional>

namespace velmora::report {

// Variables and functions a host offers to designs ("USER", "Yaziyla", ...). Names compare
// without case. The runners and the report tool register theirs before preparing.
class ReportRegistry {
public:
    using Variable = std::function<QVariant()>;
    using Function = std::function<QVariant(const QVariantList& args)>;

    // What the design editor lists of a function: its declaration, description and category.
    struct FunctionInfo {
        QString declaration;
        QString description;
        QString category;
    };

    void registerVariable(const QString& name, Variable value);
    void registerFunction(const QString& name, Function function, const FunctionInfo& info = {});
    bool hasVariable(const QString& name) const;
    bool hasFunction(const QString& name) const;
    QVariant variable(const QString& name) const;                        // null when unknown
    QVariant call(const QString& name, const QVariantList& args) const; // null when unknown
    FunctionInfo functionInfo(const QString& name) const;                // empty when unknown
    // The names as registered, in their order of registration.
    QStringList functionNames() const { return m_functionOrder; }
    QStringList variableNames() const { return m_variableOrder; }

private:
    QHash<QString, Variable> m_variables; // upper-case names
    QHash<QString, Function> m_functions;
    QHash<QString, FunctionInfo> m_functionInfo;
    QStringList m_functionOrder;
    QStringList m_variableOrder;
};

} // namespace velmora::report
