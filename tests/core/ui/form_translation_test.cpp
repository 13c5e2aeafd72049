/*
 * Checks how a form's texts are replaced from the dictionary, under which key a control's item
 * list is looked up, and how a form's texts are gathered into the dictionary table. A sample card
 * form carries many kinds of control, and the fixture stores the entries and loads them before
 * TranslateForm runs. The parameterized tests need no dictionary: they build one control each and
 * compare the key that ControlTexts gives its list. Loading must follow the storing of entries, so
 * a test that adds one loads the dictionary again.
 */
#include "support/UiTestSupport.h"
#include "support/DictionaryFixture.h"

#include "core/ui/ControlTexts.h"
#include "core/ui/FormTranslation.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "platform/Errors.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>
#include <QWidgetAction>

namespace velmora::test {

// A card form with one control of each kind the dictionary knows.
class TFMusteriKart : public QDialog {
    Q_OBJECT
public:
    // The names given here matter to the tests, since translation skips an object without one.
    // Children get the form or one of its widgets as parent, so they are freed with it and can be
    // reached by a search through the form.
    TFMusteriKart()
    {
        setWindowTitle(QStringLiteral("Müşteri Kartı"));
        lblAdi = named(new QLabel(QStringLiteral("Müşteri Adı:"), this), "lblAdi");
        lblAdi->setToolTip(QStringLiteral("Adını yazınız"));
        // Its text does have a dictionary entry, so the missing name is the one reason it stays
        // Turkish.
        unnamed = new QLabel(QStringLiteral("Kaydet"), this);
        btnKaydet = named(new QPushButton(QStringLiteral("&Kaydet"), this), "btnKaydet");
        btnKaydet->setToolTip(QStringLiteral("Kaydeder"));

        gbOda = named(new QGroupBox(QStringLiteral("Oda Tipi"), this), "gbOda");
        rgOda = named(new QButtonGroup(this), "rgOda");
        for (const char* text : {"Tek Kişilik", "Çift"})
            rgOda->addButton(new QRadioButton(QString::fromUtf8(text), gbOda));
        cgEk = named(new QButtonGroup(this), "cgEk");
        // A group that is not exclusive is treated as a check group, whose key is joined without
        // quotes.
        cgEk->setExclusive(false);
        for (const char* text : {"Kahvaltı", "Otopark"})
            cgEk->addButton(new QCheckBox(QString::fromUtf8(text), gbOda));

        cbOdeme = named(new QComboBox(this), "cbOdeme");
        cbOdeme->addItems({QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Çek")});
        icbDurum = named(new QComboBox(this), "icbDurum");
        // The second argument is item data. It makes the combo count as an image combo, with an
        // unquoted key, and lets the test see that values survive a change of text.
        icbDurum->addItem(QStringLiteral("Boş"), 0);
        icbDurum->addItem(QStringLiteral("Dolu"), 1);
        icbDurum->addItem(QStringLiteral("Kirli"), 2);

        PC = named(new QTabWidget(this), "PC");
        tsGenel = named(new QWidget, "tsGenel");
        PC->addTab(tsGenel, QStringLiteral("Genel"));
        PC->addTab(named(new QWidget, "tsDiger"), QStringLiteral("Diğer"));
        tcGun = named(new QTabBar(tsGenel), "tcGun");
        tcGun->addTab(QStringLiteral("Bugün"));
        tcGun->addTab(QStringLiteral("Yarın"));
        // Selects the second tab so that the test can tell whether renaming the tabs keeps the
        // selection.
        tcGun->setCurrentIndex(1);

        mnuIslem = named(new QMenu(QStringLiteral("İşlemler"), this), "mnuIslem");
        mnuYazdir = named(mnuIslem->addAction(QStringLiteral("Yazdır")), "mnuYazdir");
        mnuYazdir->setStatusTip(QStringLiteral("Yazdırır"));
        actSil = named(new QAction(QStringLiteral("Sil"), this), "actSil");
        blDil = named(new QActionGroup(this), "blDil");
        blDil->addAction(QStringLiteral("Türkçe"));
        blDil->addAction(QStringLiteral("İngilizce"));

        // The grid and editor stand-ins show their texts as list properties.
        tvOda = named(new QObject(this), "tvOda");
        tvOda->setProperty("bandCaptions", QStringList{"Oda", "Misafir", "Tutar"});
        beMusteri = named(new QObject(this), "beMusteri");
        beMusteri->setProperty("buttonCaptions", QStringList{"Ara", "Temizle"});
        colDurum = named(new QObject(this), "colDurum");
        colDurum->setProperty("imageComboDescriptions", QStringList{"Boş", "Dolu", "Kirli"});
    }

    template <class T>
    static T* named(T* object, const char* name)
    {
        object->setObjectName(QString::fromLatin1(name));
        return object;
    }

    QLabel *lblAdi, *unnamed;
    QPushButton* btnKaydet;
    QGroupBox* gbOda;
    QButtonGroup *rgOda, *cgEk;
    QComboBox *cbOdeme, *icbDurum;
    QTabWidget* PC;
    QWidget* tsGenel;
    QTabBar* tcGun;
    QMenu* mnuIslem;
    QAction *mnuYazdir, *actSil;
    QActionGroup* blDil;
    QObject *tvOda, *beMusteri, *colDurum;
};

// A standard list form with a bar manager holding two window items.
class TFStdListe : public QDialog, public test::IdleListForm {
public:
    // "Tarih" has an entry in the fixture's dictionary and "Oda No" has none, so one caption
    // changes and the other stays.
    TFStdListe() : test::IdleListForm(Kind::StdDev)
    {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("BM"));
        for (const char* caption : {"Tarih", "Oda No"}) {
            auto* item = new QWidgetAction(bar);
            item->setText(QString::fromUtf8(caption));
            bar->addAction(item);
        }
    }
};

namespace VELMORA_TEST_FILE {

QStringList texts(const QButtonGroup* group)
{
    QStringList out;
    for (const QAbstractButton* button : group->buttons())
        out << button->text();
    return out;
}

QStringList texts(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList texts(const QTabBar* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

QStringList texts(const QActionGroup* group)
{
    QStringList out;
    for (const QAction* action : group->actions())
        out << action->text();
    return out;
}

// Whether a tool-tip request on widget shows its tip (a hidden tip fades out for a while,
// so ask each widget once).
bool showsTip(QWidget* widget)
{
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(widget, &event);
    // Comparing the text as well keeps a tip still showing for another widget from counting as
    // this one's.
    const bool shown = QToolTip::isVisible() && QToolTip::text() == widget->toolTip();
    QToolTip::hideText();
    return shown;
}

class FormTranslation : public DictionaryFixture {
protected:
    FormTranslation()
    {
        // Keys are the Turkish texts in capitals with plain Latin letters and without the
        // ampersand: "&Kaydet" is found under KAYDET. In a quoted list, a part with a space stands
        // in quotes, as in "TEK KISILIK",CIFT. Two translations have fewer parts than their key,
        // to show what becomes of the surplus items. The entries for the form's title and for
        // "Sil" exist so that leaving those texts alone is not just a lack of translation.
        const char* const entries[][2] = {
            {"MUSTERI ADI:", "Customer Name:"},
            {"KAYDET", "&Save"},
            {"ODA TIPI", "Room Type"},
            {"\"TEK KISILIK\",CIFT", "Single,Double"},
            {"KAHVALTI,OTOPARK", "Breakfast,Parking"},
            {"NAKIT,\"KREDI KARTI\",CEK", "Cash,\"Credit Card\",Cheque"},
            {"BOS,DOLU,KIRLI", "Vacant,Occupied"},
            {"GENEL", "General"},
            {"BUGUN,YARIN", "Today,Tomorrow"},
            {"ISLEMLER", "Actions"},
            {"YAZDIR", "Print"},
            {"SIL", "Delete"},
            {"TURKCE,INGILIZCE", "Turkish,English"},
            {"ODA,MISAFIR,TUTAR", "Room,Guest"},
            {"0:ARA,1:TEMIZLE", "0:Search,1:Clear"},
            {"MUSTERI KARTI", "Customer Card"},
            {"TARIH", "Date"},
        };
        for (const auto& entry : entries)
            caption(QString::fromUtf8(entry[0]), QString::fromUtf8(entry[1]));
        LoadDictionary();
    }
};

TEST_F(FormTranslation, CaptionsAndItemListsTurnEnglishAndHintsAreSwitchedOff)
{
    TFMusteriKart form;
    form.show();
    // Proves that tips do show before translation, so the later check on btnKaydet means
    // something. A different widget is asked there because each may be asked once.
    ASSERT_TRUE(showsTip(form.lblAdi));
    TranslateForm(&form);

    EXPECT_EQ(form.lblAdi->text(), QStringLiteral("Customer Name:"));
    EXPECT_EQ(form.btnKaydet->text(), QStringLiteral("&Save"));
    EXPECT_EQ(form.gbOda->title(), QStringLiteral("Room Type"));
    EXPECT_EQ(texts(form.rgOda), (QStringList{"Single", "Double"}));
    EXPECT_EQ(texts(form.cgEk), (QStringList{"Breakfast", "Parking"}));
    EXPECT_EQ(texts(form.cbOdeme), (QStringList{"Cash", "Credit Card", "Cheque"}));
    // Two parts for three items: the third keeps its text, and every value stays.
    EXPECT_EQ(texts(form.icbDurum), (QStringList{"Vacant", "Occupied", "Kirli"}));
    // The third item also keeps its data, so code that reads the selected value is unaffected by
    // the language.
    EXPECT_EQ(form.icbDurum->itemData(2), QVariant(2));
    EXPECT_EQ(form.PC->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(form.PC->tabText(1), QStringLiteral("Diğer"));
    EXPECT_EQ(texts(form.tcGun), (QStringList{"Today", "Tomorrow"}));
    EXPECT_EQ(form.tcGun->currentIndex(), 1);
    EXPECT_EQ(form.mnuIslem->title(), QStringLiteral("Actions"));
    EXPECT_EQ(form.mnuYazdir->text(), QStringLiteral("Print"));
    EXPECT_EQ(texts(form.blDil), (QStringList{"Turkish", "English"}));
    // The same rule for lists held in a property: "Room,Guest" covers the first two bands and
    // "Tutar" remains.
    EXPECT_EQ(form.tvOda->property("bandCaptions").toStringList(), (QStringList{"Room", "Guest", "Tutar"}));
    // The numbers in "0:Search,1:Clear" tell which button a part belongs to and are not part of
    // the caption.
    EXPECT_EQ(form.beMusteri->property("buttonCaptions").toStringList(), (QStringList{"Search", "Clear"}));
    EXPECT_EQ(form.colDurum->property("imageComboDescriptions").toStringList(),
              (QStringList{"Vacant", "Occupied", "Kirli"}));

    // Left alone: actions, objects without a name, and the form's own caption.
    EXPECT_EQ(form.actSil->text(), QStringLiteral("Sil"));
    EXPECT_EQ(form.unnamed->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Müşteri Kartı"));

    // Hints are neither translated nor shown.
    EXPECT_EQ(form.lblAdi->toolTip(), QStringLiteral("Adını yazınız"));
    // Switching hints off leaves the tool tip text in place and marks the widget with this
    // property; the menu action's status tip, by contrast, is emptied.
    EXPECT_EQ(form.lblAdi->property("ShowHint"), QVariant(false));
    EXPECT_FALSE(showsTip(form.btnKaydet));
    EXPECT_EQ(form.mnuYazdir->statusTip(), QString());

    const QStringList lines = traced();
    EXPECT_EQ(lines.first(), QStringLiteral("Translate Start  "));
    EXPECT_EQ(lines.last(), QStringLiteral("Translate End  "));
    // A text without an entry is traced under its key, so "Diğer" appears as DIGER.
    EXPECT_TRUE(lines.contains(QStringLiteral("'DIGER' no in dictionary !")));
}

TEST_F(FormTranslation, NothingChangesWhileTranslationIsOff)
{
    // The dictionary is loaded by the fixture, so the switch alone must stop the work: texts and
    // tips stay as they are, and not even the start and end lines are traced.
    TranslationActive = false;
    TFMusteriKart form;
    form.show();
    TranslateForm(&form);
    EXPECT_EQ(form.lblAdi->text(), QStringLiteral("Müşteri Adı:"));
    EXPECT_EQ(texts(form.cbOdeme), (QStringList{"Nakit", "Kredi Kartı", "Çek"}));
    EXPECT_TRUE(showsTip(form.lblAdi));
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(FormTranslation, ABlankTranslationIsNotApplied)
{
    // The key matches the combo's two items, "a b" and "c", but the translation splits into two
    // blanks. Applying them would leave items the user cannot read, so the old texts must stay.
    caption("\"A B\",C", " , ");
    LoadDictionary();
    QDialog form;
    auto* combo = TFMusteriKart::named(new QComboBox(&form), "cbBir");
    combo->addItems({QStringLiteral("a b"), QStringLiteral("c")});
    TranslateForm(&form);
    EXPECT_EQ(texts(combo), (QStringList{"a b", "c"}));
}

TEST_F(FormTranslation, TheWindowItemsOfAStandardListFormAreTranslated)
{
    TFStdListe form;
    TranslateForm(&form);
    QStringList captions;
    for (const QWidgetAction* item : form.findChildren<QWidgetAction*>())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{"Date", "Oda No"}));
}

// One row of the key tests: the name becomes part of the test's name, make builds the control as a
// child of the given parent, and key is the text expected for its list.
struct KeyCase {
    const char* name;
    std::function<QObject*(QWidget* parent)> make;
    const char* key;
};

class ItemListKeys : public ::testing::TestWithParam<KeyCase> {};

// The keys compared here still have their Turkish letters and lower case; the folding to capitals
// seen in the dictionary entries is not part of key(). The parent widget owns the control and
// frees it when the test ends.
TEST_P(ItemListKeys, EachKindFilesItsListUnderItsStoredKey)
{
    QWidget parent;
    QObject* control = GetParam().make(&parent);
    const auto items = ControlTexts::ItemsOf(control);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->key(), QString::fromUtf8(GetParam().key));
}

// The buttons are the same for each group kind, so the exclusive flag is what separates a radio
// group from a check group. "a,b" is there to show whether a comma inside an item gets quoted.
QButtonGroup* buttonGroup(QWidget* parent, bool exclusive)
{
    auto* group = new QButtonGroup(parent);
    group->setExclusive(exclusive);
    for (const char* text : {"Tek Kişilik", "a,b", "Çift"})
        group->addButton(new QRadioButton(QString::fromUtf8(text), parent));
    return group;
}

// Two ways of joining are covered. Plain combos, radio groups, tab bars and action groups quote an
// item holding a space, comma or quote and double an inner quote: x"y becomes "x""y". Image
// combos, joined radio groups, check groups and bands are joined with bare commas, so the three
// items Tek Kişilik, "a,b" and Çift read like four. Existing entries are found by these exact
// forms, so changing one would lose its translations.
INSTANTIATE_TEST_SUITE_P(
    FormTranslation, ItemListKeys,
    ::testing::Values(
        KeyCase{"ComboBox",
                [](QWidget* parent) {
                    auto* combo = new QComboBox(parent);
                    combo->addItems({"Tek Kişilik", "a,b", "x\"y", "Çift"});
                    return combo;
                },
                "\"Tek Kişilik\",\"a,b\",\"x\"\"y\",Çift"},
        KeyCase{"ComboBoxOfOneEmptyItem",
                [](QWidget* parent) {
                    auto* combo = new QComboBox(parent);
                    // One empty item gives a pair of quotes, which keeps it distinct from an empty
                    // key.
                    combo->addItem(QString());
                    return combo;
                },
                "\"\""},
        KeyCase{"ImageComboBox",
                [](QWidget* parent) {
                    auto* combo = new QComboBox(parent);
                    combo->addItem("Tek Kişilik", 1);
                    combo->addItem("a,b", 2);
                    return combo;
                },
                "Tek Kişilik,a,b"},
        KeyCase{"RadioGroup", [](QWidget* parent) { return buttonGroup(parent, true); },
                "\"Tek Kişilik\",\"a,b\",Çift"},
        KeyCase{"JoinedRadioGroup",
                [](QWidget* parent) {
                    QButtonGroup* group = buttonGroup(parent, true);
                    // Nothing about the group itself tells the two radio kinds apart, so the kind
                    // is set explicitly and overrides the quoted form.
                    ControlTexts::SetControlKind(group, ControlKind::JoinedRadioGroup);
                    return group;
                },
                "Tek Kişilik,a,b,Çift"},
        KeyCase{"CheckGroup", [](QWidget* parent) { return buttonGroup(parent, false); }, "Tek Kişilik,a,b,Çift"},
        KeyCase{"TabControl",
                [](QWidget* parent) {
                    auto* tabs = new QTabBar(parent);
                    tabs->addTab("Ön Büro");
                    tabs->addTab("Kat");
                    return tabs;
                },
                "\"Ön Büro\",Kat"},
        KeyCase{"BarListItem",
                [](QWidget* parent) {
                    auto* group = new QActionGroup(parent);
                    group->addAction("Tek Kişilik");
                    group->addAction("a,b");
                    return group;
                },
                "Tek Kişilik,\"a,b\""},
        KeyCase{"BandedTableView",
                [](QWidget* parent) {
                    auto* view = new QObject(parent);
                    view->setProperty("bandCaptions", QStringList{"Oda No", "a,b"});
                    return view;
                },
                "Oda No,a,b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTranslation, CollectWordsFilesTheDesignedTextsOnce)
{
    FormRegistry::registerClass<TFMusteriKart>(QStringLiteral("TFMusteriKart"));
    TFMusteriKart live;
    live.setObjectName(QStringLiteral("FMusteriKart"));
    // Translating first puts English on the live form. The keys expected below are Turkish all the
    // same, so collecting must not take the texts the live form shows at that moment.
    TranslateForm(&live);
    // Empties the table, so each row found afterwards was written by CollectWords and not by the
    // fixture.
    data.run({"DELETE FROM LANGDICT"});

    CollectWords(&live);
    // The second run must add no row. Texts that occur twice within the form are stored once as
    // well: BOS,DOLU,KIRLI belongs to both icbDurum and colDurum.
    CollectWords(&live);
    CloseWaitForm();
    FormRegistry::unregisterClass(QStringLiteral("TFMusteriKart"));

    QStringList keys = rows("SELECT TR FROM LANGDICT");
    // The database promises no row order without ORDER BY, so the keys are sorted before
    // comparing. The title MUSTERI KARTI and the action's SIL are absent, in line with what
    // TranslateForm leaves alone.
    keys.sort();
    EXPECT_EQ(keys,
              (QStringList{"\"TEK KISILIK\",CIFT", "0:ARA,1:TEMIZLE", "BOS,DOLU,KIRLI", "BUGUN,YARIN", "DIGER", "GENEL",
                           "ISLEMLER", "KAHVALTI,OTOPARK", "KAYDET", "MUSTERI ADI:", "NAKIT,\"KREDI KARTI\",CEK",
                           "ODA TIPI", "ODA,MISAFIR,TUTAR", "TURKCE,INGILIZCE", "YAZDIR"}));
}

TEST_F(FormTranslation, CollectWordsNeedsAForeignLanguage)
{
    UserLanguage = QStringLiteral("TR");
    TFMusteriKart live;
    // Turkish is the language the forms are written in, so there is nothing to collect words for.
    // The user gets one message, and SilentAbort then ends the operation.
    EXPECT_THROW(CollectWords(&live), SilentAbort);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
}

} // namespace
} // namespace velmora::test

#include "form_translation_test.moc"
