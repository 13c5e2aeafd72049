/*
 * Parses two XML texts and walks both trees in step, depth first, until the first difference.
 * xmlEqual() does the parsing and wraps the outcome for gtest; compare() checks name, attributes,
 * text and then the children. The reason is written where the mismatch is found and passes up
 * through the recursion unchanged.
 */
#include "support/XmlCompare.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/Namespaces.h"
#include "platform/soap/XmlElement.h"

#include <QStringList>

#include <algorithm>

namespace velmora::test {

namespace {

using soap::XmlElement;

// The search starts at the element itself and goes outwards, so the nearest declaration wins. An
// undeclared prefix gives an empty string.
QString resolvePrefix(const XmlElement* e, const QString& prefix)
{
    for (; e; e = e->parent)
        for (const auto& [p, uri] : e->namespaceDeclarations)
            if (p == prefix)
                return uri;
    return QString();
}

// Writes each attribute as "{namespace}name=value" and sorts the list, since attribute order
// carries no meaning in XML.
QStringList attributes(const XmlElement& e)
{
    QStringList list;
    for (const soap::XmlAttribute& a : e.attributes) {
        QString value = a.value;
        // The type value is itself a prefixed name. With prefix a bound to urn:x, "a:string"
        // becomes "{urn:x}string", so another prefix for the same namespace still matches. A value
        // without a colon stays as written.
        if (a.ns == soap::XmlSchemaInstance && a.name == QLatin1String("type") && value.contains(QLatin1Char(':'))) {
            const QString prefix = value.section(QLatin1Char(':'), 0, 0);
            value = QLatin1Char('{') + resolvePrefix(&e, prefix) + QLatin1Char('}') + value.section(QLatin1Char(':'), 1);
        }
        if (a.ns.isEmpty() && a.name.startsWith(QLatin1String("xmlns")))
            continue;
        // The three-argument arg() fills all places in one pass, so a "%1" inside a value is not
        // expanded.
        list << QStringLiteral("{%1}%2=%3").arg(a.ns, a.name, value);
    }
    std::sort(list.begin(), list.end());
    return list;
}

QString describe(const XmlElement& e)
{
    return QStringLiteral("{%1}%2").arg(e.ns, e.name);
}

// x is the expected side and gives the path in messages; why is set only when the result is false.
bool compare(const XmlElement& x, const XmlElement& y, QString& why)
{
    if (x.ns != y.ns || x.name != y.name) {
        why = QStringLiteral("%1: expected element %2, got %3").arg(x.path(), describe(x), describe(y));
        return false;
    }
    if (attributes(x) != attributes(y)) {
        why = QStringLiteral("%1: attributes differ: expected [%2], got [%3]")
                  .arg(x.path(), attributes(x).join(QStringLiteral(", ")), attributes(y).join(QStringLiteral(", ")));
        return false;
    }
    const auto xc = x.children();
    const auto yc = y.children();
    // If only y has children, neither text check applies and the count below reports it, as
    // "expected 0 child elements, got 2".
    if (xc.empty() && yc.empty() && x.text().trimmed() != y.text().trimmed()) {
        why = QStringLiteral("%1: expected text \"%2\", got \"%3\"").arg(x.path(), x.text(), y.text());
        return false;
    }
    if (!xc.empty() && x.text().trimmed() != y.text().trimmed()) {
        why = QStringLiteral("%1: mixed text differs").arg(x.path());
        return false;
    }
    // The shared children are compared before the counts, so the message names the place: a, b, c
    // against a, c reports that b was expected and c found.
    for (size_t i = 0; i < std::min(xc.size(), yc.size()); ++i)
        if (!compare(*xc[i], *yc[i], why))
            return false;
    if (xc.size() != yc.size()) {
        why = QStringLiteral("%1: expected %2 child elements, got %3").arg(x.path()).arg(xc.size()).arg(yc.size());
        return false;
    }
    return true;
}

} // namespace

::testing::AssertionResult xmlEqual(const QByteArray& expected, const QByteArray& actual)
{
    std::unique_ptr<XmlElement> x;
    std::unique_ptr<XmlElement> y;
    try {
        // Each side has its own try block so that the failure says which text could not be parsed.
        x = XmlElement::parse(expected);
    } catch (const soap::ConversionError& e) {
        return ::testing::AssertionFailure() << "expected text is no XML: " << e.what();
    }
    try {
        y = XmlElement::parse(actual);
    } catch (const soap::ConversionError& e) {
        return ::testing::AssertionFailure() << "actual text is no XML: " << e.what() << "\n" << actual.toStdString();
    }
    QString why;
    if (compare(*x, *y, why))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.toStdString() << "\nactual:\n" << actual.toStdString();
}

} // namespace velmora::test
