#pragma once

#include "forms/stdado/FilterBoxSql.h"
#include "forms/stdado/FormLayout.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace velmora {

class DataSet;
class GridView;
class ListForm;
class StdAdoComponents;
class TDDSet;

// The older list form's grids as its design file gives them: the fields the list knows, the
// columns of the list, record and detail grids with their look, the filter boxes over the
// list's columns with the date picker, and the tabs. It reaches the form through its widgets,
// its list and the fields named below, never the form class itself.
class StdAdoColumns {
public:
    // The form's fields the design file sets.
    struct Design {
        bool& dateFilterActive;      // TarihFiltresiAktif
        QString& dateField;          // TarihFilitrelemeAlani (upper case)
        bool& dateFieldHasTime;      // TarihFiltreAlanSaatIceriyor
        QStringList& requiredFields; // ZorunluAlanlar
        QString& recordCaption;      // CTSR
        QString& detailCaption;      // CTSD
        QString& tabField;           // FilitrelemeAlani
        QString& editButtonField;    // FieldEditButton
        QString& autoOpenField;      // FieldDown
        bool& recordGridWasOpen;     // tAcikRD
        int& boxMargin;              // PMargin
    };
    struct Form {
        QWidget& widget;
        StdAdoComponents& ui;
        TDDSet& list;
        ListForm& mode;
        Design design;
        std::function<QString()> caption;          // the form's own caption
        std::function<void(QWidget*)> keyPreview;  // installKeyPreview
        std::function<void()> datePicked;          // dtpEFiltreCloseUp
    };

    explicit StdAdoColumns(Form form);

    const Design& design() const { return m_design; }
    FormLayout& layout() { return m_layout; }
    const FormLayout& layout() const { return m_layout; }
    // The list's fields by upper-case name, as they were last learnt.
    const QHash<QString, BoxField>& fields() const { return m_fields; }
    static QHash<QString, BoxField> fieldsOf(const DataSet& list);
    void learnFields();

    // AlanlariOku: the fields and every grid's columns from the design file, the file first
    // completed by the list's columns.
    void readDesign();
    void readGridSection(GridView* grid, const QString& section, bool recordGrid);
    // The list's columns and their filter boxes.
    void applyColumns();
    // KolonAyarla: a column's look by its field and, on the list, its filter box.
    void styleColumn(GridView* grid, int index);
    void placeFilterBoxes();
    void showBooleanTexts();
    // applyChosenColumns: the column chooser's fields, the first 20 sharing the list's width.
    void applyChosen(const QStringList& chosen);
    // ListeAlanlarnKaydet1Click: the shown page's grid's visible columns wider than 10 (the
    // list) or 20 pixels saved in their order on screen, behind the system password when
    // "Form Tasarımını Kaydet Şifreli" is "1"; then the design read again.
    void saveVisibleColumns();
    // TabAyarlariniOku: the tabs of the tab field's values, or of the rows of their SQL.
    void readTabs();
    // The tab titles: "&0 HEPSI" first, then "&n value".
    static QStringList tabTitles(const QStringList& values);

private:
    Form m_form;
    StdAdoComponents& m_ui;
    Design& m_design;
    TDDSet& m_list;
    FormLayout m_layout;
    QHash<QString, BoxField> m_fields;
};

} // namespace velmora
