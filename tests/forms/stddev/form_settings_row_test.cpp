/*
 * Checks the settings row that a form keeps in FORMLAR, from the statement that makes it to its
 * effect on the form's fields. LoadFormSettings inserts the row from the form's design when it is
 * missing and reads it otherwise, and ApplyFormSettings copies what was read into the fields and
 * the open list. The smaller tests cover the text rules on the way: captions, required fields,
 * caption overrides and the path of the layout file. Tests that need a database make their own
 * environment, so no rows pass from one to the next.
 */
#include "core/data/TDDSet.h"
#include "core/settings/SettingsStore.h"
#include "forms/stddev/FormSettingsRow.h"
#include "forms/stddev/StdDevFields.h"
#include "support/FsdmTestEnvironment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The design that the tests start from; what is not set here stays at its default and shows up in
// the expected statement.
NewFormSettings rehberForm()
{
    NewFormSettings design;
    design.formName = QStringLiteral("FRehber");
    design.caption = QStringLiteral("Rehber");
    design.defaultMaxRecords = QStringLiteral("1000");
    design.tableName = QStringLiteral("REHBER");
    design.width = 800;
    design.height = 600;
    return design;
}

TEST(FormSettingsRow, NewRowStatement)
{
    // The form name is stored in capitals, the three captions all come from the one caption, and
    // the date tag is written with two digits, so 0 gives 00.
    EXPECT_EQ(NewFormSettingsSql(rehberForm()),
              "INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, DBASLIK, "
              "LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER,WIDTH,HEIGHT,TARIHALANI,TARIHARALIGI )VALUES "
              "('FREHBER',1,'Rehber',0,1000,'Rehber','Rehber','Rehber',0,0,'REHBER','','','',800,600,'',00)");

    // Shows the cuts and codes: a maximized form is stored as 2, the filter of 200 characters is
    // cut to 150, the order of 21 characters to 15, and date tag 3 becomes 03.
    NewFormSettings other = rehberForm();
    other.maximized = true;
    other.recordCaption = QStringLiteral("Kişi");
    other.listEditing = true;
    other.filter = QString(200, u'x');
    other.order = QStringLiteral("ADISOYADI,FIRMA,GRUBU");
    other.dateTag = 3;
    const QString sql = NewFormSettingsSql(other);
    EXPECT_TRUE(sql.contains("('FREHBER',1,'Rehber',2,1000,'Rehber','Kişi','Rehber',1,0,'REHBER','"
                             + QString(150, u'x') + "','','ADISOYADI,FIRMA',800,600,'',03)"))
        << sql.toStdString();
}

TEST(FormSettingsRow, FirstOpenMakesTheRowAndTheSecondFindsIt)
{
    test::FsdmTestEnvironment env;
    // The pointer starts as null and goes to both calls by reference, so the second open works
    // with whatever the first left in it.
    TDDSet* qForm = nullptr;
    const std::optional<FormSettings> first = LoadFormSettings(rehberForm(), qForm);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMLAR"), 1);
    // Joining the columns checks the whole row in one comparison. A NULL in any of them would make
    // the joined text NULL, so this also shows that they are filled.
    EXPECT_EQ(env.text("SELECT FORMADI || '|' || CAPTION || '|' || WSTATE || '|' || MAXKAYIT || '|' || KBASLIK || '|' "
                       "|| ETABLENAME || '|' || WIDTH || '|' || HEIGHT || '|' || TARIHARALIGI || '|' || TASARIMAKTIF "
                       "FROM FORMLAR"),
              "FREHBER|Rehber|0|1000|Rehber|REHBER|800|600|0|1");
    EXPECT_EQ(first->maxRecords, "1000");
    EXPECT_TRUE(first->designActive);
    EXPECT_EQ(first->width, 800);

    // The row is then only read: a change made elsewhere is what the next open gets.
    env.run({"UPDATE FORMLAR SET WIDTH=90, HEIGHT=500, ETIKETLER='TSG=Kişiler;XYZ;TSD=Adresler', "
             "TASARIMAKTIF=NULL, KAYITSAYFASIAKTIF=1, TARIHALANI='TARIH', TARIHARALIGI=2"});
    const std::optional<FormSettings> second = LoadFormSettings(rehberForm(), qForm);
    ASSERT_TRUE(second.has_value());
    // Still one row: the second open found the first one's row and did not insert again.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMLAR"), 1);
    EXPECT_EQ(second->width, 90);
    EXPECT_EQ(second->height, 500);
    // The stored 90 is too small to be used, so the design's 800 stays, while the stored 500
    // replaces the design's 600.
    EXPECT_EQ(CreatedDimension(800, second->width), 800);
    EXPECT_EQ(CreatedDimension(600, second->height), 500);
    EXPECT_EQ(second->captionOverrides, "TSG=Kişiler;XYZ;TSD=Adresler");
    // TASARIMAKTIF was set to NULL above, and NULL counts as active.
    EXPECT_TRUE(second->designActive);
    EXPECT_TRUE(second->recordPageKept);
    EXPECT_EQ(second->dateField, "TARIH");
    EXPECT_EQ(second->dateTag, 2);
}

