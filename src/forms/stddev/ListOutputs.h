#pragma once

#include <QString>
#include <functional>

namespace velmora {

class DataSet;
class GridModel;
class GridView;
class ReportServices;
class TDDSet;

// What the list form sends out of a grid, without a window of its own: the grid's rows as a
// file (opened by the program that takes it), its numbered workbook name, the data module's
// workbook of a dataset, the clipboard's text of a grid, and the SQL view's text.
class ListOutputs {
public:
    // services: the program's when null; random: the number of an export's name (0 to 99,
    // random when empty).
    ListOutputs(ReportServices* services, std::function<int()> random);

    ReportServices& services() const;
    // UserFolder + the caption ("/" and "\" as "_", at most 25 characters) + "_" + year +
    // "_" + month + "_" + day and the number; the folder is made when missing.
    QString excelFileName(const QString& caption) const;
    // The rows of a grid's model (its own, or one over the whole list) in the format extension
    // names (".xlsx", ".html", ".xml", ".txt") to the user's folder, the rows written shown
    // through the wait status, then opened; a file that cannot be opened is said to be written.
    void exportGrid(GridModel& rows, const QString& extension, const QString& caption) const;
    // The rows of data with the columns grid shows to the data module's workbook; every
    // field of data is visible again afterwards.
    void exportShownColumns(TDDSet& data, const GridView& grid, const QString& caption) const;
    void exportDataSet(DataSet& data, const QString& caption) const;
    // The grid's rows as text: every row, or the selected ones (the current one without a
    // selection).
    static QString copyText(GridView& grid, bool selectedOnly);
    // The SQL view: the list's statement, the detail's and the record grid's with their
    // state, the database and the form's name.
    static QString sqlText(DataSet* list, DataSet* detail, DataSet* record, const QString& formName);

private:
    ReportServices* m_services;
    std::function<int()> m_random;
};

} // namespace velmora
