#pragma once

class QCheckBox;
class QFont;
class QDateEdit;
class QString;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace velmora {

class DataSet;
class GridView;

// The older list form's widgets, by name (also their objectName): the header with its
// images, the menus, the list page with its buttons, filter boxes' panel and search bar, the
// record page and the detail page. build() makes and lays them out on the form and gives the
// grids their look; the form wires them to its handlers.
class StdAdoComponents {
public:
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
    GridView* DBG = nullptr;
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
    GridView* RDBD = nullptr;
    QWidget* PAltToplam = nullptr;
    QScrollArea* SCB = nullptr;
    QWidget* Panel5 = nullptr;
    QPushButton *BitBtn10 = nullptr, *KYaz = nullptr, *BitBtn22 = nullptr, *BtnKaydet = nullptr,
                *BtnVazgec = nullptr;
    QWidget* Panel8 = nullptr;
    QPushButton *BtnAdd = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr,
                *BitBtn6 = nullptr, *BitBtn7 = nullptr, *BitBtn9 = nullptr, *BitBtn8 = nullptr,
                *BitBtn1 = nullptr;
    GridView* DBD = nullptr;
    QGroupBox* GB1 = nullptr;
    QLabel* LCountD = nullptr;
    QLineEdit* EAraD = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* DBakiye = nullptr;
    QMenu* PupM = nullptr;
    QMenuBar* StdMenu = nullptr;

    // The font of the grids' cells.
    static QFont gridFont();
    // Loads the fonts of the grids' titles and cells: the first list opened waits for none.
    // The main window calls it once its start is done.
    static void preloadListFonts();

    // The datasets of the record-page and detail grids (null while unbound or gone).
    DataSet* recordData() const;
    DataSet* detailData() const;
    // The filter box of a field (case aside); null when there is none.
    QLineEdit* filterBox(const QString& fieldName) const;
    // The date picker over the date filter's box of field; null when there is none.
    QDateEdit* datePicker(const QString& field) const;

protected:
    void build(QWidget* form);

private:
    void buildMenu();
    void buildList();
    void buildRecordAndDetail();
    // Rows striped by record number (the record grid's own colours) and the pop-up menu.
    void styleGrid(GridView* view);

    QWidget* m_form = nullptr;
};

} // namespace velmora