TEST(FormSettingsRow, ARowThatCannotBeWrittenLeavesTheDesign)
{
    test::FsdmTestEnvironment env;
    // Messages are switched off and the error log on, so the failure can be read from the file and
    // no dialog is expected.
    SetConfig("Error Handling", "Error Mesajlarini Goster", "0");
    SetConfig("Error Handling", "Error Mesajlarini Kaydet", "1");
    // Without the table neither reading nor inserting can work.
    env.run({"DROP TABLE FORMLAR"});
    TDDSet* qForm = nullptr;
    // The caller gets an empty result instead of an exception and goes on with its design.
    EXPECT_FALSE(LoadFormSettings(rehberForm(), qForm).has_value());
    EXPECT_TRUE(env.folder().readFile("Errors/ErrorLog.Txt").contains("INSERT INTO FORMLAR"));
}

TEST(FormSettingsRow, PageCaptionsFallBackToTheListCaption)
{
    FormSettings s;
    s.listCaption = QStringLiteral("Rehber");
    s.recordCaption = QStringLiteral("Rehber");
    s.detailCaption = QStringLiteral("Adresler");
    // The brackets show that the passed function was applied exactly once to each of the three
    // captions.
    const PageCaptions captions = PageCaptionsOf(s, [](const QString& text) { return "[" + text + "]"; });
    EXPECT_EQ(captions.list, "[Rehber]");
    EXPECT_EQ(captions.record, "[Rehber]");
    EXPECT_EQ(captions.detail, "[Adresler]");
}

TEST(FormSettingsRow, RequiredFieldsAreWholeNames)
{
    // The list mixes a blank after a comma, small letters and an empty entry: names are trimmed
    // and put in capitals, and the empty entry adds no name.
    const QSet<QString> names = RequiredFieldNames(QStringLiteral("SOYAD, telefon,,ADRES"));
    EXPECT_EQ(names, (QSet<QString>{"SOYAD", "TELEFON", "ADRES"}));
    EXPECT_FALSE(names.contains("AD")) << "a listed SOYAD does not mark AD";
    EXPECT_TRUE(RequiredFieldNames(QString()).isEmpty());
}

TEST(FormSettingsRow, CaptionOverridesTakeCompletePairsOnly)
{
    using Pairs = QList<QPair<QString, QString>>;
    // XYZ has no equals sign and TSD=Adresler no closing semicolon, so neither gives a pair.
    EXPECT_EQ(CaptionOverrides(QStringLiteral("TSG=Kişiler;XYZ;TSD=Adresler")), (Pairs{{"TSG", "Kişiler"}}));
    // A pair is split at its first equals sign, so the value may hold another one; an empty value
    // still makes a pair.
    EXPECT_EQ(CaptionOverrides(QStringLiteral("TSG=A=B;TSD=;")), (Pairs{{"TSG", "A=B"}, {"TSD", ""}}));
    EXPECT_TRUE(CaptionOverrides(QString()).isEmpty());
}

