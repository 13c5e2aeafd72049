/*
 * Drives the contact directory form TFRehber against a test database, with dialogs answered in
 * advance and program starts recorded. Rows and files are usually put in place first; then the
 * form is made and shown, an action or button is triggered, and the test looks at the dialogs, the
 * recorded starts, the tables or the test folder. Answers must be queued before the action that
 * asks for them. The printing test goes on to turn each shown report into text and looks for the
 * addresses in it.
 */
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "forms/directory/DirectoryTestSupport.h"
#include "forms/directory/DirectoryDesigns.h"
#include "forms/directory/TFRehber.h"
#include "platform/report/DesignFile.h"
#include "platform/report/Report.h"
#include "forms/stddev/ListGridView.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/settings/SettingsStore.h"
#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"
#include "reports/band/DesignRunners.h"
#include "reports/band/DesignScreens.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class DirectoryTest : public ::testing::Test {
protected:
    DirectoryTest()
    {
        // The members below are made before this body runs, so the flags are set after the
        // start-up and hold for the forms a test makes.
        RightsActive = false;
        MdiMode = false;
    }
    // Selects the rows one at a time in the order given, because the mail action follows that
    // order. Rows count from 0 here, while setRecNo counts from 1.
    void select(TFRehber& form, std::initializer_list<int> rows)
    {
        QTableView* table = form.DBG->table();
        table->selectionModel()->clearSelection();
        for (const int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    test::RecordedStarts starts;
};

// Rows 0, 2, 1 are A, C, B. Taken from the last selected back that is B, C, A; C has no address
// and is left out, so the link holds B's address and then A's, each followed by a semicolon.
TEST_F(DirectoryTest, MailGoesToTheSelectedAddressesLastSelectedFirst)
{
    env.run({"INSERT INTO REHBER (ADISOYADI, EMAIL) VALUES ('A', 'a@otel.test')",
             "INSERT INTO REHBER (ADISOYADI, EMAIL) VALUES ('B', 'b@otel.test')",
             "INSERT INTO REHBER (ADISOYADI, EMAIL) VALUES ('C', NULL)"});
    TFRehber form;
    form.show();
    select(form, {0, 2, 1});
    form.EMailAt1->trigger();
    // With nothing selected the action falls back to the current record, here the third, C.
    select(form, {});
    form.tDBG->setRecNo(3);
    form.EMailAt1->trigger();

    ASSERT_EQ(starts.starts.size(), 2u);
    EXPECT_EQ(starts.starts[0].first, "xdg-email");
    EXPECT_EQ(starts.starts[0].second, QStringList{"mailto:b@otel.test;a@otel.test;"});
    EXPECT_EQ(starts.starts[1].second, QStringList{"mailto:"}) << "a contact without an address: no addressee";
}

// The user name becomes the mail body, percent-encoded as UTF-8: a space is %20 and Ş the two
// bytes %C5%9E. A bare ampersand would end the body field, so it is sent as %26.
TEST_F(DirectoryTest, OneContactsMailBodyIsEncodedAndItsWebAddressOpens)
{
    env.run({"INSERT INTO REHBER (ADISOYADI, EMAIL, WEB) VALUES ('A', 'a@otel.test', 'http://otel.test/a')"});
    env.fsdm().UserName = QStringLiteral("Ali & Veli Ş");
    TFRehber form;
    form.show();
    form.btnEMail->click();
    form.btnWeb->click();
    ASSERT_EQ(starts.starts.size(), 2u);
    EXPECT_EQ(starts.starts[0].second, QStringList{"mailto:a@otel.test?body=Ali%20%26%20Veli%20%C5%9E"});
    EXPECT_EQ(starts.starts[1].first, "xdg-open");
    EXPECT_EQ(starts.starts[1].second, QStringList{"http://otel.test/a"});
}

// In a mailto link a question mark starts the header fields and %0A is a line break, so such a
// value could add a recipient. The mail to a selection is refused as a whole, even though a proper
// address is selected too.
TEST_F(DirectoryTest, AnAddressThatIsNoPlainMailOrWebAddressIsRefusedAndNothingStarts)
{
    const struct {
        const char* email;
        const char* web;
    } cases[] = {
        {"b@otel.test\r\nBcc: spy@evil.test", "file:///etc/passwd"},
        {"a@otel.test?bcc=spy@evil.test", "javascript:alert(1)"},
        {"a@otel.test%0ABcc:spy@evil.test", "/etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        env.run({"DELETE FROM REHBER", "INSERT INTO REHBER (ADISOYADI, EMAIL) VALUES ('A', 'a@otel.test')"});
        // Bound as parameters, so the line break reaches the column as it stands in the table
        // above.
        env.db().executeStatement(QStringLiteral("INSERT INTO REHBER (ADISOYADI, EMAIL, WEB) VALUES ('B', ?, ?)"),
                                  {QString::fromUtf8(c.email), QString::fromUtf8(c.web)});
        starts.starts.clear();
        env.prompter().dialogs.clear();
        TFRehber form;
        form.show();
        select(form, {0, 1});
        form.EMailAt1->trigger();
        form.tDBG->setRecNo(2);
        form.btnEMail->click();
        form.btnWeb->click();
        EXPECT_TRUE(starts.starts.empty()) << starts.starts.front().second.join(u' ').toStdString();
        const QStringList shown = env.prompter().shownTexts();
        // One dialog per refusal, in the order of the three triggers: mail to the selection, mail
        // to the record, web address.
        ASSERT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("spy@evil.test"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].contains(QStringLiteral("spy@evil.test"))) << shown[1].toStdString();
        EXPECT_TRUE(shown[2].contains(QString::fromUtf8(c.web))) << shown[2].toStdString();
    }
}

// An account is added only if it has a name that no contact has yet. Yeni A.Ş. comes in, MEVCUT
// LTD matches Mevcut Ltd despite the case, and the nameless account is left out, so two contacts
// become three. The nameless contact is there because in SQL a NOT IN over a list holding a NULL
// is never true, which would keep every account out.
TEST_F(DirectoryTest, AccountsComeInOnceAlsoBesideAContactWithoutName)
{
    env.run({"INSERT INTO REHBER (ADISOYADI, CEPTEL) VALUES (NULL, '0500')",
             "INSERT INTO REHBER (ADISOYADI) VALUES ('Mevcut Ltd')",
             "INSERT INTO CARI (CARIID, UNVANI, GSM, STATUSU, GRUBU) VALUES (1, 'Yeni A.Ş.', '0555', 'AKTIF', 'VIP')",
             "INSERT INTO CARI (CARIID, UNVANI) VALUES (2, 'MEVCUT LTD')",
             "INSERT INTO CARI (CARIID, UNVANI, GSM) VALUES (3, NULL, '0599')"});
    TFRehber form;
    form.show();
    EXPECT_TRUE(form.CariKartlariEkle1->isVisible());
    env.prompter().results = {ModalResult::Ok, ModalResult::Ok};
    form.CariKartlariEkle1->trigger();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM REHBER"), 3) << env.prompter().shownTexts().join(u'\n').toStdString();
    // The import takes CEPTEL from GSM, GRUBU from GRUBU and ISADRES3 from STATUSU.
    EXPECT_EQ(env.text("SELECT CEPTEL + '|' + GRUBU + '|' + ISADRES3 FROM REHBER WHERE ADISOYADI = 'Yeni A.Ş.'"),
              "0555|VIP|AKTIF");
    EXPECT_EQ(form.tDBG->recordCount(), 3) << "the list is read again";
    form.CariKartlariEkle1->trigger();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM REHBER"), 3);
}

TEST_F(DirectoryTest, DeclinedImportChangesNothing)
{
    env.run({"INSERT INTO CARI (CARIID, UNVANI) VALUES (1, 'Yeni')"});
    TFRehber form;
    form.show();
    env.prompter().results = {ModalResult::No};
    form.CariKartlariEkle1->trigger();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM REHBER"), 0);
}

// A list with a file shows the lines of that file. The group list has none yet, so its file is
// made from the 13 built-in entries.
TEST_F(DirectoryTest, ListsComeFromTheirFilesAndTheGroupListIsReadAgainAfterEditing)
{
    env.folder().writeFile(QStringLiteral("OPT/Cins.txt"), "Bay\r\nBayan\r\nDiger\r\n");
    TFRehber form;
    form.show();
    EXPECT_EQ(comboItems(form.cmbCINSIYETI), (QStringList{"Bay", "Bayan", "Diger"}));
    EXPECT_EQ(comboItems(form.cmbGRUBU).size(), 13);
    EXPECT_TRUE(QFileInfo::exists(env.folder().filePath(QStringLiteral("OPT/TelGrup.txt")))) << "made from the built-in list";
    EXPECT_EQ(comboItems(form.cmbYAZISMA), (QStringList{"EV", "IS", "EMAIL"}));

    // Plays the editor: the file changes during the start, so the new groups appear only if the
    // form reads the list after the start has returned.
    starts.onStart = [&](const QString&, const QStringList&) {
        env.folder().writeFile(QStringLiteral("OPT/TelGrup.txt"), "VIP\r\nKURUMSAL\r\n");
    };
    form.btnGrupDuzenle->click();
    ASSERT_EQ(starts.starts.size(), 1u);
    EXPECT_TRUE(starts.starts[0].second.last().endsWith("OPT/TelGrup.txt"));
    EXPECT_EQ(comboItems(form.cmbGRUBU), (QStringList{"VIP", "KURUMSAL"}));
}

// Choosing a group must put the dataset into edit mode by itself, or post would have no change to
// store.
TEST_F(DirectoryTest, AGroupPickedOnTheRecordPageIsStored)
{
    env.run({"INSERT INTO REHBER (ADISOYADI) VALUES ('A')"});
    TFRehber form;
    form.show();
    form.cmbGRUBU->setCurrentText(QStringLiteral("BASIN"));
    EXPECT_TRUE(form.tDBG->isEditing());
    form.tDBG->post();
    EXPECT_EQ(env.text("SELECT GRUBU FROM REHBER"), "BASIN");
}

// The answers Ok, No, Ok go to KZarf, BZarf and Etiket in that order, so the runner is called for
// the first and the last only, each time with the one listed record. Both of these also get their
// built-in design file.
TEST_F(DirectoryTest, LabelsAndEnvelopesRunTheirDesignOverTheListAfterTheQuestion)
{
    env.run({"INSERT INTO REHBER (ADISOYADI) VALUES ('A')"});
    TFRehber form;
    form.show();
    env.folder().writeFile(QStringLiteral("FR3/BZarf"), "kendi tasarımım");
    std::vector<std::pair<QString, int>> runs;
    SetDirectoryReportRunner([&](const QString& design, DataSet& master) { runs.push_back({design, master.recordCount()}); });
    env.prompter().results = {ModalResult::Ok, ModalResult::No, ModalResult::Ok};
    form.KucukZarfBas1->trigger();
    form.BuyukZarfBas1->trigger();
    form.EtiketBas1->trigger();
    // The lambda holds a reference to runs, so it is taken out before that vector goes out of
    // scope.
    SetDirectoryReportRunner(nullptr);
    EXPECT_EQ(runs, (std::vector<std::pair<QString, int>>{{"KZarf", 1}, {"Etiket", 1}}));
    EXPECT_EQ(env.prompter().shownTexts().at(0), "Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?");
    EXPECT_EQ(env.folder().readFile(QStringLiteral("FR3/KZarf")), DirectoryDesign(QStringLiteral("KZarf")));
    EXPECT_EQ(env.folder().readFile(QStringLiteral("FR3/Etiket")), DirectoryDesign(QStringLiteral("Etiket")));
    EXPECT_EQ(env.folder().readFile(QStringLiteral("FR3/BZarf")), "kendi tasarımım") << "an own design stays";
}

// The report runner's windows, answered: the report is shown, and what it shows is kept.
class ShownReports : public DesignScreens {
public:
    int askAction() override { return 11; }
    // Keeps a copy, since the argument is a reference and the test reads the report after the
    // action has ended.
    void preview(const report::PreparedReport& prepared, const QString&) override { previews.push_back(prepared); }
    // An entry here means that the runner went to the designer instead of the preview.
    void design(TFFastReport3&, const QString& path) override { designed << path; }

    std::vector<report::PreparedReport> previews;
    QStringList designed;
};

// Writes the report as PDF and has pdftotext print its text to standard output, as the last
// argument asks. The tool must be installed: if it does not start, or takes over 30 seconds, the
// expectation fails. Each call overwrites the same adres.pdf.
QString printedText(const report::PreparedReport& prepared, const QString& folder)
{
    const QString path = folder + QStringLiteral("/adres.pdf");
    report::PdfExport::write(prepared, path);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Takes the three printouts all the way from the question to readable text. Etiket starts with a
// generic design in its place; if the action kept that one, the missing address lines would show
// it.
TEST_F(DirectoryTest, LabelsAndEnvelopesPrintEveryListedContactsAddress)
{
    env.run({"INSERT INTO REHBER (ADISOYADI, FIRMA, ISADRES, ISADRES2, ISPKODU, ISADRES3) VALUES "
             "('Ayşe Kaya', 'Deniz Otel', 'Sahil Cad. 5', 'Kat 2', '07100', 'Antalya')",
             "INSERT INTO REHBER (ADISOYADI, FIRMA, ISADRES, ISPKODU, ISADRES3) VALUES "
             "('Bora Ak', 'Dağ Ltd', 'Orman Sok. 9', '06500', 'Ankara')"});
    ShownReports screens;
    ScopedDesignScreens installed(screens);
    TFRehber form;
    form.show();

    // What an earlier run left for a design it did not find: the runner's generic new design.
    SetConfig(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
    // With the setting at 0 the runner goes to the designer for the missing Etiket, at the very
    // path that the directory uses.
    RunFastReport(QStringLiteral("Etiket"), form.tDBG.get());
    ASSERT_EQ(screens.designed.size(), 1);
    ASSERT_EQ(QFileInfo(screens.designed.front()), QFileInfo(DirectoryDesignPath(QStringLiteral("Etiket"))));
    // Back to 1 for the printouts, so that an offered download would show up as a second dialog.
    SetConfig(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("1"));
    screens.designed.clear();

    QStringList addressLines;
    for (const QVector<QVariant>& row :
         env.db().read(QStringLiteral("SELECT ADISOYADI, FIRMA, ISADRES, ISADRES2, ISPKODU, ISADRES3 FROM REHBER")).rows) {
        for (const QVariant& value : row) {
            if (!value.isNull())
                addressLines << value.toString();
        }
    }
    // Six values for Ayşe Kaya and five for Bora Ak, who has no ISADRES2. The count makes sure the
    // search below has lines to look for.
    ASSERT_EQ(addressLines.size(), 11);
    for (QAction* action : {form.EtiketBas1, form.KucukZarfBas1, form.BuyukZarfBas1}) {
        SCOPED_TRACE(action->objectName().toStdString());
        screens.previews.clear();
        env.prompter().dialogs.clear();
        env.prompter().results = {ModalResult::Ok};
        action->trigger();
        ASSERT_EQ(screens.previews.size(), 1u) << env.prompter().shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(env.prompter().dialogs.size(), 1u) << "the question only: no download offered";
        EXPECT_TRUE(env.prompter().asked.empty());
        const QString text = printedText(screens.previews.front(), env.folder().path());
        for (const QString& line : addressLines)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in\n" << text.toStdString();
    }
    EXPECT_TRUE(screens.designed.isEmpty());
}

// The quotes around the field name appear as &quot; because the expression stands inside an XML
// attribute. An unknown name gives an empty design.
TEST(DirectoryDesignsTest, EachDesignReadsWithOneAddressOverTheMasterData)
{
    for (const char* name : {"Etiket", "KZarf", "BZarf"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = DirectoryDesign(QLatin1String(name));
        EXPECT_NO_THROW(report::DesignFile::readBytes(bytes, QLatin1String(name)));
        EXPECT_TRUE(bytes.contains("DataSetName=\"frDB\""));
        EXPECT_TRUE(bytes.contains("[frDB.&quot;ADISOYADI&quot;]"));
    }
    EXPECT_TRUE(DirectoryDesign(QStringLiteral("Etiket")).contains("Columns=\"3\""));
    EXPECT_TRUE(DirectoryDesign(QStringLiteral("Baska")).isEmpty());
}

// Each visible column must be at least as wide as its heading and its value in the only row. With
// 34 of them that exceeds the window's 900 pixels, so the list has to scroll instead of squeezing
// them.
TEST_F(DirectoryTest, EveryColumnIsWideEnoughToReadAndTheListScrollsSideways)
{
    env.run({"INSERT INTO REHBER (ADISOYADI, ISADRES, DTARIHI) VALUES ('Ayşe Kaya', 'Sahil Caddesi No 5', "
             "'1980-05-04 00:00:00')"});
    TFRehber form;
    form.resize(900, 600);
    form.show();
    QTableView* table = form.DBG->table();
    const QHeaderView* header = table->horizontalHeader();
    int shown = 0;
    for (int c = 0; c < header->count(); ++c) {
        // A hidden section has the width 0 and would fail the comparison.
        if (header->isSectionHidden(c))
            continue;
        ++shown;
        const QModelIndex cell = table->model()->index(0, c);
        for (const QString& text : {table->model()->headerData(c, Qt::Horizontal).toString(), cell.data().toString()})
            EXPECT_GE(header->sectionSize(c), table->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    EXPECT_EQ(shown, 34);
    EXPECT_GT(header->length(), table->viewport()->width());
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);
}

// The number in the question counts selected rows, not mobile numbers: neither contact has one,
// and it still says 2.
TEST_F(DirectoryTest, SmsAsksWithTheNumberOfSelectedRows)
{
    env.run({"INSERT INTO REHBER (ADISOYADI) VALUES ('A')", "INSERT INTO REHBER (ADISOYADI) VALUES ('B')"});
    TFRehber form;
    form.show();
    select(form, {0, 1});
    env.prompter().results = {ModalResult::No};
    form.SMSGonder1->trigger();
    ASSERT_EQ(env.prompter().asked.size(), 1u);
    EXPECT_EQ(env.prompter().asked[0].what, "questionBox");
    EXPECT_EQ(env.prompter().asked[0].prompt, "2 Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? ");
}

} // namespace
} // namespace velmora
