/*
 * Shows a finished report in a text editor and lets the user save, reopen, restyle, print or mail
 * it. SetReport fills the editor, FormShow loads the stored settings and keeps a copy of the text
 * for mailing, and the tool buttons and function keys then run the same actions. Most actions work
 * on the text as it stands in the editor. Line count and font size for paged printing are read
 * from the two toolbar fields, while the other choices come from the workstation settings. User
 * actions run through guarded, so that code further down can simply throw an AppError.
 */
#include "reports/text/ui/TFCikti.h"

#include "core/i18n/Translate.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/PagedTextPrint.h"
#include "reports/text/ui/PrinterLineSink.h"
#include "reports/text/RawTextPrint.h"
#include "reports/text/ui/TFDosCikti.h"
#include "reports/text/ui/TFPrnSetup.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The section in which this window's settings are read and stored.
const QString kSection = QStringLiteral("Printer");

// Used for settings and typed fields: " 12 " gives 12, while an empty or non-numeric text gives
// the fallback. The range is not checked, so 0 and negative numbers pass through.
int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Services, context and raw printer are kept as references, so they must outlive the window. The
// editor's content and the settings are not loaded here but in SetReport and FormShow.
TFCikti::TFCikti(ReportServices& services, ReportContext& context, TTranPrn& rawPrinter, QWidget* parent)
    : TFormML(parent), m_services(services), m_context(context), m_rawPrinter(rawPrinter)
{
    setObjectName(QStringLiteral("FCikti"));
    setWindowTitle(QStringLiteral("Rapor Çiktisi"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Lets eventFilter see double clicks on the bar, which show the size estimate.
    ToolBar1->installEventFilter(this);
    addButton(QStringLiteral("ToolButton6"), QStringLiteral("F1 : Kaydet"), QStringLiteral("Kaydet"), [this] { Kaydet(); });
    addButton(QStringLiteral("ToolButton9"), QStringLiteral("F2 : Büyüt"), QStringLiteral("Fontu Büyüt"),
              [this] { FontDegistir(); });
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("F3 : Aç"), QStringLiteral("Eski Rapor Aç"), [this] { Ac(); });
    addButton(QStringLiteral("ToolButton7"), QStringLiteral("F4 : Grafik"), QStringLiteral("Windows Çiktisi"),
              [this] { WindowsCiktisi(); });
    addButton(QStringLiteral("ToolButton4"), QStringLiteral("F5 : Text"), QStringLiteral("Dos Çiktisi"),
              [this] { DosCiktisi(); });
    addButton(QStringLiteral("ToolButton11"), QStringLiteral("F7 EMail..."), QStringLiteral("EMail"), [this] { EMail(); });
    addButton(QStringLiteral("ToolButton10"), QStringLiteral("F8 : Ayarlar"), QString(), [this] { Ayarlar(); });
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("F9 : Kapat"), QStringLiteral("Raporu Kapat"),
              [this] { done(ModalResult::Cancel); });

    // The two fields set the lines per page (ESS) and the font size (EFB) for paged printing.
    // Values typed here count for this window and are not stored by it.
    WinCikti = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), ToolBar1);
    WinCikti->setObjectName(QStringLiteral("WinCikti"));
    ESS = new QLineEdit(WinCikti);
    ESS->setObjectName(QStringLiteral("ESS"));
    EFB = new QLineEdit(WinCikti);
    EFB->setObjectName(QStringLiteral("EFB"));
    for (QLineEdit* edit : {ESS, EFB})
        edit->setMaximumWidth(40);
    auto* winLayout = new QHBoxLayout(WinCikti);
    winLayout->addWidget(new QLabel(QStringLiteral("Satir"), WinCikti));
    winLayout->addWidget(ESS);
    winLayout->addWidget(new QLabel(QStringLiteral("Font"), WinCikti));
    winLayout->addWidget(EFB);
    ToolBar1->addWidget(WinCikti);

    M = new QPlainTextEdit(this);
    M->setObjectName(QStringLiteral("M"));
    // Report columns are aligned by character position, so a wrapped line would break the layout.
    M->setLineWrapMode(QPlainTextEdit::NoWrap);
    M->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M->setToolTip(QStringLiteral("Sag tus menüsü ile fontu degistirebilirsiniz."));
    M->setContextMenuPolicy(Qt::CustomContextMenu);
    // The editor gets key presses first while it has the focus; the filter catches the function
    // keys before it handles them.
    M->installEventFilter(this);
    connect(M, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* item = menu.addAction(QStringLiteral("Fontu Degistir"));
        item->setObjectName(QStringLiteral("FontuDeitir1"));
        // The menu returns null when it is closed without a choice, so only a click on the entry
        // opens the font dialog.
        if (menu.exec(M->mapToGlobal(at)) == item)
            guarded([this] { FontDegistir(); });
    });

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(M, 1);
    layout->addWidget(status);

    // The dialogs are reached through replaceable functions, so the actions can run without a real
    // dialog. An empty optional means the user cancelled.
    FontChooser = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this, QString(), QFontDialog::MonospacedFonts);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    PrinterSetup = [this](QPrinter& printer) { return QPrintDialog(&printer, this).exec() == QDialog::Accepted; };
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
}

