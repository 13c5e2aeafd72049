/*
 * Checks where a form is placed over its host control and which print texts it has once it is
 * shown. The placement test is plain arithmetic on rectangles and opens no window. The language
 * test opens a small list form on REHBER twice, with the system language overridden before the
 * form is made.
 */
#include "support/QtPrint.h"
#include "core/rights/FormGlobals.h"
#include "core/util/SystemLanguage.h"
#include "forms/stddev/FormPlacement.h"
#include "forms/stddev/TFStdDev.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(FormPlacementTest, OverTheHostControl)
{
    const QRect control(10, 40, 1000, 600);
    const struct {
        const char* name;
        QSize form;
        QPoint anchor;
        bool fill;
        QRect expected;
    } cases[] = {
        // Centred on the anchor: left = 30 + (1000 - 800) / 2, top = (600 - 400) / 2 + 100 / 2.
        {"centred", {800, 400}, {30, 100}, false, {130, 150, 800, 400}},
        // Too wide for the anchor's right edge: the anchor's left; too high: the anchor's top.
        {"sticks out", {1200, 900}, {30, 100}, false, {30, 100, 1200, 900}},
        // A negative half of the difference truncates towards zero: (600 - 601) / 2 = 0.
        {"odd height", {800, 601}, {30, 100}, false, {130, 50, 800, 601}},
        {"fills the host", {800, 400}, {30, 100}, true, {10, 62, 1000, 600}},
        {"larger than the host", {1200, 700}, {30, 100}, true, {10, 62, 1200, 700}},
    };
    // Filling ignores the anchor: the top is 40 + 22 = 62, and each dimension is the larger of
    // form and host, so 1200x700 stays while 800x400 grows to 1000x600. Without filling, the host
    // gives just its size.
    for (const auto& c : cases)
        EXPECT_EQ(FormPlacement::overHost(c.form, control, c.anchor, 22, c.fill), c.expected) << c.name;
}

// A minimal list form. It calls FormCreate itself, after the object name and the table name are
// set, so that creation finds both.
class FRehberListesi : public TFStdDev {
public:
    FRehberListesi() : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FRehberListesi"));
        tDBG->eTableName = QStringLiteral("REHBER");
        FormCreate();
    }
};

TEST(FormPlacementTest, PrintTextsFollowTheSystemLanguageWhenTheFormIsShown)
{
    test::FsdmTestEnvironment env;
    // Both switches are global, so they are set back at the end for the tests that follow.
    RightsActive = false;
    MdiMode = false;
    for (const auto& [language, turkish] : {std::pair{"Türkçe (Türkiye)", true}, std::pair{"English (United States)", false}}) {
        SetSystemLanguageNameOverride(QString::fromUtf8(language));
        FRehberListesi form;
        form.show();
        EXPECT_EQ(form.PrintTexts.footer,
                  turkish ? QStringLiteral("[Sayfa #] / [Toplam Sayfalar]") : QStringLiteral("[Page #] / [Total Pages]"));
        // The date text changes with the language, while the time text is the same in both.
        EXPECT_EQ(form.PrintTexts.header,
                  turkish ? QStringList({"[Tarih Yazdırma]", "[Saat Yazdırma]"})
                          : QStringList({"[Date Printed]", "[Saat Yazdırma]"}));
        EXPECT_TRUE(env.prompter().dialogs.empty()) << env.prompter().shownTexts().join(u'|').toStdString();
        form.close();
    }
    // A null name lifts the override.
    SetSystemLanguageNameOverride(QString());
    RightsActive = true;
    MdiMode = true;
}

} // namespace
} // namespace velmora
