/*
 * Shows the audit rows of LOGLISTESI and offers two actions on the current one, chosen by its
 * ISLEM value. A "SIL" row can be turned back into an INSERT for the table it names, and the text
 * of an "SQL" row can be appended to the report workbench. Both read ICERIK1, which the record
 * page shows through a FieldBinder. The constructor sets up fields and page, and FormShow then
 * switches off the list's ways of editing.
 */
#include "forms/admin/TFLog.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "forms/admin/AdminFormParts.h"
#include "forms/admin/DeletedRowRestore.h"
#include "forms/admin/FieldBinder.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "platform/Errors.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The class name is the key for the form registry, the object name is how an open workbench is
// found again. They differ by the leading T and are not interchangeable.
const QString WorkbenchClass = QStringLiteral("TFRaporTas");
const QString WorkbenchName = QStringLiteral("FRaporTas");

// The workbench of the application, when one exists.
QDialog* findWorkbench()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == WorkbenchName && !FormRegistry::isFreed(widget))
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                return dialog;
    // Also reached when a widget has the right name but is freed already or is no dialog; the
    // caller then makes a new one.
    return nullptr;
}

// Accepts either kind of Qt text box. A null pointer fails both casts and ends in the same error,
// so the caller can pass the result of findChild unchecked.
void appendLine(QWidget* memo, const QString& line)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo))
        plain->appendPlainText(line);
    else if (auto* rich = qobject_cast<QTextEdit*>(memo))
        rich->append(line);
    else
        throw AppError(QStringLiteral("Rapor tasarım formunda SQL alanı (MM) yok."));
}

} // namespace

TFLog::TFLog(QWidget* parent)
    : TFStdDev(parent, false)
{
    setObjectName(FormRegistry::formName(QStringLiteral("TFLog")));
    setWindowTitle(QStringLiteral("Log Listesi"));
    TDDSet& list = *tDBG;
    list.eTableName = QStringLiteral("LOGLISTESI");
    // SAAT is text and sorts character by character: on the same date 14:05 comes before 09:30,
    // which follows the clock as long as hours have their leading zero.
    list.eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    // A viewer: no row is added or deleted here.
    list.eAllowedUpdateKinds = TUpdateKinds(ukModify);
    AddFields(list, {{"LOGID", FieldKind::AutoInc, 0, "Log No", false},
                     {"TARIH", FieldKind::DateTime, 0, "Tarih"},
                     {"SAAT", FieldKind::WideString, 11, "Saat"},
                     {"KULLANICI", FieldKind::WideString, 15, "Kullanıcı"},
                     {"ISLEM", FieldKind::WideString, 25, "İşlem"},
                     {"TABLOADI", FieldKind::WideString, 15, "Table"},
                     {"ICERIK1", FieldKind::WideMemo, 0, "İçerik", false},
                     {"KAYITNO", FieldKind::WideString, 25, "Kayıt No"},
                     {"DEGISIKLIK", FieldKind::WideString, 100, "Değişiklik"}});
    buildRecordPage();
    SQLRaporTasarimaGonder1 = AddMenuItem(*this, "SQLRaporTasarmaGnder1", QStringLiteral("SQL Rapor Tasarıma Gönder"));
    // The slot runs inside guard because the method can throw AppError, and an exception must not
    // travel through Qt's signal dispatch.
    connect(SQLRaporTasarimaGonder1, &QAction::triggered, this, guard([this](auto&&...) { SQLRaporTasarimaGonder(); }));
    FormCreate();
}

// Defaulted here, not in the header, since unique_ptr needs the complete FieldBinder to delete it
// and the header only declares that class.
TFLog::~TFLog() = default;

