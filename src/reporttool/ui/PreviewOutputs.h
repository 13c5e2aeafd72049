#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace velmora {

class ClockTimer;
struct GridPrintSettings;
class PreviewHost;

// The outputs of the report preview window, each of the page shown: the grid's or workbook's
// print preview, print and PDF on the window's page settings, the grid as a workbook or a web
// page (opened after a pause), the design preview's exports and mail, and the workbook page
// over a work file in the program's "Temp" folder. What takes every row reads them first.
class PreviewOutputs {
public:
    explicit PreviewOutputs(PreviewHost& host);
    ~PreviewOutputs();
    PreviewOutputs(const PreviewOutputs&) = delete;
    PreviewOutputs& operator=(const PreviewOutputs&) = delete;

    void PreviewCommand();   // "Önizle"
    void PrintCommand();     // "Yazdır"
    void PageSetupCommand(); // "Sayfa Ayarları"
    void PdfCommand();       // "PDF"
    void ExcelCommand();     // "Excel'e Gönder"
    void HtmlCommand();      // "Web Sayfası"
    void MailCommand();      // "Mail Gönder"
    // The workbook page; with Reload, or without a work file of this window's, written anew.
    void LoadExcelPage(bool Reload);
    void SaveExcelCommand(); // "Kaydet"
    // The workbook page's work file.
    QString excelWorkFile() const;
    // Files waiting to be opened after their pause.
    QStringList pendingOpens() const;

private:
    QString askSave(const QString& title, const QString& filter) const;
    // The grid as a workbook or a web page, asked for and opened after the pause.
    void exportGrid(const QString& title, const QString& filter, const QString& suffix);
    GridPrintSettings printSettings(int page) const;
    void showSheet(const QString& path);
    void openAfterPause(const QString& path);

    PreviewHost& m_host;
    QString m_sheetPath; // the file the workbook page shows
    QList<std::pair<ClockTimer*, QString>> m_opens;
};

} // namespace velmora
