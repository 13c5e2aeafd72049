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
namespace {

const QString kCurrency = QStringLiteral("TcxCurrencyEditProperties");
const QString kDate = QStringLiteral("TcxDateEditProperties");
const QString kLookup = QStringLiteral("TcxLookupComboBoxProperties");
const QString kCopyMark = QStringLiteral("~copyReport:");

QList<PropertyGrid::Choice> fixedChoices(const QStringList& texts)
{
    QList<PropertyGrid::Choice> out;
    for (const QString& text : texts)
        out.append({text, text});
    return out;
}

const QList<PropertyGrid::Choice>& summaryKinds()
{
    static const QList<PropertyGrid::Choice> kinds = {
        {QStringLiteral("Yok"), 0},  {QStringLiteral("Toplam"), 1}, {QStringLiteral("En Az"), 2},
        {QStringLiteral("En Çok"), 3}, {QStringLiteral("Adet"), 4},   {QStringLiteral("Ortalama"), 5}};
    return kinds;
}

QString defaultValueOf(const std::vector<ReportDefaultValue>& values, const QString& name)
{
    for (const ReportDefaultValue& v : values)
        if (v.columnName == name)
            return v.text;
    return {};
}

void setDefaultValue(std::vector<ReportDefaultValue>& values, const QString& name, const QString& text)
{
    for (ReportDefaultValue& v : values) {
        if (v.columnName == name) {
            v.text = text;
            return;
        }
    }
    values.push_back({name, text});
}

SummaryKind* kindAt(GridColumn& c, int position)
{
    return position == 0 ? &c.footerKind : position == 1 ? &c.groupFooterKind : &c.groupKind;
}

QString* formatAt(GridColumn& c, int position)
{
    return position == 0 ? &c.footerFormat : position == 1 ? &c.groupFooterFormat : &c.groupFormat;
}

} // namespace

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
        painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.highlightedText().color());
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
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

GridColumn* TfrmDesign::columnOf(const QString& fieldName) const
{
    return FGridView && !fieldName.isEmpty() ? FGridView->column(fieldName) : nullptr;
}

GridColumn* TfrmDesign::focused() const
{
    return columnOf(FFocusedField);
}

int TfrmDesign::focusedColumn() const
{
    return FGridView && !FFocusedField.isEmpty() ? FGridView->columnIndex(FFocusedField) : -1;
}

void TfrmDesign::focusColumn(int column)
{
    if (!FGridView || column < 0 || column >= int(FGridView->columns().size()))
        return;
    const QString field = FGridView->columns()[size_t(column)].fieldName;
    QTableView* table = FGridView->table();
    const QModelIndex current = table->currentIndex();
    if (table->model() && table->model()->rowCount() > 0)
        table->setCurrentIndex(table->model()->index(current.isValid() ? current.row() : 0, column));
    if (field != FFocusedField) {
        FFocusedField = field;
        focusedChanged();
    }
}

void TfrmDesign::focusedChanged()
{
    ShowColumnProperties();
    updateActions();
}

QStringList TfrmDesign::selectedFields() const
{
    if (!FSelectedCells.isEmpty())
        return FSelectedCells;
    return FFocusedField.isEmpty() ? QStringList() : QStringList{FFocusedField};
}

void TfrmDesign::SelectCell(int column, bool ctrl)
{
    if (!FGridView || column < 0 || column >= int(FGridView->columns().size()))
        return;
    const QString field = FGridView->columns()[size_t(column)].fieldName;
    if (ctrl) {
        if (!FSelectedCells.removeOne(field))
            FSelectedCells.append(field);
    } else {
        FSelectedCells = {field};
    }
    FGridView->table()->viewport()->update();
}

