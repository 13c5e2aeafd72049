/*
 * Runs the scanning window from the click to the saved JPEG, with a fake scanner as the device.
 * The fixture opens the documents window, lets its BBTara button create the scanning window and
 * replaces the settings dialog by a function that records and answers. A scanned page is cropped,
 * shown and named after a counter in the database; saving asks first and writes to the folder of
 * the documents window. The scanner backend and the settings per device are shared by the whole
 * process, so they are reset around each test.
 */
#include "core/feedback/ModalResult.h"
#include "forms/documents/ImageView.h"
#include "forms/documents/TFStdBelge.h"
#include "forms/documents/TFStdBelgeTara.h"
#include "support/FakeScanner.h"
#include "support/FsdmTestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A white page of 200 x 100 with a black block of 50 x 20.
QImage pageWithBlock()
{
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // The block touches no edge, so a crop has to cut all four sides to arrive at 50 x 20.
    painter.fillRect(QRect(60, 30, 50, 20), Qt::black);
    return page;
}

class ScanningWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scanner.deviceOptions = test::FakeScanner::typicalOptions();
        scanner.page = pageWithBlock();
        // Set before the click below creates the scanning window, so that window works with the
        // fake from the start.
        ScannerBackend::setInstance(&scanner);
        // The map is static. Settings left by another test would otherwise change what a scan
        // starts with.
        TFStdBelgeTara::deviceSettings().clear();
        env.run({QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('TarananForm', 7)")});

        documents = new TFStdBelge;
        documents->HedefDizin = docs;
        documents->show();
        documents->BBTara->click();
        // The click returns no pointer, so the new window is looked up among the application's
        // top-level widgets. The check for visibility passes over one that is closed but not yet
        // deleted.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<TFStdBelgeTara*>(w); found && found->isVisible())
                scanning = found;
        }
        // A failure here skips the test body, but TearDown() still runs; deleting a null pointer
        // does no harm there.
        ASSERT_TRUE(scanning);
        // Takes the place of the modal dialog, which would block the test. The settings are
        // recorded as they were offered, before the entries of "change" are merged in; returning
        // false is leaving the dialog with cancel.
        scanning->AskSettings = [this](QWidget*, const QString& device, const QList<ScanOption>& options,
                                       ScanSettings& settings) {
            asked.push_back({device, settings});
            EXPECT_FALSE(options.isEmpty());
            for (auto it = change.begin(); it != change.end(); ++it)
                settings.insert(it.key(), it.value());
            return acceptSettings;
        };
    }

    void TearDown() override
    {
        delete scanning;
        delete documents;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The backend keeps a plain pointer to the fixture's scanner, so it is cleared before that
        // member is destroyed.
        ScannerBackend::setInstance(nullptr);
        TFStdBelgeTara::deviceSettings().clear();
    }

    // The prompter also records the question asked before saving, so the dialogs are filtered by
    // kind.
    QStringList errors()
    {
        QStringList texts;
        for (const MessageDialogRequest& d : env.prompter().dialogs)
            if (d.kind == MessageKind::Error)
                texts << d.text;
        return texts;
    }

    QStringList savedFiles() { return QDir(docs).entryList(QDir::Files); }

    test::FsdmTestEnvironment env;
    test::FakeScanner scanner;
    // The initialiser uses env, so this member has to stay below it.
    QString docs = env.folder().filePath(QStringLiteral("BELGELER/FKISI/12")) + u'/';
    QPointer<TFStdBelge> documents;
    QPointer<TFStdBelgeTara> scanning;
    std::vector<std::pair<QString, ScanSettings>> asked;
    ScanSettings change;
    bool acceptSettings = true;
};

