#pragma once

#include "platform/report/ReportNode.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace velmora::report {

class ReportBand;
class ReportPage;

struct ReportVariable {
    QString name;
    QString value; // an expression, evaluated where the report uses the variable
};

// A report design: variables, the names of its data links, text styles, printer name and
// options, its script (kept, never run) and its pages. The root of the node tree.
class Report : public ReportNode {
public:
    Report();
    explicit Report(QString elementName);

    // Files. A design is XML, read plain or gzip-compressed and written plain. A file that
    // cannot be read raises "<path> Tasarım Dosyası Okunamadı" and leaves the design as it was.
    void loadFromFile(const QString& path);
    void loadFromBytes(const QByteArray& data, const QString& label = QString());
    void saveToFile(const QString& path) const;
    QByteArray saveToBytes() const;
    // An empty design with no pages.
    void clear();

    std::vector<ReportPage*> pages() const;
    std::vector<ReportPage*> printablePages() const; // report and dot-matrix pages

    QList<ReportVariable> variables() const;
    bool hasVariable(const QString& name) const;
    QString variable(const QString& name) const;
    void setVariable(const QString& name, const QString& value);

    QStringList dataSetNames() const;
    void addDataSetName(const QString& name);

    std::vector<ReportNode*> styles() const;
    ReportNode* style(const QString& name) const;
    ReportNode* addStyle(const QString& name);

    QString printerName() const { return attribute(QStringLiteral("PrintOptions.Printer")); }
    void setPrinterName(const QString& n) { setAttribute(QStringLiteral("PrintOptions.Printer"), n); }
    QString author() const { return attribute(QStringLiteral("ReportOptions.Author")); }
    void setAuthor(const QString& a) { setAttribute(QStringLiteral("ReportOptions.Author"), a); }
    bool compressed() const { return flag(QStringLiteral("ReportOptions.Compressed")); }
    void setCompressed(bool on) { setFlag(QStringLiteral("ReportOptions.Compressed"), on); }
    QString scriptText() const { return attribute(QStringLiteral("ScriptText.Text")); }
    void setScriptText(const QString& s) { setAttribute(QStringLiteral("ScriptText.Text"), s); }

    // Lookup by name, without case: anywhere in the design, or on its first page only.
    ReportNode* findObject(const QString& name);
    ReportNode* findObjectOnFirstPage(const QString& name);
    template <typename T>
    T* find(const QString& name) { return dynamic_cast<T*>(findObject(name)); }

    // Editing. New nodes get the name given, or a unique one made from the kind when it is empty.
    ReportPage* addPage(NodeKind kind, const QString& name = QString());
    ReportBand* addBand(ReportPage& page, BandKind kind, const QString& name = QString());
    ReportNode* addObject(ReportNode& parent, NodeKind kind, const QString& name = QString());
    // Moves a node under another parent (at the end, or before index).
    void moveNode(ReportNode& node, ReportNode& newParent, int index = -1);
    // Removes a node with its children; false when it is not part of this design.
    bool removeNode(ReportNode& node);
    QString uniqueName(const QString& base) const;

    // Moves another design's content into this one (used to swap in a design read whole).
    void takeContentOf(Report& other);

private:
    ReportNode* section(const QString& elementName, bool create);
    ReportNode* section(const QString& elementName) const;
};

} // namespace velmora::report