void TfrmDesign::ShowColumnProperties()
{
    if (!FGridView || FDestroying)
        return;
    cxVerticalGrid1->clearRows();
    GridColumn* c = focused();
    if (c) {
        using E = PropertyGrid::Editor;
        PropertyGrid& g = *cxVerticalGrid1;
        const QString name = gridColumnName(c->fieldName);
        g.setReadOnly(g.addRow(QStringLiteral("Alan Adı"), E::Text, c->fieldName), true);
        g.addRow(QStringLiteral("Başlık"), E::Text, c->caption);
        g.addRow(QStringLiteral("VarsayılanDeğer1"), E::Text, defaultValueOf(FDesigner->FDefaultValues, name));
        g.addRow(QStringLiteral("VarsayılanDeğer2"), E::Text, defaultValueOf(FDesigner->FDefaultValues2, name));
        const auto yesNo = fixedChoices({QStringLiteral("Evet"), QStringLiteral("Hayır")});
        g.addRow(QStringLiteral("Görünürlük"), E::ImageCombo,
                 c->visible ? QStringLiteral("Evet") : QStringLiteral("Hayır"), nullptr, yesNo);
        g.addRow(QStringLiteral("FiltredeOtomatikGörünür"), E::ImageCombo,
                 c->tag == 1 ? QStringLiteral("Evet") : QStringLiteral("Hayır"), nullptr, yesNo);
        g.addRow(QStringLiteral("Tip"), E::ImageCombo, c->properties.className, nullptr, repType);
        AddTypeRows();
    }
    if (c && OnFocusedColumnChanged && !FLoading)
        OnFocusedColumnChanged(c);
}

void TfrmDesign::AddTypeRows()
{
    using E = PropertyGrid::Editor;
    PropertyGrid& g = *cxVerticalGrid1;
    for (const char* caption : {"Tür", "GörüntüBiçimi", "Hizalama"})
        g.removeRow(QString::fromUtf8(caption));
    GridColumn* c = focused();
    if (!c || c->properties.className.isEmpty())
        return;
    const EditorProperties& p = c->properties;
    g.addRow(QStringLiteral("Hizalama"), E::ImageCombo, p.alignment, nullptr,
             {{QStringLiteral("SolaDayalı"), 0}, {QStringLiteral("Ortalı"), 2}, {QStringLiteral("SağaDayalı"), 1}});
    if (p.className == kDate || p.className == kCurrency) {
        const QStringList& formats = p.className == kDate ? repDateFormat : repCurrFormat;
        g.addRow(QStringLiteral("GörüntüBiçimi"), E::Combo, p.displayFormat, nullptr, fixedChoices(formats));
        if (p.className == kDate)
            g.addRow(QStringLiteral("Tür"), E::ImageCombo,
                     p.kind == 1 ? QStringLiteral("ckTarihSaat") : QStringLiteral("ckTarih"), nullptr,
                     fixedChoices(repDateKind));
    } else if (p.className == kLookup) {
        QTreeWidgetItem* type = g.row(QStringLiteral("Tip"));
        g.addRow(QStringLiteral("Sorgu"), E::Button, c->alternateCaption, type);
        g.addRow(QStringLiteral("AnahtarAlan"), E::Text, p.keyFieldNames, type);
        g.addRow(QStringLiteral("ListelenecekAlan"), E::Text, p.listFieldNames, type);
    }
}

