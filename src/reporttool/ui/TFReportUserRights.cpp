/*
 * Shows the rows of RT_USERRIGHTS as a list with two lookup columns, the group name from the
 * shared user set FSDM->tUser and the report title from the form's own TRT_REPORTS. The
 * constructor sets up fields and lookups, tDBGBeforeOpen opens the lookup sets ahead of the list,
 * and FormShow takes the report id from the filter and enables the button that adds missing
 * groups. The shared user set is filtered while a group-name editor is open, so each path that
 * ends the editing, the destructor included, has to lift that filter again.
 */
#include "reporttool/ui/TFReportUserRights.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormRegistry.h"
#include "forms/admin/AdminFormParts.h"
#include "forms/stddev/ListGridView.h"
#include "platform/dataset/DataField.h"
#include "platform/grid/ui/GridCellDelegate.h"

#include <QAction>
#include <QRegularExpression>
#include <QTableView>

namespace velmora {
namespace {

TVelmoraDB* setupConnection()
{
    return FSDM ? &FSDM->DictionaryDB() : nullptr;
}

// Sets a lookup field: the value of key in the list's row is matched with lookupKey in rows, and
// result is the column to show. For the group name, USERCODE is matched with KODU and gives ADI.
// The field keeps a plain pointer, so rows must outlive it or be taken off first.
void lookUp(DataField& field, DataSet* rows, const char* key, const char* lookupKey, const char* result)
{
    field.lookupDataSet = rows;
    field.keyFields = QLatin1String(key);
    field.lookupKeyFields = QLatin1String(lookupKey);
    field.lookupResultField = QLatin1String(result);
}

// The group-name column's editor: the user list narrowed to groups while it is open.
class GroupNameDelegate final : public GridCellDelegate {
public:
    GroupNameDelegate(TFReportUserRights& form, QObject* parent)
        : GridCellDelegate(nullptr, parent)
        , m_form(form)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The filter goes on before the base class builds the editor, so the editor starts with
        // the groups alone.
        m_form.DBGUSERGNAMEPropertiesInitPopup();
        return GridCellDelegate::createEditor(parent, option, index);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The editor is given up first, then the full user list comes back for the lookups of the
        // other rows.
        GridCellDelegate::destroyEditor(editor, index);
        m_form.DBGUSERGNAMEPropertiesCloseUp();
    }

private:
    TFReportUserRights& m_form;
};

} // namespace

TFReportUserRights::TFReportUserRights(QWidget* parent)
    : TFStdDev(parent, false)
{
    setObjectName(FormRegistry::formName(QStringLiteral("TFReportUserRights")));
    setWindowTitle(QStringLiteral("Rapor Yetkileri"));

    TRT_REPORTS = std::make_unique<TDDSet>();
    TRT_REPORTS->setName(QStringLiteral("TRT_REPORTS"));
    TRT_REPORTS->setCommandText(QStringLiteral("SELECT  * FROM [RT_REPORTS] WITH(NOLOCK) "));
    TRT_REPORTS->eTableName = QStringLiteral("RT_REPORTS");
    TRT_REPORTS->eNotClrCT = true;
    TRT_REPORTS->setDB(setupConnection());
    AddFields(*TRT_REPORTS, {{"REPORTID", FieldKind::Integer, 0, "REPORTID"},
                             {"TITLE", FieldKind::WideString, 100, "TITLE"},
                             {"GUID", FieldKind::WideString, 50, "GUID"}});

    TDDSet& list = *tDBG;
    list.setDB(setupConnection());
    list.eTableName = QStringLiteral("RT_USERRIGHTS");
    AddFields(list, {{"RT_USERRIGHTSID", FieldKind::AutoInc, 0, "RT_USERRIGHTSID", false},
                     {"USERCODE", FieldKind::WideString, 15, "Kullanıcı Grubu"}});
    DataField& groupName = list.addField(QStringLiteral("USERGNAME"), FieldKind::WideString, 50, FieldRole::Lookup);
    groupName.setDisplayLabel(QStringLiteral("Kullanıcı Grup Adı"));
    lookUp(groupName, FSDM ? &FSDM->tUser : nullptr, "USERCODE", "KODU", "ADI");
    DataField& reportName = list.addField(QStringLiteral("RAPORADI"), FieldKind::WideString, 100, FieldRole::Lookup);
    reportName.setDisplayLabel(QStringLiteral("Rapor Adı"));
    lookUp(reportName, TRT_REPORTS.get(), "REPORTID", "REPORTID", "TITLE");
    // RIGHTS is a small integer the list shows as a check box: ticked 1, not ticked 0.
    AddFields(list, {{"RIGHTS", FieldKind::Boolean, 0, "Raporu Görsün"},
                     {"REPORTID", FieldKind::Integer, 0, "REPORTID", false}});

    dxBarButton1 = AddMenuItem(*this, "dxBarButton1", QStringLiteral("Kullanıcı Gruplarını Ekle"));
    dxBarButton1->setToolTip(QStringLiteral("Kullanıcı Gruplarını Ekle"));
    // Stays off until FormShow has found a report id in the filter.
    dxBarButton1->setEnabled(false);
    connect(dxBarButton1, &QAction::triggered, this, guard([this](auto&&...) { dxBarButton1Click(); }));
    FormCreate();
}

