/*
 * Builds the editing form for FORMLAR rows. The constructor declares the list's fields, hangs a
 * second data set of FORMDETAY rows on the list's current form name, and builds a tabbed record
 * page. The boxes on those tabs reach the list's row through one FieldBinder, which ties a widget
 * to a field by its name, so the fields are declared first and the page is built afterwards. The
 * base class's list data set is shared by the grid, the binder and the detail set as their common
 * current row. The destructor takes these links apart before the detail set goes.
 */
#include "forms/admin/TFFormList.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/ui/FormRegistry.h"
#include "forms/admin/AdminFormParts.h"
#include "forms/admin/FieldBinder.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

// FSDM may be null: the column is then not widened and the detail set gets no connection here, but
// the form is still built. FormCreate comes last, when the fields, the detail set and the record
// page are all in place.
TFFormList::TFFormList(QWidget* parent)
    : TFStdDev(parent, false)
{
    setObjectName(FormRegistry::formName(QStringLiteral("TFFormList")));
    setWindowTitle(QStringLiteral("Form Listesi"));
    // Older databases have a narrower column.
    if (FSDM)
        SchemaUpkeep::ensureTextWidth(FSDM->DB, QStringLiteral("FORMLAR"),
                                      SchemaUpkeep::column(QStringLiteral("FORMLAR"), QStringLiteral("TABSQL")));

    TDDSet& list = *tDBG;
    list.eTableName = QStringLiteral("FORMLAR");
    // The tabs refer to these columns by plain strings, so a name changed here has to change in
    // the bind calls too; the compiler will not notice a mismatch. A size is given for WideString
    // columns, the other kinds pass 0. RDBDDIZAYN and DBDDIZAYN are fields of the row without a
    // box on the record page.
    AddFields(list, {{"FORMADI", FieldKind::WideString, 50, "Formun Adı"},
                     {"CAPTION", FieldKind::WideString, 50, "Formun Başlığı"},
                     {"MAXKAYIT", FieldKind::Integer, 0, "Max Kayıt Sayısı"},
                     {"LBASLIK", FieldKind::WideString, 50, "Liste Başlığı", false},
                     {"KBASLIK", FieldKind::WideString, 50, "Kayıt Başlığı", false},
                     {"DBASLIK", FieldKind::WideString, 50, "Detay Başlığı", false},
                     {"TARIHALANI", FieldKind::WideString, 15, "Açılıştaki Tarih Alanı"},
                     {"TABALAN", FieldKind::WideString, 15, "Grup Alanı"},
                     {"TABGENISLIK", FieldKind::Integer, 0, "Grup Genişliği", false},
                     {"TABSQL", FieldKind::WideString, 250, "Grup SQl", false},
                     {"TABS", FieldKind::WideString, 150, "Gruplar", false},
                     {"ETABLENAME", FieldKind::WideString, 50, "Table Adı"},
                     {"EFILTER", FieldKind::WideString, 150, "Filtresi", false},
                     {"ECOLUMNS", FieldKind::WideString, 100, "Alanları", false},
                     {"EORDER", FieldKind::WideString, 15, "Sıralaması", false},
                     {"ZORUNLUALAN", FieldKind::WideString, 100, "Zorunlu Alanlar", false},
                     {"ETIKETLER", FieldKind::WideString, 250, "Değişen Etiketler", false},
                     {"CLASSNAME", FieldKind::WideString, 50, "Class Name", false},
                     {"WIDTH", FieldKind::Integer, 0, "Genişlik", false},
                     {"HEIGHT", FieldKind::Integer, 0, "Yükseklik", false},
                     {"WSTATE", FieldKind::Word, 0, "Form Büyüklüğü", false},
                     {"TARIHARALIGI", FieldKind::Integer, 0, "Tarih Aralığı", false},
                     {"LGIRIS", FieldKind::Word, 0, "Listeden Giriş Yapılamasın", false},
                     {"DGIRIS", FieldKind::Word, 0, "Detay Listeden Giriş Yapılamasın", false},
                     {"ETIKETPASIF", FieldKind::SmallInt, 0, "Etiket Pasif", false},
                     {"TASARIMAKTIF", FieldKind::Integer, 0, "Tasarım Aktif", false},
                     {"KAYITAKTIF", FieldKind::Integer, 0, "Kayıt Sayfası Aktif", false},
                     {"FSCRIPT", FieldKind::WideMemo, 0, "Kodlar", false},
                     {"SCRIPTEVENTS", FieldKind::WideMemo, 0, "Metodlar", false},
                     {"DETAYTABLO", FieldKind::WideString, 30, "Tablo", false},
                     {"DETAYKEY", FieldKind::WideString, 30, "Detay Tablo", false},
                     {"MASTERKEY", FieldKind::WideString, 30, "Ana Tablo", false},
                     {"RDBDDIZAYN", FieldKind::WideMemo, 0, "RDBDDIZAYN", false},
                     {"DBDDIZAYN", FieldKind::WideMemo, 0, "DBDDIZAYN", false}});

    // The form name is also what ties the FORMDETAY rows to this row, so a row without one could
    // have no field rows of its own.
    list.fieldByName(QStringLiteral("FORMADI")).setRequired(true);

    // Owned by the unique_ptr and given no Qt parent, so it is destroyed with this class's
    // members, before the base class's list that serves as its master.
    tFORMDETAY = std::make_unique<TDDSet>();
    tFORMDETAY->setName(QStringLiteral("tFORMDETAY"));
    tFORMDETAY->eTableName = QStringLiteral("FORMDETAY");
    // The left side is FORMDETAY's own column, the parameter on the right has the name of the
    // master's field. With the list on a row whose FORMADI is X, the detail set is limited to rows
    // with FORMADI=X.
    tFORMDETAY->eMasterDetayFilter = QStringLiteral("FORMADI=:FORMADI");
    tFORMDETAY->setMaster(tDBG.get());
    if (FSDM)
        tFORMDETAY->setDB(&FSDM->DB);
    // FORMADI has to stay among these fields' columns in the table, as the master filter above
    // compares it.
    AddFields(*tFORMDETAY, {{"FORMDETAYID", FieldKind::Integer, 0, "Form Detay No"},
                            {"FORMADI", FieldKind::WideString, 50, "Form Adı"},
                            {"SAHIBI", FieldKind::WideString, 50, "Sahibi"},
                            {"TABLOADI", FieldKind::WideString, 50, "Tablo Adı"},
                            {"ALANADI", FieldKind::WideString, 50, "Alan Adı"},
                            {"ALANTIPI", FieldKind::WideString, 25, "Alan Tipi"},
                            {"ALANUZUNLUK", FieldKind::Integer, 0, "Alan Uzunluğu"},
                            {"ALANETIKETI", FieldKind::WideString, 100, "Alan Etiketi"},
                            {"ETIKETUZAKLIGI", FieldKind::Integer, 0, "Etiket Uzaklığı"},
                            {"UST", FieldKind::Integer, 0, "Üst"},
                            {"SOL", FieldKind::Integer, 0, "Sol"},
                            {"YUKSEKLIK", FieldKind::Integer, 0, "Yükseklik"},
                            {"GENISLIK", FieldKind::Integer, 0, "Genişlik"},
                            {"GORUNUR", FieldKind::Boolean, 0, "Görünür"},
                            {"SIRALAMA", FieldKind::Integer, 0, "Sıralama"},
                            {"LTABLOSQL", FieldKind::WideString, 255, "Lookup Tablo SQL"},
                            {"LLISTEALANI", FieldKind::WideString, 50, "Lookup Liste Alanı"},
                            {"LKEYALANI", FieldKind::WideString, 50, "Lookup Key Alanı"},
                            {"SECIMLISTESI", FieldKind::WideString, 255, "Seçim Listesi"},
                            {"OBJEADI", FieldKind::WideString, 100, "Obje Adı"},
                            {"CLASSNAME", FieldKind::WideString, 100, "Class Name"},
                            {"PARENT", FieldKind::WideString, 100, "Parent"},
                            {"LVERIKAYNAGI", FieldKind::WideString, 50, ""},
                            {"CAPTION", FieldKind::WideString, 50, ""}});
    // The record page's grid reaches the field rows through dsRDBD, not directly; the destructor
    // cuts the link at this same point.
    dsRDBD->setDataSet(tFORMDETAY.get());
    RDBD->setDataSource(dsRDBD);
    buildRecordPage();
    FormCreate();
}