TEST_F(ScanningWindowTest, ShowsItsPartsAndTheDevices)
{
    scanner.devices = {{QStringLiteral("a:0"), QStringLiteral("Birinci")}, {QStringLiteral("b:0"), QStringLiteral("İkinci")}};
    // A label has no click() to call, so the release of the button is sent to it directly. It
    // makes the window read the device list again, which was changed after the window opened.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(scanning->lblTarayici, &click);
    EXPECT_EQ(scanning->windowTitle(), QStringLiteral("Belge Tara"));
    ASSERT_EQ(scanning->cbTarayici->count(), 2);
    EXPECT_EQ(scanning->cbTarayici->itemText(0), QStringLiteral("Birinci"));
    EXPECT_EQ(scanning->cbTarayici->itemText(1), QStringLiteral("İkinci"));
    EXPECT_EQ(scanning->cbTarayici->currentIndex(), 0);
    EXPECT_EQ(scanning->PageControl1->tabText(0), QStringLiteral("Taranan Belge"));
    EXPECT_EQ(scanning->PageControl1->tabText(1), QStringLiteral("Metne Dönüşümü"));
    // "&Tara" again shows the same window.
    documents->BBTara->click();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += qobject_cast<TFStdBelgeTara*>(w) && w->isVisible();
    // Counts visible windows, so a second one created by the repeated click would give 2.
    EXPECT_EQ(windows, 1);
}

TEST_F(ScanningWindowTest, AScanIsCroppedAndNamedAfterTheCounter)
{
    scanning->btntara->click();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(scanning->Hedef->image().size(), QSize(50, 20));
    // The counter in the database stands at 7, which the form name shows as 100007.
    EXPECT_EQ(scanning->EFormAdi->text(), QStringLiteral("Form100007"));
    // Started at 100 dpi in colour, after the device's dialog.
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(scanner.started.size(), 1u);
    EXPECT_EQ(scanner.started[0].first, QStringLiteral("fake:0"));
    EXPECT_DOUBLE_EQ(scanner.started[0].second.value(QStringLiteral("resolution")).toDouble(), 100.0);
    EXPECT_EQ(scanner.started[0].second.value(QStringLiteral("mode")).toString(), QStringLiteral("Color"));
}

TEST_F(ScanningWindowTest, SavingAfterYesWritesAJpegOfTheCroppedSize)
{
    scanning->btntara->click();
    // The answer to the question is prepared before the click. Refusing writes nothing and keeps
    // page and name, so the next click can save them.
    env.prompter().results = {ModalResult::No};
    scanning->btnkaydet->click();
    EXPECT_TRUE(savedFiles().isEmpty());

    env.prompter().results = {ModalResult::Ok, ModalResult::Ok};
    scanning->btnkaydet->click();
    scanning->btnkaydet->click(); // the same name again: replaced without a further question
    EXPECT_EQ(savedFiles(), QStringList{QStringLiteral("Form100007.jpg")});
    QImageReader reader(docs + QStringLiteral("Form100007.jpg"));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(50, 20));
    // Three clicks, three dialogs: the refused question and two accepted ones, with none about
    // replacing the file.
    ASSERT_EQ(env.prompter().dialogs.size(), 3u);
    EXPECT_EQ(env.prompter().dialogs[1].text, QStringLiteral("Kaydetmek İstiyor musunuz ?"));
}

TEST_F(ScanningWindowTest, BadInputIsRefused)
{
    // Some cases break more than one rule and so fix the order of the checks. "no name" and "a
    // path" have no page either, yet the error is about the name, so the name is checked before
    // the page.
    const struct {
        const char* what;
        bool devices;
        bool scan;
        QString name;
        QString error;
    } cases[] = {
        {"no device", false, true, QString(), QStringLiteral("Önce Tarayıcı veya KamerayıSeçiniz")},
        {"no name", true, false, QString(), QStringLiteral("Önce Form Adını Giriniz !")},
        {"no page", true, false, QStringLiteral("Form1"), QStringLiteral("Önce Belgeyi Taratınız !")},
        {"a path", true, false, QStringLiteral("../Form1"), QStringLiteral("Dosya adı klasör işareti içeremez: ../Form1")},
    };
    const QList<ScanSource> devices = scanner.devices;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.prompter().dialogs.clear();
        scanner.devices = c.devices ? devices : QList<ScanSource>();
        // The window keeps its own list of devices, so it has to be refreshed after the fake's
        // list changes.
        scanning->RefreshScanners();
        scanning->EFormAdi->setText(c.name);
        (c.scan ? scanning->btntara : scanning->btnkaydet)->click();
        EXPECT_EQ(errors(), QStringList{c.error});
    }
    EXPECT_TRUE(scanner.started.empty());
    EXPECT_TRUE(savedFiles().isEmpty());
    // Looks in the parent folder, where the name "../Form1" would have led.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(docs + QStringLiteral("../Form1.jpg")).absoluteFilePath()));
}

