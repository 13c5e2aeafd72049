#pragma once

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace velmora::report {

// One node of a parsed report expression.
struct ExprNode {
    enum class Type {
        Literal, // value
        Name,    // name: Page#, Date, a variable, a band name as an aggregate's argument
        Path,    // path: frDB."F" (a field), MasterData1.DataSet.RecordCount
        Unary,   // op: "-", "+", "not"; args[0]
        Binary,  // op: + - * / div mod = <> < > <= >= and or; args[0], args[1]
        Call,    // name(args...)
    };
    Type type = Type::Literal;
    QVariant value;
    QString name; // the name, the first part of a path, the operator or the function
    QStringList path;
    std::vector<std::unique_ptr<ExprNode>> args;
    int aggregate = -1; // the engine's accumulator of an aggregate call
    int height = 1;     // the levels of the tree from this node down

    bool isAggregateCall() const;
};

// Parses expressions in the report's syntax: numbers, 'strings' ('' for a quote), names with
// '#', data references in angle brackets (<frDB."F">, <Line#>), dotted paths, calls,
// arithmetic with div and mod, comparisons, and, or, not. Raises AppError with the reason,
// also for an expression nested (or chained) deeper than MaximumDepth levels, which the
// recursive walks over its tree could not take.
namespace ReportExpression {

constexpr int MaximumDepth = 500;
std::unique_ptr<ExprNode> parse(const QString& text);
// Whether the expression uses this name or calls this function, without case.
bool mentions(const ExprNode& node, const QString& name);

} // namespace ReportExpression
} // namespace velmora::report
