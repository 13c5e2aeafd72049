/*
 * Holds a design as a tree of elements whose properties live as text in an attribute list. The
 * typed getters parse that text on each call and the setters format it back, so the list is the
 * one source of truth and no parsed copy can go stale. Parents own their children through
 * unique_ptr, and the raw parent pointer is kept in step by addChild and takeChild. createNode
 * picks the class for an element name from the same vocabulary lookup that the constructor uses
 * for the kind.
 */
#include "platform/report/ReportNode.h"

#include "platform/report/BarcodeObject.h"
#include "platform/report/CheckBoxObject.h"
#include "platform/report/GradientObject.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/LineObject.h"
#include "platform/report/PictureObject.h"
#include "platform/report/RichTextObject.h"
#include "platform/report/ShapeObject.h"
#include "platform/report/TextObject.h"
#include "platform/report/ReportPage.h"

namespace velmora::report {

// The kind is looked up from the member, not the parameter, which has been moved from by then.
// This relies on m_elementName being declared before m_kind.
ReportNode::ReportNode(QString elementName)
    : m_elementName(std::move(elementName)), m_kind(DesignVocabulary::nodeKind(m_elementName))
{
}

ReportNode::~ReportNode() = default;

bool ReportNode::hasAttribute(const QString& name) const
{
    for (const auto& a : m_attributes) {
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ReportNode::attribute(const QString& name, const QString& fallback) const
{
    for (const auto& a : m_attributes) {
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return a.second;
    }
    return fallback;
}

void ReportNode::setAttribute(const QString& name, const QString& value)
{
    for (auto& a : m_attributes) {
        if (a.first.compare(name, Qt::CaseInsensitive) == 0) {
            // Overwriting in place keeps the attribute's position and the spelling of its name, so
            // a saved design keeps its order.
            a.second = value;
            return;
        }
    }
    m_attributes.append({name, value});
}

void ReportNode::removeAttribute(const QString& name)
{
    // Removes every match, not just the first: setAttributes takes a list as it comes, and a
    // duplicate left behind would become the value that attribute() finds.
    m_attributes.removeIf([&](const auto& a) { return a.first.compare(name, Qt::CaseInsensitive) == 0; });
}

double ReportNode::number(const QString& name, double fallback) const
{
    return parseNumber(attribute(name), fallback);
}

void ReportNode::setNumber(const QString& name, double value)
{
    setAttribute(name, numberText(value));
}

qint64 ReportNode::integer(const QString& name, qint64 fallback) const
{
    bool ok = false;
    // Whole numbers only: "12.5" gives the fallback here, while number() reads it as 12.5.
    const qint64 v = attribute(name).trimmed().toLongLong(&ok);
    return ok ? v : fallback;
}

bool ReportNode::flag(const QString& name, bool fallback) const
{
    const QString v = attribute(name).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1"))
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return false;
    return fallback;
}

void ReportNode::setFlag(const QString& name, bool value)
{
    setAttribute(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void ReportNode::setRect(const QRectF& r)
{
    setLeft(r.left());
    setTop(r.top());
    setWidth(r.width());
    setHeight(r.height());
}

ReportNode* ReportNode::addChild(std::unique_ptr<ReportNode> child, int index)
{
    // The child must not be null. The returned pointer stays valid as long as the node lives,
    // since the vector moves only the owning pointers.
    child->m_parent = this;
    ReportNode* raw = child.get();
    // An index equal to the child count or beyond it appends, as the default -1 does.
    if (index < 0 || index >= static_cast<int>(m_children.size()))
        m_children.push_back(std::move(child));
    else
        m_children.insert(m_children.begin() + index, std::move(child));
    return raw;
}

std::unique_ptr<ReportNode> ReportNode::takeChild(ReportNode* child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            // Ownership leaves the vector before the erase, which would otherwise destroy the
            // node. Only direct children are found; for others the result is null.
            std::unique_ptr<ReportNode> taken = std::move(*it);
            m_children.erase(it);
            taken->m_parent = nullptr;
            return taken;
        }
    }
    return nullptr;
}

bool ReportNode::visit(const std::function<bool(ReportNode&)>& visitor)
{
    if (!visitor(*this))
        return false;
    // A visitor must not add or take children of a node whose children are being walked, as that
    // invalidates this loop's iterators.
    for (const auto& child : m_children) {
        if (!child->visit(visitor))
            return false;
    }
    return true;
}

ReportNode* ReportNode::findByName(const QString& name)
{
    ReportNode* found = nullptr;
    visit([&](ReportNode& node) {
        // Without the hasAttribute test, a search for an empty name would match the first node
        // that has no Name at all.
        if (node.hasAttribute(QStringLiteral("Name")) && node.name().compare(name, Qt::CaseInsensitive) == 0) {
            found = &node;
            return false;
        }
        return true;
    });
    return found;
}

QString ReportNode::numberText(double value)
{
    QString text = QString::number(value, 'f', 6);
    // The test for a point protects whole numbers: "100.000000" shrinks to "100." and then "100",
    // where the loop stops. "12.500000" ends as "12.5".
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

double ReportNode::parseNumber(const QString& text, double fallback)
{
    bool ok = false;
    QString t = text.trimmed();
    // A decimal comma is accepted, so "12,5" reads as 12.5. A comma for thousands is not:
    // "1,234.5" becomes "1.234.5" and yields the fallback.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = t.toDouble(&ok);
    return ok ? v : fallback;
}

std::unique_ptr<ReportNode> createNode(const QString& elementName)
{
    switch (DesignVocabulary::nodeKind(elementName)) {
    case NodeKind::Report: return std::make_unique<Report>(elementName);
    case NodeKind::DataPage:
    case NodeKind::ReportPage:
    case NodeKind::DotMatrixPage: return std::make_unique<ReportPage>(elementName);
    case NodeKind::Band: return std::make_unique<ReportBand>(elementName);
    case NodeKind::Text:
    case NodeKind::DotMatrixText: return std::make_unique<TextObject>(elementName);
    case NodeKind::Picture: return std::make_unique<PictureObject>(elementName);
    case NodeKind::Line: return std::make_unique<LineObject>(elementName);
    case NodeKind::Shape: return std::make_unique<ShapeObject>(elementName);
    case NodeKind::CheckBox: return std::make_unique<CheckBoxObject>(elementName);
    case NodeKind::Gradient: return std::make_unique<GradientObject>(elementName);
    case NodeKind::Barcode: return std::make_unique<BarcodeObject>(elementName);
    case NodeKind::RichText: return std::make_unique<RichTextObject>(elementName);
    // A query needs no class of its own and stays a plain node, told apart by its kind.
    case NodeKind::Query:
    case NodeKind::Unknown: break;
    }
    return std::make_unique<ReportNode>(elementName);
}

} // namespace velmora::report
