// The front end's report functions and events: amounts in words, the record number, the user
// variable, the script's mail call, the branch bands hidden by a setting.

#include "support/ReportTestSupport.h"

#include "core/util/AmountInWords.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "reports/band/ScriptMailCall.h"
#include "reports/band/TFFastReport3.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Prints small designs through the front end and compares what its functions, variables, events
// and script handling give back. The print helper builds a page with a title band and one text
// object, prepares it and returns the printed texts, so a bracketed expression can be held against
// its answer. Other tests read the function table, use the global front end, or hand a design
// straight to the begin-document event. Settings go into the services' config after the form is
// built but before the report starts, so a value read once at construction would fail these tests.
class ReportFunctionsTest : public ReportTest {
protected:
    // The texts a one-object design prints.
    QStringList print(const QString& text, const QString& script = QString())
    {
        // The form is shared by all prints of a test, so the last design is cleared before its
        // object names are used again.
        Report& fr = form.fr;
        fr.clear();
        fr.setScriptText(script);
        ReportPage* page = fr.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
        ReportBand* title = fr.addBand(*page, BandKind::ReportTitle, QStringLiteral("ReportTitle1"));
        title->setHeight(40);
        // The downcast holds because the object is asked for with NodeKind::Text.
        auto* memo = static_cast<TextObject*>(fr.addObject(*title, NodeKind::Text, QStringLiteral("Memo1")));
        memo->setRect(QRectF(0, 0, 400, 20));
        memo->setText(text);
        PreparedReport out;
        // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void.
        EXPECT_TRUE(form.prepare(out, {}));
        QStringList texts;
        for (const PreparedItem& item : out.pages.at(0).items)
            texts.append(item.text);
        return texts;
    }

    // Built from the base fixture's members, which exist before it and are destroyed after it.
    TFFastReport3 form{services, context};
};

// The first expectation comes from AmountInWords itself, so it checks that the expression reaches
// that function, not the wording. The zeros are the answers when no record number or period has
// been set.
TEST_F(ReportFunctionsTest, FunctionsAnswerInDesigns)
{
    EXPECT_EQ(print(QStringLiteral("[Yaziyla(12.5)]")), QStringList{AmountInWords(12.5)});
    EXPECT_EQ(print(QStringLiteral("[GetRecordId]")), QStringList{QStringLiteral("0")});
    // Three expressions share one text; the slashes outside the brackets are printed as they
    // stand.
    EXPECT_EQ(print(QStringLiteral("[AktifDonemYil]/[AktifDonemAy]/[AktifDonemFirmaID]")), QStringList{QStringLiteral("0/0/0")});
    EXPECT_EQ(print(QStringLiteral("Hazırlayan: [USER]")), QStringList{QStringLiteral("Hazırlayan: ADMIN")});
}

// The names are compared as an ordered list, so a function added, dropped or registered in another
// order fails here.
TEST_F(ReportFunctionsTest, FunctionsAreListedUnderVelmoraWithTheirDeclarations)
{
    const QStringList names = form.frFunctions.functionNames();
    EXPECT_EQ(names, (QStringList{QStringLiteral("SetMailExportInfo"), QStringLiteral("Yaziyla"), QStringLiteral("GetRecordId"),
                                  QStringLiteral("AktifDonemYil"), QStringLiteral("AktifDonemAy"),
                                  QStringLiteral("AktifDonemFirmaID"), QStringLiteral("AktifUserID"),
                                  QStringLiteral("AktifSubeID")}));
    for (const QString& name : names)
        EXPECT_EQ(form.frFunctions.functionInfo(name).category, QStringLiteral("Velmora"));
    // The lookup ignores case, while the declaration comes back in its own spelling.
    EXPECT_EQ(form.frFunctions.functionInfo(QStringLiteral("YAZIYLA")).declaration,
              QStringLiteral("function Yaziyla(Sayi:Extended):string"));
    EXPECT_EQ(form.frFunctions.functionInfo(QStringLiteral("Yaziyla")).description, QStringLiteral("Sayıyı yazıya çevirir."));
}

// Works on the global FFastReport3 instead of the fixture's form, so it has to remove that object
// itself at the end.
TEST(PrepareForm, StoresTheRecordNumberOnTheOneFrontEnd)
{
    TFFastReport3& first = TFFastReport3::PrepareForm(42);
    EXPECT_EQ(FFastReport3, &first);
    EXPECT_EQ(first.objectName(), QStringLiteral("FFastReport3"));
    EXPECT_EQ(first.frFunctions.call(QStringLiteral("GetRecordId"), {}).toInt(), 42);
    // A second call gives back the same object and replaces the number, 42 becoming 7.
    EXPECT_EQ(&TFFastReport3::PrepareForm(7), &first);
    EXPECT_EQ(first.currentRecordId(), 7);
    // The reference first dangles from here on. Destroying the form must also null the global
    // pointer.
    delete FFastReport3;
    EXPECT_EQ(FFastReport3, nullptr);
}