void TfrmDesign::propertyChanged(QTreeWidgetItem* row)
{
    if (!FDesigner || !FGridView)
        return;
    FDesigner->SetDesigned(true);
    const QString caption = row->text(0);
    const QVariant value = cxVerticalGrid1->value(row);
    const QString text = value.toString();
    const QStringList fields = selectedFields();
    GridColumn* focus = focused();
    for (const QString& field : fields) {
        GridColumn* c = columnOf(field);
        if (!c)
            continue;
        const QString name = gridColumnName(field);
        if (caption == QStringLiteral("Başlık"))
            c->caption = text;
        else if (caption == QStringLiteral("VarsayılanDeğer1"))
            setDefaultValue(FDesigner->FDefaultValues, name, text);
        else if (caption == QStringLiteral("VarsayılanDeğer2"))
            setDefaultValue(FDesigner->FDefaultValues2, name, text);
        else if (caption == QStringLiteral("Görünürlük"))
            c->visible = text == QStringLiteral("Evet");
        else if (caption == QStringLiteral("FiltredeOtomatikGörünür"))
            c->tag = text == QStringLiteral("Evet") ? 1 : 0;
        else if (caption == QStringLiteral("Tip"))
            c->properties.className = text;
        else if (caption == QStringLiteral("GörüntüBiçimi")) {
            c->properties.displayFormat = text;
            if (DataField* f = Q->findField(field))
                f->setDisplayFormat(text);
        } else if (caption == QStringLiteral("Hizalama"))
            c->properties.alignment = value.toInt();
        else if (caption == QStringLiteral("Sorgu"))
            c->alternateCaption = text;
        else if (caption == QStringLiteral("AnahtarAlan"))
            c->properties.keyFieldNames = text;
        else if (caption == QStringLiteral("ListelenecekAlan"))
            c->properties.listFieldNames = text;
        else if (caption == QStringLiteral("Tür"))
            c->properties.kind = text == QStringLiteral("ckTarihSaat") ? 1 : 0;
        else if (caption == QStringLiteral("DipFormat"))
            c->footerFormat = text;
        else if (caption == QStringLiteral("GrupDipFormat"))
            c->groupFooterFormat = text;
        else if (caption == QStringLiteral("GrupFormat"))
            c->groupFormat = text;
    }
    // The summary rows work through the summary routines, on their own columns.
    if (focus) {
        if (caption == QStringLiteral("DipFormat"))
            SetFooterSummary(int(focus->footerKind));
        else if (caption == QStringLiteral("DipHesaplama"))
            SetFooterSummary(value.toInt());
        else if (caption == QStringLiteral("GrupDipFormat"))
            SetGroupFooterSummary(int(focus->groupFooterKind));
        else if (caption == QStringLiteral("GrupDipHesaplama"))
            SetGroupFooterSummary(value.toInt());
        else if (caption == QStringLiteral("GrupFormat"))
            SetGroupSummary(int(focus->groupKind));
        else if (caption == QStringLiteral("GrupHesaplama"))
            SetGroupSummary(value.toInt());
    }
    refreshView();
    if (caption == QStringLiteral("Tip")) {
        cxVerticalGrid1->removeChildren(row);
        AddTypeRows();
    }
    updateActions();
}

void TfrmDesign::setSummary(int position, int kind, const QStringList& fields)
{
    if (!FDesigner || !FGridView)
        return;
    auto& items = FDesigner->SummaryItems;
    for (const QString& field : fields) {
        GridColumn* c = columnOf(field);
        if (!c)
            continue;
        *kindAt(*c, position) = static_cast<SummaryKind>(kind);
        const QString name = gridColumnName(field);
        auto item = std::find_if(items.begin(), items.end(), [&](const TVlmGridSumItem& i) {
            return i.ColumnName == name && i.Position == position;
        });
        if (kind == 0) {
            if (item != items.end())
                items.erase(item);
            continue;
        }
        if (item == items.end()) {
            items.push_back(TVlmGridSumItem::CreateItem(name, *formatAt(*c, position), kind, position));
            item = items.end() - 1;
        }
        item->Kind = kind;
        item->Format = *formatAt(*c, position);
    }
    FDesigner->SetDesigned(true);
    refreshView();
}

void TfrmDesign::SetFooterSummary(int kind)
{
    setSummary(0, kind, selectedFields());
}

void TfrmDesign::SetGroupFooterSummary(int kind)
{
    QStringList fields = FSelectedCells;
    if (!FFocusedField.isEmpty() && !fields.contains(FFocusedField))
        fields.append(FFocusedField);
    setSummary(1, kind, fields);
}

void TfrmDesign::SetGroupSummary(int kind)
{
    setSummary(2, kind, FFocusedField.isEmpty() ? QStringList() : QStringList{FFocusedField});
}

void TfrmDesign::FooterPopup(int column, bool groupFooter, bool ctrl)
{
    FLastHitTest = {column, groupFooter};
    focusColumn(column);
    GridColumn* c = focused();
    if (!c)
        return;
    if (ctrl) {
        if (!FSelectedCells.contains(FFocusedField))
            FSelectedCells.append(FFocusedField);
    } else if (!FSelectedCells.contains(FFocusedField)) {
        FSelectedCells = {FFocusedField};
    }
    const int kind = int(groupFooter ? c->groupFooterKind : c->footerKind);
    for (QAction* item : popFooter->actions())
        if (!item->isSeparator())
            item->setChecked(item->data().toInt() == kind);
}