// Order matters here. The binder goes first, while the list and the boxes it connects still exist;
// then the grid's source is emptied. tFORMDETAY itself is destroyed only after this body has run,
// so nothing is left pointing at it by then.
TFFormList::~TFFormList()
{
    m_binder.reset();
    // The record grid and the form let go of the field rows before they go.
    setTRec(nullptr);
    if (dsRDBD)
        dsRDBD->setDataSet(nullptr);
}

// Makes the page from top to bottom: panel, tab widget, then the four tabs in the order they are
// shown. The binder is created before the first tab because the two tab builders use m_binder
// without checking it.
void TFFormList::buildRecordPage()
{
    QWidget* panel = AddRecordPanel(*this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    PCForm = new QTabWidget(panel);
    PCForm->setObjectName(QStringLiteral("PCForm"));
    layout->addWidget(PCForm);
    // The cast yields null when Panel3 has no vertical layout; the stretch is then left as it is
    // and the page still works.
    if (auto* recordLayout = qobject_cast<QVBoxLayout*>(Panel3->layout()))
        recordLayout->setStretchFactor(panel, 2); // the field rows' grid below takes the rest
    m_binder = std::make_unique<FieldBinder>(*tDBG);

    // Many boxes: they scroll rather than squeeze on a small window.
    auto* general = new QScrollArea;
    general->setObjectName(QStringLiteral("TSGenel"));
    general->setWidgetResizable(true);
    general->setFrameShape(QFrame::NoFrame);
    auto* boxes = new QWidget;
    buildGeneralTab(boxes);
    // The boxes get their layout in buildGeneralTab before they are handed to the scroll area: Qt
    // does not show a widget whose layout is added after setWidget.
    general->setWidget(boxes);
    PCForm->addTab(general, QStringLiteral("Genel"));

    // The two memo fields each fill a whole tab and differ only in field and caption, so one more
    // such tab is one more pair. These captions are plain ASCII, which is why Latin-1 is enough
    // here, unlike in the general tab.
    const std::pair<const char*, const char*> memos[] = {{"FSCRIPT", "Kodlar"}, {"SCRIPTEVENTS", "Metodlar"}};
    for (const auto& [field, caption] : memos) {
        auto* memo = new QPlainTextEdit;
        // The object name is built from a prefix and the field, here mmFSCRIPT and mmSCRIPTEVENTS.
        // Anything that looks a box up by name depends on the column name as well.
        memo->setObjectName(QStringLiteral("mm") + QLatin1String(field));
        UseFixedPitch(memo);
        m_binder->bind(memo, QLatin1String(field));
        PCForm->addTab(memo, QLatin1String(caption));
    }

    auto* detail = new QWidget;
    detail->setObjectName(QStringLiteral("TSDetayTablo"));
    buildDetailTableTab(detail);
    PCForm->addTab(detail, QStringLiteral("Detay Tablo"));
}

// Lays out two form columns side by side. The small lambdas below each create a widget, name it
// after its field, add it to the given column and bind it, so that a setting takes one line
// further down and none of the four steps is forgotten.
void TFFormList::buildGeneralTab(QWidget* page)
{
    auto* columns = new QHBoxLayout(page);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    const auto line = [&](QFormLayout* form, const char* field, const char* caption) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        // The captions hold Turkish letters in UTF-8. Read as Latin-1, a letter such as "ı" would
        // turn into two wrong characters, as it takes two bytes.
        form->addRow(QString::fromUtf8(caption), edit);
        m_binder->bind(edit, QLatin1String(field));
    };
    const auto spin = [&](QFormLayout* form, const char* field, const char* caption) {
        auto* box = new QSpinBox(page);
        box->setObjectName(QStringLiteral("se") + QLatin1String(field));
        // A QSpinBox stops at 99 by default and clamps what it is given, so 1500 would become 99.
        // The wider range keeps record limits and pixel sizes intact; negative numbers cannot be
        // entered.
        box->setRange(0, 1000000);
        form->addRow(QString::fromUtf8(caption), box);
        m_binder->bind(box, QLatin1String(field));
    };
    const auto memo = [&](QFormLayout* form, const char* field, const char* caption) {
        auto* text = new QPlainTextEdit(page);
        text->setObjectName(QStringLiteral("mm") + QLatin1String(field));
        // Limits the height to 60 pixels so that the longer texts get several lines without
        // pushing the other boxes far down.
        text->setMaximumHeight(60);
        form->addRow(QString::fromUtf8(caption), text);
        m_binder->bind(text, QLatin1String(field));
    };
    // The columns behind the check boxes are Word, SmallInt or Integer, not Boolean, so the binder
    // works with a number here; tDBGNewRecord accordingly sets TASARIMAKTIF to 1.
    const auto check = [&](QFormLayout* form, const char* field, const char* caption) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), page);
        box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
        form->addRow(box);
        m_binder->bind(box, QLatin1String(field));
    };
    // The group, not the single buttons, is bound to the field and returned. It is a child of the
    // group box, so the pointers kept in the class own nothing.
    const auto radios = [&](QFormLayout* form, const char* name, const char* field, const char* caption,
                            std::initializer_list<std::pair<int, const char*>> items) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), page);
        auto* boxLayout = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        group->setObjectName(QLatin1String(name));
        for (const auto& [id, text] : items) {
            auto* button = new QRadioButton(QString::fromUtf8(text), box);
            boxLayout->addWidget(button);
            // The id is passed explicitly because it stands for the stored number. Without it Qt
            // would hand out negative ids starting at -2, which match no value of the column.
            group->addButton(button, id);
        }
        form->addRow(box);
        m_binder->bind(group, QLatin1String(field));
        return group;
    };

    line(left, "FORMADI", "Formun Adı");
    line(left, "CAPTION", "Formun Başlığı");
    spin(left, "MAXKAYIT", "Max Kayıt Sayısı");
    line(left, "LBASLIK", "Liste Başlığı");
    line(left, "KBASLIK", "Kayıt Başlığı");
    line(left, "DBASLIK", "Detay Başlığı");
    line(left, "TARIHALANI", "Açılıştaki Tarih Alanı");
    line(left, "TABALAN", "Grup Alanı");
    spin(left, "TABGENISLIK", "Grup Genişliği");
    line(left, "TABSQL", "Grup SQl");
    memo(left, "TABS", "Gruplar");
    line(right, "ETABLENAME", "Table Adı");
    line(right, "EFILTER", "Filtresi");
    line(right, "ECOLUMNS", "Alanları");
    line(right, "EORDER", "Sıralaması");
    memo(right, "ZORUNLUALAN", "Zorunlu Alanlar");
    memo(right, "ETIKETLER", "Değişen Etiketler");
    line(right, "CLASSNAME", "Class Name");
    spin(right, "WIDTH", "Genişlik");
    spin(right, "HEIGHT", "Yükseklik");
    // The numbers are data: WSTATE 2 belongs to "Maximum". Captions and order may change freely,
    // but a changed id would give existing rows another meaning. There is no button for 0.
    RGWState = radios(right, "RGWState", "WSTATE", "Form Büyüklüğü", {{1, "Normal"}, {2, "Maximum"}});
    // TARIHARALIGI works the same way with ids 1 to 5, so a row holding 3 belongs to "Yıllık". A
    // new choice needs a number not used yet.
    RGTarihAraligi = radios(right, "RGTarihAraligi", "TARIHARALIGI", "Tarih Aralığı",
                            {{1, "Günlük"}, {2, "Aylık"}, {3, "Yıllık"}, {4, "Bugünden AySonu"}, {5, "Muh Dönemlik"}});
    check(right, "LGIRIS", "Listeden Giriş Yapılamasın");
    check(right, "DGIRIS", "Detay Listeden Giriş Yapılamasın");
    check(right, "ETIKETPASIF", "Etiket Pasif");
    check(right, "TASARIMAKTIF", "Tasarım Aktif");
    check(right, "KAYITAKTIF", "Kayıt Sayfası Aktif");
}

