#include "reporttool/ui/TfrmDesign.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/TsqlBatch.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/ui/ClipboardText.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridCellDelegate.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/GridPageSetupDialog.h"
#include "reporttool/ui/DesignEditorKinds.h"
#include "reporttool/ui/SqlMemo.h"
#include "reporttool/ui/TFReportingTableWizard.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

using design::kCurrency;
using design::kDate;
using design::kLookup;

TfrmDesign::TfrmDesign(QWidget* parent)
    : QWidget(parent)
    , Q(std::make_unique<DataSet>())
    , repCurrFormat({QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00(A);#,##0.00(B);''"),
                     QStringLiteral("#,##0.00 ;-#,##0.00 ;''"), QStringLiteral("#,##0.00 TL;-#,##0.00 TL; "),
                     QStringLiteral("###0")})
    , repDateFormat({QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd.MM.yy"), QStringLiteral("dd.MMM.yyyy"),
                     QStringLiteral("dd.MMMM.yyyy, ddd"), QStringLiteral("dd.MMMM.yyyy, dddd"),
                     QStringLiteral("yyyy-MM-dd")})
    , repType({{QString(), QString()},
               {QStringLiteral("Sayı"), kCurrency},
               {QStringLiteral("Tarih"), kDate},
               {QStringLiteral("Açılan Liste"), kLookup},
               {QStringLiteral("İşaret Kutusu"), QStringLiteral("TcxCheckBoxProperties")},
               {QStringLiteral("Metin"), QStringLiteral("TcxTextEditProperties")}})
    , repDateKind({QStringLiteral("ckTarih"), QStringLiteral("ckTarihSaat")})
{
    setObjectName(QStringLiteral("frmDesign"));
    Q->setName(QStringLiteral("Q"));
    tableWizard = [](TVelmoraDB* cnn) { return TFReportingTableWizard::ShowWizard(cnn); };
    pageSetupDialog = [](GridPageSettings& page, QWidget* parent) { return GridPageSetupDialog::edit(page, parent); };
    showModal = [](QWidget* window) {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->exec();
    };
    buildControls();
    buildActions();
    updateActions();
}

TfrmDesign::~TfrmDesign()
{
    FDestroying = true;
    releaseDataModule();
    FreeGridView(FGridView);
}

void TfrmDesign::releaseDataModule()
{
    // The data module outlives the frame: it keeps no view or definition of ours.
    TfReportToolDM& dm = fReportToolDM();
    if (FGridView && dm.DBG == FGridView)
        dm.DBG = nullptr;
    if (FDesigner && dm.designer() == FDesigner)
        dm.SetReportDesign(nullptr);
}

