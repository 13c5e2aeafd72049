/*
 * Lists the files of one folder in two views over a shared file system model, and copies chosen
 * files into that folder. The opener sets HedefDizin and HdfFilterFileExt first; FormShow() then
 * makes the folder and roots the model and both views in it. targetFolder() gives listing and
 * copying the same path. The radio buttons choose the view on top, and the connected button
 * handlers run inside guarded().
 */
#include "forms/documents/TFStdBelge.h"

#include "core/util/FileContents.h"
#include "core/util/ProgramFolders.h"
#include "core/settings/SettingsSeams.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "forms/documents/DocumentFilter.h"
#include "forms/documents/TFStdBelgeTara.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace velmora {

TFStdBelge::TFStdBelge(QWidget* parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FStdBelge"));
    setWindowTitle(QStringLiteral("İlgili Dökümanlar"));
    resize(640, 480);
    OpenDialog1.Filter = DocumentFilter::defaultFilter();

    // The base form's post button is not needed on screen: "&Ekle" calls BtnPostClick() itself.
    BtnPost->hide();
    BtnVazgec->setText(QStringLiteral("&Kapat"));

    auto* bar = new QWidget(Panel3);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    BBEkle = new QPushButton(QStringLiteral("&Ekle"), bar);
    BBEkle->setObjectName(QStringLiteral("BBEkle"));
    BBSil = new QPushButton(QStringLiteral("&Sil"), bar);
    BBSil->setObjectName(QStringLiteral("BBSil"));
    BBTara = new QPushButton(QStringLiteral("&Tara"), bar);
    BBTara->setObjectName(QStringLiteral("BBTara"));
    rgtip = new QGroupBox(bar);
    rgtip->setObjectName(QStringLiteral("rgtip"));
    auto* kinds = new QHBoxLayout(rgtip);
    rbResim = new QRadioButton(QStringLiteral("Resim"), rgtip);
    rbListe = new QRadioButton(QStringLiteral("Liste"), rgtip);
    rbDetay = new QRadioButton(QStringLiteral("Detay"), rgtip);
    for (QRadioButton* button : {rbResim, rbListe, rbDetay}) {
        kinds->addWidget(button);
        // A change of choice toggles two buttons, one off and one on; acting only on the one going
        // on runs rgtipClick() once.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                guarded([this] { rgtipClick(); });
        });
    }
    barLayout->addWidget(BBEkle);
    barLayout->addWidget(BBSil);
    barLayout->addWidget(BBTara);
    barLayout->addWidget(rgtip, 1);

    ShellModel = new QFileSystemModel(this);
    ShellModel->setObjectName(QStringLiteral("ShellModel"));
    // Hidden and system files are listed too, so a document does not go unseen because of its
    // attributes.
    ShellModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Names outside the mask are left out, not greyed.
    ShellModel->setNameFilterDisables(false);
    // A read-only model offers no renaming, so editing an item in a view cannot change a file's
    // name.
    ShellModel->setReadOnly(true);

    ShellListView1 = new QStackedWidget(Panel3);
    ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
    ShellList = new QListView(ShellListView1);
    ShellList->setObjectName(QStringLiteral("ShellList"));
    ShellList->setModel(ShellModel);
    ShellList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShellList->setResizeMode(QListView::Adjust);
    ShellDetails = new QTreeView(ShellListView1);
    ShellDetails->setObjectName(QStringLiteral("ShellDetails"));
    ShellDetails->setModel(ShellModel);
    ShellDetails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without branch marks and expanding, the tree shows the folder as a flat table with columns.
    ShellDetails->setRootIsDecorated(false);
    ShellDetails->setItemsExpandable(false);
    ShellDetails->setSortingEnabled(true);
    // Column 0 is the name. The sort is done in the shared model, so ShellList follows the same
    // order.
    ShellDetails->sortByColumn(0, Qt::AscendingOrder);
    ShellListView1->addWidget(ShellList);
    ShellListView1->addWidget(ShellDetails);

    auto* layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(ShellListView1, 1);

    connect(BBEkle, &QPushButton::clicked, this, [this] { guarded([this] { BtnPostClick(); }); });
    connect(BBTara, &QPushButton::clicked, this, [this] { guarded([this] { BBTaraClick(); }); });
    // Must stay last: checking the button emits toggled, which runs rgtipClick(), and that uses
    // the stack and the views built above.
    rbDetay->setChecked(true);
}

