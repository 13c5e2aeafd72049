/*
 * Compiles the bracketed expressions of text objects, library objects and group headers, then
 * answers the names, fields, calls and aggregates they ask for during evaluation. Data bands must
 * be added before compile(), because aggregates look their band up there; data sources may be
 * linked later, because fields are bound on first use. capture() snapshots a source's current
 * record, and reads prefer that snapshot to the live source until rewind() drops it. accumulate()
 * feeds the aggregates of one data band from the same reads, and the reset methods start their
 * totals again.
 */
#include "platform/report/ReportScope.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/report/BandDataSource.h"
#include "platform/report/LibraryObject.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportRegistry.h"
#include "platform/report/RichTextObject.h"
#include "platform/report/TextObject.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace velmora::report {

// The running state of one aggregate call in a compiled expression. The call's node holds this
// entry's index in m_accumulators, so entries must keep their positions.
struct ReportScope::Accumulator {
    const ExprNode* call = nullptr;
    const ExprNode* argument = nullptr; // null for COUNT
    // The band whose rows are counted; null matches no band, so the totals stay at their start
    // values.
    const ReportBand* dataBand = nullptr;
    // The band that holds the object; resetAggregates() clears the totals by it, not by dataBand.
    const ReportBand* owner = nullptr;
    // Named in the error when the argument fails to evaluate.
    const ReportNode* object = nullptr;
    QString source;
    bool extremes = false; // MIN or MAX: keeps the least and greatest values
    double sum = 0;
    // Rows for COUNT; for the others the non-null values, which makes it the divisor of AVG.
    qint64 count = 0;
    QVariant min;
    QVariant max;

    // Clears the totals alone; what the call reads and which band owns it stay as compiled.
    void reset()
    {
        sum = 0;
        count = 0;
        min = max = QVariant();
    }
};

namespace {

// Splits "Sum: [SUM(<frDB."A">,MasterData1)] TL" into literals and expressions; brackets
// inside quotes or nested brackets do not end an expression.
std::vector<std::pair<bool, QString>> splitText(const QString& text)
{
    // The flag is true for an expression, whose text is kept without its outer brackets: "a [b[1]]
    // c" gives "a ", the expression "b[1]" and " c".
    std::vector<std::pair<bool, QString>> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('[')) {
            literal += text.at(i++);
            continue;
        }
        int depth = 0;
        QChar quote;
        // Starting on the opening bracket itself raises depth to 1, so depth reaches 0 exactly at
        // its partner.
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']') && --depth == 0) {
                break;
            }
        }
        // An outer bracket left open also ends up here: "[a[b]" ends at its one "]" and gives
        // "a[b".
        if (j >= text.size()) // an open quote: the first "]" ends the expression
            j = text.indexOf(QLatin1Char(']'), i);
        if (j < 0) { // no closing bracket: plain text
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            parts.emplace_back(false, literal);
        literal.clear();
        parts.emplace_back(true, text.mid(i + 1, j - i - 1));
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts.emplace_back(false, literal);
    return parts;
}

[[noreturn]] void objectError(const ReportNode& owner, const QString& expression, const QString& reason)
{
    throw AppError(QStringLiteral("%1 nesnesinde \"%2\" ifadesi: %3").arg(owner.name(), expression, reason));
}

} // namespace

// registry may be null; host variables and functions are then unknown names.
ReportScope::ReportScope(Report& report, const ReportRegistry* registry) : m_report(report), m_registry(registry) {}

// Defined here because destroying the accumulators needs the complete Accumulator type.
ReportScope::~ReportScope() = default;

void ReportScope::link(const QString& name, BandDataSource* source)
{
    // Link before the first evaluation: binding() keeps a source once it has found it, even if the
    // name is linked again. The pointer must not be null, since rewind() calls first() on it.
    m_links.insert(name.toUpper(), source);
}

BandDataSource* ReportScope::source(const QString& name) const
{
    return m_links.value(name.toUpper());
}

void ReportScope::addDataBand(ReportBand* band)
{
    m_dataBands.insert(band->name().toUpper(), band);
}

// For text that has to be an expression, such as a condition; unlike bracketExpression() it has no
// fallback to plain text.
std::unique_ptr<ExprNode> ReportScope::parse(const QString& text, const ReportNode& owner)
{
    try {
        return ReportExpression::parse(text);
    } catch (const AppError& e) {
        objectError(owner, text, e.message());
    }
}