void TfrmDesign::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter);

    auto* memoBox = new QWidget(splitter);
    auto* memoLayout = new QVBoxLayout(memoBox);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    auto* memo = new SqlMemo(memoBox);
    FMemo = memo;
    FMemo->setObjectName(QStringLiteral("FMemo"));
    FMemoFooter = new QLabel(memoBox);
    FMemoFooter->setObjectName(QStringLiteral("FMemoFooter"));
    memoLayout->addWidget(FMemo, 1);
    memoLayout->addWidget(FMemoFooter);
    memoBox->setMinimumHeight(60);
    connect(FMemo, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = FMemo->textCursor();
        FMemoFooter->setText(QStringLiteral("%1: %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    });
    emit FMemo->cursorPositionChanged();

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    txtReportTitle = new QLineEdit(lower);
    txtReportTitle->setObjectName(QStringLiteral("txtReportTitle"));
    txtReportTitle->setAlignment(Qt::AlignCenter);
    lowerLayout->addWidget(txtReportTitle);

    DPage = new QTabWidget(lower);
    DPage->setObjectName(QStringLiteral("DPage"));
    auto* listPage = new QSplitter(Qt::Horizontal, DPage);
    listPage->setObjectName(QStringLiteral("Liste"));
    cxGrid1 = new QWidget(listPage);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(listPage);
    panel->setFixedWidth(201);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(new QLabel(QStringLiteral("Rapor Id"), panel));
    txtReportId = new QLineEdit(panel);
    txtReportId->setObjectName(QStringLiteral("txtReportId"));
    txtReportId->setReadOnly(true);
    txtReportIdButton = txtReportId->addAction(QIcon(), QLineEdit::TrailingPosition);
    txtReportIdButton->setText(QStringLiteral("..."));
    txtReportIdButton->setObjectName(QStringLiteral("txtReportIdButton"));
    connect(txtReportIdButton, &QAction::triggered, this, guard([this](auto&&...) { ReportIdButtonClick(); }));
    panelLayout->addWidget(txtReportId);
    panelLayout->addWidget(new QLabel(QStringLiteral("Anahtar Alan"), panel));
    cbKeyFields = new QComboBox(panel);
    cbKeyFields->setObjectName(QStringLiteral("cbKeyFields"));
    cbKeyFields->setEditable(true);
    panelLayout->addWidget(cbKeyFields);
    cxVerticalGrid1 = new PropertyGrid(panel);
    cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
    panelLayout->addWidget(cxVerticalGrid1, 1);
    DPage->addTab(listPage, QStringLiteral("Liste"));
    auto* crossPage = new QWidget(DPage);
    crossPage->setObjectName(QStringLiteral("Capraz"));
    DPage->addTab(crossPage, QStringLiteral("Çapraz"));
    lowerLayout->addWidget(DPage, 1);
    splitter->setSizes({134, 400});

    popFooter = new QMenu(this);
    popFooter->setObjectName(QStringLiteral("popFooter"));
    auto* kinds = new QActionGroup(popFooter);
    const std::pair<QString, int> footerItems[] = {{QStringLiteral("Toplam"), 1}, {QStringLiteral("En Az"), 2},
                                                   {QStringLiteral("En Fazla"), 3}, {QStringLiteral("Adet"), 4},
                                                   {QStringLiteral("Ortalama"), 5}, {QStringLiteral("Yok"), 0}};
    for (const auto& [caption, tag] : footerItems) {
        if (tag == 0)
            popFooter->addSeparator();
        QAction* item = popFooter->addAction(caption);
        item->setCheckable(true);
        item->setData(tag);
        kinds->addAction(item);
        connect(item, &QAction::triggered, this, guard([this, tag = tag](auto&&...) { FooterMenuChosen(tag); }));
    }
    popContent = new QMenu(this);
    popContent->setObjectName(QStringLiteral("popContent"));
    popCopy = popContent->addAction(QStringLiteral("Tüm Ayarlamaları Kopyala"));
    popPaste = popContent->addAction(QStringLiteral("Yapıştır"));
    connect(popCopy, &QAction::triggered, this, guard([this](auto&&...) { CopySettings(); }));
    connect(popPaste, &QAction::triggered, this, guard([this](auto&&...) { PasteSettings(); }));
    connect(popContent, &QMenu::aboutToShow, this, [this] { popContentPopup(); });

    connect(txtReportTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FDesigner && !FLoading) {
            FDesigner->SetReportCaption(text);
            updateActions();
        }
    });
    connect(cbKeyFields, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (FDesigner && !FLoading) {
            FDesigner->SetKeyFields(text);
            updateActions();
        }
    });
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (FDesigner && !FLoading) {
            FDesigner->SetReportSql(FMemo->toPlainText());
            updateActions();
        }
    });
    connect(cxVerticalGrid1, &PropertyGrid::valueChanged, this,
            guard([this](QTreeWidgetItem* row) { propertyChanged(row); }));
    connect(cxVerticalGrid1, &PropertyGrid::buttonClicked, this, guard([this](QTreeWidgetItem* row) {
        GridColumn* c = focused();
        if (!c || !FGridView || !FDesigner || row->text(0) != QStringLiteral("Sorgu"))
            return;
        PrepareLookupColumn(*FGridView, focusedColumn(), *FDesigner);
    }));
}