void TfrmDesign::FooterMenuChosen(int kind)
{
    if (FLastHitTest.groupFooter)
        SetGroupFooterSummary(kind);
    else
        SetFooterSummary(kind);
    ShowSummaryProperties(FLastHitTest.column);
    updateActions();
}

void TfrmDesign::ShowSummaryProperties(int column)
{
    focusColumn(column);
    GridColumn* c = focused();
    cxVerticalGrid1->clearRows();
    if (!c)
        return;
    using E = PropertyGrid::Editor;
    const QString name = gridColumnName(c->fieldName);
    const QStringList formats = c->properties.className == kDate       ? repDateFormat
                                : c->properties.className == kCurrency ? repCurrFormat
                                                                       : QStringList();
    struct Part {
        const char* category;
        const char* kindRow;
        const char* formatRow;
        int position;
    };
    const Part parts[] = {{" Dip Toplam", "DipHesaplama", "DipFormat", 0},
                          {" Grup Dip Toplam", "GrupDipHesaplama", "GrupDipFormat", 1},
                          {" Grup Toplam", "GrupHesaplama", "GrupFormat", 2}};
    for (const Part& p : parts) {
        QTreeWidgetItem* category = cxVerticalGrid1->addCategory(name + QString::fromUtf8(p.category));
        cxVerticalGrid1->addRow(QString::fromUtf8(p.kindRow), E::ImageCombo, int(*kindAt(*c, p.position)), category,
                                summaryKinds());
        cxVerticalGrid1->addRow(QString::fromUtf8(p.formatRow), E::Combo, *formatAt(*c, p.position), category,
                                fixedChoices(formats));
    }
}

void TfrmDesign::SaveReport()
{
    if (!FDesigner)
        return;
    SaveGridDesign(FGridView, *FDesigner);
    // SaveDesignPrintSettings: the print page of the data module.
    FDesigner->PreviewDesign() = fReportToolDM().CompPrinterLink1.toBytes();
    FDesigner->SaveReport();
    if (OnReportSaved)
        OnReportSaved(FDesigner);
}

void TfrmDesign::CopySettings()
{
    if (FDesigner)
        QGuiApplication::clipboard()->setText(kCopyMark + reportGuidText(FDesigner->ReportId()));
}

void TfrmDesign::popContentPopup()
{
    const QString text = ReadClipboardText();
    popPaste->setEnabled(FDesigner && text.startsWith(kCopyMark) && isReportGuidText(text.mid(kCopyMark.size())));
}

void TfrmDesign::PasteSettings()
{
    popContentPopup();
    if (!popPaste->isEnabled() || !FGridView)
        return;
    TVlmReportDesigner source;
    source.SetCnn(FDesigner->Cnn());
    source.SetCnnList(FDesigner->CnnList());
    source.FDBName = FDesigner->FDBName;
    if (!source.LoadReport(ReadClipboardText().mid(kCopyMark.size()), false))
        return;
    ++m_refreshing;
    LoadGridDesign(FGridView, source);
    dropVanishedColumns();
    --m_refreshing;
    restoreCurrentCell();
    markDesigned();
    ShowColumnProperties();
}

void TfrmDesign::ReportIdButtonClick()
{
    if (!FDesigner)
        return;
    QGuiApplication::clipboard()->setText(QStringLiteral("ShowReport('%1')").arg(reportGuidText(FDesigner->ReportId())));
    ShowMsg(QStringLiteral("Rapor Id bilgisi panoya kopyalandı."));
}