// The action is copied into the click handler, so the caller's function object need not live on.
// The toolbar owns the button.
QToolButton* TFCikti::addButton(const QString& name, const QString& caption, const QString& hint,
                                const std::function<void()>& action)
{
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    connect(button, &QToolButton::clicked, this, [this, action] { guarded(action); });
    ToolBar1->addWidget(button);
    return button;
}

void TFCikti::SetReport(const QString& caption, const QStringList& lines)
{
    setWindowTitle(caption);
    // Joined with a bare LF, so that each report line becomes one block of the editor; Lines
    // splits at the same character and gets the list back.
    M->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TFCikti::Lines() const
{
    // An empty editor gives one empty line, not an empty list.
    return M->toPlainText().split(QLatin1Char('\n'));
}

QString TFCikti::setting(const char* key, const char* defaultValue) const
{
    // The keys contain Turkish letters, hence the UTF-8 conversion. They are the names under which
    // values are stored, so a changed spelling would no longer find an existing value.
    return m_services.GetPcConfig(kSection, QString::fromUtf8(key), QString::fromUtf8(defaultValue));
}

void TFCikti::setScreenFont(const QString& family, int pointSize)
{
    QFont font(family);
    font.setPointSize(pointSize);
    // When the named family is not installed, the hint steers the replacement towards a typewriter
    // font, which keeps the columns aligned.
    font.setStyleHint(QFont::TypeWriter);
    M->setFont(font);
}

void TFCikti::FormShow()
{
    TFormML::FormShow();
    ESS->setText(setting("Windows Çıktısında Satır Sayısı", "75"));
    EFB->setText(setting("Windows Çıktısındaki Font Büyüklüğü", "9"));
    setScreenFont(setting("Ekran Çıktı Font Adı", "Courier"), numberOr(setting("Ekran Çıktı Font Büyüklüğü", "9"), 9));
    // A locked output can still be viewed, printed and saved, but not typed into.
    M->setReadOnly(ScreenOutputLocked);
    // The mail carries the report as shown; later edits are not part of it.
    m_mailText = M->toPlainText();
}

// Reads the stored settings again while the window is open; values typed into the two fields are
// overwritten.
void TFCikti::ApplyPrinterSettings()
{
    setScreenFont(setting("Ekran Çıktı Font Adı", "Courier New"), numberOr(setting("Ekran Çıktı Font Büyüklüğü", "9"), 9));
    ESS->setText(setting("Windows Çıktısında Satır Sayısı", "75"));
    EFB->setText(setting("Windows Çıktısındaki Font Büyüklüğü", "9"));
}

// Returns true when the key was used up. It serves both the window and the editor's filter, so a
// shortcut behaves the same wherever the focus is.
bool TFCikti::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Without this, Alt+F4 would start the Windows printout instead of closing the window.
    if (modifiers == Qt::AltModifier)
        return false;
    switch (key) {
    case Qt::Key_F1:
        guarded([this] { Kaydet(); });
        return true;
    case Qt::Key_F2:
        guarded([this] { FontDegistir(); });
        return true;
    case Qt::Key_F3:
        guarded([this] { Ac(); });
        return true;
    case Qt::Key_F4:
        guarded([this] { WindowsCiktisi(); });
        return true;
    case Qt::Key_F5:
        guarded([this] { DosCiktisi(); });
        return true;
    case Qt::Key_F6:
        guarded([] { ShowMsg(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz")); });
        return true;
    case Qt::Key_F7:
        guarded([this] { EMail(); });
        return true;
    case Qt::Key_F8:
        guarded([this] { Ayarlar(); });
        return true;
    case Qt::Key_F9:
        done(ModalResult::Cancel);
        return true;
    default:
        return false;
    }
}

void TFCikti::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event->key(), event->modifiers()))
        TFormML::keyPressEvent(event);
}

