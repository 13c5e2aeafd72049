/*
 * Edits the USERD rows that hold a group's rights on a form. Besides editing single rows, menu
 * actions add a fully granted row for the groups that lack one, or set or clear all rights of the
 * current row. The list shows each group's name through a look-up into tUser, which is therefore
 * opened before the list and detached before it is destroyed.
 */
#include "forms/admin/TFYetkiTDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "forms/admin/AdminFormParts.h"
#include "platform/Errors.h"

#include <QAction>

namespace velmora {

namespace {

// The same nine columns appear in the constructor's field list and in AddGroupsStatement, where
// each gets a 1. A new right has to be added in all three places.
const char* const RightColumns[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "DETAY", "RAPOR"};

} // namespace

TFYetkiTDev::TFYetkiTDev(QWidget* parent)
    : TFStdDev(parent, false)
{
    setObjectName(FormRegistry::formName(QStringLiteral("TFYetkiTDev")));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    tUser = std::make_unique<TDDSet>();
    tUser->setName(QStringLiteral("tUser"));
    tUser->setCommandText(QStringLiteral("SELECT  * FROM [USER] ORDER BY ADI "));
    tUser->eNotClrCT = true;
    if (FSDM)
        tUser->setDB(&FSDM->DB);

    TDDSet& list = *tDBG;
    list.eTableName = QStringLiteral("USERD");
    list.eOrder = QStringLiteral("KODU");
    AddFields(list, {{"USERDID", FieldKind::AutoInc, 0, "USERDID", false},
                     {"USERID", FieldKind::Integer, 0, "USERID", false},
                     {"FGRUBU", FieldKind::WideString, 15, "FGRUBU", false},
                     {"KODU", FieldKind::WideString, 15, "Grup Kodu"}});
    // Not stored in USERD: the row's KODU is searched among the users' KODU and the ADI found
    // there is shown. A row with code A thus shows the name of the user row with code A.
    DataField& name = list.addField(QStringLiteral("ADI"), FieldKind::WideString, 50, FieldRole::Lookup);
    name.setDisplayLabel(QStringLiteral("Grup Adı"));
    name.lookupDataSet = tUser.get();
    name.keyFields = QStringLiteral("KODU");
    name.lookupKeyFields = QStringLiteral("KODU");
    name.lookupResultField = QStringLiteral("ADI");
    AddFields(list, {{"FORM", FieldKind::WideString, 50, "Form Adı"},
                     {"LISTE", FieldKind::Boolean, 0, "Liste"},
                     {"EKLE", FieldKind::Boolean, 0, "Ekle"},
                     {"YENILE", FieldKind::Boolean, 0, "Yenile"},
                     {"SIL", FieldKind::Boolean, 0, "Sil"},
                     {"SEC", FieldKind::Boolean, 0, "Seç"},
                     {"COGALT", FieldKind::Boolean, 0, "Çoğalt"},
                     {"YAZDIR", FieldKind::Boolean, 0, "Yazdır"},
                     {"DETAY", FieldKind::Boolean, 0, "Detay"},
                     {"RAPOR", FieldKind::Boolean, 0, "Listele"}});

    GruplariEkle1 = AddMenuItem(*this, "GruplariEkle1", QStringLiteral("Grupları Ekle"));
    connect(GruplariEkle1, &QAction::triggered, this, guard([this](auto&&...) { GruplariEkle(); }));
    TumYetkileriVer1 = AddMenuItem(*this, "TumYetkileriVer1", QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"));
    connect(TumYetkileriVer1, &QAction::triggered, this, guard([this](auto&&...) { TumYetkiler(true); }));
    TumYetkileriAl1 = AddMenuItem(*this, "TumYetkileriAl1", QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"));
    connect(TumYetkileriAl1, &QAction::triggered, this, guard([this](auto&&...) { TumYetkiler(false); }));
    FormCreate();
}

TFYetkiTDev::~TFYetkiTDev()
{
    // The list's look-up lets go of the users before they go.
    if (DataField* name = tDBG ? tDBG->findField(QStringLiteral("ADI")) : nullptr)
        name->lookupDataSet = nullptr;
}

// The users have to be open before the list's rows look up their names. Once open they stay so,
// and reopening the list does not read them again.
void TFYetkiTDev::tDBGBeforeOpen()
{
    TFStdDev::tDBGBeforeOpen();
    if (!tUser->isActive())
        tUser->open();
}

void TFYetkiTDev::tDBGNewRecord()
{
    TFStdDev::tDBGNewRecord();
    // AddGroupsStatement compares the same caption, so a row added by hand also counts as present
    // for its group.
    tDBG->fieldByName(QStringLiteral("FORM")).setValue(RightsFormCaption);
}

// With groups A and B and a row for A already there, only B is inserted; a second run adds
// nothing. User rows whose YGRUBU is NULL are left out too, because NULL<>0 is not true in SQL.
QString TFYetkiTDev::AddGroupsStatement(const QString& formCaption)
{
    // NOT EXISTS: a row of USERD without a code must not keep every group out.
    return QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT U.KODU,")
        + SQLQuote(formCaption)
        + QStringLiteral(",1,1,1,1,1,1,1,1,1 FROM [USER] U WHERE U.YGRUBU<>0 AND NOT EXISTS (SELECT 1 FROM USERD D WHERE "
                         "D.KODU=U.KODU AND D.FORM=")
        + SQLQuote(formCaption) + QLatin1Char(')');
}

void TFYetkiTDev::GruplariEkle()
{
    if (!Confirm(QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")))
        return;
    // The insert bypasses the list's data set, so it is closed and opened again to show the new
    // rows.
    RunSQL(AddGroupsStatement(RightsFormCaption));
    tDBG->close();
    tDBG->open();
}

// Changes the current row only, then moves to the next one, so that repeated use works down the
// list row by row. An empty or closed list raises an error instead.
void TFYetkiTDev::TumYetkiler(bool grant)
{
    TDDSet& list = *tDBG;
    if (!list.isActive() || list.isEmpty())
        throw AppError(Translate(grant ? QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")
                                       : QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz...")));
    if (list.isBrowsing())
        list.edit();
    for (const char* column : RightColumns)
        list.fieldByName(QLatin1String(column)).setValue(grant);
    list.post();
    list.next();
}

} // namespace velmora