void TfrmDesign::CloneReport()
{
    if (!FDesigner)
        return;
    const std::optional<QString> title = Prompter::instance().askText(
        QStringLiteral("Rapor Çoğalt"), QStringLiteral("Yani oluşacak rapor için başlık yazınız"),
        QStringLiteral("Kopyası - ") + FDesigner->ReportCaption());
    if (!title)
        return;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString database = DatabaseName.isEmpty() ? FDesigner->FDBName : DatabaseName;
    if (!plain.match(database).hasMatch())
        throw AppError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(database));
    QStringList head = {QStringLiteral("KULLANICI_ID"), QStringLiteral("SOL"), QStringLiteral("UST"),
                        QStringLiteral("GENISLIK"), QStringLiteral("YUKSEKLIK"), QStringLiteral("BASLIK"),
                        QStringLiteral("MESAJ"), QStringLiteral("SILINDI"), QStringLiteral("RENK"),
                        QStringLiteral("GORUNURLUK"), QStringLiteral("YENI_MI"), QStringLiteral("TARIH"),
                        QStringLiteral("FIRMAID"), QStringLiteral("STAKIPID"), QStringLiteral("REPORTTYPE"),
                        QStringLiteral("MODULEID")};
    QStringList tail = {QStringLiteral("SQL"), QStringLiteral("GRIDDESIGN"), QStringLiteral("FRDESIGN"),
                        QStringLiteral("PAGEDESIGN"), QStringLiteral("STYLESNAME"), QStringLiteral("DEFAULTFORMAT"),
                        QStringLiteral("PARENTID")};
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("VIEW%1").arg(n));
    tail.append(QStringLiteral("ORDERNO"));
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("VIEW%1_TITLE").arg(n));
    tail.append(QStringLiteral("PIVOTDESIGN"));
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("PIVOT_VIEW%1").arg(n));
    tail.append({QStringLiteral("MASTERGUID"), QStringLiteral("KEYFIELDS")});
    auto bracketed = [](const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            out.append(QLatin1Char('[') + n + QLatin1Char(']'));
        return out.join(QStringLiteral(", "));
    };
    const QString sql =
        QStringLiteral("INSERT INTO %1..RT_REPORTS ([GUID], %2, [TITLE], %3, [RPRNAME]) SELECT ?, %2, ?, %3, NULL "
                       "FROM %1..RT_REPORTS WHERE [GUID] = ?")
            .arg(database, bracketed(head), bracketed(tail));
    TVelmoraDB* list = FDesigner->CnnList();
    if (!list)
        throw AppError(QStringLiteral("Rapor bağlantısı tanımlı değil."));
    list->ensureConnected();
    list->executeStatement(sql, {reportGuidText(NewGuid()), *title, reportGuidText(FDesigner->ReportId())});
    ShowMsg(QStringLiteral("Kopya rapor oluşturuldu!"));
}

void TfrmDesign::UpdateFromServer()
{
    if (!FDesigner)
        return;
    TVlmReportDesigner* definition = FDesigner;
    if (!definition->isThereServerCopy())
        throw AppError(QStringLiteral("Sunucuda kopyası bulunamadı!"));
    // The grid stays until the reload is done: a central database that cannot be opened
    // leaves the frame as it was.
    bool loaded = false;
    {
        TVelmoraDB central(QStringLiteral("ZivraServerUpdate"));
        PrepareCentralReportConnection(central);
        central.open();
        // Whatever happens, the definition goes back to its own connections.
        struct Restore {
            TVlmReportDesigner& d;
            TVelmoraDB* cnn = d.Cnn();
            TVelmoraDB* cnnList = d.CnnList();
            QString dbName = d.FDBName;
            ~Restore()
            {
                d.SetCnn(cnn);
                d.SetCnnList(cnnList);
                d.FDBName = dbName;
            }
        } restore{*definition};
        definition->SetCnn(&central);
        definition->SetCnnList(&central);
        definition->FDBName = QStringLiteral("STD_REPORTS");
        loaded = definition->LoadReport(reportGuidText(definition->ReportId()), false);
    }
    if (loaded) {
        // What came from the server replaces the local row on the next save.
        definition->SetNew(false);
        definition->SetDesigned(true);
    }
    // A failed load left the definition as it was: show it again, nothing marked.
    Load(definition);
}

