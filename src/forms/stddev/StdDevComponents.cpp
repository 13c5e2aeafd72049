/*
 * Builds the common interface of a list form and gives the rest of the form access to it by name.
 * Actions come first, because bars, menus and pages look them up through action(); arrangeMenus
 * then reworks what buildBars made, and the wheel filter and layout need the finished pages. The
 * form owns what is built, directly or through parent widgets. Later calls change captions and
 * enabled states through the same names, so a name is the link between the tables, the menus and
 * the rules.
 */
#include "forms/stddev/StdDevComponents.h"

#include "core/rights/FormGlobals.h"
#include "forms/stddev/FormRights.h"
#include "forms/stddev/RecordActionRules.h"
#include "forms/stddev/ListDateRange.h"
#include "forms/stddev/ListGridView.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Turns the wheel over a list grid into the arrow key, so each notch moves one row.
class WheelAsArrowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Filters the viewport's events; whatever is no wheel event goes on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        // The filter sits on the viewport because scroll areas receive the wheel there, but the
        // key has to reach the view around it.
        if (target && target->parentWidget())
            target = target->parentWidget(); // the viewport's view
        // A delta of -120 becomes Down and 120 becomes Up. One event gives one key press, whatever
        // the size of its delta.
        const int key = wheel->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event may live on the stack.
        QCoreApplication::sendEvent(target, &press);
        // Reporting the event as handled keeps the view from scrolling by itself on top of the row
        // move.
        return true;
    }
};

ListGridView* newView(const QString& name, QWidget* parent)
{
    auto* view = new ListGridView(parent);
    view->setObjectName(name);
    return view;
}

} // namespace

// Needs m_form, which build() sets first, because the form becomes the action's parent. The name
// serves twice: as the object name for findChild and as the key for action().
QAction* StdDevComponents::addListAction(const QString& name, const QString& caption)
{
    auto* created = new QAction(caption, m_form);
    created->setObjectName(name);
    m_actions.insert(name, created);
    StdActList.append(created);
    return created;
}

// An unknown name gives null. Callers that use the result without a test rely on the name being in
// the table of buildActions.
QAction* StdDevComponents::action(const QString& name) const
{
    return m_actions.value(name);
}

// Changes the one visible text of whatever bears this name: the window, a tab, a label, a button
// or an action. The tests run in that order, and a name that fits none of them is ignored.
void StdDevComponents::setComponentCaption(const QString& name, const QString& text)
{
    if (name == m_form->objectName()) {
        m_form->setWindowTitle(text);
        return;
    }
    QObject* component = m_form->findChild<QObject*>(name);
    // A page has no text of its own; its caption belongs to the tab widget and is reached through
    // the page's index.
    if (name == QLatin1String("TSG") || name == QLatin1String("TSR") || name == QLatin1String("TSD")) {
        const int index = component ? PC->indexOf(qobject_cast<QWidget*>(component)) : -1;
        if (index >= 0)
            PC->setTabText(index, text);
    } else if (auto* label = qobject_cast<QLabel*>(component)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        button->setText(text);
    } else if (QAction* act = action(name)) {
        // Looked up in the action map instead of cast from the found component, so it also works
        // when findChild gave null.
        act->setText(text);
    }
}

// Compares widgets, not tab numbers, so it stays right when tabs are moved. Before the pages exist
// the answer is false.
bool StdDevComponents::pageShown(const QWidget* page) const
{
    return page && PC && PC->currentWidget() == page;
}

// Carries the result of RecordActionRules to the actions. This and applyRights set the same
// enabled flag, so for an action that both handle the later call wins.
void StdDevComponents::setRecordActionStates(const RecordActionStates& s)
{
    // Pairs each action name with its flag. A new flag in RecordActionStates has no effect on the
    // form until it gets an entry here.
    const std::pair<const char*, bool> states[] = {
        {"AEkle", s.ekle},         {"AYenile", s.yenile}, {"ASil", s.sil},         {"ACogalt", s.cogalt},
        {"ASec", s.sec},           {"AKaydet", s.kaydet}, {"AIlkKayit", s.ilkKayit}, {"AOnceki", s.onceki},
        {"ASonraki", s.sonraki},   {"ASonKayit", s.sonKayit}, {"ADetay", s.detay},
    };
    for (const auto& [name, enabled] : states) {
        if (QAction* act = action(QLatin1String(name)))
            act->setEnabled(enabled);
    }
}

