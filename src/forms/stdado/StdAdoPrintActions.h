#pragma once

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QObject;
class QWidget;

namespace velmora {

class DataSet;
class ListForm;
class StdAdoColumns;
class StdAdoComponents;
class TDDSet;

// The older list form's printing and the tools of its pop-up menu: the row, the list and the
// detail printed through their layouts in "Tsr" (written from the grids when missing), the
// layouts' editors, the report workbench, the statements shown, the directory, the
// calculator and the form's settings. It reaches the form through its widgets, its list, its
// columns and the runners below, never the form class itself.
class StdAdoPrintActions {
public:
    // What printing reaches outside the form; the program's own when empty.
    struct Runners {
        std::function<void(const QString& design, DataSet* list, DataSet* record, DataSet* detail)>& fastReport;
        std::function<void(const QString& layout, DataSet* master, DataSet* detail)>& textReport;
        std::function<void(DataSet& data, const QString& title)>& excel;
        std::function<int(QDialog&)>& dialog; // exec when empty
    };
    struct Form {
        QWidget& widget;
        StdAdoComponents& ui;
        TDDSet& list;
        ListForm& mode;
        StdAdoColumns& columns;
        Runners run;
        std::function<bool()> save; // the record page's save; whether the row was saved
        std::function<QString()> wholeStatement; // the list's statement without its row limit
    };

    explicit StdAdoPrintActions(Form form);
    ~StdAdoPrintActions();

    // Clicks on the header's logo show the statements, on its report image the workbench.
    void followHeader();

    void printRecord();        // PrintRecClick
    void saveAndPrint();       // KYazClick
    void printList();          // ReportClick
    void redesignListLayout(); // ListektsnOtomaikDizaynEt1Click
    // A layout of "Tsr" in the editor, after the system password.
    void openLayout(const QString& fileName);
    void printDetailRecord();  // BitBtn7Click
    void exportDetails();      // BitBtn8Click
    void openWorkbench();      // RaporTasarm1Click
    void showStatements();     // LOGOClick
    void showDirectory();      // elefonRehberi1Click
    void showParameters();     // AktifParametreler1Click

private:
    void runFastReport(const QString& design, DataSet* list, DataSet* record, DataSet* detail);
    void runTextReport(const QString& layout, DataSet* master, DataSet* detail);
    QString formName() const;
    // For a list its row limit cut: a line saying how many of how many rows print.
    QString cutListNote();

    Form m_form;
    StdAdoComponents& m_ui;
    TDDSet& m_list;
    std::unique_ptr<QObject> m_headerClicks;
};

} // namespace velmora