void TFLog::buildRecordPage()
{
    QWidget* panel = AddRecordPanel(*this);
    auto* layout = new QVBoxLayout(panel);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    m_binder = std::make_unique<FieldBinder>(*tDBG);
    const std::pair<const char*, const char*> shown[] = {
        {"TARIH", "Tarih"}, {"SAAT", "Saat"}, {"TABLOADI", "Dosya"}, {"KULLANICI", "Kullanıcı"}, {"DEGISIKLIK", "Değişiklik"}};
    for (const auto& [field, caption] : shown) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        fields->addRow(QString::fromUtf8(caption), edit);
        // The last argument marks the boxes as view-only; an audit row is shown here, not edited.
        m_binder->bind(edit, QLatin1String(field), true);
    }
    BtnGeriAl = new QPushButton(QStringLiteral("Silinen Kayıdı Geri Al"), panel);
    BtnGeriAl->setObjectName(QStringLiteral("BtnGeriAl"));
    connect(BtnGeriAl, &QPushButton::clicked, this, guard([this](auto&&...) { SilinenKayitGeriAl(); }));
    layout->addWidget(BtnGeriAl, 0, Qt::AlignLeft);
    DBMemo1 = new QPlainTextEdit(panel);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    UseFixedPitch(DBMemo1);
    m_binder->bind(DBMemo1, QStringLiteral("ICERIK1"), true);
    layout->addWidget(DBMemo1, 1);
    if (auto* recordLayout = qobject_cast<QVBoxLayout*>(Panel3->layout()))
        recordLayout->setStretchFactor(panel, 1);

    DBNavigator1 = new QToolBar(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    QAction* prior = DBNavigator1->addAction(QStringLiteral("Önceki"));
    prior->setObjectName(QStringLiteral("DBNavigator1Prior"));
    // The buttons can be pressed while the list is closed, so moving is tried only on an open data
    // set.
    connect(prior, &QAction::triggered, this, guard([this](auto&&...) {
                if (tDBG->isActive())
                    tDBG->prior();
            }));
    QAction* next = DBNavigator1->addAction(QStringLiteral("Sonraki"));
    next->setObjectName(QStringLiteral("DBNavigator1Next"));
    connect(next, &QAction::triggered, this, guard([this](auto&&...) {
                if (tDBG->isActive())
                    tDBG->next();
            }));
    // With three items the index is 2, so the toolbar takes that place and the last item moves on
    // to 3.
    if (auto* formLayout = qobject_cast<QVBoxLayout*>(this->layout()))
        formLayout->insertWidget(formLayout->count() - 1, DBNavigator1); // above the status bar
}

// The base class goes first so that these settings have the last word. The three grid flags take
// effect through applyOptions, and without auto-edit, typing does not put the row into edit mode.
void TFLog::FormShow()
{
    TFStdDev::FormShow();
    for (const char* name : {"AEkle", "ASil", "ACogalt"})
        if (QAction* act = action(QLatin1String(name)))
            act->setEnabled(false);
    DBG->options().editing = false;
    DBG->options().inserting = false;
    DBG->options().appending = false;
    DBG->applyOptions();
    dsDBG->setAutoEdit(false);
}

// Asks for the password before it looks at the row, so the prompt appears even when the row turns
// out not to be a deletion.
void TFLog::SilinenKayitGeriAl()
{
    if (!AskSystemPassword())
        return;
    TDDSet& list = *tDBG;
    if (!list.isActive() || list.isEmpty() || list.fieldByName(QStringLiteral("ISLEM")).asString() != QLatin1String("SIL"))
        throw AppError(Translate(QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir.")));
    const QString table = list.fieldByName(QStringLiteral("TABLOADI")).asString();
    const QString content = list.fieldByName(QStringLiteral("ICERIK1")).asString();

    TVelmoraDB& db = FSDM->DB;
    TDDSet columns(&db);
    TDDSet* opened = &columns;
    // TOP 0 fetches no rows but still describes the table's columns, which insertStatement needs
    // to turn the logged text into an INSERT.
    OpenQueryDataSet(opened, QStringLiteral("SELECT TOP 0 * FROM ") + DeletedRowRestore::bracketed(table), &db);
    if (!columns.isActive())
        return;
    const QString failed = QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ");
    // Building and running the statement share one handler, so an AppError from either is shown
    // with its reason. The column query is closed once the statement is ready, before the insert
    // runs on the same connection.
    try {
        const QString statement = DeletedRowRestore::insertStatement(table, content, columns);
        columns.close();
        DeletedRowRestore::execute(db, statement);
    } catch (const AppError& e) {
        ShowMsg(failed + e.message());
        return;
    }
    ShowMsg(QStringLiteral("Silinen kayıt tabloya tekrar eklendi."));
}

// Does nothing, without a message, unless the current row is an "SQL" row; the password is asked
// only after that.
void TFLog::SQLRaporTasarimaGonder()
{
    TDDSet& list = *tDBG;
    if (!list.isActive() || list.isEmpty() || list.fieldByName(QStringLiteral("ISLEM")).asString() != QLatin1String("SQL"))
        return;
    if (!AskPassword(QStringLiteral("Jzgpz Nikskvnp Cfwsu Tzxakzm"), QString()))
        return;
    if (!FormRegistry::isRegistered(WorkbenchClass)) {
        ShowWarning(QStringLiteral("Rapor tasarımı bu sürümde henüz kullanılamıyor."));
        return;
    }
    // Turns every double quote into a single one, so KODU="A" arrives as KODU='A'.
    const QString statement = list.fieldByName(QStringLiteral("ICERIK1")).asString().replace(u'"', u'\'');
    QDialog* existing = findWorkbench();
    // Owns only a dialog made here, which is deleted after exec returns or when appendLine throws.
    // A workbench that was already there is used but left alive.
    std::unique_ptr<QDialog> created;
    if (!existing) {
        created.reset(FormRegistry::create(WorkbenchClass));
        created->setObjectName(WorkbenchName);
    }
    QDialog* workbench = existing ? existing : created.get();
    appendLine(workbench->findChild<QWidget*>(QStringLiteral("MM")), statement);
    workbench->exec();
}

} // namespace velmora
