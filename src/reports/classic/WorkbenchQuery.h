#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velmora {

class ReportServices;
class TDDSet;
class TVelmoraDB;

// The classic report workbench's query: the statement of the editor's first line run on the
// program's connection (a list into a query of its own with the report time-out and an audit
// row, anything else executed), a table's structure, the tables of the database and the
// result saved as XML. A new query is shown before the last one goes, so a statement that
// fails leaves the last result where it was.
class WorkbenchQuery {
public:
    // Hands the query a view shows (null: none); called before the query it replaces goes.
    using Show = std::function<void(TDDSet* query)>;

    explicit WorkbenchQuery(ReportServices& services);
    ~WorkbenchQuery();
    WorkbenchQuery(const WorkbenchQuery&) = delete;
    WorkbenchQuery& operator=(const WorkbenchQuery&) = delete;

    // The query of the last run or structure; null before the first.
    TDDSet* current() const { return m_q.get(); }
    // The current query, an empty one made when there is none.
    TDDSet& ensure();
    void close();

    // Runs a statement: true when it listed rows into a new current query (handed to show),
    // false when it was executed. A statement on a refused table raises and runs nothing.
    bool run(const QString& firstLine, const Show& show);
    // The lines describing table's fields; the structure's query becomes current (show gets
    // null first, as the view lets go of the last one).
    QStringList structure(const QString& table, const Show& show);
    // The tables of the program's database, by name, without SQLite's own.
    QStringList tableNames() const;
    // The current result as the XML the other programs read; raises without a result.
    void saveXml(const QString& path) const;
    // The time-out in seconds set for reports ("Raporlar", "Zaman Asimi Suresi"; 300).
    int statementTimeout() const;

private:
    ReportServices& m_services;
    std::unique_ptr<TDDSet> m_q;
};

} // namespace velmora
