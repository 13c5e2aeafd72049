/*
 * Reads the report rows a user group may see in one module, arranges them as a tree and writes
 * changes back row by row or as a new order. load() runs the filtered, ordered query and passes
 * its rows to buildTree(), which links them by GUID and MASTERGUID, not by REPORTID and PARENTID,
 * and relies on the incoming order for siblings. The writing methods also find their rows by GUID
 * and keep nothing in memory, so a caller sees their effect by loading again. The connection is
 * borrowed and must outlive the store.
 */
#include "reporttool/ReportTreeStore.h"

#include "core/data/AtomicWork.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "reporttool/ReportGuid.h"

#include <QHash>
#include <algorithm>
#include <QRegularExpression>
#include <QUuid>
#include <functional>

namespace velmora {
namespace {

// A NULL column becomes an empty text, so buildTree() treats a NULL MASTERGUID and an empty one
// alike: the row has no parent.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

ReportTreeStore::ReportTreeStore(TVelmoraDB& cnn, QString databaseName)
    : m_cnn(cnn), m_databaseName(std::move(databaseName))
{
}

QString ReportTreeStore::table(const QString& name) const
{
    // The database name becomes part of the statement text, since an identifier cannot be bound as
    // a value. An empty name, or one such as "my-db" or "a.b", throws here before a statement is
    // built.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(m_databaseName).hasMatch())
        throw AppError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(m_databaseName));
    return m_databaseName + QStringLiteral("..") + name;
}

// Rights work by exclusion: a report is hidden when the group has a row for it with RIGHTS below
// 1, and stays visible when the group has no row at all. When a category is hidden, its visible
// children find no parent in the result and move to the top of the tree.
std::vector<ReportTreeNode> ReportTreeStore::load(int module, const QString& userGroup)
{
    // A rights row without REPORTID would make NOT IN empty the whole tree.
    const QString sql =
        QStringLiteral(" SELECT PARENTID,REPORTID,TITLE,CASE WHEN ISNULL(REPORTTYPE,0)=0 THEN     0 ELSE 1 END AS "
                       "IMGINDEX,  ORDERNO,REPORTTYPE, GUID, MASTERGUID, MODULEID FROM %1 R  WHERE R.MODULEID = ? AND "
                       "REPORTID NOT IN (SELECT UR.REPORTID  FROM %2 UR WHERE USERCODE=? AND RIGHTS<1 AND UR.REPORTID "
                       "IS NOT NULL) ORDER BY ORDERNO ")
            .arg(table(QStringLiteral("RT_REPORTS")), table(QStringLiteral("RT_USERRIGHTS")));
    m_cnn.ensureConnected();
    const QueryResult result = m_cnn.execute(sql, {module, userGroup});
    std::vector<ReportTreeNode> rows;
    rows.reserve(result.rows.size());
    for (const auto& r : result.rows) {
        // Values are taken by position, so the order of the SELECT list and these indexes must
        // change together.
        ReportTreeNode n;
        n.parentId = textOf(r.value(0));
        n.reportId = textOf(r.value(1));
        n.title = textOf(r.value(2));
        n.imgIndex = r.value(3).toInt();
        n.orderNo = textOf(r.value(4));
        n.reportType = textOf(r.value(5));
        n.guid = textOf(r.value(6));
        n.masterGuid = textOf(r.value(7));
        rows.push_back(std::move(n));
    }
    return buildTree(std::move(rows));
}

std::vector<ReportTreeNode> ReportTreeStore::buildTree(std::vector<ReportTreeNode> rows)
{
    const int count = int(rows.size());
    QHash<QString, int> byGuid;
    byGuid.reserve(count);
    // When two rows share a GUID the later one replaces the earlier in the index, so children
    // attach to the later row; both rows still appear in the tree.
    for (int i = 0; i < count; ++i)
        byGuid.insert(rows[i].guid, i);
    std::vector<int> parent(count, -1);
    std::vector<std::vector<int>> children(count);
    std::vector<int> tops;
    for (int i = 0; i < count; ++i) {
        const auto it = byGuid.constFind(rows[i].masterGuid);
        // A row that names itself as its master counts as a top row, which keeps one-row loops out
        // of the ring handling below.
        if (!rows[i].masterGuid.isEmpty() && it != byGuid.cend() && *it != i) {
            parent[i] = *it;
            children[*it].push_back(i);
        } else {
            tops.push_back(i);
        }
    }
    std::vector<bool> placed(count, false);
    std::function<ReportTreeNode(int)> take = [&](int i) {
        placed[i] = true;
        // The row is moved out, so from here on the code works with the indexes in parent and
        // children and no longer reads the row's own fields.
        ReportTreeNode node = std::move(rows[i]);
        for (int c : children[i])
            node.children.push_back(take(c));
        return node;
    };
    std::vector<ReportTreeNode> tree;
    for (int i : tops)
        tree.push_back(take(i));
    // Rows whose parents name each other in a ring reach no top node: the first of each ring
    // goes to the top so that no row is hidden.
    for (int i = 0; i < count; ++i) {
        if (placed[i])
            continue;
        // Walking up from an unplaced row ends at the first row met twice, which lies on the ring
        // even when the start merely hangs below it. With row 0 under row 1, row 1 under row 2 and
        // row 2 under row 1, the walk goes 0, 1, 2, 1 and picks row 1.
        int ring = i;
        std::vector<bool> seen(count, false);
        while (!seen[ring] && parent[ring] >= 0) {
            seen[ring] = true;
            ring = parent[ring];
        }
        // The chosen row is cut from its parent's children before take() runs; otherwise the
        // recursion would go round the ring without end.
        auto& siblings = children[parent[ring]];
        siblings.erase(std::find(siblings.begin(), siblings.end(), ring));
        tree.push_back(take(ring));
    }
    return tree;
}

void ReportTreeStore::saveNode(const ReportTreeNode& node, int module, int orderNo)
{
    const QString reports = table(QStringLiteral("RT_REPORTS"));
    m_cnn.ensureConnected();
    const bool exists =
        !m_cnn.execute(QStringLiteral("SELECT TITLE, GUID, MASTERGUID, REPORTTYPE, MODULEID, ORDERNO FROM %1 WHERE GUID = ? ")
                           .arg(reports),
                       {node.guid})
             .rows.empty();
    // The GUID comes last because both statements below bind this one list, and in both the GUID
    // is the sixth mark. The position written is the orderNo argument, not the node's own orderNo
    // text.
    const QVariantList values{node.title, node.masterGuid, node.reportType, module, orderNo, node.guid};
    if (exists) {
        m_cnn.execute(QStringLiteral("UPDATE %1 SET TITLE = ?, MASTERGUID = ?, REPORTTYPE = ?, MODULEID = ?, ORDERNO = ? "
                                     "WHERE GUID = ?")
                          .arg(reports),
                      values);
    } else {
        m_cnn.execute(QStringLiteral("INSERT INTO %1 (TITLE, MASTERGUID, REPORTTYPE, MODULEID, ORDERNO, GUID) "
                                     "VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(reports),
                      values);
    }
}

void ReportTreeStore::reorder(const QStringList& guidsInTreeOrder)
{
    const QString reports = table(QStringLiteral("RT_REPORTS"));
    QHash<QString, int> index;
    // Positions count from 0, and a GUID listed twice gets its later position.
    for (int i = 0; i < guidsInTreeOrder.size(); ++i)
        index.insert(guidsInTreeOrder[i], i);
    m_cnn.ensureConnected();
    const QueryResult rows = m_cnn.execute(QStringLiteral("SELECT GUID,OrderNo FROM %1 ").arg(reports));
    // All or nothing: a failure or a kill half-way leaves the old order, not a mix of both.
    runAtomically(m_cnn, QStringLiteral("reorder"), [&] {
        for (const auto& r : rows.rows) {
            const auto it = index.constFind(textOf(r.value(0)));
            if (it == index.cend())
                continue;
            m_cnn.execute(QStringLiteral("UPDATE %1 SET OrderNo = ? WHERE GUID = ?").arg(reports), {*it, it.key()});
        }
    });
}

QString ReportTreeStore::cloneReport(const QString& guid, const QString& title)
{
    m_cnn.ensureConnected();
    const QStringList columns = m_cnn.columnNames(QStringLiteral("RT_REPORTS"));
    if (columns.isEmpty())
        throw AppError(QStringLiteral("RT_REPORTS tablosu yok."));
    const QString newGuid = reportGuidText(QUuid::createUuid());
    QStringList names, sources;
    QVariantList values;
    // The copy follows the table's actual columns, so a column added later is copied without a
    // change here. Each question mark is added together with its value, which keeps the two in
    // step whatever the column order.
    for (const QString& c : columns) {
        const QString upper = c.toUpper();
        // REPORTID is left out so that the copy does not take over the source row's number.
        if (upper == QLatin1String("REPORTID"))
            continue;
        names << QStringLiteral("[%1]").arg(c);
        if (upper == QLatin1String("GUID")) {
            sources << QStringLiteral("?");
            values << newGuid;
        } else if (upper == QLatin1String("TITLE")) {
            sources << QStringLiteral("?");
            values << title;
        } else if (upper == QLatin1String("RPRNAME")) {
            // GetByRprName finds a report by RPRNAME and takes the first match, so a copy that
            // kept the name could be found in place of its source.
            sources << QStringLiteral("NULL");
        } else {
            sources << QStringLiteral("[%1]").arg(c);
        }
    }
    // The source GUID is bound last because its mark stands in the WHERE clause, after those of
    // the select list.
    values << guid;
    const QString reports = table(QStringLiteral("RT_REPORTS"));
    const int added = m_cnn.executeStatement(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE GUID = ?")
                                                 .arg(reports, names.join(QStringLiteral(", ")),
                                                      sources.join(QStringLiteral(", "))),
                                             values);
    if (added == 0)
        throw AppError(QStringLiteral("Rapor yüklemedi. (Rapor Yok)"));
    return newGuid;
}

// Deletes the one row and not its children; at the next load they find no parent and appear at the
// top. A GUID without a row is no error.
void ReportTreeStore::deleteNode(const QString& guid)
{
    m_cnn.ensureConnected();
    m_cnn.execute(QStringLiteral("DELETE FROM %1 WHERE GUID = ?").arg(table(QStringLiteral("RT_REPORTS"))), {guid});
}

} // namespace velmora
