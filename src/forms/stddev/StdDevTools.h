#pragma once

#include "forms/stddev/StdDevFields.h"

#include <QString>
#include <functional>

class QKeyEvent;

namespace velmora {

class DataField;

// The standard list form's tools: required fields, record history, form rights, form
// settings, selection, rows read from a file or pasted from a spreadsheet, the navigators of
// the record and detail grids, and the form's keys. It reaches the form through its
// references and the calls below, never the form class itself.
class StdDevTools {
public:
    struct Form {
        StdDevFormRefs refs;
        std::function<void()> findActiveView;  // AktifTblViewBul
        std::function<void()> findActiveTable; // AktifTableBul
        std::function<void()> add;             // AEkleExecute
        std::function<void()> save;            // AKaydetExecute
        std::function<void()> pageChanged;     // PCChange
        std::function<void()> showCount;       // RecordNoShow
        std::function<void()> focusNext;       // the next control takes the focus
    };

    explicit StdDevTools(Form form);

    // The navigators of the record and detail grids, the record grid's double click (a new
    // row) and the form's key preview.
    void wire();

    // AZorunlu: the list's fields ticked as required, stored in the settings row.
    void chooseRequiredFields();
    void showRecordHistory();  // AKayitGecmisi: the change log of the active row
    void editRights();         // AYetkiler
    void editSettings();       // btnFormCalismaParametreleri
    void selectAll();          // ATumunuSec
    void selectNone();         // ATumBirak
    void readRowsFromFile();   // BBDosyadanOku: an XML file's rows into the record grid

    // The navigator buttons of the record-page grid and of the detail grid; true when the
    // form handled the button itself.
    bool recordGridButton(int button);
    bool detailGridButton(int button);
    // The form's keys, seen before the focused control; true when the key is dropped.
    bool keyDown(QKeyEvent* event);

    // ExceldenOku: rows copied from a spreadsheet into the shown grid's dataset (the record
    // grid on the record page, else the list), each line added by AEkle and saved, with or
    // without a heading line. A line that cannot be stored ends the import with its number;
    // the lines saved before it stay.
    void importPastedRows();
    // KolonAlaniBul: the field of view's dataset that a spreadsheet heading names: by display
    // label, by field name, then by the caption of the view's column; null for none.
    static DataField* fieldOfHeading(const ListGridView& view, const QString& heading);

private:
    void showListPage();

    Form m_form;
    QWidget& m_widget;
    StdDevComponents& m_ui;
    StdDevFields& m_fields;
};

} // namespace velmora