TFReportUserRights::~TFReportUserRights()
{
    // FSDM->tUser is shared and outlives the form; closing the form with an editor open would
    // otherwise leave it filtered for its other users.
    DBGUSERGNAMEPropertiesCloseUp();
    if (tDBG) {
        // TRT_REPORTS is a member of this class and is destroyed before the base class part that
        // holds tDBG. Taking the lookups off keeps the list's fields from pointing at a set that
        // is gone.
        for (const char* name : {"USERGNAME", "RAPORADI"}) {
            if (DataField* field = tDBG->findField(QLatin1String(name)))
                field->lookupDataSet = nullptr;
        }
    }
}

int TFReportUserRights::ReportIdOfFilter(const QString& filter)
{
    // The 0 before the id is required: "REPORTID=012" gives 12, while "REPORTID=12" and
    // "REPORTID=0" give 0. Nine digits at most keep the number within an int, and the word
    // boundary refuses a longer number instead of cutting it.
    static const QRegularExpression id(QStringLiteral("REPORTID\\s*=\\s*0([0-9]{1,9})\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = id.match(filter);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void TFReportUserRights::tDBGBeforeOpen()
{
    TFStdDev::tDBGBeforeOpen();
    // Sets that are already open are left as they are; tUser may be in use elsewhere.
    if (!TRT_REPORTS->isActive())
        TRT_REPORTS->open();
    if (FSDM && !FSDM->tUser.isActive())
        FSDM->tUser.open();
}

void TFReportUserRights::FormShow()
{
    TFStdDev::FormShow();
    for (int column = 0; DBG && DBG->table() && column < DBG->columnCount(); ++column) {
        // The cast finds a delegate set by an earlier show, so showing the form again does not add
        // another.
        if (DBG->columnFieldName(column) == QLatin1String("USERGNAME")
            && !dynamic_cast<GroupNameDelegate*>(DBG->table()->itemDelegateForColumn(column)))
            DBG->table()->setItemDelegateForColumn(column, new GroupNameDelegate(*this, DBG->table()));
    }
    // Read afresh on every show: a list opened for no report adds rows for none.
    m_reportId = ReportIdOfFilter(eFilter());
    dxBarButton1->setEnabled(m_reportId > 0);
}

void TFReportUserRights::dxBarButton1Click()
{
    if (m_reportId <= 0 || !FSDM)
        return;
    // Adds a row with RIGHTS 1 for each group (YGRUBU 1) that has none for this report. Rows
    // already there keep their RIGHTS, even 0, and a second click finds nothing to add. Both
    // parameters are the report id, first as the value stored and then as the limit of the inner
    // SELECT. ISNULL matters there: a single NULL in a NOT IN list would make the test fail for
    // every group.
    FSDM->DB.execute(QStringLiteral("INSERT INTO RAVUVIRIVA..RT_USERRIGHTS (USERCODE,RIGHTS,REPORTID) SELECT KODU,1,? "
                                    "FROM [USER] WHERE ISNULL(YGRUBU,0)=1  AND KODU NOT IN(SELECT DISTINCT "
                                    "ISNULL(USERCODE,'') FROM RAVUVIRIVA..RT_USERRIGHTS WHERE REPORTID=?)"),
                     {m_reportId, m_reportId});
    // The rows were written past the list's data set, so it is opened again to read them.
    tDBG->close();
    tDBG->open();
}

void TFReportUserRights::DBGUSERGNAMEPropertiesInitPopup()
{
    if (!FSDM)
        return;
    DataSet& users = FSDM->tUser;
    // Function and text state the same condition and are both in place before the filter is
    // switched on. A set without the field YGRUBU shows no rows.
    users.events.filterRecord = [](DataSet& rows) {
        const DataField* group = rows.findField(QStringLiteral("YGRUBU"));
        return group && group->asInteger() == 1;
    };
    users.setFilterText(QStringLiteral("YGRUBU=1"));
    users.setFiltered(true);
}

void TFReportUserRights::DBGUSERGNAMEPropertiesCloseUp()
{
    if (!FSDM)
        return;
    DataSet& users = FSDM->tUser;
    // Nothing to undo, as when the destructor runs after the editor has already closed.
    if (!users.isFiltered() && users.filterText().isEmpty())
        return;
    // Undone in the reverse order of the popup: the filter is off before its text and function go.
    users.setFiltered(false);
    users.setFilterText(QString());
    users.events.filterRecord = nullptr;
}

void InstallReportToolForms()
{
    FormRegistry::registerClass<TFReportUserRights>(QStringLiteral("TFReportUserRights"));
}

} // namespace velmora
