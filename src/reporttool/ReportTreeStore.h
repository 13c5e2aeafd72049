#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

class TVelmoraDB;

// One node of the report tree: a row of RT_REPORTS as the tree shows it, its values as text.
struct ReportTreeNode {
    QString parentId;
    QString reportId;
    QString title;
    int imgIndex = 0; // 0 category, 1 report
    QString orderNo;
    QString reportType; // empty for a NULL type, which is shown as a category
    QString guid;
    QString masterGuid;
    std::vector<ReportTreeNode> children;

    bool isCategory() const { return reportType != QLatin1String("1"); }
};

// The statements of the report tree on the database that holds RT_REPORTS (ADatabaseName
// "RAVUVIRIVA" or "STD_REPORTS"). Every value is bound; errors pass to the caller.
class ReportTreeStore {
public:
    ReportTreeStore(TVelmoraDB& cnn, QString databaseName);

    // The rows of the module that the user group may see, as a tree: a row whose MASTERGUID
    // names a shown row is its child, any other row (and any row of a parent cycle) is at
    // the top; siblings in ascending ORDERNO.
    std::vector<ReportTreeNode> load(int module, const QString& userGroup);
    // The hierarchy of rows already in ORDERNO order.
    static std::vector<ReportTreeNode> buildTree(std::vector<ReportTreeNode> rows);

    // Writes the node's TITLE, GUID, MASTERGUID, REPORTTYPE, the module and ORDERNO: the row of
    // its GUID is updated by its key, else inserted.
    void saveNode(const ReportTreeNode& node, int module, int orderNo);
    // ORDERNO := the index given for each row whose GUID is listed; other rows keep theirs.
    void reorder(const QStringList& guidsInTreeOrder);
    // Copies the row of guid into a new row with a new GUID, the title given and no RPRNAME;
    // returns the new GUID text.
    QString cloneReport(const QString& guid, const QString& title);
    void deleteNode(const QString& guid);

private:
    QString table(const QString& name) const;

    TVelmoraDB& m_cnn;
    QString m_databaseName;
};

} // namespace velmora
