#pragma once

#include "core/ui/TFAlanSec.h"
#include "core/ui/TFormML.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolBar;

namespace velmora {

class GridPrinter;
class GridView;
class ReportServices;
class TDDSet;
class WorkbenchEditor;
class WorkbenchGridPanel;
class WorkbenchQuery;

// The classic report workbench ("Rapor Tasarim "): the statement in the first line of the
// editor MM is run into the grid DBG (F2), a layout template is appended from the grid's
// columns (F3), the file is previewed through the query form (F4) and saved (F5); it also
// lists a table's structure, builds a SELECT with the field chooser, translates a layout into
// English (F6), exports and prints the grid and keeps grid designs with their statement in
// "RprX". Found by the name "FRaporTas": the field chooser works on it.
class TFRaporTas : public TFormML, public FieldChooserWorkbench {
    Q_OBJECT
public:
    // services: the report output's services; null for the program's own.
    explicit TFRaporTas(QWidget* parent = nullptr, ReportServices* services = nullptr);
    ~TFRaporTas() override;

    static const QString Ruler;

    // The field chooser's view of the workbench.
    TDDSet& query() override;
    QString tableText() const override;
    void replaceFirstSqlLine(const QString& statement) override;

    // The query of the last run; null before the first one.
    TDDSet* q() const;

    // The commands.
    void RaporSec();          // F1
    void SQLCalistir();       // F2
    void SablonOlustur();     // F3
    void RaporGoster();       // F4
    void RaporKaydet();       // F5
    void DilDegistir();       // F6
    void YeniRapor();
    void ListeDegisiklik();
    void FontDegistir();
    void EkrandaGoster();
    void DosModu();
    void XmlKaydet();
    void SQLOlustur();
    void SatirlariBirlestir();
    void BuyukHarfeCevir();
    void TabloYapisi();
    void AlanlariSec();
    void TablolariDoldur();
    void ListeyiExceleGonder();
    void ListeyiHtmlGonder();
    void OtomatikKolonGenisligi();
    void Yazdir();
    void VelmoraExcel();
    void GridTasarimKaydet();
    void GridTasarimAc();
    void RefreshColumns();

    // The text of one layout text in English: the dictionary's suggestion corrected by the
    // user, filed in the sentence dictionary, fitted to the text's length.
    QString TranslateLayoutText(const QString& text);

    // Seams: the modal windows the workbench opens (the query form, the field chooser), the
    // grid's print preview and the font dialog. Tests answer them instead.
    std::function<int(QDialog&)> RunDialog = [](QDialog& dialog) { return dialog.exec(); };
    std::function<void(GridPrinter&)> Preview;
    std::function<std::optional<QFont>(const QFont&)> ChooseFont;

    // The file an export opens once its pause is over; empty when none waits.
    const QString& pendingDocument() const;

    QPlainTextEdit* MM = nullptr;
    QLabel* RulerLabel = nullptr;
    GridView* DBG = nullptr;
    QLineEdit* EBaslik = nullptr;
    QComboBox* tableCB = nullptr;
    QLabel* RCLABEL = nullptr;
    QCheckBox* cb1 = nullptr;
    QCheckBox* CBOto = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* GridPanel = nullptr;
    QMenu* PopupMenu1 = nullptr;

    void done(int result) override;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does not close the workbench: the editor would be lost without the warning.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildCommands();
    QAction* command(const char* name, const QString& caption, const QKeySequence& shortcut,
                     void (TFRaporTas::*handler)());
    QStringList lines() const;
    void setLines(const QStringList& lines);

    std::unique_ptr<ReportServices> m_ownServices;
    ReportServices& m_services;
    std::unique_ptr<WorkbenchQuery> m_query;
    std::unique_ptr<WorkbenchGridPanel> m_grid;
    std::unique_ptr<WorkbenchEditor> m_editor;
    QAction* m_editing = nullptr;
};

// The workbench while one exists.
inline QPointer<TFRaporTas> FRaporTas;

// The last file chosen with F1; F5 offers its name.
inline QString LastReportFileChosen;

} // namespace velmora
