#pragma once

#include "forms/stddev/StdDevFields.h"

#include <QString>
#include <functional>

namespace velmora {

class ListGridView;
class ListOutputs;

// The standard list form's outputs: printing through the design chooser, the grid's preview
// and its file exports, the data module's workbook, the workbench, the SQL view, the
// clipboard, column layouts, the settings row and size, and the documents of the row. It
// reaches the form through its references and the calls below, never the form class itself.
class StdDevOutputActions {
public:
    struct Form {
        StdDevFormRefs refs;
        std::function<void()> findActiveView;   // AktifTblViewBul
        std::function<void()> findActiveTable;  // AktifTableBul
        std::function<void()> save;             // AKaydetExecute
        std::function<void()> pageChanged;      // PCChange
        std::function<void()> readColumns;      // AlanlariOku
        std::function<void()> selectFocusedRow; // the list's current row selected in its grid
    };

    explicit StdDevOutputActions(Form form);

    // AYazdir: the focused row prints when nothing is selected, the record page's row is saved
    // first, and the chooser runs on the form's design folder with the datasets' controls off;
    // on every way out they are on again and the pages' state applied again.
    void print();
    // AListele: the active grid's preview.
    void preview();
    // The active grid's rows in the format extension names, to the user's folder.
    void exportGrid(const QString& extension);
    void exportShownColumns(); // AVmExcel
    void exportDetail();       // ADexcel
    void openWorkbench();      // ARaporlama, behind its password
    void showSql();            // AShowSQL
    // ACopyClip: the list's selected rows, or every row of the record or the detail grid.
    void copyRows();
    void showLanguageTable(); // ADilTablo
    // ListeAlanlariniKaydet: the three grids' layouts, behind the system password when
    // "Form Tasarımını Kaydet Şifreli" asks for it.
    void saveColumns();
    void resetColumns();        // AKolonTasSifirla
    void fitColumns();          // AOtoKolonGenis
    void toggleAutoWidth();     // AEkranaSig
    void openFormDefinitions(); // AFormTasAc
    // AFormSil: the form's settings rows and, when asked, its column layouts; the user is told
    // to open the form again even when the delete fails.
    void deleteDesign();
    void saveSize(); // btnFormBoyutlariniKaydet
    // ABelgeler: the current row's key each time; a document number a descendant set is kept.
    void showDocuments();
    // The file the spreadsheet export writes: UserFolder + the caption ("/" and "\" as "_",
    // at most 25 characters) + "_" + year + "_" + month + "_" + day and a number 0 to 99.
    QString excelFileName() const;

private:
    ListOutputs outputs() const;
    // A print of a list its row limit cut prints the rows shown: the user is told how many of
    // how many and decides; true to print.
    bool confirmCutPrint(ListGridView& view);

    Form m_form;
    QWidget& m_widget;
    StdDevComponents& m_ui;
    StdDevFields& m_fields;
};

} // namespace velmora