void TfrmDesign::buildActions()
{
    auto make = [this](QAction*& action, const char* name, const QString& caption, auto handler) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        addAction(action);
        connect(action, &QAction::triggered, this, guard([this, handler](auto&&...) {
            handler();
            updateActions();
        }));
    };
    make(AExecuteQuery, "AExecuteQuery", QStringLiteral("Çalıştır"), [this] { ExecuteQuery(); });
    make(ASaveReport, "ASaveReport", QStringLiteral("Kaydet"), [this] { SaveReport(); });
    make(AShowAllColumns, "AShowAllColumns", QStringLiteral("Tüm Sütunları Göster"), [this] { setAllVisible(true); });
    make(AHideAllColumns, "AHideAllColumns", QStringLiteral("Tüm Sütunları Gizle"), [this] { setAllVisible(false); });
    make(AResetColumns, "AResetColumns", QStringLiteral("Sütunları Sıfırla"), [this] { ResetColumns(); });
    make(AFocusPreColumn, "AFocusPreColumn", QStringLiteral("Önceki Sütun"), [this] {
        if (focusedColumn() > 0)
            focusColumn(focusedColumn() - 1);
    });
    make(AFocusNextColumn, "AFocusNextColumn", QStringLiteral("Sonraki Sütun"), [this] {
        if (FGridView && focusedColumn() + 1 < int(FGridView->columns().size()))
            focusColumn(focusedColumn() + 1);
    });
    make(AMoveColumnLeft, "AMoveColumnLeft", QStringLiteral("Sola Taşı"), [this] { moveFocused(-1); });
    make(AMoveColumnRight, "AMoveColumnRight", QStringLiteral("Sağa Taşı"), [this] { moveFocused(1); });
    make(ABestFitAllColumns, "ABestFitAllColumns", QStringLiteral("En Uygun Genişlik"), [this] {
        if (!FGridView)
            return;
        ++m_refreshing;
        for (const GridColumn& c : std::vector<GridColumn>(FGridView->columns()))
            FGridView->bestFit(c.fieldName);
        --m_refreshing;
        restoreCurrentCell();
        markDesigned();
    });
    make(ASqlWizard, "ASqlWizard", QStringLiteral("Sql Sihirbazı"), [this] { SqlWizard(); });
    make(AShowAsFR, "AShowAsFR", QStringLiteral("FastReport Olarak Göster"), [this] { showAsFastReport(); });
    make(ACreateFRDesing, "ACreateFRDesing",
         QStringLiteral("Varsayılan FastReport Tasarımını Lazer Formatta Oluştur"), [this] { createDesign(0); });
    make(ACreateFRDesingDM, "ACreateFRDesingDM",
         QStringLiteral("Varsayılan FastReport Tasarımını Nokta Vuruşlu Formatta Oluştur"), [this] { createDesign(1); });
    make(ADesignFR, "ADesignFR", QStringLiteral("FastReport Tasarımını Aç..."), [this] { designFastReport(); });
    make(AClearFRDesign, "AClearFRDesign", QStringLiteral("FastReport Tasarımını Temizle"), [this] { clearDesign(); });
    make(APageSetup, "APageSetup", QStringLiteral("Sayfa Ayarları"), [this] { pageSetup(); });
    make(AShowGridPreview, "AShowGridPreview", QStringLiteral("Önizle"), [this] { showGridPreview(); });
    make(ASaveToServer, "ASaveToServer", QStringLiteral("Sunucuya Gönder"), [this] {
        if (FDesigner)
            FDesigner->SaveReportToZivraServer();
    });
    make(AOpenRpr, "AOpenRpr", QStringLiteral("Rpr Dosyası Aç..."), [this] { openRpr(); });
    make(AShowReport, "AShowReport", QStringLiteral("Raporu Göster"), [this] { showReport(); });
    make(AUpdateFromServer, "AUpdateFromServer", QStringLiteral("Sunucudan Güncelle"), [this] { UpdateFromServer(); });
    make(ACloneReport, "ACloneReport", QStringLiteral("Çoğalt"), [this] { CloneReport(); });
    AColCaption = new QAction(this);
    AColCaption->setObjectName(QStringLiteral("AColCaption"));
    AColFilterCaption = new QAction(this);
    AColFilterCaption->setObjectName(QStringLiteral("AColFilterCaption"));
}

void TfrmDesign::updateActions()
{
    const bool loaded = FDesigner != nullptr;
    const qsizetype design = loaded ? FDesigner->FastReportDesign().size() : 0;
    const int at = focusedColumn();
    const int count = FGridView ? int(FGridView->columns().size()) : 0;
    for (QAction* a : {AExecuteQuery, AShowAllColumns, AHideAllColumns, AResetColumns, ABestFitAllColumns, ASqlWizard,
                       AShowAsFR, AShowGridPreview, ASaveToServer, AOpenRpr, AShowReport, AUpdateFromServer,
                       ACloneReport})
        a->setEnabled(loaded);
    ASaveReport->setEnabled(loaded && FDesigner->isDesigned());
    AFocusPreColumn->setEnabled(loaded && at > 0);
    AFocusNextColumn->setEnabled(loaded && at >= 0 && at + 1 < count);
    AMoveColumnLeft->setEnabled(loaded && at > 0);
    AMoveColumnRight->setEnabled(loaded && at >= 0 && at + 1 < count);
    ACreateFRDesing->setEnabled(loaded && design < 10);
    ACreateFRDesingDM->setEnabled(loaded && design < 10);
    ADesignFR->setEnabled(loaded && design > 0);
    AClearFRDesign->setEnabled(loaded && design > 0);
    APageSetup->setEnabled(loaded && bool(pageSetupDialog));
    const GridColumn* c = focused();
    AColCaption->setText(c ? c->caption : QString());
    AColFilterCaption->setText(c && !c->properties.className.isEmpty() ? c->properties.className
                                                                       : QStringLiteral("Tip Ata"));
}