bool ReportScope::isKnownName(const QString& name) const
{
    static const QStringList kBuiltIn = {QStringLiteral("Page#"), QStringLiteral("Page"), QStringLiteral("TotalPages#"),
                                         QStringLiteral("TotalPages"), QStringLiteral("Line#"), QStringLiteral("Line"),
                                         QStringLiteral("Date"), QStringLiteral("Time")};
    // Functions count as known because name() calls a host function that is written without
    // parentheses.
    return kBuiltIn.contains(name, Qt::CaseInsensitive) || m_report.hasVariable(name)
           || (m_registry && (m_registry->hasVariable(name) || m_registry->hasFunction(name)));
}

// Whether the expression is bare names (with numbers and operators), none of them known: words
// in brackets that happen to parse ("[TL]", "[USD/TL]").
bool ReportScope::onlyUnknownNames(const ExprNode& node) const
{
    // Set once a name is met, so that a part made of numbers alone, such as "[5]", stays an
    // expression.
    bool named = false;
    const std::function<bool(const ExprNode&)> words = [&](const ExprNode& n) {
        switch (n.type) {
        case ExprNode::Type::Name:
            named = true;
            return !isKnownName(n.name);
        case ExprNode::Type::Literal: return n.value.typeId() != QMetaType::QString;
        case ExprNode::Type::Unary:
        case ExprNode::Type::Binary:
            return std::all_of(n.args.begin(), n.args.end(), [&](const auto& arg) { return words(*arg); });
        case ExprNode::Type::Path:
        case ExprNode::Type::Call: return false;
        }
        return false;
    };
    // words() must run first, since it is what sets named. "USD/TL" with both names unknown gives
    // true; "Page/TL" gives false, as Page is built in.
    return words(node) && named;
}

std::unique_ptr<ExprNode> ReportScope::bracketExpression(const QString& part, const ReportNode& owner)
{
    // Brackets also stand in plain text ("Fiyatlar [TL] cinsinden"): one that holds nothing, words
    // that do not parse, or names the report does not know is text. A field, a function, quoted
    // text or a broken expression stays an expression, so its error still names it.
    if (part.trimmed().isEmpty())
        return nullptr;
    std::unique_ptr<ExprNode> expression;
    try {
        expression = ReportExpression::parse(part);
    } catch (const AppError& e) {
        static const QRegularExpression syntax(QStringLiteral("[<>()'\"+*/=]"));
        // A failed parse is an error only when the text holds a sign of an expression: a broken
        // "SUM(" is reported, while words without such signs print as they are.
        if (part.contains(syntax))
            objectError(owner, part, e.message());
        return nullptr;
    }
    return onlyUnknownNames(*expression) ? nullptr : std::move(expression);
}

// Walks up from the node itself, so a band is its own owner; null when no band encloses the node.
const ReportBand* ReportScope::ownerBand(const ReportNode& node) const
{
    for (const ReportNode* n = &node; n; n = n->parent()) {
        if (const auto* band = dynamic_cast<const ReportBand*>(n))
            return band;
    }
    return nullptr;
}

