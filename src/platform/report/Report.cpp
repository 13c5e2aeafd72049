/*
 * Works on the design as a tree of nodes with the report as its root. Pages are direct children,
 * while variables, data set names and styles are nodes under section children, which are found by
 * element name and created on the first write. Nothing is cached: lookups walk the children anew,
 * so they follow direct changes to the tree. Loading fills a separate report and then moves its
 * nodes over, and the adding functions name a node before attaching it.
 */
#include "platform/report/Report.h"

#include "platform/Errors.h"
#include "platform/report/DesignFile.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"

#include <QSet>

namespace velmora::report {

namespace {

const QString kVariables = QStringLiteral("Variables");
const QString kDatasets = QStringLiteral("Datasets");
const QString kStyles = QStringLiteral("TfrxStyles");
const QString kItem = QStringLiteral("item");

// The base of generated names: TfrxMemoView gives MemoView, from which addObject drops View, so
// the first such object becomes Memo1.
QString baseNameFor(const QString& elementName)
{
    return elementName.startsWith(QLatin1String("Tfrx")) ? elementName.mid(4) : elementName;
}

} // namespace

Report::Report() : Report(DesignVocabulary::elementName(NodeKind::Report)) {}

Report::Report(QString elementName) : ReportNode(std::move(elementName)) {}

void Report::loadFromFile(const QString& path)
{
    // Read into a report of its own: if the reader throws, takeContentOf is not reached and this
    // design keeps its content.
    std::unique_ptr<Report> read = DesignFile::readFile(path);
    takeContentOf(*read);
}

void Report::loadFromBytes(const QByteArray& data, const QString& label)
{
    std::unique_ptr<Report> read = DesignFile::readBytes(data, label);
    takeContentOf(*read);
}

void Report::saveToFile(const QString& path) const
{
    DesignFile::writeFile(*this, path);
}

QByteArray Report::saveToBytes() const
{
    return DesignFile::write(*this);
}

void Report::clear()
{
    Report empty;
    takeContentOf(empty);
}

// The other report must not be this one, as the first loop would empty it. The children taken
// there are destroyed, so pointers into the old content dangle afterwards. Taking the front child
// each time keeps the moved ones in order.
void Report::takeContentOf(Report& other)
{
    while (!children().empty())
        takeChild(children().front().get());
    while (!other.children().empty())
        addChild(other.takeChild(other.children().front().get()));
    setAttributes(other.attributes());
    setCharacterData(other.characterData());
}

std::vector<ReportPage*> Report::pages() const
{
    std::vector<ReportPage*> out;
    for (const auto& child : children()) {
        if (auto* page = dynamic_cast<ReportPage*>(child.get()))
            out.push_back(page);
    }
    return out;
}

std::vector<ReportPage*> Report::printablePages() const
{
    std::vector<ReportPage*> out;
    for (ReportPage* page : pages()) {
        if (!page->isDataPage())
            out.push_back(page);
    }
    return out;
}

ReportNode* Report::section(const QString& elementName) const
{
    for (const auto& child : children()) {
        if (child->elementName().compare(elementName, Qt::CaseInsensitive) == 0)
            return child.get();
    }
    return nullptr;
}

// Null only when nothing matches and create is false, so callers passing true use the result
// unchecked.
ReportNode* Report::section(const QString& elementName, bool create)
{
    ReportNode* found = static_cast<const Report*>(this)->section(elementName);
    if (!found && create)
        found = addChild(std::make_unique<ReportNode>(elementName));
    return found;
}

QList<ReportVariable> Report::variables() const
{
    QList<ReportVariable> out;
    if (ReportNode* vars = section(kVariables)) {
        for (const auto& item : vars->children())
            out.append({item->name(), item->attribute(QStringLiteral("Value"))});
    }
    return out;
}

bool Report::hasVariable(const QString& name) const
{
    for (const ReportVariable& v : variables()) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An unknown name and an empty value both give an empty string; hasVariable tells them apart. Of
// duplicates the first counts, the same one setVariable changes.
QString Report::variable(const QString& name) const
{
    for (const ReportVariable& v : variables()) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.value;
    }
    return QString();
}

void Report::setVariable(const QString& name, const QString& value)
{
    ReportNode* vars = section(kVariables, true);
    for (const auto& item : vars->children()) {
        // A match keeps its spelling: setting total where TOTAL exists changes that item's value
        // and adds nothing.
        if (item->name().compare(name, Qt::CaseInsensitive) == 0) {
            item->setAttribute(QStringLiteral("Value"), value);
            return;
        }
    }
    ReportNode* item = vars->addChild(std::make_unique<ReportNode>(kItem));
    item->setName(name);
    item->setAttribute(QStringLiteral("Value"), value);
}

QStringList Report::dataSetNames() const
{
    QStringList out;
    if (ReportNode* sets = section(kDatasets)) {
        for (const auto& item : sets->children())
            out.append(item->attribute(QStringLiteral("DataSetName"), item->attribute(QStringLiteral("DataSet"))));
    }
    return out;
}

void Report::addDataSetName(const QString& name)
{
    if (dataSetNames().contains(name, Qt::CaseInsensitive))
        return;
    ReportNode* item = section(kDatasets, true)->addChild(std::make_unique<ReportNode>(kItem));
    item->setAttribute(QStringLiteral("DataSet"), name);
    item->setAttribute(QStringLiteral("DataSetName"), name);
}

std::vector<ReportNode*> Report::styles() const
{
    std::vector<ReportNode*> out;
    if (ReportNode* s = section(kStyles)) {
        for (const auto& item : s->children())
            out.push_back(item.get());
    }
    return out;
}

ReportNode* Report::style(const QString& name) const
{
    for (ReportNode* s : styles()) {
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    return nullptr;
}

// An existing style comes back with its attributes as they are; a new one has only its name.
ReportNode* Report::addStyle(const QString& name)
{
    if (ReportNode* existing = style(name))
        return existing;
    ReportNode* item = section(kStyles, true)->addChild(std::make_unique<ReportNode>(kItem));
    item->setName(name);
    return item;
}

ReportNode* Report::findObject(const QString& name)
{
    for (const auto& child : children()) {
        if (ReportNode* found = child->findByName(name))
            return found;
    }
    return nullptr;
}

// First among pages of any kind, so a data page in front is the one searched.
ReportNode* Report::findObjectOnFirstPage(const QString& name)
{
    const std::vector<ReportPage*> all = pages();
    return all.empty() ? nullptr : all.front()->findByName(name);
}

// The kind must be one whose element createNode builds as a ReportPage, because the cast at the
// end relies on it.
ReportPage* Report::addPage(NodeKind kind, const QString& name)
{
    const QString element = DesignVocabulary::elementName(kind);
    auto page = createNode(element);
    page->setName(name.isEmpty() ? uniqueName(kind == NodeKind::DataPage ? QStringLiteral("Data") : QStringLiteral("Page"))
                                 : name);
    return static_cast<ReportPage*>(addChild(std::move(page)));
}

ReportBand* Report::addBand(ReportPage& page, BandKind kind, const QString& name)
{
    const QString element = DesignVocabulary::elementName(kind);
    auto band = createNode(element);
    band->setName(name.isEmpty() ? uniqueName(baseNameFor(element)) : name);
    band->setNumber(QStringLiteral("Width"), page.printableSizePx().width());
    return static_cast<ReportBand*>(page.addChild(std::move(band)));
}

ReportNode* Report::addObject(ReportNode& parent, NodeKind kind, const QString& name)
{
    const QString element = DesignVocabulary::elementName(kind);
    // Checked before a node is made, so the parent is unchanged when this throws. Pages are added
    // with addPage instead.
    if (element.isEmpty() || kind == NodeKind::Report || kind == NodeKind::DataPage || kind == NodeKind::ReportPage
        || kind == NodeKind::DotMatrixPage)
        throw AppError(QStringLiteral("Rapor nesnesi eklenemez: %1").arg(static_cast<int>(kind)));
    auto node = createNode(element);
    node->setName(name.isEmpty() ? uniqueName(baseNameFor(element).remove(QLatin1String("View"))) : name);
    return parent.addChild(std::move(node));
}

// The new parent must not be the node itself or lie below it, or the subtree would be cut off from
// the design. The index counts after the node is taken out: with children A, B, C, moving A in
// front of C needs index 1, not 2. A node without a parent stays as it is.
void Report::moveNode(ReportNode& node, ReportNode& newParent, int index)
{
    ReportNode* parent = node.parent();
    if (!parent)
        return;
    std::unique_ptr<ReportNode> taken = parent->takeChild(&node);
    newParent.addChild(std::move(taken), index);
}

// Climbs from the node's parent to find this report among its ancestors, so the report itself is
// refused too. On success the node is destroyed and the caller's reference dangles.
bool Report::removeNode(ReportNode& node)
{
    bool mine = false;
    for (ReportNode* p = node.parent(); p; p = p->parent())
        mine = mine || p == this;
    if (!mine)
        return false;
    node.parent()->takeChild(&node);
    return true;
}

// Names are compared case-folded, matching the lookups that ignore case. Counting starts at 1 and
// fills gaps: with MEMO1 and Memo3 in use, the base Memo gives Memo2.
QString Report::uniqueName(const QString& base) const
{
    // The names in use, gathered in one walk: a walk per number tried made adding n objects of
    // one kind cost n walks each.
    QSet<QString> taken;
    for (const auto& child : children()) {
        child->visit([&](ReportNode& node) {
            if (node.hasAttribute(QStringLiteral("Name")))
                taken.insert(node.name().toCaseFolded());
            return true;
        });
    }
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken.contains(candidate.toCaseFolded()))
            return candidate;
    }
}

} // namespace velmora::report