// The script names the mail function twice. Procedure X is never called, so its address must not
// appear; the call in the main block supplies the values. Its arguments are constant expressions:
// 'Fatura ' + '42' joins to "Fatura 42", and #13#10 between two texts becomes a line break.
TEST_F(ReportFunctionsTest, TheScriptsMailCallReachesTheMailExportWhenTheReportStarts)
{
    services.config.insert(QStringLiteral("MailServer|Mail Server Host"), QStringLiteral("smtp.otel.test"));
    services.config.insert(QStringLiteral("MailServer|Mail Server Port"), QStringLiteral("465"));
    // The printed text is of no interest; preparing the report is what makes the script's call
    // take effect.
    print(QStringLiteral("x"),
          QStringLiteral("procedure X;\r\nbegin\r\n  SetMailExportInfo('yanlis', '', '', '');\r\nend;\r\n\r\n"
                         "begin\r\n  if 1 = 1 then begin end;\r\n"
                         "  SetMailExportInfo('misafir@otel.test', 'Fatura ' + '42', 'Ekte'#13#10'fatura', "
                         "'kimse');\r\nend."));
    const report::MailExportInfo& info = form.frxMailExport1.info;
    EXPECT_EQ(info.address, QStringLiteral("misafir@otel.test"));
    EXPECT_EQ(info.subject, QStringLiteral("Fatura 42"));
    EXPECT_EQ(info.message, QStringLiteral("Ekte\r\nfatura"));
    EXPECT_EQ(info.server, QStringLiteral("smtp.otel.test"));
    EXPECT_EQ(info.port, 465);
    EXPECT_EQ(info.fromName, QStringLiteral("Zivra Bilişim")); // the settings', not the script's fourth argument
}

// find looks at the script text alone. #65 counts as a text because it is the character A, and the
// semicolon before end may be missing. Three arguments, a field expression, a call inside a
// procedure or a comment, and a call that is never closed all give no value.
TEST(ScriptMailCall, OnlyAMainBlockCallOfFourTextsCounts)
{
    const struct {
        const char* script;
        bool found;
    } cases[] = {
        {"begin\r\n\r\nend.", false},
        {"begin SetMailExportInfo('a','b','c','d'); end.", true},
        {"begin setmailexportinfo('a', 'b' + 'x', #65, 'd') end.", true},
        {"begin SetMailExportInfo('a','b','c'); end.", false},
        {"begin SetMailExportInfo('a','b',<frDB.\"EMAIL\">,'d'); end.", false},
        {"procedure P; begin SetMailExportInfo('a','b','c','d'); end; begin end.", false},
        {"begin { SetMailExportInfo('a','b','c','d'); } end.", false},
        {"begin // SetMailExportInfo('a','b','c','d');\r\nend.", false},
        {"begin SetMailExportInfo('a','b','c','d'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(ScriptMailCall::find(QString::fromUtf8(c.script)).has_value(), c.found);
    }
    // The doubled quote stands for one quote, so 'it''s' gives it's; 'b' + 'x' gives bx.
    EXPECT_EQ(*ScriptMailCall::find(QStringLiteral("begin setmailexportinfo('it''s', 'b' + 'x', #65, 'd') end.")),
              (QStringList{QStringLiteral("it's"), QStringLiteral("bx"), QStringLiteral("A"), QStringLiteral("d")}));
}

// The event is called directly, without preparing the design. Both values are tried on the same
// form, so a setting remembered from the first round would fail the second.
TEST_F(ReportFunctionsTest, TheBranchBandsHideWhenTheSettingSaysSo)
{
    for (const char* setting : {"0", "1"}) {
        SCOPED_TRACE(setting);
        services.config.insert(QStringLiteral("Raporlar|Raporlarda Sube Grup/Master/Footer Gorunmesin"),
                               QString::fromLatin1(setting));
        // A new design each round, so a band hidden earlier cannot affect the result.
        Report design;
        ReportPage* page = design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
        design.addBand(*page, BandKind::Header, QStringLiteral("SubeHeader"));
        design.addBand(*page, BandKind::Footer, QStringLiteral("SubeFooter"));
        form.frBeginDoc(design);
        // Compared as QByteArray so that the characters count, not the pointers.
        const bool shown = QByteArray(setting) == "0";
        EXPECT_EQ(design.findObject(QStringLiteral("SubeHeader"))->isVisible(), shown);
        EXPECT_EQ(design.findObject(QStringLiteral("SubeFooter"))->isVisible(), shown);
    }
}

} // namespace
} // namespace velmora::test