void ReportScope::compile(ReportNode& node)
{
    if (auto* band = dynamic_cast<ReportBand*>(&node)) {
        if (band->bandKind() == BandKind::GroupHeader && !band->condition().trimmed().isEmpty()) {
            auto condition = parse(band->condition(), *band);
            registerAggregates(*condition, *band, band->condition());
            addBindings(*condition);
            // Must follow registerAggregates(), since it recognises aggregates by the index set
            // there.
            noteConditionReads(*condition);
            // Moving the pointer leaves the nodes where they are, so the addresses kept in
            // m_bindings and m_conditionPaths stay valid.
            m_conditions[band] = Condition{std::move(condition), band->condition()};
        }
        return;
    }
    auto* text = dynamic_cast<TextObject*>(&node);
    auto* library = dynamic_cast<LibraryObject*>(&node);
    if (!text && !library)
        return;
    const auto* rich = dynamic_cast<RichTextObject*>(&node);
    const QString source = library ? library->valueText() : rich ? rich->plainText() : text->text();
    // Without a display format a field prints as its source shows it, not as its value's text.
    const bool fieldsAsText = text && text->formatKind() == TextObject::FormatKind::Text && !text->hideZeros();
    CompiledText compiled;
    for (const auto& [isExpression, part] : splitText(source)) {
        CompiledText::Segment segment;
        if (isExpression)
            segment.expression = bracketExpression(part, node);
        if (segment.expression) {
            segment.source = part;
            registerAggregates(*segment.expression, node, part);
            addBindings(*segment.expression);
            const ExprNode& e = *segment.expression;
            // Only a lone field qualifies; a field inside a larger expression is read as a value.
            segment.fieldText = fieldsAsText && e.type == ExprNode::Type::Path && e.path.size() == 2;
            if (segment.fieldText)
                m_fieldTexts.push_back(&e);
        } else {
            // A bracket part judged to be text gets its brackets back, so "[TL]" prints unchanged.
            segment.literal = isExpression ? QLatin1Char('[') + part + QLatin1Char(']') : part;
        }
        // Joins neighbouring literals: "a [TL] b" becomes one segment instead of three.
        if (!segment.expression && !compiled.segments.empty() && !compiled.segments.back().expression)
            compiled.segments.back().literal += segment.literal;
        else
            compiled.segments.push_back(std::move(segment));
    }
    if (text && !text->highlightCondition().trimmed().isEmpty()) {
        compiled.highlight = parse(text->highlightCondition(), node);
        registerAggregates(*compiled.highlight, node, text->highlightCondition());
        addBindings(*compiled.highlight);
    }
    m_texts[&node] = std::move(compiled);
}

void ReportScope::registerAggregates(ExprNode& node, const ReportNode& owner, const QString& source)
{
    // Arguments go first, so a nested aggregate gets a lower index than the one around it. When
    // both count the same band, accumulate() then updates the inner one before the outer one reads
    // it.
    for (auto& arg : node.args)
        registerAggregates(*arg, owner, source);
    if (!node.isAggregateCall())
        return;
    const bool isCount = node.name.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0;
    // COUNT takes the band as its first argument, the others after the value: COUNT(MasterData1),
    // but SUM(value, MasterData1).
    const size_t bandArg = isCount ? 0 : 1;
    if (!isCount && node.args.empty())
        objectError(owner, source, QStringLiteral("%1 bir değer ister").arg(node.name.toUpper()));
    auto acc = std::make_unique<Accumulator>();
    acc->call = &node;
    acc->argument = isCount ? nullptr : node.args[0].get();
    acc->owner = ownerBand(owner);
    acc->object = &owner;
    acc->source = source;
    acc->extremes = node.name.compare(QLatin1String("MIN"), Qt::CaseInsensitive) == 0
                    || node.name.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0;
    if (node.args.size() > bandArg) {
        const ExprNode& bandName = *node.args[bandArg];
        // The band must be a bare name already passed to addDataBand(); a quoted string or a field
        // in its place is an error.
        acc->dataBand = bandName.type == ExprNode::Type::Name ? m_dataBands.value(bandName.name.toUpper()) : nullptr;
        if (!acc->dataBand)
            objectError(owner, source, QStringLiteral("bilinmeyen veri bandı"));
    } else if (!m_dataBands.isEmpty()) {
        // Without a band argument the call counts the first entry of m_dataBands; with no data
        // band at all, dataBand stays null.
        acc->dataBand = m_dataBands.begin().value();
    }
    // Taken before the push, so the size is the index the new entry gets.
    node.aggregate = static_cast<int>(m_accumulators.size());
    m_accumulators.push_back(std::move(acc));
}

// Collects what group conditions read, for the reduced mode of capture(). Aggregate arguments are
// walked too, so a field inside SUM() is listed.
void ReportScope::noteConditionReads(const ExprNode& node)
{
    for (const auto& arg : node.args)
        noteConditionReads(*arg);
    if (node.type == ExprNode::Type::Path && node.path.size() == 2)
        m_conditionPaths.push_back(&node);
    else if (node.type == ExprNode::Type::Name && m_report.hasVariable(node.name))
        m_conditionVariables = true;
    else if (node.aggregate >= 0)
        ++m_conditionAggregates;
}

// Enters each two-part field node under its address with an empty binding, which binding() fills
// on first use.
void ReportScope::addBindings(const ExprNode& node)
{
    for (const auto& arg : node.args)
        addBindings(*arg);
    if (node.type == ExprNode::Type::Path && node.path.size() == 2)
        m_bindings.emplace(&node, FieldBinding());
    else if (node.type == ExprNode::Type::Name && m_report.hasVariable(node.name))
        m_variablesNamed = true;
}