void TfrmDesign::ResetColumns()
{
    if (!FDesigner || !FGridView)
        return;
    FGridView->columns().clear();
    refreshView();
    FSelectedCells.clear();
    FFocusedField.clear();
    FDesigner->FDefaultValues.clear();
    FDesigner->FDefaultValues2.clear();
    FDesigner->GridDesign().clear();
    ExecuteQuery();
    ShowColumnProperties();
}

void TfrmDesign::SqlWizard()
{
    if (!FDesigner || !tableWizard)
        return;
    const QString sql = tableWizard(FDesigner->Cnn());
    if (!sql.isEmpty())
        FMemo->setPlainText(sql);
    FDesigner->SetReportSql(FMemo->toPlainText());
}

void TfrmDesign::moveFocused(int step)
{
    const int at = focusedColumn();
    if (!FGridView || at < 0)
        return;
    const int target = at + step;
    if (target < 0 || target >= int(FGridView->columns().size()))
        return;
    ++m_refreshing;
    FGridView->moveColumn(FFocusedField, target);
    --m_refreshing;
    restoreCurrentCell();
    markDesigned();
}

void TfrmDesign::setAllVisible(bool visible)
{
    if (!FGridView)
        return;
    for (GridColumn& c : FGridView->columns())
        c.visible = visible;
    refreshView();
    markDesigned();
    ShowColumnProperties();
}

void TfrmDesign::createDesign(int type)
{
    TfReportToolDM& dm = fReportToolDM();
    dm.DBG = FGridView;
    dm.ACreateFRDesingExecute(FDesigner, type, true);
}

void TfrmDesign::designFastReport()
{
    TfReportToolDM& dm = fReportToolDM();
    dm.SetReportDesign(FDesigner);
    FDesigner->LoadFRDesign(dm.frx);
    if (dm.openDesigner)
        dm.openDesigner(dm);
}

void TfrmDesign::clearDesign()
{
    if (!Confirm(QStringLiteral("Rapor tasarımını silmek istediğinizden emin misiniz ?")))
        return;
    FDesigner->FastReportDesign().clear();
    markDesigned();
}

void TfrmDesign::showAsFastReport()
{
    report::ReportPreviewWindow window(txtReportTitle->text(), this);
    FDesigner->SetFrxPreviewObject(&window.preview());
    if (!FDesigner->PreviewAsFastReport()) {
        // No design of its own: the laser design generated from the grid, not stored.
        TfReportToolDM& dm = fReportToolDM();
        dm.DBG = FGridView;
        dm.ACreateFRDesingExecute(FDesigner, 0, false);
        dm.applyReportValues(dm.frx);
        report::ReportEngine engine(dm.frx);
        FDesigner->FRDataSet()->attachTo(engine);
        report::PreparedReport prepared;
        engine.prepare(prepared);
        window.preview().setReport(std::move(prepared));
    }
    showModal(&window);
    FDesigner->SetFrxPreviewObject(nullptr);
}

void TfrmDesign::pageSetup()
{
    if (pageSetupDialog && pageSetupDialog(fReportToolDM().CompPrinterLink1, this))
        markDesigned();
}

void TfrmDesign::showGridPreview()
{
    if (FGridView)
        GridPrinter(*FGridView, txtReportTitle->text()).preview(this);
}

void TfrmDesign::openRpr()
{
    std::unique_ptr<TVlmReportDesigner> created = TVlmReportDesigner::CreateNewReportFromRprFile(
        FDesigner->Aktif_Modul, QString(),
        FDesigner->MasterGuid().isNull() ? QString() : reportGuidText(FDesigner->MasterGuid()));
    if (!created)
        return;
    created->SetCnn(FDesigner->Cnn());
    FOwnedFromRpr = std::move(created);
    Load(FOwnedFromRpr.get());
}

void TfrmDesign::showReport()
{
    const auto& call = reportToolCalls().ShowReportByGuid;
    if (!call)
        throw AppError(QStringLiteral("Rapor penceresi yok."));
    call(reportGuidText(FDesigner->ReportId()), FDesigner->Cnn(), FDesigner->CnnList());
}

} // namespace velmora
