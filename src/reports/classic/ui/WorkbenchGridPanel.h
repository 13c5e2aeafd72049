#pragma once

#include <QString>
#include <memory>

namespace velmora {

class ClockTimer;
class GridView;
class IniFile;
class ReportServices;
class TDDSet;

// The classic report workbench's grid panel: the query shown with its own columns, the grid
// exported to a file beside the program and opened a second later, the visible columns sent
// to a workbook, and grid designs (the layout with its statement) in files of "RprX".
class WorkbenchGridPanel {
public:
    WorkbenchGridPanel(GridView& grid, ReportServices& services);
    ~WorkbenchGridPanel();
    WorkbenchGridPanel(const WorkbenchGridPanel&) = delete;
    WorkbenchGridPanel& operator=(const WorkbenchGridPanel&) = delete;

    // Shows dataSet (null: nothing) with the columns of its fields.
    void bind(TDDSet* dataSet);
    // The columns made again from the fields of the query shown.
    void refreshColumns();
    void bestFitColumns();
    // Raises while the grid shows no open query.
    void requireRows() const;

    // The grid as a file "name.extension" beside the program under title; opened once the
    // pause is over. A file that cannot be written raises naming its path.
    void exportTo(const QString& extension, const QString& name, const QString& title);
    // The file waiting for its pause; empty when none waits.
    const QString& pendingDocument() const { return m_pendingDocument; }

    // Every row of q in a workbook named name with the grid's visible columns; every field
    // of q is visible again afterwards.
    void sendToWorkbook(TDDSet* q, const QString& name);

    // Raises for a design title that is no file name.
    static void checkDesignTitle(const QString& title);
    // The design file of title in "RprX" (the folder is made).
    static QString designPath(const QString& title);
    // Writes the grid's layout and statement into path.
    void saveDesign(const QString& path, const QString& statement) const;
    // The statement a design file keeps.
    static QString designStatement(const IniFile& design);
    // The grid's layout as the design file keeps it.
    void restoreDesign(const IniFile& design);

private:
    GridView& m_grid;
    ReportServices& m_services;
    std::unique_ptr<ClockTimer> m_openTimer;
    QString m_pendingDocument;
};

} // namespace velmora