// Finds a node's source and field index by name once, then reuses them. Null when the node was not
// entered or its names do not resolve; a failure is not stored, so a source linked later is still
// found.
const ReportScope::FieldBinding* ReportScope::binding(const ExprNode& node)
{
    const auto it = m_bindings.find(&node);
    if (it == m_bindings.end())
        return nullptr;
    FieldBinding& b = it->second;
    if (!b.source) {
        BandDataSource* src = source(node.path[0]);
        const int index = src ? src->fieldIndex(node.path[1]) : -1;
        if (index < 0)
            return nullptr;
        b = FieldBinding{src, index};
    }
    return &b;
}

const CompiledText* ReportScope::compiled(const ReportNode& node) const
{
    const auto it = m_texts.find(&node);
    return it == m_texts.end() ? nullptr : &it->second;
}

// Null for a band without a compiled condition.
QVariant ReportScope::groupValue(const ReportBand& band)
{
    const auto it = m_conditions.find(&band);
    return it == m_conditions.end() ? QVariant() : evaluate(*it->second.expression, band, it->second.source);
}

// Adds the object's name and the expression to an AppError; other exceptions pass unchanged.
QVariant ReportScope::evaluate(const ExprNode& expression, const ReportNode& owner, const QString& source)
{
    try {
        return ExpressionEvaluator::evaluate(expression, *this);
    } catch (const AppError& e) {
        objectError(owner, source, e.message());
    }
}

// Builds one flag for each field of source and keeps the result in masks. A kept mask is returned
// without looking at fields or every, so compile everything before the first call. With three
// fields and one node bound to index 1 the mask is false, true, false; with every set it is all
// true.
const std::vector<bool>& ReportScope::fieldMask(BandDataSource* source, FieldMasks& masks,
                                                const std::vector<const ExprNode*>& fields, bool every)
{
    const auto found = masks.find(source);
    if (found != masks.end())
        return found->second;
    std::vector<bool> mask(static_cast<size_t>(std::max(0, source->fieldCount())), every);
    for (const ExprNode* field : fields) {
        const FieldBinding* b = binding(*field);
        if (b && b->source == source && b->index < static_cast<int>(mask.size()))
            mask[static_cast<size_t>(b->index)] = true;
    }
    return masks.emplace(source, std::move(mask)).first->second;
}

// The fields printed as the source shows them; capture() fetches display text for these alone.
const std::vector<bool>& ReportScope::shownFields(BandDataSource* source)
{
    return fieldMask(source, m_shownFields, m_fieldTexts, false);
}

const std::vector<bool>& ReportScope::valueFields(BandDataSource* source)
{
    std::vector<const ExprNode*> values;
    if (!m_valueFields.contains(source)) {
        // A field printed as text in one place and summed in another has two nodes, so it lands in
        // both masks.
        for (const auto& [node, unused] : m_bindings) {
            if (std::find(m_fieldTexts.begin(), m_fieldTexts.end(), node) == m_fieldTexts.end())
                values.push_back(node);
        }
    }
    // A variable's text is parsed only when it is read and may then use any field, so naming a
    // report variable makes every field wanted.
    return fieldMask(source, m_valueFields, values, m_variablesNamed);
}

const std::vector<bool>& ReportScope::conditionFields(BandDataSource* source)
{
    return fieldMask(source, m_conditionFields, m_conditionPaths, m_conditionVariables);
}

// Stores the source's current record for later reads. At the end of the data an empty row is
// stored, which makes its fields read as null instead of going to the live source.
void ReportScope::capture(BandDataSource* source)
{
    Row row;
    if (m_conditionFieldsOnly) {
        const std::vector<bool>& read = conditionFields(source);
        // When the conditions read no field of this source, the row stays empty and no value is
        // fetched.
        if (!source->eof() && std::find(read.begin(), read.end(), true) != read.end()) {
            row.values.resize(static_cast<qsizetype>(read.size()));
            for (size_t i = 0; i < read.size(); ++i) {
                if (read[i])
                    row.values[static_cast<qsizetype>(i)] = source->value(static_cast<int>(i));
            }
        }
        m_rows[source] = std::move(row);
        return;
    }
    if (!source->eof()) {
        const std::vector<bool>& shown = shownFields(source);
        const std::vector<bool>& valued = valueFields(source);
        const int count = source->fieldCount();
        // Sized for all fields so that positions match field indexes; entries outside the masks
        // stay null or empty.
        row.values.resize(count);
        row.texts.resize(count);
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<size_t>(i);
            if (at < valued.size() && valued[at])
                row.values[i] = source->value(i);
            if (at < shown.size() && shown[at])
                row.texts[i] = source->displayText(i);
        }
    }
    m_rows[source] = std::move(row);
}

