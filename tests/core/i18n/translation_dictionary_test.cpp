#include "support/DictionaryFixture.h"

#include "core/i18n/FoldTurkish.h"
#include "platform/Errors.h"

#include <QSqlRecord>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::DictionaryFixture;

class TranslationDictionary : public DictionaryFixture {};

TEST_F(TranslationDictionary, TurkishPassesThroughUnchangedWithoutTouchingTheDatabase)
{
    caption("KAYDET", "Save");
    TranslationActive = false;
    UserLanguage = QStringLiteral("tr");
    SetDictionaryConnection(nullptr);

    LoadDictionary();
    EXPECT_EQ(Translate(QStringLiteral("Kaydet")), QStringLiteral("Kaydet"));
    EXPECT_EQ(Translate(QStringLiteral("Kayıt silinsin mi?"), true), QStringLiteral("Kayıt silinsin mi?"));
    EXPECT_EQ(TranslateFmt(QStringLiteral("%s kayıt"), {3}, true), QStringLiteral("3 kayıt"));
    EXPECT_EQ(ReverseTranslate(QStringLiteral("Kaydet")), QStringLiteral("Kaydet"));
    EXPECT_EQ(LookupMessage(QStringLiteral("KAYIT")), QStringLiteral("KAYIT"));
    AddDictWord(QStringLiteral("Kaydet"));
    SetDictWord(QStringLiteral("Kaydet"), false, QStringLiteral("Kaydet"));
    EXPECT_EQ(CaptionDictionary().size(), 0);
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(TranslationDictionary, LoadsTheCaptionRowsOfTheLanguageAndTheProgram)
{
    caption("KAYDET", "Save");
    caption("ÇIKIŞ", "Quit");  // folds to CIKIS, sorts after the row below
    caption("CIKIS", "Exit");
    caption("IPTAL", "");      // no translation: not loaded
    message("SILINSIN MI", "Delete?");
    data.run({"INSERT INTO LANGDICT (APPNAME, [TYPE], TR, EN) VALUES ('OTEL', 0, 'YAZDIR', 'Print')",
              "INSERT INTO LANGDICT (APPNAME, [TYPE], TR, EN) VALUES (NULL, 0, 'KAPAT', 'Close')",
              "INSERT INTO LANGDICT (APPNAME, [TYPE], TR, DE) VALUES ('', 0, 'SIL', 'Löschen')"});
    MessageCache().add(QStringLiteral("ESKI"), QStringLiteral("old"));

    LoadDictionary();
    EXPECT_EQ(Translate(QStringLiteral("&Kaydet ")), QStringLiteral("Save"));
    EXPECT_EQ(Translate(QStringLiteral("Çıkış")), QStringLiteral("Exit"));
    EXPECT_EQ(CaptionDictionary().size(), 2);
    for (const char* untranslated : {"İptal", "Silinsin mi", "Yazdır", "Kapat", "Sil"})
        EXPECT_EQ(Translate(QString::fromUtf8(untranslated)), QString::fromUtf8(untranslated)) << untranslated;
    EXPECT_EQ(MessageCache().size(), 0);
}

TEST_F(TranslationDictionary, KeysFoldTurkishLettersAndIgnoreTheCaseOfAToZ)
{
    caption("MUSTERI LISTESI", "Customer List");
    LoadDictionary();
    for (const char* text : {"Müşteri Listesi", "MÜŞTERİ LİSTESİ", "&müşteri listesi\t", "Musteri Listesi"})
        EXPECT_EQ(Translate(QString::fromUtf8(text)), QStringLiteral("Customer List")) << text;
    EXPECT_EQ(CaptionDictionary().value(QStringLiteral("musteri listesi")), QStringLiteral("Customer List"));
    // Only a to z compare without case: the folded keys never hold other letters.
    EXPECT_FALSE(CaptionDictionary().contains(QStringLiteral("müşteri listesi")));
}

TEST_F(TranslationDictionary, AMissingCaptionKeepsItsTextAndTracesOneLine)
{
    LoadDictionary();
    EXPECT_EQ(TranslateText(QStringLiteral("Müşteri'nin Adı"), false), QString());
    EXPECT_EQ(Translate(QStringLiteral("   ")), QStringLiteral("   "));
    EXPECT_EQ(traced(), (QStringList{"'MUSTERI''NIN ADI' no in dictionary !", "'' no in dictionary !"}));
}

TEST_F(TranslationDictionary, ARowWithoutAKeyTranslatesNoEmptyText)
{
    // Rows the dictionary editor leaves with no text: every empty caption had shown "Name".
    data.run({"INSERT INTO LANGDICT (APPNAME, [TYPE], TR, EN) VALUES ('', 0, NULL, 'Name')",
              "INSERT INTO LANGDICT (APPNAME, [TYPE], TR, EN) VALUES ('', 0, ' ', 'Blank')",
              "INSERT INTO LANGDICT ([TYPE], TR, EN) VALUES (1, '', 'Message')"});
    caption(QStringLiteral("KAYDET"), QStringLiteral("Save"));
    LoadDictionary();
    EXPECT_EQ(Translate(QString()), QString());
    EXPECT_EQ(Translate(QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(Translate(QString(), true), QString());
    EXPECT_EQ(TranslateFmt(QStringLiteral("%s"), {QStringLiteral("x")}, true), QStringLiteral("x"));
    EXPECT_EQ(Translate(QStringLiteral("Kaydet")), QStringLiteral("Save"));
}

TEST_F(TranslationDictionary, AMessageIsTranslatedBeforeItIsFormatted)
{
    message("%S KAYIT SILINDI", "%s records deleted");
    EXPECT_EQ(TranslateFmt(QStringLiteral("%s kayıt silindi"), {3}, true), QStringLiteral("3 records deleted"));
    // Kept once found: the row is not read again.
    data.run({"DELETE FROM LANGDICT"});
    EXPECT_EQ(TranslateFmt(QStringLiteral("%s kayıt silindi"), {12}, true), QStringLiteral("12 records deleted"));
    // Without a translation a message gives its folded key.
    EXPECT_EQ(TranslateText(QStringLiteral("Kayıt yok"), true), QStringLiteral("KAYIT YOK"));
    EXPECT_EQ(Translate(QStringLiteral("Kayıt yok"), true), QStringLiteral("KAYIT YOK"));
    // A caption looks in the caption dictionary only.
    message("KAYDET", "Save");
    EXPECT_EQ(Translate(QStringLiteral("Kaydet")), QStringLiteral("Kaydet"));
}

TEST_F(TranslationDictionary, AMissingLanguageColumnIsAddedOnLoad)
{
    UserLanguage = QStringLiteral("es");
    LoadDictionary();
    LoadDictionary();
    data.run({"INSERT INTO LANGDICT (APPNAME, [TYPE], TR, ES) VALUES ('', 0, 'KAYDET', 'Guardar')"});
    LoadDictionary();
    EXPECT_EQ(Translate(QStringLiteral("Kaydet")), QStringLiteral("Guardar"));
    // The new column compares as the others do, without regard to case.
    EXPECT_EQ(rows("SELECT TR FROM LANGDICT WHERE ES = 'GUARDAR'"), QStringList{"KAYDET"});
}

TEST_F(TranslationDictionary, OnlyTwoOrThreeLettersBecomeAColumnName)
{
    EXPECT_EQ(LanguageColumn(QStringLiteral("en")), QStringLiteral("[EN]"));
    EXPECT_EQ(LanguageColumn(QStringLiteral("Ara")), QStringLiteral("[ARA]"));
    for (const char* code : {"e", "engl", "e1", "en]", "EN;", "e n", "ğü", "en\n"}) {
        UserLanguage = QString::fromUtf8(code);
        EXPECT_THROW(LanguageColumn(UserLanguage), AppError) << code;
        EXPECT_THROW(LoadDictionary(), AppError) << code;
        EXPECT_THROW(LookupMessage(QStringLiteral("KAYIT")), AppError) << code;
        EXPECT_THROW(AddDictWord(QStringLiteral("Kaydet")), AppError) << code;
        EXPECT_THROW(SetDictWord(QStringLiteral("Kaydet"), false, QStringLiteral("Save")), AppError) << code;
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LANGDICT"), QStringList{"0"});
    EXPECT_EQ(data.db().database().record(QStringLiteral("LANGDICT")).count(), 12);
}

TEST_F(TranslationDictionary, AMissingKeyIsFiledOnce)
{
    AddDictWord(QStringLiteral("Müşteri &Ekle"));
    AddDictWord(QStringLiteral("MÜŞTERİ EKLE"));
    AddDictWord(QStringLiteral("   "));
    caption("KAYDET", "Save");
    AddDictWord(QStringLiteral("Kaydet"));
    EXPECT_EQ(rows("SELECT APPNAME, [TYPE], TR, EN FROM LANGDICT ORDER BY ID"),
              (QStringList{"|0|MUSTERI EKLE|", "|0|KAYDET|Save"}));
    EXPECT_EQ(traced(), (QStringList{"Add Translation :MUSTERI EKLE", "Add Translation :MUSTERI EKLE",
                                     "Add Translation :MUSTERI EKLE", "Add Translation :",
                                     "Add Translation :KAYDET"}));
    // Filed without a translation: shown as written, and no longer a miss.
    EXPECT_EQ(Translate(QStringLiteral("Müşteri Ekle")), QStringLiteral("Müşteri Ekle"));
    EXPECT_EQ(traced().size(), 5);
}

struct DictWordCase {
    const char* name;
    const char* key;
    bool isMessage;
    const char* rowsAfter; // ID|TR|EN of every row
    const char* memoryKey;
};

class SetDictWordCases : public DictionaryFixture, public ::testing::WithParamInterface<DictWordCase> {};

TEST_P(SetDictWordCases, TheDatabaseAndTheDictionaryAgree)
{
    const DictWordCase& c = GetParam();
    caption("KAYDET", "Save");
    caption("ÇIKIŞ", "Exit"); // filed unfolded: a different key from CIKIS to the database
    message("KAYIT SILINDI", "Deleted");
    LoadDictionary();
    TranslateText(QStringLiteral("Kayıt silindi"), true);

    SetDictWord(QString::fromUtf8(c.key), c.isMessage, QStringLiteral("Stored"));
    EXPECT_EQ(rows("SELECT ID, TR, EN, [TYPE], COALESCE(APPNAME, 'NULL') FROM LANGDICT ORDER BY ID").join(u' '),
              QString::fromUtf8(c.rowsAfter));
    EXPECT_EQ((c.isMessage ? MessageCache() : CaptionDictionary()).value(QString::fromUtf8(c.memoryKey)),
              QStringLiteral("Stored"));
    // What a new login reads agrees with what this one shows.
    const QString before = Translate(QString::fromUtf8(c.memoryKey), c.isMessage);
    LoadDictionary();
    EXPECT_EQ(Translate(QString::fromUtf8(c.memoryKey), c.isMessage), before);
}

INSTANTIATE_TEST_SUITE_P(
    TranslationDictionary, SetDictWordCases,
    ::testing::Values(
        DictWordCase{"ByKey", "&Kaydet",
                     false, "1|KAYDET|Stored|0| 2|ÇIKIŞ|Exit|0| 3|KAYIT SILINDI|Deleted|1|NULL", "KAYDET"},
        DictWordCase{"ByTranslation", "Save", false,
                     "1|KAYDET|Stored|0| 2|ÇIKIŞ|Exit|0| 3|KAYIT SILINDI|Deleted|1|NULL", "KAYDET"},
        DictWordCase{"UnfoldedRow", "Çıkış", false,
                     "1|KAYDET|Save|0| 2|ÇIKIŞ|Exit|0| 3|KAYIT SILINDI|Deleted|1|NULL 4|CIKIS|Stored|0|", "CIKIS"},
        DictWordCase{"NewCaption", "Yazdır", false,
                     "1|KAYDET|Save|0| 2|ÇIKIŞ|Exit|0| 3|KAYIT SILINDI|Deleted|1|NULL 4|YAZDIR|Stored|0|", "YAZDIR"},
        DictWordCase{"MessageByKey", "Kayıt silindi", true,
                     "1|KAYDET|Save|0| 2|ÇIKIŞ|Exit|0| 3|KAYIT SILINDI|Stored|1|NULL", "KAYIT SILINDI"},
        DictWordCase{"NewMessage", "Kaydet", true,
                     "1|KAYDET|Save|0| 2|ÇIKIŞ|Exit|0| 3|KAYIT SILINDI|Deleted|1|NULL 4|KAYDET|Stored|1|NULL",
                     "KAYDET"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranslationDictionary, SetDictWordIgnoresEmptyKeysAndTranslations)
{
    SetDictWord(QString(), false, QStringLiteral("Save"));
    SetDictWord(QStringLiteral(" & "), false, QStringLiteral("Save"));
    SetDictWord(QStringLiteral("Kaydet"), false, QStringLiteral("  "));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LANGDICT"), QStringList{"0"});
}

TEST_F(TranslationDictionary, ReverseTranslateFindsTheKeyOfAShownCaption)
{
    caption("KAYDET", "Save");
    caption("SAKLA", "Save");
    LoadDictionary();
    EXPECT_EQ(ReverseTranslate(QStringLiteral("Save")), QStringLiteral("KAYDET"));
    EXPECT_EQ(ReverseTranslate(QStringLiteral("save")), QStringLiteral("save"));
}

TEST_F(TranslationDictionary, PrepareDictionaryTablesNeedsTheLanguageTable)
{
    EXPECT_THROW(PrepareDictionaryTables(), SilentAbort);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız."));
}

TEST_F(TranslationDictionary, PrepareDictionaryTablesIndexesAndSeedsOnce)
{
    data.run({"CREATE TABLE LANGCODE (LANGCODE NVARCHAR(3), LANGNAME NVARCHAR(50))"});
    PrepareDictionaryTables();
    PrepareDictionaryTables();
    EXPECT_EQ(rows("SELECT LANGCODE || ' ' || LANGNAME FROM LANGCODE ORDER BY rowid").join(u','),
              QStringLiteral("TR TURKCE,EN ENGLISH,DE DEUTSCH,NL DUTCH,FR FRENCH,RU RUSSIAN,IT ITALIAN,AR ARABIC,"
                             "TH THAI"));
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'LANGDICT'"),
              QStringList{"LANGDICT_IDX"});
}

TEST_F(TranslationDictionary, TranslateSentenceReadsTheSentenceTables)
{
    data.run({"CREATE TABLE LANGSENT (LANGSENTID INTEGER PRIMARY KEY, FORMNAME NVARCHAR(50), COMPNAME NVARCHAR(50), "
              "LANGSENT NVARCHAR(500))",
              "CREATE TABLE LANGSENTD (LANGSENTID INT, LANGCODE NVARCHAR(3), TRANSLATION NVARCHAR(500), TRANSLATED BIT)",
              "INSERT INTO LANGSENT (LANGSENTID, LANGSENT) VALUES (7, 'KAYIT BULUNAMADI')",
              "INSERT INTO LANGSENTD VALUES (7, 'EN', 'No record found', 1)"});
    EXPECT_EQ(TranslateSentence(QStringLiteral("KAYIT BULUNAMADI"), QStringLiteral("EN")), QStringLiteral("No record found"));
    EXPECT_EQ(TranslateSentence(QStringLiteral("KAYIT BULUNAMADI"), QStringLiteral("DE")), QStringLiteral("KAYIT BULUNAMADI"));
    SetDictionaryConnection(nullptr);
    EXPECT_EQ(TranslateSentence(QStringLiteral("KAYIT"), QString()), QStringLiteral("KAYIT"));
    EXPECT_EQ(TranslateSentence(QStringLiteral("KAYIT BULUNAMADI"), QStringLiteral("EN")),
              QStringLiteral("KAYIT BULUNAMADI"));
}

TEST_F(TranslationDictionary, BeforeTheDataModuleSetsTheConnectionTheDictionaryLivesInMemory)
{
    caption("KAYDET", "Save");
    message("KAYIT SILINDI", "Deleted");
    SetDictionaryConnection(nullptr);
    LoadDictionary();
    EXPECT_EQ(Translate(QStringLiteral("Kayıt silindi"), true), QStringLiteral("KAYIT SILINDI"));
    SetDictWord(QStringLiteral("Kaydet"), false, QStringLiteral("Store"));
    AddDictWord(QStringLiteral("Sil"));
    PrepareDictionaryTables();
    EXPECT_EQ(Translate(QStringLiteral("Kaydet")), QStringLiteral("Store"));
    EXPECT_TRUE(CaptionDictionary().contains(QStringLiteral("SIL")));
    EXPECT_EQ(rows("SELECT TR, EN FROM LANGDICT ORDER BY ID"), (QStringList{"KAYDET|Save", "KAYIT SILINDI|Deleted"}));
}

} // namespace