// Handles keys pressed in the editor and double clicks on the toolbar. Returning true stops the
// event; a key without a shortcut goes on to the editor as normal input.
bool TFCikti::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == M && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    if (watched == ToolBar1 && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { BoyutTahmini(); });
        return true;
    }
    return TFormML::eventFilter(watched, event);
}

void TFCikti::Kaydet()
{
    const QString folder = ensureProgramSubFolder(QStringLiteral("Text"));
    QString path = Prompter::instance().askSaveFileName(QString(), folder, QStringLiteral("Text (*.txt)"));
    if (path.isEmpty())
        return;
    // "Rapor" becomes "Rapor.TXT", while "Rapor.log" keeps its own extension. This comes before
    // the question, so that the user confirms the path that is really written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".TXT");
    if (!Confirm(path + QLatin1Char(' ') + Translate(QStringLiteral("Kaydedilsin mi ?"))))
        return;
    // The window does not know the layout's encoding, so code page 1254 is used for every report
    // saved from here.
    if (!TextLinesFile::save(path, Lines(), CodePage::TextEncoding::Cp1254))
        throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(path));
}

void TFCikti::Ac()
{
    const QString path = Prompter::instance().askOpenFileName(QString(), ensureProgramSubFolder(QStringLiteral("Text")),
                                                              QStringLiteral("Text (*.txt);;* (*)"));
    if (path.isEmpty())
        return;
    // Loaded into a local list first: if reading or the text check fails, the report on screen is
    // left as it was.
    QStringList lines;
    if (!TextLinesFile::load(path, &lines))
        throw AppError(QStringLiteral("%1 Dosyası Açılamadı").arg(path));
    if (!TextLinesFile::isText(lines))
        throw AppError(QStringLiteral("%1 bir metin dosyası değil").arg(path));
    M->setPlainText(lines.join(QLatin1Char('\n')));
}

std::optional<QFont> TFCikti::ChooseFont(const QFont& current)
{
    return FontChooser ? FontChooser(current) : std::nullopt;
}

void TFCikti::FontDegistir()
{
    const std::optional<QFont> font = ChooseFont(M->font());
    if (!font)
        return;
    // The font is applied at once and then stored, so the next window starts with it. A cancelled
    // dialog changes neither.
    M->setFont(*font);
    m_services.SetPcConfig(kSection, QStringLiteral("Ekran Çıktı Font Adı"), font->family());
    m_services.SetPcConfig(kSection, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QString::number(font->pointSize()));
}

// Offers to turn the page when the report's width does not suit it. The two tests cannot both ask
// in one run: the first needs a width above the limit, the second one below it. With a limit of
// 105, 132 characters on a portrait page suggest landscape, and 80 on a landscape page suggest
// portrait if the font is below 10 points. A width of exactly 105 asks nothing.
void TFCikti::CheckPrintOrientation(QPrinter& printer)
{
    const QStringList lines = Lines();
    // The widest of the first 16 lines stands for the whole report; a shorter report is measured
    // in full.
    qsizetype width = 0;
    for (const QString& line : lines.mid(0, 16))
        width = std::max(width, line.size());
    const int limit = numberOr(setting("Windows Çıktısında Yatay Baskıya Geçiş Sınırı", "105"), 105);
    if (printer.pageLayout().orientation() == QPageLayout::Portrait && width > limit
        && Confirm(QString::number(width) + QStringLiteral(" : ")
                   + Translate(QStringLiteral("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"))))
        printer.setPageOrientation(QPageLayout::Landscape);
    if (printer.pageLayout().orientation() == QPageLayout::Landscape && width < limit && numberOr(EFB->text(), 9) < 10
        && Confirm(QString::number(width) + QStringLiteral(" : ")
                   + Translate(QStringLiteral("Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? "))))
        printer.setPageOrientation(QPageLayout::Portrait);
}