TEST_F(ScanningWindowTest, ACancelledOrFailedScanLeavesViewAndNameAsTheyWere)
{
    scanning->btntara->click();
    ASSERT_EQ(scanning->EFormAdi->text(), QStringLiteral("Form100007"));

    scanner.page = QImage(300, 300, QImage::Format_RGB32); // a different page would show
    scanner.page.fill(Qt::black);
    // The scan starts and is cancelled while the page is being read. Setting -1 afterwards
    // switches this off again.
    scanner.cancelAtRead = 2;
    scanning->btntara->click();
    EXPECT_EQ(scanner.cancelsSeen, 1);

    scanner.cancelAtRead = -1;
    scanner.failAtRead = 2;
    scanning->btntara->click();
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Tarayıcı hatası (fake:0): Kağıt sıkıştı")});

    scanner.failAtRead = -1;
    acceptSettings = false; // the device's dialog left with "Vazgeç"
    scanning->btntara->click();
    // The first, the cancelled and the failed scan were started. The fourth click stopped at the
    // settings dialog and never reached the device.
    EXPECT_EQ(scanner.started.size(), 3u);

    EXPECT_EQ(scanning->Hedef->image().size(), QSize(50, 20));
    EXPECT_EQ(scanning->EFormAdi->text(), QStringLiteral("Form100007"));
    // The successful scan moved the counter from 7 to 8. The three attempts after it used up no
    // number, so names have no gaps from them.
    EXPECT_EQ(env.text(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'TarananForm'")),
              QStringLiteral("8"));
}

TEST_F(ScanningWindowTest, SettingsAreKeptPerDeviceForTheRun)
{
    scanner.devices = {{QStringLiteral("a:0"), QStringLiteral("Birinci")}, {QStringLiteral("b:0"), QStringLiteral("İkinci")}};
    scanning->RefreshScanners();
    change = {{QStringLiteral("resolution"), 300.0}, {QStringLiteral("source"), QStringLiteral("ADF")}};
    scanning->BtnAyar->click();
    EXPECT_TRUE(scanner.started.empty()); // "Ayar" only sets

    // From here on the dialog is accepted unchanged, so whatever differs in the scans comes from
    // the stored settings.
    change.clear();
    scanning->btntara->click();
    scanning->cbTarayici->setCurrentIndex(1);
    scanning->btntara->click();
    ASSERT_EQ(scanner.started.size(), 2u);
    EXPECT_EQ(scanner.started[0].first, QStringLiteral("a:0"));
    EXPECT_DOUBLE_EQ(scanner.started[0].second.value(QStringLiteral("resolution")).toDouble(), 300.0);
    EXPECT_EQ(scanner.started[0].second.value(QStringLiteral("source")).toString(), QStringLiteral("ADF"));
    EXPECT_EQ(scanner.started[1].first, QStringLiteral("b:0"));
    // The second device starts with the usual 100 dpi and without a source: nothing chosen for the
    // first is carried over.
    EXPECT_DOUBLE_EQ(scanner.started[1].second.value(QStringLiteral("resolution")).toDouble(), 100.0);
    EXPECT_FALSE(scanner.started[1].second.contains(QStringLiteral("source")));
    // Kept for the next window too.
    EXPECT_DOUBLE_EQ(TFStdBelgeTara::deviceSettings().value(QStringLiteral("a:0")).value(QStringLiteral("resolution")).toDouble(),
                     300.0);
}

TEST_F(ScanningWindowTest, SavingNeedsTheDocumentsWindow)
{
    scanning->btntara->click();
    // The fixture's pointer becomes null with this, so TearDown() does not delete the window
    // twice. The scanning window survives and still has its page and name.
    delete documents;
    // Were the question asked, it would be accepted, so the missing file cannot be put down to a
    // refusal.
    env.prompter().results = {ModalResult::Ok};
    scanning->btnkaydet->click();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("İlgili Dökümanlar penceresi kapalı")));
}

TEST_F(ScanningWindowTest, KapatFreesTheWindow)
{
    scanning->btnKapat->click();
    // The window is freed by a deferred deletion, which needs this call as no event loop is
    // running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(scanning.isNull());
}

} // namespace
} // namespace velmora
