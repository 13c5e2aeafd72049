#pragma once

#include "forms/stddev/FormPlacement.h"
#include "forms/stddev/ListFormLayout.h"
#include "forms/stddev/ListQuery.h"
#include "forms/stddev/RecordPage.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace velmora {

class DataSet;
class DataSourceLink;
class ListForm;
class StdDevComponents;
class GridNavigator;
class ListGridView;
class ReportServices;
class TDDSet;

// The standard list form's public fields, by the names its descendants use: its datasets, what
// restricts the list, the record page's data, its settings row's values and the outputs'
// seams. The form's parts take these by reference; the form and its widgets are elsewhere.
class StdDevFields {
public:
    StdDevFields();
    ~StdDevFields();
    StdDevFields(const StdDevFields&) = delete;
    StdDevFields& operator=(const StdDevFields&) = delete;

    // The list's and the detail's datasets and their sources (the widgets: StdDevComponents).
    DataSourceLink* dsDBG = nullptr;
    DataSourceLink* dsDBD = nullptr;
    DataSourceLink* dsRDBD = nullptr;
    std::unique_ptr<TDDSet> tDBG;
    std::unique_ptr<TDDSet> TDBD;
    // The navigators of the record-page grid and of the detail grid.
    QPointer<GridNavigator> RDBDNavigator;
    QPointer<GridNavigator> DBDNavigator;

    // What restricts the list; FGridFilter, TarihFilitresi, TabFilitresi and
    // FormMaxKayitSayisi name its parts.
    ListQuery listQuery;
    // The record page's data: tGrid, tRec(), Browser and KaydettenSonraKapatma are its parts.
    RecordPage recordPage;
    // The column layout file (TnmFile2) and the form's size in its settings row.
    ListFormLayout formLayout;

    // Public fields of the form.
    TDDSet*& tGrid = recordPage.list;
    TDDSet* tDetay = nullptr;
    QWidget* AktifGrid = nullptr;
    ListGridView* AktifTblView = nullptr;
    TDDSet* AktifTable = nullptr;
    TDDSet* qForm = nullptr;
    QString DETAYTABLO, DETAYKEY, MASTERKEY;
    QString& FormMaxKayitSayisi = listQuery.maxRecords;
    QString ZorunluAlan;
    QStringList ZorunluAlanlar;
    QString CTSR, CTSD; // CTSG is the opener's field (ListForm)
    QString StdKayitFormCaption, StdDetayFormCaption;
    QString TarihFilitrelemeAlani;
    bool TarihFiltresiAktif = false;
    QString& TarihFilitresi = listQuery.dateFilter;
    QString FilitrelemeAlani;
    int TabGenisligi = 0;
    QString TabSql, Tabs;
    QString& TabFilitresi = listQuery.tabFilter;
    bool YetkiEkle = true, YetkiYenile = true, YetkiSil = true, YetkiSec = true, YetkiCogalt = true,
         YetkiYazdir = true, YetkiListele = true, YetkiDetay = true;
    bool TasarimAktif = true;
    bool KayitSayfasiAktif = false;
    QString& TnmFile2 = formLayout.file;
    QString RaporDizin;
    bool& Browser = recordPage.browser;
    bool& KaydettenSonraKapatma = recordPage.closeAfterSave;
    QString FBelgeBelgeNo, FOzelYazdirDizin;
    QString& FGridFilter = listQuery.gridFilter;
    // Fields that cloning leaves out.
    QStringList FIgnoreList;

    TDDSet* tRec() const { return recordPage.recordData(); }
    void setTRec(TDDSet* dataSet) { recordPage.setRecordData(dataSet); }

    // The grid printout's header lines and footer, set when the form is shown.
    FormPlacement::PrintTexts PrintTexts;

    // What the outputs reach outside the form: the report services (the program's when
    // null), the number of export names (random when empty), and the runs of the design
    // chooser and the preview (their exec when empty).
    ReportServices* OutputServices = nullptr;
    // A descendant's balance dataset ("QBAKIYE"), bound for printing when it has one.
    DataSet* QBAKIYE = nullptr;
    std::function<int()> ExportRandom;
    std::function<int(QDialog&)> ReportChooserRun;
    std::function<void(QDialog&)> PreviewRun;
};

// What a part of the form reaches: the form as a widget, its widgets and actions, its fields
// and its opening mode. Each part adds the calls back into the form's virtuals it needs.
struct StdDevFormRefs {
    QWidget& widget;
    StdDevComponents& ui;
    StdDevFields& fields;
    ListForm& mode;
};

} // namespace velmora