int TFCikti::LinesPerPage(const QPrinter& printer) const
{
    // The qualified name is needed: without it the call would find this member, which hides the
    // free function of the same name.
    return velmora::LinesPerPage(ESS->text(), printer.pageLayout().orientation() == QPageLayout::Landscape);
}

void TFCikti::PrintTextPaged(QPrinter& printer)
{
    // Building the sink opens the printer, so the orientation must be final by now. The sink
    // closes the job when it goes out of scope, also when an exception is thrown.
    PrinterLineSink sink(printer, setting("Windows Çıktısındaki Font Adı", "Courier New"),
                         setting("Font Genişliğini Sabitle", "1") == QLatin1String("1"));
    if (!sink.isActive())
        throw AppError(QStringLiteral("Yazıcı Açılamadı"));
    // The free function splits the lines into pages and the sink paints them, both using the
    // values currently typed in the toolbar.
    velmora::PrintTextPaged(Lines(), LinesPerPage(printer), numberOr(EFB->text(), 9), sink);
}

void TFCikti::WindowsCiktisi()
{
    QPrinter printer(QPrinter::HighResolution);
    // Cancelling the printer dialog ends the action before anything is sent.
    if (!PrinterSetup || !PrinterSetup(printer))
        return;
    // Comes after the dialog, because the user may have changed the orientation there.
    CheckPrintOrientation(printer);
    // With this setting the editor's document prints itself in its screen font, and the line count
    // and font size from the toolbar are not used.
    if (setting("Rich Editten Direk Yazdır", "0") == QLatin1String("1")) {
        printer.setDocName(QStringLiteral("Ekrandan Yazıcıya"));
        M->document()->print(&printer);
        return;
    }
    PrintTextPaged(printer);
}

void TFCikti::DosCiktisi()
{
    QStringList lines = Lines();
    // The dialog object stays alive after it closes, as the chosen printer is read from it
    // afterwards.
    auto dialog = std::make_unique<TFDosCikti>(this);
    if (RunDialog(*dialog) != ModalResult::Ok)
        return;
    const QString printer = dialog->ChosenPrinter();
    PrintTextRaw(lines, m_context.PageHeading1, m_context.PageHeading2, printer, m_services, m_rawPrinter);
}

// Writes the text kept by FormShow, not the editor's current content, so the window must have been
// shown first. The file name is fixed, so each mail replaces the previous attachment.
void TFCikti::EMail()
{
    const QString path = PathResolver::resolve(ensureProgramSubFolder(QStringLiteral("Temp")), QStringLiteral("Rapor.txt"));
    // An attachment, as a long report breaks a mail link.
    if (!TextLinesFile::save(path, m_mailText.split(QLatin1Char('\n')), CodePage::TextEncoding::Utf8Bom))
        throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(path));
    // The window title serves as the subject argument; without a mail function the file is written
    // and nothing more happens.
    if (SendMail)
        SendMail(windowTitle(), path);
}

void TFCikti::Ayarlar()
{
    TFPrnSetup dialog(m_services, m_context, this);
    // The dialog's result is not evaluated here.
    RunDialog(dialog);
}

QString TFCikti::SizeEstimateText() const
{
    const qsizetype count = M->document()->blockCount();
    // A missing setting counts as 55 lines, but an unreadable one becomes 0 and so leads to "?"
    // below.
    const int length = numberOr(setting("DOS Çıktı Satır Sayısı", "55"), 0);
    // A page of 2 lines or fewer leaves no room for text: no estimate.
    const QString pages = length > 2 ? QString::number(count / (length - 2)) : QStringLiteral("?");
    return Translate(QStringLiteral("Satir Sayisi:")) + QString::number(count) + QStringLiteral("  ")
           + Translate(QStringLiteral("Yaklaşık Sayfa Sayısı:")) + pages;
}

void TFCikti::BoyutTahmini()
{
    m_services.ShowMsg(SizeEstimateText());
}

} // namespace velmora