void TfrmDesign::markDesigned()
{
    if (FDesigner)
        FDesigner->SetDesigned(true);
    updateActions();
}

void TfrmDesign::Load(TVlmReportDesigner* ADesigner)
{
    FLoading = true;
    FSelectedCells.clear();
    FDesigner = ADesigner;
    try {
        LoadDefinition();
        ExecuteQuery();
        dropVanishedColumns();
    } catch (...) {
        FLoading = false;
        ShowColumnProperties();
        updateActions();
        throw;
    }
    FLoading = false;
    ShowColumnProperties();
    updateActions();
}

void TfrmDesign::LoadDefinition()
{
    if (FGridView && fReportToolDM().DBG == FGridView)
        fReportToolDM().DBG = nullptr;
    FreeGridView(FGridView);
    FFocusedField.clear();
    FMemo->setPlainText(FDesigner->ReportSql().join(QLatin1Char('\n')));
    txtReportTitle->setText(FDesigner->ReportCaption());
    txtReportId->setText(reportGuidText(FDesigner->ReportId()));
    Q->close();
    Q->setConnection(FDesigner->Cnn());
    FGridView = CreateServerModeViewOn(cxGrid1, Q.get());
    AttachGridView();
    LoadGridDesign(FGridView, *FDesigner);
    LoadPrintDesign(fReportToolDM().CompPrinterLink1, *FDesigner);
}

void TfrmDesign::AttachGridView()
{
    cxGrid1->layout()->addWidget(FGridView);
    FGridView->setObjectName(QStringLiteral("FGridView"));
    // repGridDefault: the preview's template with the group-by box shown.
    FGridView->setShowGroupBox(true);
    FGridView->setShowFooter(true);
    QTableView* table = FGridView->table();
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // A group footer cell opens popFooter, any other place popContent.
    connect(table, &QWidget::customContextMenuRequested, this, guard([this, table](const QPoint& at) {
        const QModelIndex index = table->indexAt(at);
        const bool ctrl = QApplication::keyboardModifiers() & Qt::ControlModifier;
        if (index.isValid() && FGridView->model() && FGridView->model()->footerAt(index.row()) >= 0) {
            FooterPopup(index.column(), true, ctrl);
            popFooter->popup(table->viewport()->mapToGlobal(at));
            return;
        }
        FLastHitTest = {};
        popContent->popup(table->viewport()->mapToGlobal(at));
    }));
    // The footer under the rows holds the summaries of every column: a popup there is the
    // focused column's footer.
    FGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGridView, &QWidget::customContextMenuRequested, this, guard([this, table](const QPoint& at) {
        if (at.y() < table->geometry().bottom() || focusedColumn() < 0)
            return;
        FooterPopup(focusedColumn(), false, QApplication::keyboardModifiers() & Qt::ControlModifier);
        popFooter->popup(FGridView->mapToGlobal(at));
    }));
    connect(table, &QAbstractItemView::clicked, this, guard([this](const QModelIndex& index) {
        SelectCell(index.column(), QApplication::keyboardModifiers() & Qt::ControlModifier);
    }));
    if (table->selectionModel())
        connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                guard([this](const QModelIndex& current, const QModelIndex&) {
                    if (m_refreshing == 0 && current.isValid() && FGridView && current.column() < int(FGridView->columns().size())
                        && FGridView->columns()[size_t(current.column())].fieldName != FFocusedField) {
                        FFocusedField = FGridView->columns()[size_t(current.column())].fieldName;
                        focusedChanged();
                    }
                }));
    FGridView->cellPainter = [this](QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
        if (!FGridView || index.column() >= int(FGridView->columns().size())
            || !FSelectedCells.contains(FGridView->columns()[size_t(index.column())].fieldName))
            return false;
        // Drawn as the cell shows (a look-up's shown text, a tick), in the selection's colours.
        QStyleOptionViewItem shown(option);
        if (auto* cells = qobject_cast<GridCellDelegate*>(FGridView->table()->itemDelegate()))
            cells->initStyleOption(&shown, index);
        shown.state |= QStyle::State_Selected | QStyle::State_Active;
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
        return true;
    };
}

