/*
 * Evaluates the default text of a filter row. EvaluateDefaultValue cleans the text, has it parsed
 * into a tree and evaluates the tree against a RegistryContext, which looks names and calls up in
 * one shared registry. makeRegistry fills that registry on first use; its functions check their
 * arguments through needs, dateOf and countOf. Wrong arguments and unknown names end in an
 * AppError, so a caller gets a value or an exception.
 */
#include "reporttool/FilterDefaultValues.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportRegistry.h"

#include <QDateTime>
#include <cmath>

namespace velmora {
namespace {

using report::ReportRegistry;

// Takes a date from a date, a date-time, a short-date text or a number. A number counts days from
// 30 December 1899 and is floored first, so 2.75 gives 1 January 1900 and -0.5 gives 29 December
// 1899.
QDate dateOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    case QMetaType::QString: {
        const QDate date = parseShortDate(value.toString());
        if (date.isValid())
            return date;
        // A text that is no short date goes straight to the error; it is not tried as a day
        // number.
        break;
    }
    default:
        if (report::ExpressionEvaluator::isNumber(value))
            return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value.toDouble())));
    }
    throw AppError(QStringLiteral("Tarih bekleniyor: ") + value.toString());
}

// A missing argument counts as 1, so IncDay(Date) moves one day on. A fraction is cut toward zero:
// -1.9 becomes -1.
qint64 countOf(const QVariantList& args, int index)
{
    if (args.size() <= index)
        return 1;
    if (!report::ExpressionEvaluator::isNumber(args.at(index)))
        throw AppError(QStringLiteral("Sayı bekleniyor: ") + args.at(index).toString());
    return static_cast<qint64>(args.at(index).toDouble());
}

void needs(const QString& name, const QVariantList& args, int least, int most)
{
    if (args.size() < least || args.size() > most)
        throw AppError(QStringLiteral("%1: parametre sayısı hatalı.").arg(name));
}

std::unique_ptr<ReportRegistry> makeRegistry()
{
    auto registry = std::make_unique<ReportRegistry>();
    ReportRegistry& r = *registry;
    // Registered as a lambda so that the clock is read when the registry runs it, not when the
    // registry is built; a fixed value here would go stale, as the registry lives as long as the
    // program.
    r.registerVariable(QStringLiteral("Date"), [] { return Clock::instance().now().date(); });
    r.registerVariable(QStringLiteral("Now"), [] { return Clock::instance().now(); });
    r.registerVariable(QStringLiteral("Time"), [] { return Clock::instance().now().time(); });
    // The inner lambda copies the name and the function pointer because it outlives this call. The
    // pointer type means that the moves passed below cannot capture anything.
    const auto shift = [&r](const char* name, QDate (*move)(const QDate&, qint64)) {
        const QString n = QLatin1String(name);
        r.registerFunction(n, [n, move](const QVariantList& args) -> QVariant {
            needs(n, args, 1, 2);
            return move(dateOf(args.at(0)), countOf(args, 1));
        });
    };
    shift("IncDay", [](const QDate& d, qint64 n) { return d.addDays(n); });
    // Qt keeps the result inside the target month: 31 January plus one month is the last day of
    // February. IncYear treats 29 February likewise.
    shift("IncMonth", [](const QDate& d, qint64 n) { return d.addMonths(int(n)); });
    shift("IncYear", [](const QDate& d, qint64 n) { return d.addYears(int(n)); });
    const auto bound = [&r](const char* name, QDate (*edge)(const QDate&)) {
        const QString n = QLatin1String(name);
        r.registerFunction(n, [n, edge](const QVariantList& args) -> QVariant {
            needs(n, args, 1, 1);
            return edge(dateOf(args.at(0)));
        });
    };
    bound("StartOfTheMonth", [](const QDate& d) { return QDate(d.year(), d.month(), 1); });
    bound("EndOfTheMonth", [](const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); });
    bound("StartOfTheYear", [](const QDate& d) { return QDate(d.year(), 1, 1); });
    bound("EndOfTheYear", [](const QDate& d) { return QDate(d.year(), 12, 31); });
    r.registerFunction(QStringLiteral("EncodeDate"), [](const QVariantList& args) -> QVariant {
        needs(QStringLiteral("EncodeDate"), args, 3, 3);
        // The arguments come as year, month, day, while the error text shows them as
        // day.month.year. The check for exactly three keeps countOf's default of 1 out of play.
        const QDate date(int(countOf(args, 0)), int(countOf(args, 1)), int(countOf(args, 2)));
        if (!date.isValid())
            throw AppError(QStringLiteral("Geçersiz tarih: %1.%2.%3")
                               .arg(countOf(args, 2))
                               .arg(countOf(args, 1))
                               .arg(countOf(args, 0)));
        return date;
    });
    // Drops the time of a date-time, passes a date through and cuts a number toward zero, so -1.5
    // gives -1 where dateOf's floor would give -2.
    r.registerFunction(QStringLiteral("Trunc"), [](const QVariantList& args) -> QVariant {
        needs(QStringLiteral("Trunc"), args, 1, 1);
        const QVariant& v = args.at(0);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (!report::ExpressionEvaluator::isNumber(v))
            throw AppError(QStringLiteral("Sayı bekleniyor: ") + v.toString());
        return static_cast<qint64>(std::trunc(v.toDouble()));
    });
    return registry;
}

// Names and calls of a default value: the registry's, nothing else.
class RegistryContext final : public report::ExpressionContext {
public:
    explicit RegistryContext(const ReportRegistry& registry)
        : m_registry(registry)
    {
    }
    // A bare name is tried as a variable first, then as a function without arguments. A bare
    // IncDay therefore fails in needs with the parameter count error, not as an unknown name.
    QVariant name(const QString& name) override
    {
        if (m_registry.hasVariable(name))
            return m_registry.variable(name);
        if (m_registry.hasFunction(name))
            return m_registry.call(name, {});
        throw AppError(QStringLiteral("Tanımsız değişken: ") + name);
    }
    QVariant path(const QStringList& path) override
    {
        throw AppError(QStringLiteral("Tanımsız değişken: ") + path.join(QLatin1Char('.')));
    }
    // Functions come first here. A variable is accepted only with empty brackets: Date() reads as
    // Date, but Date(1) is an unknown function.
    QVariant call(const QString& name, const QVariantList& args) override
    {
        if (m_registry.hasFunction(name))
            return m_registry.call(name, args);
        if (args.isEmpty() && m_registry.hasVariable(name))
            return m_registry.variable(name);
        throw AppError(QStringLiteral("Tanımsız fonksiyon: ") + name);
    }
    QVariant aggregate(const report::ExprNode& call) override
    {
        throw AppError(QStringLiteral("Tanımsız fonksiyon: ") + call.name);
    }

private:
    // Held by reference, so the registry must outlive the context; the static one below does.
    const ReportRegistry& m_registry;
};

} // namespace

const report::ReportRegistry& FilterScriptRegistry()
{
    static const std::unique_ptr<ReportRegistry> registry = makeRegistry();
    return *registry;
}

QVariant EvaluateDefaultValue(const QString& text)
{
    QString expression = text.trimmed();
    // The outer blanks are trimmed first, as a blank after the last semicolon would stop this loop
    // at once: "Date;; " becomes "Date".
    while (expression.endsWith(QLatin1Char(';')))
        expression.chop(1);
    const auto tree = report::ReportExpression::parse(expression);
    RegistryContext context(FilterScriptRegistry());
    return report::ExpressionEvaluator::evaluate(*tree, context);
}

} // namespace velmora
