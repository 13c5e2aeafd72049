#pragma once

#include "core/ui/TFSimple.h"

#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QListWidget;

namespace velmora {

class DataSet;
class DesignScreens;
class GridView;
class ReportMail;
class ReportServices;
class TFFastReport3;
struct ReportContext;

// The design chooser of a list form ("Rapor Seç"): the designs of the form's folder, run on
// screen, on a printer or mailed as a PDF, once or once for each selected row of the list; a
// fixed printer per computer (or per design); and the design tools (new, design, copy,
// rename, delete, refresh and upload through the update server). Works on the front end in
// FFastReport3, which its opener binds.
class TFRaporSec : public TFSimple {
    Q_OBJECT
public:
    TFRaporSec(ReportServices& services, ReportContext& context, DesignScreens& screens, ReportMail& mail,
               QWidget* parent = nullptr);

    // The design folder relative to the program folder (set on show).
    QString setup_altdizin;
    GridView* DBG = nullptr;
    GridView* RDBD = nullptr;

    QListWidget* RFLB = nullptr;
    QComboBox* CBPrinter = nullptr;
    QPushButton* btnekran = nullptr;
    QPushButton* SBYazdir = nullptr;
    QPushButton* SBMail = nullptr;
    QWidget* TasPanel = nullptr;
    QPushButton* btnguncelle = nullptr;
    QPushButton* btnUpload = nullptr;
    QAction* PrnYaziciSabitle = nullptr;
    QAction* YeniRapor = nullptr;
    QAction* Tasarim = nullptr;
    QAction* Kopyala = nullptr;
    QAction* RaporSil = nullptr;
    QAction* YenidenAdlandir = nullptr;
    QAction* Sec = nullptr;
    QAction* PrnOnizle = nullptr;
    QAction* PrnDirekyaz = nullptr;

    // The file list's folder; the list is read again.
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    // The selected design's full path; empty when none is selected.
    QString selectedPath() const;
    void selectFile(const QString& fileName);
    void refreshList();

    // Loads the selected design into the front end and fills its header; false when none is
    // selected.
    virtual bool RaporuYukle();

    void RFLBChange();
    void PrnYaziciSabitleExecute();
    void btnekranClick();
    void SBYazdirClick();
    void SBMailClick();
    void TasarimExecute();
    void YeniRaporExecute();
    void KopyalaExecute();
    void RaporSilExecute();
    void YenidenAdlandirExecute();
    void btnguncelleClick();
    void btnUploadClick();
    // The report prepared into a PDF in "EXPORT" for a mail, a page at a time; its full name,
    // empty when the preparation was cancelled.
    QString ExportPdfForMail();

protected:
    void FormShow() override;
    void BtnVazgecClick() override;
    void closeEvent(QCloseEvent* event) override;

private:
    TFFastReport3& form() const;
    // RaporuYukle for an output; when there is nothing to load the user is told why.
    bool loadForOutput();
    // Runs output once, or once for each selected row of DBG (focused and current in turn).
    void forEachRow(bool screen, const std::function<void()>& output);
    void keepingSelection(const std::function<void()>& output);
    void preselectPrinter(bool keepWhenNone);
    QString designPrinterKey() const;
    void moveFile(const QString& from, const QString& to);
    void restoreSkin();

    ReportServices& m_services;
    ReportContext& m_context;
    DesignScreens& m_screens;
    ReportMail& m_mail;
    QString m_folder;
    bool m_perDesign = false;
    bool m_skinOff = false;
};

// What the list form's print action hands to the chooser.
struct ReportChooserSetup {
    QString designFolder; // relative to the program folder, Windows spelling
    DataSet* list = nullptr;
    DataSet* record = nullptr;
    DataSet* further = nullptr;
    DataSet* balance = nullptr; // the form's "QBAKIYE", when it has one
    GridView* DBG = nullptr;
    GridView* RDBD = nullptr;
};

// The print action's steps: the folder (created when missing) listed with its first design
// selected, the printers, a fresh front end bound to the form's data, the chooser shown
// modally (through run, by default its exec) and freed. Returns the modal result.
int ShowReportChooser(const ReportChooserSetup& setup, const std::function<int(QDialog&)>& run = {});

} // namespace velmora