// Applies the granted rights to the named actions and to the given menu items, whose pointers must
// not be null.
void StdDevComponents::applyRights(const FormRights& rights, const QList<QAction*>& menuItems)
{
    for (const char* name : FormRights::actionNames()) {
        if (QAction* act = action(QLatin1String(name)))
            act->setEnabled(rights.granted(QLatin1String(name)));
    }
    // Rights number the menu items from 1, so the item at index 0 asks for number 1.
    for (int i = 0; i < menuItems.size(); ++i)
        menuItems.at(i)->setEnabled(rights.menuItemEnabled(i + 1));
}

// The order of the steps matters: buildBars and buildPages use the actions, arrangeMenus looks for
// the menus made by buildBars, and the wheel filter needs the three grids of buildPages.
void StdDevComponents::build(QWidget* form)
{
    m_form = form;
    buildActions();
    buildBars();
    buildPages();

    arrangeMenus();

    // One filter object serves all three grids; it keeps no state and goes away with the form.
    auto* wheel = new WheelAsArrowKeys(form);
    for (ListGridView* view : {DBG, RDBD, DBD})
        view->table()->viewport()->installEventFilter(wheel);

    // A layout built on the form takes it over as a whole, so the form must not have another
    // layout by then.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(StdMenu);
    layout->addWidget(BMBarCaption);
    layout->addWidget(BMBarSmlStd);
    layout->addWidget(PStdT);
    // With the stretch of 1 the pages take all spare height, while the bars above and below keep
    // theirs.
    layout->addWidget(PC, 1);
    layout->addWidget(BMBarDBNav);
    layout->addWidget(SBar);
}

