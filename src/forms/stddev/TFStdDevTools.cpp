// Standard list form: the tools (required fields, record history, form rights, form settings,
// selection, rows from a file), the navigators of the record and detail grids, and the keys.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsStore.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "core/feedback/Prompter.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/TFLCSecim.h"
#include "core/rights/UserRights.h"
#include "core/util/Launchers.h"
#include "core/util/ProgramIdentity.h"
#include "forms/stddev/AdminFilters.h"
#include "forms/stddev/GridNavigator.h"
#include "forms/stddev/ListFormLayout.h"
#include "forms/stddev/ListGridView.h"
#include "platform/dataset/DataSetXmlFile.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace velmora {

namespace {

// Hands the form every key pressed in it before the focused control sees it.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(TFStdDev* form) : QObject(form), m_form(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Each key once: when it reaches the focused control (or the form without one).
        QWidget* focused = QApplication::focusWidget();
        if (widget != (focused ? focused : m_form) || widget->window() != m_form)
            return false;
        bool dropped = false;
        guarded([&] { dropped = m_form->FormKeyDown(static_cast<QKeyEvent*>(event)); });
        return dropped;
    }

private:
    TFStdDev* m_form;
};

// Forms on which Ctrl+Ins keeps its own meaning on the record page.
bool keepsCtrlInsert(const QString& formName)
{
    for (const char* name : {"FAdisyon", "FMuhFisi", "FStokFis", "FFaturaT", "FSiparis", "FUretimTalep"})
        if (formName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ListGridView* gridOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* view = qobject_cast<ListGridView*>(w))
            return view;
    return nullptr;
}

// Del in a grid cell of a lookup column with a value: the lookup's key fields become NULL.
bool clearLookupCell(ListGridView& view)
{
    DataSet* data = view.dataSet();
    const QModelIndex index = view.table()->currentIndex();
    if (!data || !data->isActive() || !index.isValid())
        return false;
    const DataField* field = data->findField(view.columnFieldName(index.column()));
    if (!field || field->role() != FieldRole::Lookup || field->isNull())
        return false;
    if (data->isBrowsing())
        data->edit();
    for (const QString& key : field->keyFields.split(u';', Qt::SkipEmptyParts))
        data->fieldByName(key.trimmed()).clear();
    return true;
}

} // namespace

void TFStdDev::wireTools()
{
    const auto on = [this](const char* name, auto fn) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, guard([this, fn](auto&&...) { (this->*fn)(); }));
    };
    addListAction(QStringLiteral("btnFormCalismaParametreleri"), QStringLiteral("Form Çalışma Parametreleri"));
    addListAction(QStringLiteral("BBDosyadanOku"), QStringLiteral("Dosyadan Oku"));
    on("AZorunlu", &TFStdDev::AZorunluExecute);
    on("AKayitGecmisi", &TFStdDev::AKayitGecmisiExecute);
    on("AKayitGecmisi2", &TFStdDev::AKayitGecmisiExecute);
    on("AYetkiler", &TFStdDev::AYetkilerExecute);
    on("AYetkiler2", &TFStdDev::AYetkilerExecute);
    on("btnFormCalismaParametreleri", &TFStdDev::btnFormCalismaParametreleriClick);
    on("ATumunuSec", &TFStdDev::ATumunuSecExecute);
    on("ATumBirak", &TFStdDev::ATumBirakExecute);
    on("BBDosyadanOku", &TFStdDev::BBDosyadanOkuExecute);
    on("AExceldenOku", &TFStdDev::ExceldenOku);

    if (auto* tools = findChild<QMenu*>(QStringLiteral("mnuAraclar"))) {
        QAction* before = tools->actions().value(0);
        for (const char* name : std::initializer_list<const char*>{"AKayitGecmisi2", "AYetkiler2", "btnFormCalismaParametreleri", nullptr, "ATumunuSec",
                                 "ATumBirak", "BBDosyadanOku", nullptr}) {
            if (name)
                tools->insertAction(before, action(QLatin1String(name)));
            else
                tools->insertSeparator(before);
        }
    }

    const auto navigator = [](ListGridView* view, const char* name) {
        auto* bar = new GridNavigator(view);
        bar->setObjectName(QLatin1String(name));
        view->layout()->addWidget(bar);
        return bar;
    };
    RDBDNavigator = navigator(RDBD, "RDBDNavigator");
    RDBDNavigator->onButtonClick = [this](int button) { return RDBDNavigatorButtonClick(button); };
    DBDNavigator = navigator(DBD, "DBDNavigator");
    DBDNavigator->onButtonClick = [this](int button) { return DBDNavigatorButtonClick(button); };
    connect(RDBD->table(), &QAbstractItemView::doubleClicked, this, guard([this](auto&&...) {
                if (!RDBD || !RDBD->dataSet() || !RDBD->dataSet()->isActive())
                    return;
                // The new row's first column opens for typing, so the clicked cell opens none.
                if (RDBD->gridView()->inserting())
                    RDBD->gridView()->appendRowAndEdit();
                else
                    RDBD->dataSet()->append();
            }));
    new KeyPreview(this);
}

