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

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora {
namespace {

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
        RightsActive = false;
        MdiMode = false;
    }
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

TEST_F(DirectoryTest, MailGoesToTheSelectedAddressesLastSelectedFirst)
{
    env.run({"INSERT INTO REHBER (ADISOYADI, EMAIL) VALUES ('A', 'a@otel.test')",
             "INSERT INTO REHBER (ADISOYADI, EMAIL) VALUES ('B', 'b@otel.test')",
             "INSERT INTO REHBER (ADISOYADI, EMAIL) VALUES ('C', NULL)"});
    TFRehber form;
    form.show();
    select(form, {0, 2, 1});
    form.EMailAt1->trigger();
    select(form, {});
    form.tDBG->setRecNo(3);
    form.EMailAt1->trigger();

    ASSERT_EQ(starts.starts.size(), 2u);
    EXPECT_EQ(starts.starts[0].first, "xdg-email");
    EXPECT_EQ(starts.starts[0].second, QStringList{"mailto:b@otel.test;a@otel.test;"});
    EXPECT_EQ(starts.starts[1].second, QStringList{"mailto:"}) << "a contact without an address: no addressee";
}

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

TEST_F(DirectoryTest, ListsComeFromTheirFilesAndTheGroupListIsReadAgainAfterEditing)
{
    env.folder().writeFile(QStringLiteral("OPT/Cins.txt"), "Bay\r\nBayan\r\nDiger\r\n");
    TFRehber form;
    form.show();
    EXPECT_EQ(comboItems(form.cmbCINSIYETI), (QStringList{"Bay", "Bayan", "Diger"}));
    EXPECT_EQ(comboItems(form.cmbGRUBU).size(), 13);
    EXPECT_TRUE(QFileInfo::exists(env.folder().filePath(QStringLiteral("OPT/TelGrup.txt")))) << "made from the built-in list";
    EXPECT_EQ(comboItems(form.cmbYAZISMA), (QStringList{"EV", "IS", "EMAIL"}));

    starts.onStart = [&](const QString&, const QStringList&) {
        env.folder().writeFile(QStringLiteral("OPT/TelGrup.txt"), "VIP\r\nKURUMSAL\r\n");
    };
    form.btnGrupDuzenle->click();
    ASSERT_EQ(starts.starts.size(), 1u);
    EXPECT_TRUE(starts.starts[0].second.last().endsWith("OPT/TelGrup.txt"));
    EXPECT_EQ(comboItems(form.cmbGRUBU), (QStringList{"VIP", "KURUMSAL"}));
}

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

TEST_F(DirectoryTest, LabelsAndEnvelopesRunTheirDesignOverTheListAfterTheQuestion)
{
    env.run({"INSERT INTO REHBER (ADISOYADI) VALUES ('A')"});
    TFRehber form;
    form.show();
    env.folder().writeFile(QStringLiteral("FR3/BZarf.FR3"), "kendi tasarımım");
    std::vector<std::pair<QString, int>> runs;
    SetDirectoryReportRunner([&](const QString& design, DataSet& master) { runs.push_back({design, master.recordCount()}); });
    env.prompter().results = {ModalResult::Ok, ModalResult::No, ModalResult::Ok};
    form.KucukZarfBas1->trigger();
    form.BuyukZarfBas1->trigger();
    form.EtiketBas1->trigger();
    SetDirectoryReportRunner(nullptr);
    EXPECT_EQ(runs, (std::vector<std::pair<QString, int>>{{"KZarf", 1}, {"Etiket", 1}}));
    EXPECT_EQ(env.prompter().shownTexts().at(0), "Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?");
    EXPECT_EQ(env.folder().readFile(QStringLiteral("FR3/KZarf.FR3")), DirectoryDesign(QStringLiteral("KZarf")));
    EXPECT_EQ(env.folder().readFile(QStringLiteral("FR3/Etiket.FR3")), DirectoryDesign(QStringLiteral("Etiket")));
    EXPECT_EQ(env.folder().readFile(QStringLiteral("FR3/BZarf.FR3")), "kendi tasarımım") << "an own design stays";
}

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