// Creates every action that the bars and menus refer to, without connecting any of them to work.
void StdDevComponents::buildActions()
{
    // Names are keys and are used as literals in buildBars, buildPages and arrangeMenus. Several
    // of those places use the action untested, so a name renamed or removed here must be changed
    // there too. Captions are a first setting: arrangeMenus replaces some, for example that of
    // AYazdir.
    const std::pair<const char*, const char*> actions[] = {
        {"ADetay", "&Detaylar"},
        {"AHizliMod", "Hızlı Mod Aktif"},
        {"AOtoEdit", "Listeden Oto Edit"},
        {"AFilitre", "&Filitrele"},
        {"AEkle", "&Ekle "},
        {"AYenile", "&Yenile"},
        {"ASil", "&Sil"},
        {"ASec", "Se&ç"},
        {"ACogalt", "K&opyala"},
        {"AGor", "&Göster"},
        {"AKaydet", "&Kaydet"},
        {"Kapat", "Kapa&t"},
        {"ADgeri", "Vazgeç"},
        {"AOnceki", "Önceki"},
        {"ASonraki", "Sonraki"},
        {"AIlkKayit", "İlk Kayıt"},
        {"ASonKayit", "Son Kayıt"},
        {"ATumunuSec", "Tümünü Seç"},
        {"ATumBirak", "Tümünü Bırak"},
        {"AZorunlu", "Zorunlu Alanlar"},
        {"AYetkiler", "Yetkiler"},
        {"AYetkiler2", "Yetkiler"},
        {"AKayitGecmisi", "Kayıt Geçmişi"},
        {"AKayitGecmisi2", "Kayıt Geçmişi"},
        {"AYazdir", "Yazdır"},
        {"AListele", "Listele"},
        {"ARaporlama", "Raporlama"},
        {"AExceleGonder", "Excele Gönder"},
        {"ATextGonder", "Text Gönder"},
        {"AHTMLGonder", "HTML Gönder"},
        {"AXMLGonder", "XML Gönder"},
        {"AVmExcel", "Velmora Excele Gönder"},
        {"ADexcel", "Detay Excele Gönder"},
        {"ADYazdir", "Detay Yazdır"},
        {"AFormTasKaydet", "Form Tasarımını Kaydet"},
        {"AFormTasAc", "Form Tasarımını Aç"},
        {"AKolonTasSifirla", "Kolon Tasarımını Sıfırla"},
        {"AFormSil", "Form Tasarımını Sil"},
        {"AFormDizayn", "Form Dizayn"},
        {"AShowSQL", "SQL Göster"},
        {"AOtoKolonGenis", "Otomatik Kolon Genişliği"},
        {"AEkranaSig", "Ekrana Sığdır"},
        {"ACopyClip", "Panoya Kopyala"},
        {"ADilTablo", "Dil Tablosu"},
        {"AGruplama", "Gruplama"},
        {"AAltBilgi", "Liste Alt Bilgi"},
        {"AGrupAltBilgi", "Grup AltBilgi"},
        {"AGFilitre", "Ek Filitre"},
        {"AExceldenOku", "Excelden Oku"},
        {"ABelgeler", "Belgeler"},
        {"Araclar", "Araçlar"},
        {"Action1", "Action1"},
        {"AMenuTasarim", "Menü Tasarım"},
        {"AEnglish", "English"},
        {"ATurkish", "Türkçe"},
        {"AGerman", "Deutsch"},
        {"ARussian", "Русский"},
        {"ADYenile", "Detay Yenile"},
        {"ARecSatirSil", "Satır Sil"},
    };
    // The table holds UTF-8 text, so the captions need fromUtf8 to keep their Turkish and Russian
    // letters.
    for (const auto& [name, caption] : actions)
        addListAction(QLatin1String(name), QString::fromUtf8(caption));
    // A shortcut works through a widget that holds its action: Kapat gets the small bar in
    // buildBars, ATumunuSec the tools menu in arrangeMenus.
    action(QStringLiteral("Kapat"))->setShortcut(Qt::Key_Escape);
    action(QStringLiteral("ATumunuSec"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // These five are switches with an on and off state; the others just fire.
    action(QStringLiteral("AHizliMod"))->setCheckable(true);
    action(QStringLiteral("AGruplama"))->setCheckable(true);
    action(QStringLiteral("AGrupAltBilgi"))->setCheckable(true);
    action(QStringLiteral("AAltBilgi"))->setCheckable(true);
    action(QStringLiteral("AGFilitre"))->setCheckable(true);
    // Made as actions in spite of their button-like names, so that the tools menu can list them by
    // name like the rest.
    addListAction(QStringLiteral("btnFormCalismaParametreleri"), QStringLiteral("Form Çalışma Parametreleri"));
    addListAction(QStringLiteral("BBDosyadanOku"), QStringLiteral("Dosyadan Oku"));
    addListAction(QStringLiteral("btnFormBoyutlariniKaydet"), QStringLiteral("Form Boyutlarını Kaydet"));
}

// Creates the bars from top to bottom and leaves placing them to build(). Menus get object names
// because arrangeMenus finds them again that way.
void StdDevComponents::buildBars()
{
    auto button = [](QToolBar* bar, QAction* act) { bar->addAction(act); };

    BMBarCaption = new QToolBar(m_form);
    BMBarCaption->setObjectName(QStringLiteral("BMBarCaption"));
    button(BMBarCaption, action(QStringLiteral("AShowSQL")));
    button(BMBarCaption, action(QStringLiteral("AYetkiler")));
    button(BMBarCaption, action(QStringLiteral("AKayitGecmisi")));
    bbislem = new QMenu(QStringLiteral("İşlemler"), m_form);
    bbislem->setObjectName(QStringLiteral("bbislem"));
    // The entry is put on the bar now but stays out of sight until its menu action is made
    // visible, so its place before the caption is already fixed.
    bbislem->menuAction()->setVisible(false);
    BMBarCaption->addAction(bbislem->menuAction());
    mnuFormCaption = new QLabel(BMBarCaption);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    // Starts from the label's own font and enlarges it relatively: 9 points become 15.
    QFont large = mnuFormCaption->font();
    large.setPointSize(large.pointSize() + 6);
    large.setBold(true);
    mnuFormCaption->setFont(large);
    BMBarCaption->addWidget(mnuFormCaption);
    // An empty widget that grows sideways and so pushes the branch field after it to the right
    // edge.
    auto* spacer = new QWidget(BMBarCaption);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    BMBarCaption->addWidget(spacer);
    BESubeler = new QLineEdit(BMBarCaption);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    BESubeler->setFixedWidth(220);
    BESubeler->setPlaceholderText(QStringLiteral("Şubeler"));
    BESubelerButton = BESubeler->addAction(m_form->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                           QLineEdit::TrailingPosition);
    BESubelerButton->setObjectName(QStringLiteral("BESubelerButton"));
    // The returned action is kept because a tool bar shows or hides an embedded widget through
    // that action, not through the widget's own visibility.
    BESubelerAction = BMBarCaption->addWidget(BESubeler);

    BMBarSmlStd = new QToolBar(m_form);
    BMBarSmlStd->setObjectName(QStringLiteral("BMBarSmlStd"));
    for (const char* name : {"AEkle", "AYenile", "AGor", "ASil", "ASec", "ACogalt", "ADetay", "ABelgeler", "AYazdir"})
        button(BMBarSmlStd, action(QLatin1String(name)));
    // This filling is provisional: arrangeMenus empties the menu, fills it in another order and
    // hangs it under a split button.
    auto* send = new QMenu(QStringLiteral("Gönder"), m_form);
    send->setObjectName(QStringLiteral("mnuGonder"));
    for (const char* name : {"AExceleGonder", "ATextGonder", "AHTMLGonder", "AXMLGonder", "AVmExcel"})
        send->addAction(action(QLatin1String(name)));
    BMBarSmlStd->addAction(send->menuAction());
    auto* tools = new QMenu(QStringLiteral("Araçlar"), m_form);
    tools->setObjectName(QStringLiteral("mnuAraclar"));
    // AListele and ARaporlama are also offered elsewhere. It is the same QAction in each place, so
    // text and enabled state agree everywhere.
    for (const char* name : {"AFormTasKaydet", "AFormTasAc", "AKolonTasSifirla", "AFormSil", "AFormDizayn",
                             "AOtoKolonGenis", "AEkranaSig", "ACopyClip", "ADilTablo", "AExceldenOku", "AZorunlu",
                             "AHizliMod", "AOtoEdit", "AListele", "ARaporlama"})
        tools->addAction(action(QLatin1String(name)));
    BMBarSmlStd->addAction(tools->menuAction());
    button(BMBarSmlStd, action(QStringLiteral("AKaydet")));
    button(BMBarSmlStd, action(QStringLiteral("Kapat")));

    PStdT = new QToolBar(m_form);
    PStdT->setObjectName(QStringLiteral("PStdT"));
    mnuDateSetter = new QToolButton(PStdT);
    mnuDateSetter->setObjectName(QStringLiteral("mnuDateSetter"));
    mnuDateSetter->setText(QStringLiteral("Tarih  Aralığı"));
    // The button has no work of its own, so a click opens the menu at once.
    mnuDateSetter->setPopupMode(QToolButton::InstantPopup);
    mnuDatePeriods = new QMenu(mnuDateSetter);
    mnuDatePeriods->setObjectName(QStringLiteral("mnuDatePeriods"));
    // Menu entries stand in the order of the returned captions and carry no object name, unlike
    // the two buttons that follow.
    const QStringList periods = DatePeriodCaptions();
    for (const QString& period : periods)
        mnuDatePeriods->addAction(period);
    mnuDateSetter->setMenu(mnuDatePeriods);
    PStdT->addWidget(mnuDateSetter);
    // This action and the next are made by the bar and not through addListAction. They can be
    // found by object name under the form, but not with action() or in StdActList.
    QAction* thisMonth = PStdT->addAction(QStringLiteral("Bu Ay"));
    thisMonth->setObjectName(QStringLiteral("BBBuay"));
    QAction* previousDay = PStdT->addAction(QStringLiteral("Önceki Gün"));
    previousDay->setObjectName(QStringLiteral("bbOncekGun"));
    previousDay->setToolTip(QStringLiteral("Önceki Gün"));
    PStdT->addWidget(new QLabel(QStringLiteral("Ilk Tarih"), PStdT));
    SDTP1 = new QDateEdit(PStdT);
    SDTP1->setObjectName(QStringLiteral("SDTP1"));
    SDTP1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The editor takes no earlier date than this, so ZeroDate() is the lowest start of the range;
    // the second editor has the same limit.
    SDTP1->setMinimumDate(ZeroDate());
    SDTP1->setCalendarPopup(true);
    PStdT->addWidget(SDTP1);
    PStdT->addWidget(new QLabel(QStringLiteral("Son Tarih"), PStdT));
    SDTP2 = new QDateEdit(PStdT);
    SDTP2->setObjectName(QStringLiteral("SDTP2"));
    SDTP2->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    SDTP2->setMinimumDate(ZeroDate());
    SDTP2->setCalendarPopup(true);
    PStdT->addWidget(SDTP2);
    // The tool tip set here lasts, since the text table of arrangeMenus has no entry for AFilitre.
    QAction* filter = action(QStringLiteral("AFilitre"));
    filter->setToolTip(QStringLiteral("Seçili kosullara göre listeyi filitreler"));
    PStdT->addAction(filter);

    BMBarDBNav = new QToolBar(m_form);
    BMBarDBNav->setObjectName(QStringLiteral("BMBarDBNav"));
    button(BMBarDBNav, action(QStringLiteral("AIlkKayit")));
    button(BMBarDBNav, action(QStringLiteral("AOnceki")));
    // The position label stands between the backward and forward actions; its text is just a start
    // value.
    mnuRecInfo = new QLabel(QStringLiteral("0/0"), BMBarDBNav);
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    BMBarDBNav->addWidget(mnuRecInfo);
    button(BMBarDBNav, action(QStringLiteral("ASonraki")));
    button(BMBarDBNav, action(QStringLiteral("ASonKayit")));
    // AHizliMod is also in the tools menu. Being one shared action, its check mark is the same in
    // both places.
    for (const char* name : {"AGruplama", "AGrupAltBilgi", "AAltBilgi", "AGFilitre", "AHizliMod"}) {
        QAction* act = action(QLatin1String(name));
        BMBarDBNav->addAction(act);
    }
    // The list-page-only buttons.
    action(QStringLiteral("AGruplama"))->setProperty("listPageOnly", true);

    StdMenu = new QMenuBar(m_form);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    SBar = new QStatusBar(m_form);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBarPanel0 = new QLabel(SBar);
    SBarPanel0->setObjectName(QStringLiteral("SBarPanel0"));
    SBarPanel0->setFixedWidth(500);
    SBarPanel1 = new QLabel(SBar);
    SBarPanel1->setObjectName(QStringLiteral("SBarPanel1"));
    SBarPanel1->setFixedWidth(500);
    // Widgets added this way stand on the left and can be covered while the status bar shows a
    // temporary message.
    SBar->addWidget(SBarPanel0);
    SBar->addWidget(SBarPanel1);
}

// Gives the actions their final texts and rebuilds the send and tools menus. It can run again on
// the same form: the split button, the language menu and the "Menu Olustur" item are each looked
// for before they are made.
void StdDevComponents::arrangeMenus()
{
    // Action name, caption and hint. Each name must exist in buildActions, because the loop uses
    // the found action without a test.
    const std::tuple<const char*, const char*, const char*> texts[] = {
        {"AYazdir", "Ya&zdır", "Form ve raporları yazdırır"},
        {"AListele", "&Gönder", "Listeyi istenen programa gönderir"},
        {"AExceleGonder", "Listeyi Excel e Gonder", "Listeyi excele gönderir"},
        {"ATextGonder", "Listeyi Text Olarak Gönder", "Listeyi text olarak gönderir"},
        {"AHTMLGonder", "Listeyi HTML Gönder", "Listeyi HTML olarak gönderir"},
        {"AXMLGonder", "Listeyi XML e Gönder", "Listeyi XML formatynda gönderir"},
        {"AVmExcel", "Velmora Excele Gönder", "Listeyi excele gönderir"},
        {"ADexcel", "Excel", "Listeyi excele gönderir"},
        {"ADYazdir", "Yazdyr", "Listeyi yazdyryr"},
        {"ARaporlama", "Rapor Tasarım", "Form ile ilgili raporlar tasarlanmasyny sa?lar"},
        {"AShowSQL", "", ""},
        {"ACopyClip", "Seçili Olanları Clipboarda Kopyala", ""},
        {"ADilTablo", "Language Conversion Table", ""},
        {"AFormTasKaydet", "Kolon Tasarımını Kaydet", "Formdaki kolon tasarımını kaydeder"},
        {"AKolonTasSifirla", "Kolon Tasarımını Sil", "Kolon tasarymlaryny silerek ilk haline döndürür"},
        {"AFormTasAc", "Form Tasarımı", "Forma ait parametreleri açar"},
        {"AFormSil", "Form Tasarımını Sil", ""},
        {"AFormDizayn", "Form Tasarımı Aktif", ""},
        {"AOtoKolonGenis", "Otomatik Kolon Genişliği Ver", "Kolonların en uygun genişliğe ayarlar"},
        {"AEkranaSig", "Tüm Kolonları Ekrana Sığdır", "Tüm kolonları ekrana sığdırır"},
        {"AExceldenOku", "Excelden Kopyala ve Yapıştır", ""},
        {"ABelgeler", "&Belgeler", "Bu kayda ait belgelei açar"},
    };
    for (const auto& [name, caption, hint] : texts) {
        QAction* act = action(QLatin1String(name));
        act->setText(QString::fromUtf8(caption));
        // The hint serves as tool tip and as status tip, so one text covers both.
        act->setToolTip(QString::fromUtf8(hint));
        act->setStatusTip(QString::fromUtf8(hint));
    }
    // Tool bar buttons show the icon text, so the button reads "SQL" independently of the action's
    // menu text.
    action(QStringLiteral("AShowSQL"))->setIconText(QStringLiteral("SQL"));

    // The send button: AListele with the exports under it.
    if (auto* send = m_form->findChild<QMenu*>(QStringLiteral("mnuGonder"))) {
        // actions() returns a copy of the list, so items can be removed during the loop. Removing
        // does not delete them, as they belong to the form.
        for (QAction* act : send->actions())
            send->removeAction(act);
        for (const char* name : {"AExceleGonder", "AHTMLGonder", "AXMLGonder", "ATextGonder", "AVmExcel", "ARaporlama"})
            send->addAction(action(QLatin1String(name)));
        // True just while the plain menu entry is still on the bar; after the swap below this
        // block is skipped.
        if (BMBarSmlStd && BMBarSmlStd->actions().contains(send->menuAction())) {
            auto* button = new QToolButton(BMBarSmlStd);
            button->setObjectName(QStringLiteral("mnuSListRecords"));
            button->setDefaultAction(action(QStringLiteral("AListele")));
            button->setMenu(send);
            // Splits the button in two: the main part triggers AListele, the arrow opens the
            // exports.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // The new button goes in front of the old entry before that is removed, so it takes
            // over exactly its place. The menu itself lives on under the button.
            BMBarSmlStd->insertWidget(send->menuAction(), button);
            BMBarSmlStd->removeAction(send->menuAction());
        }
    }
    // The tools, in their order.
    if (auto* tools = m_form->findChild<QMenu*>(QStringLiteral("mnuAraclar"))) {
        // Taken out without deleting anything (clear() would delete the menu's own items);
        // the old separators go.
        QList<QAction*> before;
        // Of the items put in by buildBars, only AListele is absent from the order below, so it
        // comes back at the end of the menu.
        for (QAction* act : tools->actions()) {
            tools->removeAction(act);
            // Deletes just separators that this menu made itself. One that belongs to another
            // object is kept and put back like other items.
            if (act->isSeparator() && act->parent() == tools)
                delete act;
            else
                before.append(act);
        }
        // The language sub-menu and "Menu Olustur" have no work behind them: they are there,
        // and greyed so that a click promises nothing.
        auto* languages = m_form->findChild<QMenu*>(QStringLiteral("mnuDiliDegistir"));
        if (!languages) {
            languages = new QMenu(QStringLiteral("Dili Değiştir"), m_form);
            languages->setObjectName(QStringLiteral("mnuDiliDegistir"));
            for (const char* name : {"ATurkish", "AEnglish", "AGerman", "ARussian"})
                if (QAction* act = action(QLatin1String(name))) {
                    act->setEnabled(false);
                    languages->addAction(act);
                }
            // Naming the menu's action gives the submenu the same kind of name as the other
            // entries in the order list.
            languages->menuAction()->setObjectName(QStringLiteral("DiliDegistir1"));
        }
        auto* buildMenu = m_form->findChild<QAction*>(QStringLiteral("MenuOlustur1"));
        if (!buildMenu) {
            // Made without addListAction, so action() does not know it; the order list below
            // therefore treats its name as a special case.
            buildMenu = new QAction(QStringLiteral("Menu Olustur"), m_form);
            buildMenu->setObjectName(QStringLiteral("MenuOlustur1"));
            buildMenu->setEnabled(false);
        }
        // A null stands for a separator: the four of them part the menu into five groups. The
        // list's type is written out because the compiler cannot deduce one from string literals
        // mixed with nullptr.
        for (const char* name : std::initializer_list<const char*>{
                 "AKayitGecmisi2", "AYetkiler2", "btnFormCalismaParametreleri", "ARaporlama", nullptr, "ATumunuSec",
                 "ATumBirak", "ACopyClip", "AExceldenOku", "BBDosyadanOku", nullptr, "AFormTasAc",
                 "btnFormBoyutlariniKaydet", "AFormSil", nullptr, "AFormTasKaydet", "AOtoKolonGenis", "AEkranaSig",
                 "AKolonTasSifirla", nullptr, "AZorunlu", "AOtoEdit", "DiliDegistir1", "MenuOlustur1", "AHizliMod",
                 "AFormDizayn", "ADilTablo"}) {
            if (!name)
                tools->addSeparator();
            else if (QLatin1String(name) == QLatin1String("DiliDegistir1"))
                tools->addMenu(languages);
            else if (QLatin1String(name) == QLatin1String("MenuOlustur1"))
                tools->addAction(buildMenu);
            else if (QAction* act = action(QLatin1String(name)))
                tools->addAction(act);
        }
        // Items a descendant or another part put there stay, after ours.
        for (QAction* act : before)
            if (!tools->actions().contains(act))
                tools->addAction(act);
    }
}

// Builds the three pages and adds them in the order list, record, detail, which is also the order
// of StdDevPage. Each grid gets its options first and one applyOptions() call after the last of
// them, so an option added later belongs before that call.
void StdDevComponents::buildPages()
{
    PC = new QTabWidget(m_form);
    PC->setObjectName(QStringLiteral("PC"));
    PC->setTabPosition(QTabWidget::South);

    // Created without a parent; addTab hands the page to the tab widget, which owns it from then
    // on.
    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    auto* list = new QVBoxLayout(TSG);
    list->setContentsMargins(0, 0, 0, 0);
    DBG = newView(QStringLiteral("DBG"), TSG);
    // A second name for the same grid, not another widget; the record and detail pages do
    // likewise.
    cxStdGrid = DBG;
    DBG->options().gridMode = true;
    DBG->options().filterRowVisible = true;
    DBG->options().filterRowInfoText = QStringLiteral("Filtrelemek için burayi kullaniniz");
    // Several rows can be selected at once here, which neither of the other two grids asks for.
    DBG->options().multiSelect = true;
    DBG->options().columnAutoWidth = true;
    DBG->options().noDataText = QStringLiteral("<Listelenecek Kayit Yok>");
    DBG->options().groupFooters = true;
    DBG->applyOptions();
    // Matches groupFooters being switched on above, so the check mark and the grid start out
    // alike.
    action(QStringLiteral("AGrupAltBilgi"))->setChecked(true);
    list->addWidget(DBG, 1);
    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->setShape(QTabBar::RoundedSouth);
    // A hidden widget takes no room in the layout, so the grid fills the page until the tabs are
    // shown.
    TabG->hide();
    list->addWidget(TabG);
    GBAlt = new QWidget(TSG);
    GBAlt->setObjectName(QStringLiteral("GBAlt"));
    LCount = new QLabel(GBAlt);
    LCount->setObjectName(QStringLiteral("LCount"));
    GBAlt->hide();
    list->addWidget(GBAlt);
    PC->addTab(TSG, QStringLiteral("Liste"));

    TSR = new QWidget;
    TSR->setObjectName(QStringLiteral("TSR"));
    auto* record = new QVBoxLayout(TSR);
    record->setContentsMargins(0, 0, 0, 0);
    // Panel3 holds everything on the record page, stacked from top to bottom: LC, the grid, Panel5
    // and PAltToplam. All four start hidden, so the page is blank until the form shows some of
    // them.
    Panel3 = new QWidget(TSR);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* panel = new QVBoxLayout(Panel3);
    LC = new QWidget(Panel3);
    LC->setObjectName(QStringLiteral("LC"));
    LC->hide();
    panel->addWidget(LC);
    RDBD = newView(QStringLiteral("RDBD"), Panel3);
    cxStdRGrid = RDBD;
    // Set up for typing, unlike the list grid: rows can be changed, inserted and appended, and the
    // editor stays open.
    RDBD->options().editing = true;
    RDBD->options().inserting = true;
    RDBD->options().appending = true;
    RDBD->options().alwaysShowEditor = true;
    RDBD->options().filterRowInfoText = QStringLiteral("Aramak Için Buraya Yaziniz");
    RDBD->applyOptions();
    RDBD->hide();
    // Once shown, the grid takes the height that the panels around it leave.
    panel->addWidget(RDBD, 1);
    Panel5 = new QWidget(Panel3);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->hide();
    panel->addWidget(Panel5);
    PAltToplam = new QWidget(Panel3);
    PAltToplam->setObjectName(QStringLiteral("PAltToplam"));
    PAltToplam->hide();
    panel->addWidget(PAltToplam);
    record->addWidget(Panel3, 1);
    PC->addTab(TSR, QStringLiteral("Kayit"));

    TSD = new QWidget;
    TSD->setObjectName(QStringLiteral("TSD"));
    auto* detail = new QVBoxLayout(TSD);
    detail->setContentsMargins(0, 0, 0, 0);
    DBD = newView(QStringLiteral("DBD"), TSD);
    cxStdDGrid = DBD;
    // Shares grid mode with the list, but also takes appended rows, for which the text of the
    // new-item row below invites a click.
    DBD->options().gridMode = true;
    DBD->options().appending = true;
    DBD->options().dateFormat = QStringLiteral("dd.mm.yyyy");
    DBD->options().newItemRowText = QStringLiteral("Yeni Kayıt İçin Buraya Tıklayınız");
    DBD->options().noDataText = QStringLiteral("Kayıt Yok");
    // Set for the detail grid alone; the list and record grids keep their default.
    DBD->options().columnHiding = true;
    DBD->applyOptions();
    detail->addWidget(DBD, 1);
    PC->addTab(TSD, QStringLiteral("Detay"));
}

} // namespace velmora