void TfrmDesign::CreateGridView()
{
    FSelectedCells.clear();
    FGridView = CreateServerModeViewOn(cxGrid1, Q.get());
    SyncGridColumns(*FGridView);
    AttachGridView();
    LoadGridDesign(FGridView, *FDesigner);
}

void TfrmDesign::dropVanishedColumns()
{
    if (!FGridView || !Q->isActive())
        return;
    auto& columns = FGridView->columns();
    std::erase_if(columns, [this](const GridColumn& c) { return !Q->findField(c.fieldName); });
    refreshView();
}

void TfrmDesign::ExecuteQuery()
{
    if (!FDesigner)
        return;
    const QString sql = TVlmReportDesigner::ReplaceBugun(FMemo->toPlainText());
    if (sql.trimmed().isEmpty()) {
        Q->close();
        Q->setCommandText(sql);
        if (FGridView) {
            FGridView->columns().clear();
            refreshView();
        }
        FSelectedCells.clear();
        FFocusedField.clear();
        return;
    }
    if (!FDesigner->Cnn())
        throw AppError(QStringLiteral("Rapor bağlantısı tanımlı değil."));
    // A report's SQL is one SELECT: a second statement behind it would run while the fields
    // are read.
    if (const int second = tsql::secondStatementAt(sql); second >= 0)
        throw AppError(QStringLiteral("Rapor SQL'i tek bir komut olmalıdır; ikinci komut çalıştırılmadı: \"%1\"")
                           .arg(sql.mid(second, 40).simplified()));
    // Read first: an SQL that fails leaves the grid and its data as they were.
    const QStringList fields = GetSqlFieldList(sql, *FDesigner->Cnn());
    ++m_refreshing;
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{m_refreshing};
    if (FGridView)
        SaveGridDesign(FGridView, *FDesigner);
    Q->close();
    Q->clearFields();
    Q->setConnection(FDesigner->Cnn());
    Q->setCommandText(sql);
    {
        const bool loading = FLoading;
        FLoading = true; // the combo's own change is not the user's
        cbKeyFields->clear();
        cbKeyFields->addItems(fields);
        cbKeyFields->setEditText(FDesigner->KeyFields());
        FLoading = loading;
    }
    QKeyFieldName = fields.value(0);
    for (const QString& f : fields)
        if (f.compare(FDesigner->KeyFields(), Qt::CaseInsensitive) == 0)
            QKeyFieldName = f;
    Q->open();
    SetFieldLabelsFromNames(*Q);
    if (FGridView)
        SyncGridColumns(*FGridView);
    else
        CreateGridView();
    LoadGridDesign(FGridView, *FDesigner);
    CustomizationPopupShow();
    SetCaptionsFromFieldNames(*FGridView);
    PrepareLookupColumns(*FGridView, *FDesigner);
    dropVanishedColumns();
    SetCheckBoxValues(*FGridView);
    if (!columnOf(FFocusedField) && !FGridView->columns().empty())
        FFocusedField = FGridView->columns().front().fieldName;
    --m_refreshing;
    restoreCurrentCell();
    ++m_refreshing;
    updateActions();
}

void TfrmDesign::refreshView()
{
    if (!FGridView)
        return;
    // The view resets its current cell with its columns: the focused column stays.
    ++m_refreshing;
    FGridView->columnsChanged();
    --m_refreshing;
    restoreCurrentCell();
}

void TfrmDesign::restoreCurrentCell()
{
    const int column = focusedColumn();
    QTableView* table = FGridView ? FGridView->table() : nullptr;
    if (!table || column < 0 || !table->model() || table->model()->rowCount() == 0)
        return;
    ++m_refreshing;
    const QModelIndex current = table->currentIndex();
    table->setCurrentIndex(table->model()->index(current.isValid() ? current.row() : 0, column));
    --m_refreshing;
}

void TfrmDesign::CustomizationPopupShow()
{
    // The customization list of our grid names columns by their captions already.
}

void TfrmDesign::FreeAll()
{
    FDestroying = true;
    releaseDataModule();
    Q->close();
    FreeGridView(FGridView);
    FDestroying = false;
    FDesigner = nullptr;
    FSelectedCells.clear();
    FFocusedField.clear();
    cxVerticalGrid1->clearRows();
    updateActions();
}

void TfrmDesign::SetDefaultReportType(int i)
{
    if (!FDesigner)
        return;
    FDesigner->SetDefaultReportType(static_cast<TVlmReportTypes>(i));
    markDesigned();
}

int TfrmDesign::GetDefatulReportType() const
{
    return FDesigner ? static_cast<int>(FDesigner->DefaultReportType()) : 0;
}


} // namespace velmora
