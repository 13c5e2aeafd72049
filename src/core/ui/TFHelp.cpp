/*
 * Shows a form's manual and the user's notes in two tabs and writes them back to files. The opener
 * puts the form's name in a hidden label and shows the window; the show step turns that name into
 * a path, from which the notes' path is derived, and loads both texts. Saving and closing use the
 * same stored path, so they depend on the show step having run.
 */
#include "core/ui/TFHelp.h"

#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/util/RtfText.h"
#include "core/ui/TFSimple.h"
#include "platform/FileWriter.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Rich text from the file is reduced to plain text. If the file cannot be opened the box is left
// as it is, which is why FormShow() clears both boxes first.
void loadInto(QTextEdit* box, const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        box->setPlainText(RtfText::toPlainText(file.readAll()));
}

// The old file stays until the new one is complete; a save that fails is told, and false.
bool saveFrom(const QTextEdit* box, const QString& path)
{
    QString error;
    if (FileWriter::replaceFile(path, RtfText::fromPlainText(box->toPlainText()), false, &error))
        return true;
    ShowWarning(QStringLiteral("%1 kaydedilemedi: %2").arg(path, error));
    return false;
}

} // namespace

TFHelp::TFHelp(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(600, 480);

    // Holds the help file's name for the code; never shown.
    LDosya = new QLabel(this);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    LDosya->hide();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    HelpText = new QTextEdit;
    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setAcceptRichText(false);
    KullaniciText = new QTextEdit;
    KullaniciText->setObjectName(QStringLiteral("KullaniciText"));
    KullaniciText->setAcceptRichText(false);
    PageControl1->addTab(HelpText, QStringLiteral("Manual"));
    PageControl1->addTab(KullaniciText, QStringLiteral("User Notes"));

    BtnKapat = new QPushButton(QStringLiteral("&Close"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    Kaydet = new QAction(QStringLiteral("Kaydet"), this);
    Kaydet->setObjectName(QStringLiteral("Kaydet"));
    Kaydet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Kaydet->setShortcutContext(Qt::WindowShortcut);
    Yazlabilir1 = new QAction(QStringLiteral("Yazılabilir Yap"), this);
    Yazlabilir1->setObjectName(QStringLiteral("Yazlabilir1"));
    addAction(Kaydet);
    addAction(Yazlabilir1);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // With this policy the text boxes leave the context menu to their parent, so a right-click on
    // them brings up the form's two actions instead of the standard editing menu.
    HelpText->setContextMenuPolicy(Qt::NoContextMenu);
    KullaniciText->setContextMenuPolicy(Qt::NoContextMenu);

    connect(Kaydet, &QAction::triggered, this, [this] { guarded([this] { KaydetClick(); }); });
    connect(Yazlabilir1, &QAction::triggered, this, [this] { Yazlabilir1Click(); });
    connect(BtnKapat, &QPushButton::clicked, this, [this] { guarded([this] { BtnKapatClick(); }); });
}

void TFHelp::FormShow()
{
    const QString folder = ensureProgramSubFolder(QStringLiteral("Help"));
    // The label must already hold the name; notesPath() is built from the result.
    m_path = PathResolver::resolve(folder, LDosya->text());
    HelpText->clear();
    KullaniciText->clear();
    loadInto(HelpText, m_path);
    loadInto(KullaniciText, notesPath());
    // Write access granted by Yazlabilir1Click() lasts only until the next show step.
    HelpText->setReadOnly(true);
    // Loading must not count as an edit, since BtnKapatClick() asks for confirmation when this
    // flag is set.
    KullaniciText->document()->setModified(false);
    PageControl1->setCurrentIndex(0);
}

void TFHelp::KaydetClick()
{
    if (!Confirm(QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    // The two saves are independent: if the manual fails, its warning is shown and the notes are
    // still tried.
    saveFrom(HelpText, m_path);
    saveFrom(KullaniciText, notesPath());
}

void TFHelp::Yazlabilir1Click()
{
    HelpText->setReadOnly(false);
}

void TFHelp::BtnKapatClick()
{
    // Declining keeps the window open. Notes without edits are written without a question, while
    // the manual is not saved here at all.
    if (KullaniciText->document()->isModified()
        && !Confirm(QStringLiteral("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    // Notes that could not be saved keep the window open with them.
    if (!saveFrom(KullaniciText, notesPath()))
        return;
    done(ModalResult::Cancel);
}

void ShowHelp(const QString& formName)
{
    auto* help = qobject_cast<TFHelp*>(FormRegistry::findForm(QStringLiteral("FHelp")));
    if (!help)
        help = new TFHelp;
    // The name has to be set before show(), because the show step reads it.
    help->LDosya->setText(formName);
    help->show();
}

void InstallHelpWindow()
{
    // The help button in TFSimple calls through this hook and does nothing while it is empty.
    ShowHelpFile = ShowHelp;
}

} // namespace velmora