// Each row read replaces what an earlier one left: a second row without a date field or
// required fields turns the date filter and the marks on the open list's fields off again.
TEST(FormSettingsRow, RowValuesReplaceTheFormsFields)
{
    test::FsdmTestEnvironment env;
    env.run({"CREATE TABLE KISI (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40), TEL NVARCHAR(20))"});
    env.db().open();
    StdDevFields fields;
    TDDSet list(&env.db());
    list.eTableName = QStringLiteral("KISI");
    // The list is opened before a row is applied, because the required marks are set on its
    // existing fields.
    list.open();
    fields.tGrid = &list;

    FormSettings full;
    full.recordPageKept = true;
    full.detailTable = QStringLiteral("ADRES");
    full.detailKey = QStringLiteral("KODU");
    full.masterKey = QStringLiteral("KODU");
    full.designActive = false;
    full.listCaption = full.recordCaption = QStringLiteral("Rehber");
    full.detailCaption = QStringLiteral("Adresler");
    full.maxRecords = QStringLiteral("500");
    full.dateField = QStringLiteral("TARIH");
    full.tabField = QStringLiteral("GRUBU");
    // The small letters must still mark ADI, and TELEFON is no field of the table: it may neither
    // fail nor mark TEL.
    full.requiredFields = QStringLiteral("adi, TELEFON");
    const FormSettings empty;

    struct Case {
        const char* name;
        const FormSettings& row;
        bool dateFilter, kept, adiRequired;
        const char* list;
        const char* record;
        const char* detail;
        const char* detailTable;
    };
    // The order matters: the full row goes first, so that anything the empty row fails to replace
    // is still there to be noticed.
    const Case cases[] = {
        {"full row", full, true, true, true, "[Rehber]", "[Rehber]", "[Adresler]", "ADRES"},
        {"empty row after it", empty, false, false, false, "[]", "[]", "[]", ""},
    };
    // The fields and the list are not reset between the rounds; just the caption variable starts
    // afresh.
    for (const Case& c : cases) {
        QString listCaption;
        ApplyFormSettings(c.row, fields, listCaption, [](const QString& text) { return "[" + text + "]"; });
        EXPECT_EQ(fields.TarihFiltresiAktif, c.dateFilter) << c.name;
        EXPECT_EQ(fields.TarihFilitrelemeAlani, c.row.dateField) << c.name;
        EXPECT_EQ(fields.KayitSayfasiAktif, c.kept) << c.name;
        EXPECT_EQ(fields.TasarimAktif, c.row.designActive) << c.name;
        EXPECT_EQ(fields.DETAYTABLO, c.detailTable) << c.name;
        EXPECT_EQ(fields.FormMaxKayitSayisi, c.row.maxRecords) << c.name;
        // The row limit has two places, the form's own value and the list's query, and both have
        // to follow the row.
        EXPECT_EQ(fields.listQuery.maxRecords, c.row.maxRecords) << c.name;
        EXPECT_EQ(fields.FilitrelemeAlani, c.row.tabField) << c.name;
        EXPECT_EQ(listCaption, c.list) << c.name;
        EXPECT_EQ(fields.CTSR, c.record) << c.name;
        EXPECT_EQ(fields.CTSD, c.detail) << c.name;
        EXPECT_EQ(list.fieldByName(QStringLiteral("ADI")).isRequired(), c.adiRequired) << c.name;
        EXPECT_FALSE(list.fieldByName(QStringLiteral("TEL")).isRequired()) << c.name << ": TEL is not TELEFON";
    }
}

TEST(FormSettingsRow, LayoutPathWithAndWithoutTheUserFolder)
{
    test::FsdmTestEnvironment env;
    // The user name is passed here too, but the flag keeps it out of the path.
    const QString shared = LayoutFilePath(QStringLiteral("FRehber"), false, QStringLiteral("ALI"));
    EXPECT_TRUE(shared.endsWith("/Tnm/FRehber2.tnm")) << shared.toStdString();
    const QString perUser = LayoutFilePath(QStringLiteral("FRehber"), true, QStringLiteral("ALI"));
    EXPECT_TRUE(perUser.endsWith("/Tnm/ALI/FRehber2.tnm")) << perUser.toStdString();
    // The user's folder has to exist once the path is handed out, so that a layout can be written
    // there.
    EXPECT_TRUE(QFileInfo(perUser).dir().exists());
}

} // namespace
} // namespace velmora