// A copy that setRow() can put back after other records were captured. If nothing was captured it
// is an empty Row, and setting that makes the fields read as null, not live.
ReportScope::Row ReportScope::row(BandDataSource* source) const
{
    const auto it = m_rows.find(source);
    return it == m_rows.end() ? Row() : it->second;
}

void ReportScope::setRow(BandDataSource* source, const Row& row)
{
    m_rows[source] = row;
}

void ReportScope::rewind()
{
    // Without stored rows, reads go to the live sources until the next capture().
    m_rows.clear();
    for (BandDataSource* source : std::as_const(m_links))
        source->first();
}

// Adds the current row to the aggregates that count dataBand, so it has to run once for each row,
// while that row is the one being read.
void ReportScope::accumulate(const ReportBand& dataBand)
{
    for (const auto& acc : m_accumulators) {
        if (acc->dataBand != &dataBand)
            continue;
        if (!acc->argument) {
            ++acc->count;
            continue;
        }
        const QVariant v = evaluate(*acc->argument, *acc->object, acc->source);
        // Nulls are left out: 10, null and 20 give a sum of 30 and a count of 2, so AVG is 15,
        // while COUNT counts all three rows.
        if (v.isNull())
            continue;
        ++acc->count;
        // Text that is no number adds 0 here; MIN and MAX still compare the value itself.
        acc->sum += v.toDouble();
        if (!acc->extremes)
            continue;
        const auto less = [](const QVariant& a, const QVariant& b) {
            // Values that cannot be ordered are not less, so they leave min and max as they are.
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        };
        if (acc->min.isNull() || less(v, acc->min))
            acc->min = v;
        if (acc->max.isNull() || less(acc->max, v))
            acc->max = v;
    }
}

// Clears the totals of calls placed in band, whichever data band feeds them.
void ReportScope::resetAggregates(const ReportBand& band)
{
    for (const auto& acc : m_accumulators) {
        if (acc->owner == &band)
            acc->reset();
    }
}

void ReportScope::resetAllAggregates()
{
    for (const auto& acc : m_accumulators)
        acc->reset();
}

// Gives the running result up to the last accumulated row. Before the first one COUNT, SUM and AVG
// are 0, and MIN and MAX are null.
QVariant ReportScope::aggregate(const ExprNode& call)
{
    // The index comes from registerAggregates(), so an aggregate in a variable's text, which
    // name() parses without that step, is refused.
    if (call.aggregate < 0 || call.aggregate >= static_cast<int>(m_accumulators.size()))
        throw AppError(QStringLiteral("%1 burada kullanılamaz").arg(call.name.toUpper()));
    const Accumulator& acc = *m_accumulators[static_cast<size_t>(call.aggregate)];
    const auto is = [&](const char* kind) { return call.name.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0; };
    if (is("COUNT"))
        return acc.count;
    if (is("SUM"))
        return acc.sum;
    if (is("AVG"))
        return acc.count == 0 ? 0.0 : acc.sum / static_cast<double>(acc.count);
    return is("MIN") ? acc.min : acc.max;
}

