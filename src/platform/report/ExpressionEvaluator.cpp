/*
 * Walks a parsed expression tree recursively and gives its value as a QVariant. Names, paths,
 * calls and aggregates are resolved by the ExpressionContext, while operators are worked out here
 * from the types their operands have at run time. The order of the type checks in arithmetic and
 * compare decides the result for mixed operands. Nothing is kept between evaluations, and an
 * AppError raised by the context passes straight through to the caller.
 */
#include "platform/report/ExpressionEvaluator.h"

#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/ValueText.h"

#include <QDateTime>
#include <QtNumeric>

#include <cmath>
#include <limits>

namespace velmora::report::ExpressionEvaluator {

namespace {

// Booleans count as whole, so True + 1 takes the integer path and gives 2.
bool isWhole(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default: return false;
    }
}

bool isText(const QVariant& v)
{
    return ValueText::isText(v);
}

bool isDateLike(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime;
}

// Null and text that does not parse count as 0, so arithmetic on them does not fail. Dates become
// days since 30 December 1899, with the time as a fraction of a day: 1 January 1900 at noon is
// 2.5.
double toNumber(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (isText(v)) {
        double d = 0;
        return tryParseNumber(v.toString(), &d) ? d : 0;
    }
    if (v.typeId() == QMetaType::QDate)
        return static_cast<double>(QDate(1899, 12, 30).daysTo(v.toDate()));
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return static_cast<double>(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    return v.toDouble();
}

// A day or moment moved by a number of days, as date arithmetic reads "Date-1".
QVariant shiftedDate(const QVariant& date, double days)
{
    // A plain date stays a plain date only when moved by whole days. Moved by 0.5 it becomes a
    // moment, at noon of that day.
    if (date.typeId() == QMetaType::QDate && days == std::trunc(days))
        return date.toDate().addDays(static_cast<qint64>(days));
    const QDateTime moment = date.typeId() == QMetaType::QDate ? QDateTime(date.toDate(), QTime(0, 0)) : date.toDateTime();
    return moment.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
}

bool isDay(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QVariant arithmetic(const QString& op, const QVariant& a, const QVariant& b)
{
    // Text is tested before everything else, but only for "+": "5" + 3 joins to "53", while "5" *
    // 3 falls through to the real arithmetic at the end and gives 15.
    if (op == QLatin1String("+") && (isText(a) || isText(b)))
        return toText(a) + toText(b);
    // A date plus or minus days stays a date.
    if ((op == QLatin1String("+") || op == QLatin1String("-")) && isDay(a) && isNumber(b))
        return shiftedDate(a, op == QLatin1String("+") ? toNumber(b) : -toNumber(b));
    if (op == QLatin1String("+") && isNumber(a) && isDay(b))
        return shiftedDate(b, toNumber(a));
    const bool whole = isWhole(a) && isWhole(b);
    if (op == QLatin1String("div") || op == QLatin1String("mod")) {
        // Both operands are cut to whole numbers first, and the quotient is cut towards zero: 7.9
        // div 2 is 3, -7 div 2 is -3 and -7 mod 2 is -1. Because the zero test follows the cut, 5
        // div 0.5 gives 0.
        const double x = std::trunc(toNumber(a));
        const double y = std::trunc(toNumber(b));
        if (y == 0 || std::isnan(y))
            return qint64(0);
        // Whole operands past the 64-bit range, and the one quotient that leaves it
        // (the least value div -1), are worked out as reals.
        constexpr double Limit = 9223372036854775808.0;
        // The upper bound is strict because 2^63 is one more than the largest qint64, and casting
        // a double outside the range is undefined. A NaN fails these tests too and goes on to the
        // real branch.
        if (x >= -Limit && x < Limit && y >= -Limit && y < Limit && !(x == -Limit && y == -1)) {
            const auto xi = static_cast<qint64>(x);
            const auto yi = static_cast<qint64>(y);
            return op == QLatin1String("div") ? xi / yi : xi % yi;
        }
        return op == QLatin1String("div") ? std::trunc(x / y) : std::fmod(x, y);
    }
    if (op == QLatin1String("/")) {
        // The result is a double even when it comes out even: 6 / 3 gives 2.0.
        const double y = toNumber(b);
        return y == 0 ? 0.0 : toNumber(a) / y;
    }
    if (whole) {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        qint64 result = 0;
        const bool overflow = op == QLatin1String("+")   ? qAddOverflow(x, y, &result)
                              : op == QLatin1String("-") ? qSubOverflow(x, y, &result)
                                                         : qMulOverflow(x, y, &result);
        // A result past the 64-bit range is given as a real rather than wrapped.
        if (!overflow)
            return result;
    }
    // Reached when an operand is not whole or the integer result overflowed.
    const double x = toNumber(a);
    const double y = toNumber(b);
    if (op == QLatin1String("+"))
        return x + y;
    if (op == QLatin1String("-"))
        return x - y;
    return x * y;
}

// Gives a negative, zero or positive number for a below, equal to or above b.
int compare(const QVariant& a, const QVariant& b)
{
    // A Boolean against a number or a text ("True", "Evet") compares as a Boolean, whatever
    // text a Boolean is shown with.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return int(isTrue(a)) - int(isTrue(b));
    // A single null counts as 0 against a number or date. Two nulls are compared as text below. If
    // either real is NaN, both tests fail and the values count as equal.
    if ((isNumber(a) || isDateLike(a) || a.isNull()) && (isNumber(b) || isDateLike(b) || b.isNull())
        && !(a.isNull() && b.isNull())) {
        const double x = toNumber(a);
        const double y = toNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // As soon as one side is text, both are compared as text, case-sensitively and by character
    // code: 10 against "9" is lower, because "1" sorts before "9".
    return toText(a).compare(toText(b));
}

QVariant comparison(const QString& op, const QVariant& a, const QVariant& b)
{
    const int c = compare(a, b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

} // namespace

bool isNumber(const QVariant& v)
{
    return ValueText::isNumber(v);
}

bool isTrue(const QVariant& v)
{
    return ValueText::isTrue(v);
}

QString toText(const QVariant& v)
{
    return ValueText::toText(v);
}

// Expects a well-formed tree: unary nodes need one argument and binary nodes two, as args is
// indexed here without a check.
QVariant evaluate(const ExprNode& node, ExpressionContext& context)
{
    switch (node.type) {
    case ExprNode::Type::Literal: return node.value;
    case ExprNode::Type::Name: return context.name(node.name);
    case ExprNode::Type::Path: return context.pathOf(node);
    case ExprNode::Type::Unary: {
        const QVariant v = evaluate(*node.args[0], context);
        if (node.name == QLatin1String("not"))
            return !isTrue(v);
        // The least 64-bit value has no positive counterpart, so it is negated as a real.
        if (node.name == QLatin1String("-"))
            return isWhole(v) && v.toLongLong() != std::numeric_limits<qint64>::min() ? QVariant(-v.toLongLong())
                                                                                        : QVariant(-toNumber(v));
        return v;
    }
    case ExprNode::Type::Binary: {
        const QString& op = node.name;
        // "and" and "or" are handled before both operands are evaluated. The right side is skipped
        // once the left decides, so a name in it that the context would reject raises nothing. The
        // result is a Boolean.
        if (op == QLatin1String("and"))
            return isTrue(evaluate(*node.args[0], context)) && isTrue(evaluate(*node.args[1], context));
        if (op == QLatin1String("or"))
            return isTrue(evaluate(*node.args[0], context)) || isTrue(evaluate(*node.args[1], context));
        const QVariant a = evaluate(*node.args[0], context);
        const QVariant b = evaluate(*node.args[1], context);
        // The first character is enough to catch "<", "<=", "<>", ">" and ">=".
        if (op == QLatin1String("=") || op.startsWith(QLatin1Char('<')) || op.startsWith(QLatin1Char('>')))
            return comparison(op, a, b);
        return arithmetic(op, a, b);
    }
    case ExprNode::Type::Call: {
        // Must stay ahead of the general call below, which evaluates every argument and would run
        // both branches.
        if (node.name.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0) {
            if (node.args.size() != 3)
                throw AppError(QStringLiteral("IIF üç değer ister"));
            return evaluate(*node.args[isTrue(evaluate(*node.args[0], context)) ? 1 : 2], context);
        }
        // A registered aggregate is known without comparing its name.
        if (node.aggregate >= 0 || node.isAggregateCall())
            return context.aggregate(node);
        // Ordinary calls get their arguments evaluated, left to right. Aggregates were handed over
        // above as an unevaluated node, leaving it to the context when to evaluate their
        // arguments.
        QVariantList args;
        for (const auto& arg : node.args)
            args.append(evaluate(*arg, context));
        return context.call(node.name, args);
    }
    }
    return QVariant();
}

} // namespace velmora::report::ExpressionEvaluator