void TFStdDev::AZorunluExecute()
{
    if (UserLevel < 5)
        ShowError(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
    if (!tGrid)
        return;
    QStringList names;
    QList<bool> ticked;
    for (int i = 0; i < tGrid->fieldCount(); ++i) {
        names << tGrid->field(i).fieldName();
        ticked << tGrid->field(i).isRequired();
    }
    TFLCSecim dialog(this);
    dialog.setEntries(names, ticked);
    if (dialog.exec() != 1)
        return;
    ticked = dialog.checkedStates();
    QString text;
    for (int i = 0; i < tGrid->fieldCount() && i < ticked.size(); ++i) {
        tGrid->field(i).setRequired(ticked.at(i));
        if (ticked.at(i))
            text += names.at(i) + u',';
    }
    ListFormLayout::saveRequiredFields(objectName(), text);
    ZorunluAlan = text;
}

void TFStdDev::AKayitGecmisiExecute()
{
    AktifTableBul();
    if (!AktifTable || !AktifTable->isActive() || AktifTable->isEmpty() || AktifTable->fieldCount() == 0)
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFLog"), form, 0, LogFilterOfRow(AktifTable->field(0).asString(), AktifTable->TableNameFind()),
             true, this);
}

void TFStdDev::AYetkilerExecute()
{
    if (!AskSystemPassword())
        return;
    const QString caption = windowTitle();
    RightsFormCaption = caption;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFYetkiTDev"), form, 0, RightsFilter(caption), true, this);
    ClearRightsCache();
}

void TFStdDev::btnFormCalismaParametreleriClick()
{
    if (!AskSystemPassword())
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFConfig"), form, 0, ConfigFilterOfForm(windowTitle()), true, this);
    ClearConfigCache();
}

void TFStdDev::ATumunuSecExecute()
{
    AktifTblViewBul();
    if (AktifTblView)
        AktifTblView->gridView()->selectAll();
}

void TFStdDev::ATumBirakExecute()
{
    AktifTblViewBul();
    if (AktifTblView)
        AktifTblView->gridView()->selectNone();
}

void TFStdDev::BBDosyadanOkuExecute()
{
    if (!tRec())
        return;
    const QString path = AskOpenFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Dosyadan Oku"));
    if (path.isEmpty())
        return;
    const QueryResult rows = DataSetXmlFile::load(path);
    if (!tRec()->isActive())
        tRec()->open();
    DataSetXmlFile::appendRows(*tRec(), rows);
}

bool TFStdDev::RDBDNavigatorButtonClick(int button)
{
    if (!RDBD)
        return false;
    if (button == GridNavigator::Bookmark) {
        RDBD->options().columnAutoWidth = !RDBD->options().columnAutoWidth;
        RDBD->applyOptions();
        return true;
    }
    if (button == GridNavigator::Filter) {
        ListGridView::Options& options = RDBD->options();
        options.filterRowVisible = !options.filterRowVisible;
        options.gridMode = !options.filterRowVisible;
        RDBD->applyOptions();
        // Text comparisons of the filter are case-insensitive in both dialects.
        RDBD->gridView()->filterRow()->setFilterActive(options.filterRowVisible);
        return true;
    }
    return false;
}

bool TFStdDev::DBDNavigatorButtonClick(int button)
{
    if (!DBD)
        return false;
    if (button == GridNavigator::Bookmark) {
        DBD->options().columnAutoWidth = !DBD->options().columnAutoWidth;
        DBD->applyOptions();
        return true;
    }
    return button == GridNavigator::Filter;
}

bool TFStdDev::FormKeyDown(QKeyEvent* event)
{
    QWidget* focused = QApplication::focusWidget();
    SetStatusText(focused ? focused->objectName() : QString(), 0);
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    const bool listPage = PC && PC->currentWidget() == TSG;

    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key == Qt::Key_F12) {
            RunCalculator();
            return true;
        }
        if (key == Qt::Key_F11) {
            if (FormRegistry::isRegistered(QStringLiteral("TFRehber"))) {
                QPointer<QDialog> directory;
                ShowFormModal(QStringLiteral("TFRehber"), directory, 0, this);
            }
            return true;
        }
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete)
        return true;
    if (mods == Qt::ControlModifier && key == Qt::Key_Insert) {
        if (onRecordPage() && !keepsCtrlInsert(objectName()) && tGrid && tGrid->isActive()) {
            if (tGrid->isBrowsing())
                tGrid->edit();
            tGrid->post();
            tGrid->insert();
            return true;
        }
        return false;
    }
    if (mods != Qt::NoModifier && mods != Qt::KeypadModifier)
        return false;

    if (key == Qt::Key_Home || key == Qt::Key_End) {
        TDDSet* data = listPage ? tGrid : onDetailPage() ? tDetay : nullptr;
        if (data && data->isActive() && data->isBrowsing())
            key == Qt::Key_Home ? data->first() : data->last();
        return false;
    }
    auto* combo = qobject_cast<QComboBox*>(focused);
    if (!combo && focused)
        combo = qobject_cast<QComboBox*>(focused->parentWidget()); // the line edit of an editable box
    const bool listOpen = combo && combo->view() && combo->view()->isVisible();
    if (key == Qt::Key_Delete) {
        if (combo && !gridOf(combo)) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->clearEditText();
            combo->showPopup();
            return true;
        }
        if (ListGridView* view = gridOf(focused); view && focused == view->table())
            return clearLookupCell(*view);
        return false;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && combo && !listOpen && !gridOf(combo)) {
        combo->showPopup();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!focused || gridOf(focused) || listOpen || qobject_cast<QTextEdit*>(focused)
            || qobject_cast<QPlainTextEdit*>(focused))
            return false;
        focusNextChild();
        if (listPage)
            RecordNoShow();
        return true;
    }
    return false;
}

void TFStdDev::showSaveError(const QString& text)
{
    MessageDialogRequest request;
    request.kind = MessageKind::Error;
    request.originalText = text;
    request.text = text;
    if (TranslationActive) {
        // A message without a translation comes back as its folded key.
        const QString translated = Translate(text, true);
        if (FoldTurkish(translated).toUpper() != FoldTurkish(text).toUpper())
            request.text = translated;
    }
    Prompter::instance().messageDialog(request);
}

} // namespace velmora