// Looks a name up in a fixed order: built-ins, report variables, host variables, host functions.
// An earlier kind hides a later one of the same name.
QVariant ReportScope::name(const QString& name)
{
    const auto is = [&](const char* builtIn) { return name.compare(QLatin1String(builtIn), Qt::CaseInsensitive) == 0; };
    if (is("PAGE#") || is("PAGE"))
        return m_page;
    if (is("TOTALPAGES#") || is("TOTALPAGES"))
        return m_totalPages;
    if (is("LINE#") || is("LINE"))
        return m_line;
    if (is("DATE"))
        return Clock::instance().now().date();
    if (is("TIME"))
        return Clock::instance().now().time();
    if (m_report.hasVariable(name)) {
        const QString value = m_report.variable(name);
        // Stops variables that refer to each other, such as A holding "B" and B holding "A". The
        // depth starts at 0 and grows by one with each nested read, so 17 levels run and the next
        // one throws.
        if (m_variableDepth > 16)
            throw AppError(QStringLiteral("Değişken kendine başvuruyor: %1").arg(name));
        std::unique_ptr<ExprNode> expression;
        // Only the parse is guarded: an error while evaluating text that did parse is passed on,
        // not turned into plain text.
        try {
            expression = ReportExpression::parse(value);
        } catch (const AppError&) {
            return value; // a variable that holds plain text (an SQL statement, a title)
        }
        ++m_variableDepth;
        // Lowers the depth on return and on a throw alike; a leftover count would make later reads
        // fail.
        struct Depth {
            int& d;
            ~Depth() { --d; }
        } guard{m_variableDepth};
        return ExpressionEvaluator::evaluate(*expression, *this);
    }
    if (m_registry && m_registry->hasVariable(name))
        return m_registry->variable(name);
    // A host function without arguments may be named without parentheses ("[GetRecordId]").
    if (m_registry && m_registry->hasFunction(name))
        return m_registry->call(name, {});
    throw AppError(QStringLiteral("Bilinmeyen değişken: %1").arg(name));
}

QVariant ReportScope::path(const QStringList& path)
{
    if (path.size() == 2) {
        if (BandDataSource* src = source(path[0])) {
            const int index = src->fieldIndex(path[1]);
            if (index < 0)
                throw AppError(QStringLiteral("Bilinmeyen alan: %1.\"%2\"").arg(path[0], path[1]));
            const auto it = m_rows.find(src);
            if (it == m_rows.end())
                return src->eof() ? QVariant() : src->value(index);
            // Null too when the stored row is empty or its masks left this field out.
            return it->second.values.value(index);
        }
        throw AppError(QStringLiteral("Bilinmeyen veri kümesi: %1").arg(path[0]));
    }
    // Matches names such as MasterData1.DataSet.RecordCount, whose first part is a data band, not
    // a data set. A band whose data set is not linked gives 0; an unknown band falls through to
    // the error.
    if (path.size() == 3 && path[1].compare(QLatin1String("DataSet"), Qt::CaseInsensitive) == 0
        && path[2].compare(QLatin1String("RecordCount"), Qt::CaseInsensitive) == 0) {
        if (ReportBand* band = m_dataBands.value(path[0].toUpper())) {
            BandDataSource* src = source(band->dataSetName());
            return src ? src->count() : 0;
        }
    }
    throw AppError(QStringLiteral("Bilinmeyen ad: %1").arg(path.join(QLatin1Char('.'))));
}

// The same read as path() without the name lookups. Unresolved fields and longer paths go to
// path(), which also throws the error that names them.
QVariant ReportScope::pathOf(const ExprNode& node)
{
    const FieldBinding* b = binding(node);
    if (!b)
        return path(node.path);
    const auto it = m_rows.find(b->source);
    if (it == m_rows.end())
        return b->source->eof() ? QVariant() : b->source->value(b->index);
    return it->second.values.value(b->index);
}

// Gives a lone field's text as its source shows it. False means no such text is at hand, and *text
// is then left untouched.
bool ReportScope::fieldDisplayText(const ExprNode& expression, QString* text)
{
    if (expression.type != ExprNode::Type::Path || expression.path.size() != 2)
        return false;
    BandDataSource* src = nullptr;
    int index = -1;
    if (const FieldBinding* b = binding(expression)) {
        src = b->source;
        index = b->index;
    } else {
        src = source(expression.path[0]);
        index = src ? src->fieldIndex(expression.path[1]) : -1;
    }
    if (index < 0)
        return false;
    const auto it = m_rows.find(src);
    if (it == m_rows.end()) {
        *text = src->eof() ? QString() : src->displayText(index);
        return true;
    }
    // A captured row has texts only for the fields in this mask; without the check a field left
    // out would print as empty.
    const auto shown = m_shownFields.find(src);
    if (shown == m_shownFields.end() || index >= static_cast<int>(shown->second.size())
        || !shown->second[static_cast<size_t>(index)])
        return false;
    *text = it->second.texts.value(index);
    return true;
}

// Throws for an unknown function, where the registry's own call() would give null.
QVariant ReportScope::call(const QString& name, const QVariantList& args)
{
    if (m_registry && m_registry->hasFunction(name))
        return m_registry->call(name, args);
    throw AppError(QStringLiteral("Bilinmeyen fonksiyon: %1").arg(name));
}

} // namespace velmora::report
