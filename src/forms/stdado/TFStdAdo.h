#pragma once

#include "core/ui/ListForm.h"
#include "core/ui/TFormML.h"
#include "forms/stdado/DesignFile.h"

#include "platform/dataset/FieldKind.h"

#include <QHash>
#include <functional>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace velmora {

class DataSetModel;
class DataSourceLink;
class TDDSet;
class TFKolonD;
class DesignColumnModel;

// The older maintenance form of one table: a list page whose plain grid has a row of filter
// boxes over its columns, a record page and a detail page. Its look (columns, captions,
// widths, page captions, date filter, tabs) comes from its design file "Tnm\<name>.tnm",
// made at creation and filled with defaults while it is read. The list is queried by a SELECT
// the form writes from the boxes, the selected tab and the extra filter (Filitrele).
//
// A descendant constructs the base with runFormCreate false, sets its table and then calls
// FormCreate itself.
class TFStdAdo : public TFormML, public ListForm {
    Q_OBJECT
public:
    explicit TFStdAdo(QWidget* parent = nullptr, bool runFormCreate = true);
    ~TFStdAdo() override;

    // Components, by name (also their objectName).
    QGroupBox* Panel1 = nullptr;
    QLabel* LOGO = nullptr;
    QLabel* RapImg = nullptr;
    QLabel* LogImage = nullptr;
    QLabel* GuvenlikImage = nullptr;
    QTabWidget* PC = nullptr;
    QWidget* TSG = nullptr;
    QWidget* TSR = nullptr;
    QWidget* TSD = nullptr;
    QWidget* Panel4 = nullptr;
    QPushButton *NewRec = nullptr, *EditRec = nullptr, *DeleteRec = nullptr, *SelectRec = nullptr,
                *CloneRec = nullptr, *BtnDetay = nullptr, *PrintRec = nullptr, *Report = nullptr,
                *btnFilitrele = nullptr, *BtnPost = nullptr, *SelectRecBYKCHE = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* PFilter = nullptr;
    QWidget* PFilitreSil = nullptr;
    QToolButton* SBSil = nullptr;
    QTableView* DBG = nullptr;
    QTabBar* TabG = nullptr;
    QGroupBox* GBALt = nullptr;
    QPushButton* BBul = nullptr;
    QLineEdit* EAra = nullptr;
    QLabel* LCount = nullptr;
    QLabel* LBul = nullptr;
    QCheckBox* cbTarihFiltreVar = nullptr;
    QLabel* EkFilitre = nullptr;
    QToolButton* SBEkFilitre = nullptr;
    QWidget* Panel3 = nullptr;
    QTableView* RDBD = nullptr;
    QWidget* PAltToplam = nullptr;
    QScrollArea* SCB = nullptr;
    QWidget* Panel5 = nullptr;
    QPushButton *BitBtn10 = nullptr, *KYaz = nullptr, *BitBtn22 = nullptr, *BtnKaydet = nullptr,
                *BtnVazgec = nullptr;
    QWidget* Panel8 = nullptr;
    QPushButton *BtnAdd = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr,
                *BitBtn6 = nullptr, *BitBtn7 = nullptr, *BitBtn9 = nullptr, *BitBtn8 = nullptr,
                *BitBtn1 = nullptr;
    QTableView* DBD = nullptr;
    QGroupBox* GB1 = nullptr;
    QLabel* LCountD = nullptr;
    QLineEdit* EAraD = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* DBakiye = nullptr;
    QMenu* PupM = nullptr;
    QMenuBar* StdMenu = nullptr;
    std::unique_ptr<TDDSet> tDBG;
    DataSourceLink* dsDBG = nullptr;

    // Public fields.
    QString AllFilter;
    QString TabFilitresi;
    QString FilitrelemeAlani;
    bool TarihFiltresiAktif = false;
    QString TarihFilitrelemeAlani;
    bool TarihFiltreAlanSaatIceriyor = false;
    QString CTSR, CTSD;
    QString FieldEditButton, FieldDown;
    QStringList ZorunluAlanlar;
    bool tAcik = false;
    bool tAcikD = false;
    bool tAcikRD = false;
    bool KaydetYeni = false;
    int PMargin = 0;

    // This form's row limit while nothing filters ("Açılırken Max Kayıt").
    const QString& maxRecords() const { return m_maxRecords; }
    StdAdoDesignFile& designFile() { return *m_design; }
    // The list grid's columns as the design file gave them.
    const std::vector<DesignColumn>& listColumns() const { return m_columns; }
    // The filter box of a field; null when there is none.
    QLineEdit* filterBox(const QString& fieldName) const;

    void FormCreate();
    void AlanlariOku();
    virtual void RecordNoShow();
    virtual void PCChange();
    virtual void Filitrele();
    void TabAyarlariniOku();
    void SBSilClick();
    void TabGChange(int index);
    // "Formda Gözükecek Alanları Seç": the column chooser, after the system password;
    // runColumnChooser runs it (modally when not set) and returns its modal result.
    void AlanlarListedenSe1Click();
    std::function<int(TFKolonD&)> runColumnChooser;
    // "Alanlar" keeps the chosen fields in order, the first 20 sharing the grid's width.
    void applyChosenColumns(const QStringList& chosen);
    // "Form Tasarımını Kaydet" on the list page: the visible columns wider than 10 pixels.
    void ListeAlanlarnKaydet1Click();
    // The extra condition (the label's caption); its password is asked by the caller.
    void setExtraFilter(const QString& condition);

    // ListForm
    Kind listKind() const override { return Kind::StdAdo; }
    QString eFilter() const override;
    void setEFilter(const QString& filter) override;
    void closeData() override;
    void reopenData() override;
    void insertRow() override;
    void editRow() override;
    bool hasRows() const override;
    QString commandText() const override;
    void setTableSource(const QString& tableOrSql) override;

    void FormShow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The form-level keys, focus being the widget that has the key; true when it was taken.
    bool FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);

private:
    void buildList();
    void buildRecordAndDetail();
    void buildMenu();
    void writeDefaultColumns();
    void placeFilterBoxes();
    void applyColumns();
    void learnFields();
    QString boxConditions() const;

    std::unique_ptr<StdAdoDesignFile> m_design;
    QString m_maxRecords;
    std::vector<DesignColumn> m_columns;
    DataSetModel* m_model = nullptr;
    DesignColumnModel* m_columnModel = nullptr;
    struct KnownField {
        FieldKind kind;
        FieldRole role;
    };
    QHash<QString, KnownField> m_fields; // upper-case name
};

} // namespace velmora
