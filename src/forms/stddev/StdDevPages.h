#pragma once

#include "forms/stddev/StdDevFields.h"

#include <QString>
#include <functional>

namespace velmora {

class DataSet;

// The standard list form's opening and pages: its creation (the grids' datasets, the column
// layout file, the settings row of FORMLAR, the detail dataset), its showing (size and place,
// the list opened, the columns read, the pages without content removed), the page changes
// with their captions, the record number and state panels, and the closing of the data. It
// reaches the form through its widgets, its fields and its opening mode, and its virtuals
// through the calls below, never the form class itself.
class StdDevPages {
public:
    struct Form {
        StdDevFormRefs refs;
        std::function<void()> filter;       // Filitrele
        std::function<void()> pageChanged;  // PCChange
        std::function<void()> setDateRange; // SetTarihAralik
    };

    explicit StdDevPages(Form form);

    // Creation, FormCreate's first steps: the list page, the form's name (StdFormName for the
    // bare form), the grids' datasets, the layout file, the settings row (readFormValues) and
    // the detail dataset over DETAYTABLO bound to the list by DETAYKEY=:MASTERKEY.
    void create();
    // The shortcuts of the record actions' buttons.
    void applyButtonShortcuts();
    // ReadFormValues: the form's settings row (made from the form as designed when missing)
    // applied to the fields, the grids' editing, the window's state and size, the date bar
    // and the components' captions.
    void readFormValues();

    // Showing, FormShow's steps before the opening mode: the printout's texts, the size kept
    // in the settings, the place over the main window's host control and the report folder.
    void placeForShow();
    // Then the branches' box, the list opened, the columns read, the starting page, the pages
    // without content removed and the header's caption.
    void openPages();
    // AlanlariOku: each grid's columns from its dataset's fields and the layout file (a
    // closed detail opened for it and closed again), the list's switches from its options.
    void readColumns();

    // CTSD_Olustur: the list row's value of the field CTSD names, else CTSR; empty without
    // CTSD.
    QString recordCaption() const;
    // AktifTblViewBul / AktifTableBul: the shown page's grid (the list on a record page
    // without a shown record grid) and its dataset.
    void findActiveView();
    void findActiveTable();
    // PCChange: the list's switches only on the list page, the date bar, the record and
    // detail data following the pages, the header's caption.
    void pageChanged();
    // RecordShow and ADetayExecute: the record page (the list's table without one) and the
    // detail page.
    void showRecord();
    void showDetail();
    // RecordNoShow: the list's position, and the shown record or detail data read again.
    void showRecordNo();
    // dsDBGStateChange: the state panel.
    void showState();
    // CaptionKaydet: the caption kept in the list of form names.
    void saveCaption();
    // FormClose: the pending edit saved when the user agrees, the list and detail closed.
    void closeData();
    // FormDeactivate: no form marked in the open-forms tab bar.
    void deactivate();
    // FormResize: a form under 70% of the main window made that large, not taller than the
    // main window less 110.
    void fitToMain();

    // The state panel text of a dataset state.
    static QString stateText(int state);
    // The row's value of the field detailField names when the list is open and the value is
    // not empty, else recordCaption; empty without detailField.
    static QString recordCaption(const QString& detailField, const QString& recordCaption, const DataSet* list);

    // What decides whether a page has nothing to show.
    struct PageContents {
        bool detailPage = false;       // TSD
        bool detailTable = false;      // DETAYTABLO set
        bool detailGrid = false;       // DBD
        bool detailData = false;       // DBD has a dataset
        bool recordPage = false;       // TSR
        bool recordPageKept = false;   // KayitSayfasiAktif
        int recordControls = 0;        // Panel3's own controls
        bool recordLabelsShown = false; // LC
    };
    struct EmptyPages {
        bool detail = false;
        bool record = false;
    };
    // The detail page without a detail table and without a dataset, and the record page not
    // kept that holds only its own four parts with LC hidden.
    static EmptyPages emptyPages(const PageContents& pages);

private:
    void placeOverHost();
    void openList();
    void removeEmptyPages();

    Form m_form;
    QWidget& m_widget;
    StdDevComponents& m_ui;
    StdDevFields& m_fields;
    ListForm& m_mode;
    bool m_resizing = false;
};

} // namespace velmora