QString TFStdBelge::targetFolder() const
{
    QString folder = PathResolver::resolve(programFolder(), HedefDizin);
    // Callers append a file name directly, so the separator has to be there.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void TFStdBelge::FormShow()
{
    TFSimple::FormShow();
    // Read so that both exist in the settings table; the opener uses their values.
    auto& seams = settingsSeams();
    seams.getConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"),
                    QStringLiteral("0"));
    seams.getConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"),
                    GetProgramSubFolder(QStringLiteral("BELGELER")));

    const QString folder = targetFolder();
    // The folder must exist before setRootPath() below; for a missing one the model returns an
    // invalid index, and the views would start at the top of the file system.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("'%1' klasörü oluşturulamadı.").arg(folder));
    // An empty mask gives an empty list, which filters nothing; "123*" leaves the names starting
    // with 123.
    ShellModel->setNameFilters(DocumentFilter::nameFilters(HdfFilterFileExt));
    const QModelIndex root = ShellModel->setRootPath(folder);
    // Setting the model's root path does not move a view, so each view needs the index as its own
    // root.
    ShellList->setRootIndex(root);
    ShellDetails->setRootIndex(root);
    rgtip->setToolTip(HedefDizin);
}

void TFStdBelge::BtnPostClick()
{
    auto& seams = settingsSeams();
    // Read at every press, so a changed setting counts without opening the window again.
    const QString filter = seams.getConfig(QStringLiteral("Belge"), QStringLiteral("Izin Verilen Belge Turleri"),
                                           DocumentFilter::defaultFilter());
    const QString defaultType =
        seams.getConfig(QStringLiteral("Belge"), QStringLiteral("Varsayilan Belge Turu"), QStringLiteral("*"));
    if (!filter.isEmpty()) {
        OpenDialog1.Filter = filter;
        OpenDialog1.DefaultExt = HdfFilterFileExt.isEmpty() ? defaultType : HdfFilterFileExt;
        OpenDialog1.FilterIndex = 1;
    }
    // The save step only sets the result, which a window without a modal run keeps to itself.
    if (Modal)
        TFSimple::BtnPostClick();
    else
        setResult(ModalResult::Ok);

    const QString folder = targetFolder();
    // The filter is kept in the settings' pair form and converted only here, for the dialog.
    const QString chosen = Prompter::instance().askOpenFileName(OpenDialog1.Title, folder,
                                                                DocumentFilter::toDialogFilter(OpenDialog1.Filter));
    // An empty name means the choice was cancelled, and nothing is copied.
    if (chosen.isEmpty())
        return;
    // Only the file name is taken over: "/tmp/a/x.pdf" goes to "x.pdf" in the folder.
    const QString dest = folder + QFileInfo(chosen).fileName();
    // A file chosen from the folder itself is there already; copying it onto itself would
    // empty it.
    const QString from = QFileInfo(chosen).canonicalFilePath();
    // Canonical paths resolve links, so the same file reached by another route is recognised. For
    // a file that does not exist the path is empty; the isEmpty() test keeps two empty paths from
    // passing as the same file.
    if (!from.isEmpty() && from == QFileInfo(dest).canonicalFilePath())
        return;
    // The window can stay open for long, and the folder may have been removed since FormShow()
    // made it.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("'%1' klasörü oluşturulamadı.").arg(folder));
    CopyFileContents(chosen, dest);
}

void TFStdBelge::BtnVazgecClick()
{
    // The cancel step closes and frees the window.
    TFSimple::BtnVazgecClick();
}

void TFStdBelge::BBTaraClick()
{
    // Looked up by its form name first, so repeated presses return to the open scanning window
    // instead of adding another.
    auto* scanning = qobject_cast<TFStdBelgeTara*>(FormRegistry::findForm(QStringLiteral("FStdBelgeTara")));
    if (!scanning)
        scanning = new TFStdBelgeTara;
    scanning->show();
    // show() does nothing for a window that is already visible; these two calls bring it to the
    // front and give it the focus.
    scanning->raise();
    scanning->activateWindow();
}

void TFStdBelge::rgtipClick()
{
    // "Detay" has a view of its own, while "Resim" and "Liste" share ShellList and differ only in
    // its set-up.
    if (rbDetay->isChecked()) {
        ShellListView1->setCurrentWidget(ShellDetails);
        return;
    }
    const bool pictures = rbResim->isChecked();
    // setViewMode() leaves alone the properties that were set explicitly, so icon size, grid and
    // flow are given for both modes; otherwise the list would keep the values of the pictures.
    ShellList->setViewMode(pictures ? QListView::IconMode : QListView::ListMode);
    ShellList->setIconSize(pictures ? QSize(48, 48) : QSize(16, 16));
    // An empty size turns the grid off, and the items take their own sizes.
    ShellList->setGridSize(pictures ? QSize(96, 80) : QSize());
    ShellList->setWrapping(true);
    ShellList->setFlow(pictures ? QListView::LeftToRight : QListView::TopToBottom);
    ShellListView1->setCurrentWidget(ShellList);
}

} // namespace velmora
