#pragma once

#include "core/ui/TFormML.h"

#include <QFont>
#include <QStringList>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QToolBar;
class QToolButton;

namespace velmora {

class ReportServices;
class TTranPrn;
struct ReportContext;

// The window a filled text report is shown in: read (or edited when allowed), saved,
// reopened, printed page by page on a printer with repeated column headings and page
// numbers, printed raw on a dot-matrix printer, mailed; F1 to F9 as the tool bar says.
class TFCikti : public TFormML {
    Q_OBJECT
public:
    TFCikti(ReportServices& services, ReportContext& context, TTranPrn& rawPrinter, QWidget* parent = nullptr);

    // The layout's name as caption and the filled lines as text.
    void SetReport(const QString& caption, const QStringList& lines);
    QStringList Lines() const;

    QPlainTextEdit* M = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QGroupBox* WinCikti = nullptr;
    QLineEdit* ESS = nullptr;
    QLineEdit* EFB = nullptr;

    // What the window asks outside itself; tests answer these.
    // The font dialog (fixed-pitch fonts) from the given font; nullopt on cancel.
    std::function<std::optional<QFont>(const QFont& current)> FontChooser;
    // The printer setup dialog; false on cancel.
    std::function<bool(QPrinter& printer)> PrinterSetup;
    // Runs a dialog modally and returns its result.
    std::function<int(QDialog& dialog)> RunDialog;
    // Hands a mail with the file attached to the mail program; nothing without one.
    std::function<void(const QString& subject, const QString& attachment)> SendMail;

    void Kaydet();           // F1
    void FontDegistir();     // F2
    void Ac();               // F3
    void WindowsCiktisi();   // F4
    void DosCiktisi();       // F5
    void EMail();            // F7
    void Ayarlar();          // F8
    void BoyutTahmini();     // double click on the tool bar

    // Proposes landscape for a wide report and portrait for a narrow one in landscape.
    void CheckPrintOrientation(QPrinter& printer);
    // Lines per printed page from ESS for the printer's orientation.
    int LinesPerPage(const QPrinter& printer) const;
    // Writes the text page by page on the printer.
    void PrintTextPaged(QPrinter& printer);
    // The text the size estimate shows.
    QString SizeEstimateText() const;

    std::optional<QFont> ChooseFont(const QFont& current);
    // The screen font and the printing edits from the stored settings (after the printer
    // settings dialog saved them).
    void ApplyPrinterSettings();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint,
                           const std::function<void()>& action);
    QString setting(const char* key, const char* defaultValue) const;
    void setScreenFont(const QString& family, int pointSize);

    ReportServices& m_services;
    ReportContext& m_context;
    TTranPrn& m_rawPrinter;
    QString m_mailText;
};

} // namespace velmora
