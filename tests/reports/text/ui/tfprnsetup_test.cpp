/*
 * Drives the printer settings dialog through its widgets and checks what reaches the stored
 * settings and the report context. The fixture opens one dialog, a test edits its boxes and clicks
 * BtnPost or BtnVazgec, and the outcome is read from result(), services.pcConfig and context. A
 * value the dialog is meant to show must be in place before that dialog opens.
 */
#include "reports/text/ui/TFPrnSetup.h"

#include "support/ReportTestSupport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

const QString kOutputTypeKey =
    QStringLiteral("Printer|Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)");

QString pc(const char* key)
{
    return QStringLiteral("Printer|") + QString::fromUtf8(key);
}

class TFPrnSetupTest : public ReportTest {
protected:
    TFPrnSetupTest()
    {
        dialog.Modal = true; // kept after it closes, as its opener frees it
        dialog.show();
    }
    TFPrnSetup dialog{services, context};
};

TEST_F(TFPrnSetupTest, ShowsTheStoredSettingsOrTheirDefaults)
{
    EXPECT_EQ(dialog.EkranFontName->text(), QStringLiteral("Courier New"));
    EXPECT_EQ(dialog.EkranFontSize->currentText(), QStringLiteral("9"));
    EXPECT_EQ(dialog.WinSatS->currentText(), QStringLiteral("75"));
    EXPECT_EQ(dialog.WinFontSize->currentText(), QStringLiteral("8"));
    EXPECT_EQ(dialog.DosSatS->currentText(), QStringLiteral("55"));
    EXPECT_EQ(dialog.DosKoyu->text(), QStringLiteral("027014"));
    EXPECT_EQ(dialog.DosDar->text(), QStringLiteral("027015"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ekran ve Yazici Ayarlari"));
}

TEST_F(TFPrnSetupTest, ATypeAboveThreeShowsDosyaAndSavingMakesItThreeForThisRunOnly)
{
    context.ListOutputType = 9;
    services.pcConfig.insert(kOutputTypeKey, QStringLiteral("9"));
    // The fixture's dialog opened before the 9 was set, so a second dialog is needed to see 9
    // turned into index 3.
    TFPrnSetup shown(services, context);
    shown.Modal = true;
    shown.show();
    EXPECT_EQ(shown.OutputTypeIndex(), 3);
    EXPECT_EQ(shown.RGCiktiItems->checkedButton()->text(), QStringLiteral("Dosya"));
    shown.BtnPost->click();
    EXPECT_EQ(shown.result(), 1);
    EXPECT_EQ(context.ListOutputType, 3);
    // The context now holds 3 but the stored 9 must stay, or later runs would lose their setting.
    EXPECT_EQ(services.pcConfig.value(kOutputTypeKey), QStringLiteral("9"));
}

TEST_F(TFPrnSetupTest, EmptyEntriesKeepTheirValueButTheTwoCodesAreStoredAsTheyAre)
{
    // Stored after the dialog opened with its default 75, so finding 60 at the end shows that the
    // blank box wrote neither an empty text nor 75.
    services.pcConfig.insert(pc("Windows Çıktısında Satır Sayısı"), QStringLiteral("60"));
    dialog.WinSatS->setEditText(QString());
    dialog.DosKoyu->clear();
    dialog.DosSatS->setEditText(QStringLiteral("50"));
    dialog.RGCiktiItems->button(2)->setChecked(true);
    dialog.BtnPost->click();
    EXPECT_EQ(services.pcConfig.value(pc("Windows Çıktısında Satır Sayısı")), QStringLiteral("60"));
    // The key is asked for first because value() also gives an empty text for a missing key, so
    // the next comparison alone could not tell a stored blank from no entry.
    ASSERT_TRUE(services.pcConfig.contains(pc("DOS Çıktı Koyu Yazı Komutu")));
    EXPECT_EQ(services.pcConfig.value(pc("DOS Çıktı Koyu Yazı Komutu")), QString());
    EXPECT_EQ(services.pcConfig.value(pc("DOS Çıktı Dar Yazı Modu")), QStringLiteral("027015"));
    EXPECT_EQ(services.pcConfig.value(pc("DOS Çıktı Satır Sayısı")), QStringLiteral("50"));
    EXPECT_EQ(context.ListOutputType, 2);
    EXPECT_EQ(services.cacheClears, 1);
}

TEST_F(TFPrnSetupTest, CancelStoresNothing)
{
    dialog.DosKoyu->setText(QStringLiteral("027099"));
    dialog.BtnVazgec->click();
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_FALSE(services.pcConfig.contains(pc("DOS Çıktı Koyu Yazı Komutu")));
    EXPECT_EQ(services.cacheClears, 0);
}

} // namespace
} // namespace velmora::test
