#pragma once

#include "platform/report/ReportExpression.h"

#include <QVariantList>

namespace velmora::report {

// What an expression reaches outside itself. Each method raises AppError for a name it does
// not know.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant name(const QString& name) = 0;
    virtual QVariant path(const QStringList& path) = 0;
    // A path node of a parsed expression: a context that binds a node's path once overrides it.
    virtual QVariant pathOf(const ExprNode& node) { return path(node.path); }
    virtual QVariant call(const QString& name, const QVariantList& args) = 0;
    virtual QVariant aggregate(const ExprNode& call) = 0;
};

// Evaluates parsed expressions. Numbers are 64-bit integers while they stay whole, otherwise
// doubles; "+" joins when either side is text; division by zero gives 0; IIF evaluates only
// the branch it takes.
namespace ExpressionEvaluator {

QVariant evaluate(const ExprNode& node, ExpressionContext& context);
// True for true, a non-zero number or the text "True".
bool isTrue(const QVariant& value);
bool isNumber(const QVariant& value);
// A value as text when no display format applies: dates and numbers in the regional formats.
QString toText(const QVariant& value);

} // namespace ExpressionEvaluator
} // namespace velmora::report