// Edits how a detail table hangs on the form's main table: its name, and the pair of key columns
// that join the two.
void TFFormList::buildDetailTableTab(QWidget* page)
{
    auto* form = new QFormLayout(page);
    auto* table = new QLineEdit(page);
    table->setObjectName(QStringLiteral("edDETAYTABLO"));
    m_binder->bind(table, QStringLiteral("DETAYTABLO"));
    form->addRow(QStringLiteral("Tablo"), table);
    auto* master = new QLineEdit(page);
    master->setObjectName(QStringLiteral("edMasterTable"));
    // ETABLENAME already has its box on the general tab. This second one shows the main table next
    // to the detail table and is bound with the extra flag that TFLog sets on its view-only boxes,
    // so the name is meant to be changed in one place.
    m_binder->bind(master, QStringLiteral("ETABLENAME"), true);
    form->addRow(QStringLiteral("Ana Tablo"), master);

    auto* keys = new QGroupBox(QStringLiteral("İlişkisel Alanlar"), page);
    // The row reads as an equation, main table on the left and detail table on the right: with A
    // in MASTERKEY and B in DETAYKEY it shows A = B. Swapping the boxes without their labels would
    // turn the join round.
    auto* row = new QHBoxLayout(keys);
    auto* masterKey = new QLineEdit(keys);
    masterKey->setObjectName(QStringLiteral("edMASTERKEY"));
    m_binder->bind(masterKey, QStringLiteral("MASTERKEY"));
    auto* detailKey = new QLineEdit(keys);
    detailKey->setObjectName(QStringLiteral("edDETAYKEY"));
    m_binder->bind(detailKey, QStringLiteral("DETAYKEY"));
    row->addWidget(new QLabel(QStringLiteral("Ana Tablo"), keys));
    row->addWidget(masterKey);
    row->addWidget(new QLabel(QStringLiteral("="), keys));
    row->addWidget(new QLabel(QStringLiteral("Detay Tablo"), keys));
    row->addWidget(detailKey);
    form->addRow(keys);
}

// The base class prepares the new row first; the values set here come after it and therefore win
// for these three fields. They are only starting values, and the user can change each of them on
// the general tab before posting.
void TFFormList::tDBGNewRecord()
{
    TFStdDev::tDBGNewRecord();
    TDDSet& list = *tDBG;
    list.fieldByName(QStringLiteral("CLASSNAME")).setValue(QStringLiteral("TFStdDev"));
    list.fieldByName(QStringLiteral("MAXKAYIT")).setValue(DefaultMaxRecords);
    list.fieldByName(QStringLiteral("TASARIMAKTIF")).setValue(1);
}

} // namespace velmora
