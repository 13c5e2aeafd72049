/*
 * Creates forms through the registry, checks the user's rights, sets up filters and shows the
 * result as a tab or a modal dialog. Except in ShowTableList, the form is built before the check,
 * because the rights are looked up by its window title. FormOwner deletes the form when the
 * function ends, unless OpenForm releases it to live on as a tab. Global values such as
 * SelectedValue, BranchFilter and StdFormName are set on the way, so their assignments must stay
 * ahead of the exec call.
 */
#include "core/ui/FormOpener.h"

#include "core/logs/ErrorLog.h"

#include "core/settings/SettingsSeams.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTabBar.h"
#include "core/ui/ListForm.h"
#include "core/feedback/Messages.h"
#include "core/ui/TFSimple.h"
#include "core/ui/TFormML.h"
#include "core/rights/UserRights.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeySequence>
#include <QStackedWidget>
#include <QTabWidget>
#include <cstdlib>

namespace velmora {

namespace {

// Returned by SelectFromForm when the list form has set Secildi; it differs from QDialog's
// Accepted (1) and Rejected (0).
constexpr int ChosenResult = 99;

QString defaultRefusal(const QString& caption)
{
    return UserG + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + caption + QStringLiteral(" Formunu Açma Yetkisi Yok");
}

QString openRefusal(const QString& caption)
{
    return NoRightMessage.isEmpty() ? defaultRefusal(caption) : NoRightMessage;
}

// ShowFormModal and SelectFromForm word it without Turkish letters.
QString modalRefusal(const QString& caption)
{
    if (!NoRightMessage.isEmpty())
        return NoRightMessage;
    return UserG + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + caption + QStringLiteral(" Formunu Acma Yetkisi Yok");
}

// No parentheses are added, so a filter containing OR must bring its own: "A=1" and "B=2" become
// "A=1 AND B=2".
QString joinedFilter(const QString& own, const QString& added)
{
    return own.isEmpty() ? added : own + QStringLiteral(" AND ") + added;
}

bool hasPages(QWidget* form)
{
    return form->findChild<QWidget*>(QStringLiteral("PC")) != nullptr;
}

// A form without a widget named "PC", or with one of another class, is left as it is, since both
// casts then give null.
void selectPage(QWidget* form, int index)
{
    QWidget* pages = form->findChild<QWidget*>(QStringLiteral("PC"));
    if (auto* tabs = qobject_cast<QTabWidget*>(pages))
        tabs->setCurrentIndex(index);
    else if (auto* stack = qobject_cast<QStackedWidget*>(pages))
        stack->setCurrentIndex(index);
}

void bringForward(QWidget* form)
{
    if (form->isMinimized())
        form->showNormal();
    else
        form->show();
}

// Frees a form now, or at the next turn of the event loop when it is running; errors ignored.
void freeForm(QPointer<QDialog> form)
{
    if (!form)
        return;
    try {
        // The tab and the registry are dealt with while the object still exists. deleteLater only
        // queues the deletion, so code of the form further up the call stack can finish first.
        RemoveFormTab(form);
        FormRegistry::markFreed(form);
        form->hide();
        form->deleteLater();
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

// Frees the form when the scope ends, also when it ends by an exception.
class FormOwner {
public:
    explicit FormOwner(QDialog* form)
        : m_form(form)
    {
    }
    // The pointer is null after release() or when the form was already deleted elsewhere, and
    // deleting null does nothing.
    ~FormOwner() { delete m_form.data(); }
    FormOwner(const FormOwner&) = delete;
    FormOwner& operator=(const FormOwner&) = delete;
    QDialog* get() const { return m_form; }
    void release() { m_form = nullptr; }

private:
    QPointer<QDialog> m_form;
};

bool isLoginForm(const QString& formClass)
{
    return formClass.compare(QLatin1String("TFLogin"), Qt::CaseInsensitive) == 0
        || formClass.compare(QLatin1String("TFLogin2"), Qt::CaseInsensitive) == 0;
}

void reuse(QDialog* existing, int mode, const QString& filter)
{
    if (auto* list = dynamic_cast<ListForm*>(existing)) {
        // With an unchanged filter the query is not run again, so the tab keeps its rows.
        if (list->eFilter() != filter) {
            list->setEFilter(filter);
            list->reopenData();
        }
        if (mode == 1)
            list->editRow();
    }
    bringForward(existing);
    SelectFormTab(existing);
}

} // namespace

// For a list form, mode -1 starts a new row, 1 edits the record that filter finds, and other
// values list the rows, narrowed by a filter that is not empty. form points to the dialog while it
// is open and is null again after a modal or refused opening.
void OpenForm(const QString& formClass, QPointer<QDialog>& form, int mode, const QString& filter, bool modal,
              QWidget* sender)
{
    const bool tabbed = !modal && MdiMode;
    const QString name = FormRegistry::formName(formClass);
    if (tabbed) {
        EnsureFormTabBar();
        if (QDialog* existing = FormRegistry::findForm(name)) {
            form = existing;
            reuse(existing, mode, filter);
            return;
        }
    } else {
        // A leftover form of this name is discarded, because a modal opening starts from a fresh
        // one.
        freeForm(FormRegistry::findForm(name));
    }
    form = nullptr;

    FormOwner owner(FormRegistry::create(formClass));
    QDialog* created = owner.get();
    created->setObjectName(name);
    form = created;
    auto* list = dynamic_cast<ListForm*>(created);
    if (list && list->listKind() == ListForm::Kind::StdDev) {
        list->OrgEFilter = filter;
        list->FCSRFilitre = filter;
    }
    if (auto* based = qobject_cast<TFormML*>(created))
        based->FCSRSender = sender;
    // BranchId 3 gives " (SUBEID=03 OR SUBEID IS NULL OR SUBEID=0) ", so rows belonging to no
    // branch stay visible. With BranchId 0 the condition is always true but still valid inside a
    // WHERE clause.
    BranchFilter = BranchId != 0
        ? QStringLiteral(" (SUBEID=0%1 OR SUBEID IS NULL OR SUBEID=0) ").arg(BranchId)
        : QStringLiteral(" 1=1 ");
    if (list && hasPages(created))
        list->AP = std::abs(mode);
    if (list)
        list->Modal = !tabbed;
    if (auto* simple = qobject_cast<TFSimple*>(created))
        simple->Modal = modal;

    // The title is the key for the rights, so renaming a form's window changes which rights apply
    // to it.
    const QString caption = created->windowTitle();
    bool allowed = true;
    if (RightsActive && !isLoginForm(formClass)) {
        if (!list)
            allowed = HasEditRight(UserG, caption);
        else if (mode == 0)
            allowed = HasListRight(UserG, caption);
        else
            allowed = HasEditRight(UserG, caption) || HasSelectRight(UserG, caption);
    }
    if (!allowed) {
        // The owner's pointer turns null with this delete, so the form is not deleted again at the
        // end of the scope. caption is a copy and outlives the form for the message.
        delete created;
        form = nullptr;
        ShowMsg(openRefusal(caption));
        return;
    }

    const QString ownFilter = list ? list->eFilter() : QString();
    SelectedValue.clear();
    bool show = true;
    if (list) {
        if (mode == -1) {
            // The condition matches no row, so the form opens empty before the new row is added.
            list->setEFilter(QStringLiteral("1=0"));
            list->reopenData();
            list->insertRow();
        } else if (mode == 1) {
            list->setEFilter(filter);
            // The query must run with the new filter before hasRows can tell whether the record
            // exists.
            list->reopenData();
            if (list->hasRows()) {
                list->editRow();
            } else {
                ShowWarning(QStringLiteral("Aradığınız kayıt bulunmadı ! (") + list->commandText() + u')');
                show = false;
            }
        } else if (!filter.isEmpty()) {
            list->closeData();
            // Listing narrows the form's own filter, whereas modes -1 and 1 replace it.
            list->setEFilter(joinedFilter(ownFilter, filter));
        }
    } else {
        RecordFormName(caption);
    }

    if (tabbed) {
        // A tabbed form stays, also hidden after the warning of mode 1: the next opening
        // reuses it.
        owner.release();
        if (show) {
            created->show();
            AddFormTab(created->windowTitle(), created);
        }
        return;
    }
    if (show)
        created->exec();
    // The form may have been deleted while exec ran. list would then dangle, so the owner is asked
    // first.
    if (owner.get() && list)
        list->setEFilter(ownFilter);
    form = nullptr;
}

// Rights are checked only for forms based on TFormML: the list right for page 0, the edit right
// for other pages. A refusal returns 0, the same as a dialog that was rejected.
int ShowFormModal(const QString& formClass, QPointer<QDialog>& form, int pageIndex, QWidget* sender)
{
    FormOwner owner(FormRegistry::create(formClass));
    QDialog* created = owner.get();
    // A name the form gave itself is kept here, while OpenForm sets the registry's name
    // regardless.
    if (created->objectName().isEmpty())
        created->setObjectName(FormRegistry::formName(formClass));
    form = created;
    selectPage(created, pageIndex);
    auto* based = qobject_cast<TFormML*>(created);
    const QString caption = created->windowTitle();
    bool allowed = true;
    if (based && RightsActive) {
        allowed = pageIndex == 0 ? HasListRight(UserG, caption) : HasEditRight(UserG, caption);
        if (created->objectName() == QLatin1String("FLogin"))
            allowed = true;
    }
    if (based && sender)
        based->FCSRSender = sender;
    int result = 0;
    if (allowed)
        result = created->exec();
    else
        ShowMsg(modalRefusal(caption));
    form = nullptr;
    return result;
}

int SelectFromForm(const QString& formClass, QPointer<QDialog>& form, const QString& filter)
{
    FormOwner owner(FormRegistry::create(formClass));
    QDialog* created = owner.get();
    if (created->objectName().isEmpty())
        created->setObjectName(FormRegistry::formName(formClass));
    form = created;
    auto* list = dynamic_cast<ListForm*>(created);
    if (list) {
        if (list->listKind() == ListForm::Kind::StdDev) {
            list->FCSRFilitre = filter;
            list->Modal = true;
        }
        list->SecModu = true;
        list->AP = 0;
        selectPage(created, 0);
    }
    const QString caption = created->windowTitle();
    bool allowed = true;
    if (RightsActive)
        allowed = list ? HasListRight(UserG, caption) : HasEditRight(UserG, caption);
    // Stands in for an empty filter so that the joined text cannot end in a bare AND: "A=1"
    // becomes "A=1 AND  1=1 ".
    const QString rowFilter = filter.isEmpty() ? QStringLiteral(" 1=1 ") : filter;
    int result = 0;
    if (allowed) {
        // Cleared before the dialog runs, so a cancelled choice does not leave the value of an
        // earlier one.
        SelectedValue.clear();
        if (list)
            list->setEFilter(joinedFilter(list->eFilter(), rowFilter));
        else
            RecordFormName(caption);
        result = created->exec();
        if (owner.get() && list && list->Secildi)
            result = ChosenResult;
    } else {
        ShowMsg(modalRefusal(caption));
    }
    form = nullptr;
    return result;
}

int ShowTableList(const QString& tableOrSql, const QString& filter, const QString& caption)
{
    // Clears the name on each way out, including a refusal or an exception. It is declared before
    // the FormOwner and so destroyed after it, which means the name is still set while the form is
    // being deleted.
    struct ClearStdFormName {
        ~ClearStdFormName() { StdFormName.clear(); }
    } clearAfterwards;
    const qsizetype blank = tableOrSql.indexOf(u' ');
    // Only the first word is kept: "STOK WHERE X=1" gives "STOK".
    StdFormName = blank < 0 ? tableOrSql : tableOrSql.left(blank);

    // The rights use the title without the suffix: for "SUBELER" with no caption they are checked
    // under "SUBELER", while the window shows "SUBELER Listesi".
    const QString title = caption.isEmpty() ? tableOrSql : caption;
    if (RightsActive && !HasListRight(UserG, title)) {
        ShowMsg(defaultRefusal(title)); // the custom message is not used here
        return 0;
    }

    FormOwner owner(FormRegistry::create(QStringLiteral("TFStdDev")));
    QDialog* created = owner.get();
    auto* list = dynamic_cast<ListForm*>(created);
    if (!list)
        return 0;
    list->SecModu = true;
    list->AP = 0;
    selectPage(created, 0);
    list->setEFilter(filter);
    list->setTableSource(tableOrSql);
    const QString shown = caption.isEmpty() ? tableOrSql + QStringLiteral(" Listesi") : caption;
    created->setWindowTitle(shown);
    list->CTSG = shown;
    list->Modal = true;
    return created->exec();
}

void ShowNavForm(QObject* sender)
{
    if (!sender)
        return;
    // The form's name is the sender's name without its first four characters: "ABCDFStok" looks
    // for "FStok".
    if (QDialog* form = FormRegistry::findForm(sender->objectName().mid(4, 100))) {
        bringForward(form);
        form->raise();
        form->activateWindow();
    }
}

// The setting's name contains the button's text, so the text must be set first: "Yeni" reads
// "Standart Form Yeni Kısayolu". Call it once per button, since each call appends the shortcut to
// the tool tip.
void ApplyButtonShortcut(QAbstractButton* button)
{
    if (!button)
        return;
    const QString value = settingsSeams().getConfig(
        QStringLiteral("Sistem"), QStringLiteral("Standart Form ") + button->text() + QStringLiteral(" Kısayolu"),
        QString());
    if (value.isEmpty())
        return;
    button->setShortcut(QKeySequence(value, QKeySequence::PortableText));
    button->setToolTip(button->toolTip() + QStringLiteral(" (") + value + u')');
}

} // namespace velmora
