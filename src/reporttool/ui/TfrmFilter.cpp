/*
 * Lets the user set filter values for a report and turns them into a WHERE condition.
 * PrepareFilter opens the report's query for one record to learn its fields, loads the grid design
 * into a hidden view for captions and column types, and fills the rows. Choosing a field in a row
 * replaces its two editors through placeEditors. GetWhere gathers the rows, the free condition and
 * the hotel names for BuildFilterWhere. CopyFrom borrows the designer and view of another filter
 * instead, so m_ownsGridView tells whether the view is freed here.
 */
#include "reporttool/ui/TfrmFilter.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/ui/BranchPickers.h"
#include "core/ui/FormOpener.h"
#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/FilterDefaultValues.h"
#include "reporttool/FilterWhere.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/FilterEditors.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

// Dynamic property that holds the field name on a text editor. Its presence also tells eventFilter
// that the arrow keys browse values there.
const char* const kBrowseField = "browseField";

// Takes the first of several names separated by semicolon or comma: "KOD; AD" gives "KOD". An
// empty text gives an empty name.
QString firstName(const QString& names)
{
    return names.split(QRegularExpression(QStringLiteral("[;,]"))).value(0).trimmed();
}

// A panel holds at most one editor, so its first direct child widget is the editor. Null means the
// row has no field chosen.
QWidget* editorIn(const QWidget* panel)
{
    return panel ? panel->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

TfrmFilter::TfrmFilter(QWidget* parent)
    : QWidget(parent)
    , Q(std::make_unique<DataSet>())
{
    setObjectName(QStringLiteral("frmFilter"));
    Q->setName(QStringLiteral("Q"));
    // The data set is tied to the member connection once; PrepareFilter and CopyFrom later change
    // only the target behind it.
    Q->setConnection(&QConnection);
    buildControls();
}

TfrmFilter::~TfrmFilter()
{
    FreeAll();
}

void TfrmFilter::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    lblReportTitle = new QLabel(this);
    lblReportTitle->setObjectName(QStringLiteral("lblReportTitle"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Raporun Yetkilerini Düzenle"));
    SpeedButton1->setText(QStringLiteral("..."));
    titleRow->addWidget(lblReportTitle, 1);
    titleRow->addWidget(SpeedButton1);
    layout->addLayout(titleRow);

    auto* rows = new QGridLayout;
    auto* firstHeader = new QLabel(QStringLiteral("İlk Değer"), this);
    auto* lastHeader = new QLabel(QStringLiteral("Son Değer"), this);
    rows->addWidget(firstHeader, 0, 2);
    rows->addWidget(lastHeader, 0, 4);
    for (int i = 0; i < RowCount; ++i) {
        const QString n = QString::number(i);
        TableCB[i] = new QComboBox(this);
        TableCB[i]->setObjectName(QStringLiteral("TableCB") + n);
        TableCB[i]->setProperty("Tag", i);
        TableCB[i]->setMinimumWidth(160);
        // The first row has nothing before it to be joined with and gets no connector button, so
        // butOp[0] must be tested before use.
        if (i > 0) {
            butOp[i] = new QPushButton(QStringLiteral("AND"), this);
            butOp[i]->setObjectName(QStringLiteral("butOp") + n);
            butOp[i]->setVisible(false);
            connect(butOp[i], &QPushButton::clicked, this, guard([this, i](auto&&...) { butOp1Click(butOp[i]); }));
            rows->addWidget(butOp[i], i + 1, 0);
        }
        EDeger[i] = new QWidget(this);
        // The spelling of the names varies by row: row 0 has Edeger0 and Edeger0S, row 1 has
        // EDeger1 and Edeger1S, row 2 has EDeger2 and EDeger2S. The editor names in placeEditors
        // are built from these.
        EDeger[i]->setObjectName((i == 0 ? QStringLiteral("Edeger") : QStringLiteral("EDeger")) + n);
        EDegerS[i] = new QWidget(this);
        EDegerS[i]->setObjectName((i < 2 ? QStringLiteral("Edeger") : QStringLiteral("EDeger")) + n + u's');
        for (QWidget* panel : {EDeger[i], EDegerS[i]}) {
            auto* inner = new QHBoxLayout(panel);
            inner->setContentsMargins(0, 0, 0, 0);
            panel->setMinimumWidth(120);
        }
        BtnCopy[i] = new QPushButton(QStringLiteral(">"), this);
        BtnCopy[i]->setObjectName(QStringLiteral("BtnCopy") + n);
        connect(BtnCopy[i], &QPushButton::clicked, this, guard([this, i](auto&&...) { BtnCopyClick(i); }));
        // A choice by the user rebuilds the row's editors. While code fills the boxes m_filling is
        // set, and the signal is ignored.
        connect(TableCB[i], &QComboBox::currentIndexChanged, this, guard([this, i](int) {
                    if (!m_filling)
                        repFieldsPropertiesEditValueChanged(i);
                }));
        rows->addWidget(TableCB[i], i + 1, 1);
        rows->addWidget(EDeger[i], i + 1, 2);
        rows->addWidget(BtnCopy[i], i + 1, 3);
        rows->addWidget(EDegerS[i], i + 1, 4);
    }
    layout->addLayout(rows);

    auto* freeRow = new QHBoxLayout;
    cxButton1 = new QPushButton(QStringLiteral("AND"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setVisible(false);
    connect(cxButton1, &QPushButton::clicked, this, guard([this](auto&&...) { butOp1Click(cxButton1); }));
    txtEkKosul = new QLineEdit(this);
    txtEkKosul->setObjectName(QStringLiteral("txtEkKosul"));
    txtEkKosul->setPlaceholderText(QStringLiteral("<Özel Filtreleme Yapmak İçin Buraya Tıklayın.>"));
    freeRow->addWidget(cxButton1);
    freeRow->addWidget(txtEkKosul, 1);
    layout->addLayout(freeRow);

    txtOtelAdi = new QLineEdit(this);
    txtOtelAdi->setObjectName(QStringLiteral("txtOtelAdi"));
    txtOtelAdi->setPlaceholderText(QStringLiteral("<Otel Seçimi>"));
    txtOtelAdiButton = txtOtelAdi->addAction(QIcon(), QLineEdit::TrailingPosition);
    txtOtelAdiButton->setObjectName(QStringLiteral("txtOtelAdiButton"));
    txtOtelAdiButton->setText(QStringLiteral("..."));
    connect(txtOtelAdiButton, &QAction::triggered, this, guard([this](auto&&...) { txtOtelAdiPropertiesButtonClick(); }));
    layout->addWidget(txtOtelAdi);

    mnuProgress = new QProgressBar(this);
    mnuProgress->setObjectName(QStringLiteral("mnuProgress"));
    mnuProgress->setTextVisible(false);
    mnuProgress->setMaximumHeight(6);
    layout->addWidget(mnuProgress);

    connect(SpeedButton1, &QToolButton::clicked, this, guard([this](auto&&...) { SpeedButton1Click(); }));
}

// Closes the query first, so it can be used to run it again with another limit. An AppError is
// shown to the user and becomes false; other exceptions pass through to the caller.
bool TfrmFilter::OpenQ(DataSet* AQ)
{
    try {
        AQ->close();
        AQ->open();
    } catch (const AppError& error) {
        ShowMsg(error.message());
        return false;
    }
    // Rows are read whole: the reading is done once the query is open.
    QFetchProgress(AQ->recordCount(), AQ->recordCount());
    return true;
}

void TfrmFilter::QFetchProgress(int Progress, int MaxProgress)
{
    // An empty result is a finished one, not a bar that never fills.
    const int maximum = std::max(1, MaxProgress);
    mnuProgress->setMaximum(maximum);
    // With 0 of 0 the maximum is 1 and the value 1, a full bar. A count beyond the maximum is cut,
    // so 12 of 10 shows 10.
    mnuProgress->setValue(MaxProgress <= 0 ? maximum : std::clamp(Progress, 0, maximum));
}

// Sets the filter up for a report; a null designer or an empty query leaves it with blank rows.
// State from the former report is dropped first, then the query is opened, the view built and the
// rows filled, as each step uses the one before.
void TfrmFilter::PrepareFilter(TVlmReportDesigner* ADesigner)
{
    FFields.clear();
    FixedFilterCriteria.clear();
    m_fixedRows.clear();
    // With a SUBEID set in the session's database object, that value becomes a criterion the user
    // cannot change.
    if (FSDM && !FSDM->DB.eSUBEID.isEmpty())
        FixedFilterCriteria.push_back(TFixFilterCriteria::CreateCriteria(QStringLiteral("SUBEID"), FSDM->DB.eSUBEID));

    FDesigner = ADesigner;
    lblReportTitle->setText(ADesigner ? ADesigner->ReportCaption() : QString());
    repFields.clear();

    Q->close();
    Q->clearFields();
    QConnection.setTarget(ADesigner ? ADesigner->Cnn() : nullptr);
    // One record is enough to learn the fields. BrowseValue recognises this limit and reopens the
    // query with a larger one.
    QConnection.maxRecords = 1;
    const QString sql = ADesigner ? ADesigner->GetSql() : QString();
    bool opened = false;
    if (!sql.trimmed().isEmpty()) {
        Q->setCommandText(QStringLiteral("--- filtre hazırlığı toplam 1 kayıt \r") + sql);
        opened = OpenQ(Q.get());
    }

    // A view borrowed through CopyFrom belongs to the other filter and is only replaced here, not
    // freed.
    if (m_ownsGridView)
        FreeGridView(FGridView);
    FGridView = CreateServerModeView(this);
    FGridView->setObjectName(QStringLiteral("FGridView"));
    FGridView->hide();
    m_ownsGridView = true;
    if (ADesigner) {
        LoadGridDesign(FGridView, *ADesigner);
        PrepareLookupColumns(*FGridView, *ADesigner);
    }

    // Rows are cleared before the result of opening is tested, so a failed query leaves no fields
    // or editors of the former report.
    for (int row = 0; row < RowCount; ++row)
        clearRow(row);
    if (!opened)
        return;

    // The branch's rows first: a criterion counts only where the result has its field.
    std::vector<std::pair<int, QString>> fixedFields; // field index, value
    for (const auto& criteria : FixedFilterCriteria) {
        if (const DataField* field = Q->findField(criteria->FieldName()); field && int(fixedFields.size()) < RowCount)
            fixedFields.emplace_back(field->index(), criteria->Value());
    }
    std::vector<int> marked;
    // One entry is added for each field of the query in its order, so a field index is also an
    // index into repFields. Both fixedFields and marked depend on that.
    for (int i = 0; i < Q->fieldCount(); ++i) {
        const DataField& field = Q->field(i);
        const int column = FGridView->columnIndex(field.fieldName());
        // The field name serves as caption until the design supplies one that is not empty.
        FieldEntry entry{field.fieldName(), field.fieldName(), field.kind()};
        if (column >= 0) {
            const GridColumn& c = FGridView->columns().at(size_t(column));
            // Keys are stored in upper case, matching columnOf, so the lookup ignores case.
            FFields.insert(field.fieldName().toUpper(), column);
            if (!c.caption.isEmpty())
                entry.caption = c.caption;
            if (c.tag == 1)
                marked.push_back(i);
        }
        repFields.push_back(entry);
    }
    // The boxes need their entries before setRowText, which finds a field by its caption.
    fillRowCombos();

    int row = 0;
    for (const auto& [index, value] : fixedFields) {
        // The value must be registered before setRowText, because placeEditors, reached through
        // it, reads m_fixedRows to fill and lock the editors.
        m_fixedRows.insert(row, value);
        setRowText(row, repFields.at(size_t(index)).caption);
        TableCB[row]->setEnabled(false);
        ++row;
    }
    // Marked fields follow the fixed rows: after one fixed row, two marked fields take rows 1 and
    // 2. Those that find no free row are left out and can still be chosen by hand.
    for (int index : marked) {
        if (row >= RowCount)
            break;
        setRowText(row++, repFields.at(size_t(index)).caption);
    }
}

void TfrmFilter::fillRowCombos()
{
    m_filling = true;
    for (QComboBox* combo : TableCB) {
        combo->clear();
        // The blank first entry means no field. It shifts the numbering by one, so box index 3
        // stands for repFields[2], as rowField undoes.
        combo->addItem(QString());
        for (const FieldEntry& entry : repFields)
            combo->addItem(entry.caption);
    }
    m_filling = false;
}

// Empties a row completely, including the choices of its box, so fillRowCombos has to follow
// before a field can be chosen. A box locked for a fixed row is enabled again.
void TfrmFilter::clearRow(int row)
{
    for (QWidget* panel : {EDeger[row], EDegerS[row]}) {
        if (QWidget* editor = editorIn(panel))
            delete editor;
    }
    m_filling = true;
    TableCB[row]->clear();
    TableCB[row]->setEnabled(true);
    m_filling = false;
}

// Gives null for the blank entry, for an empty box and for an index beyond repFields. The pointer
// is valid only until repFields changes.
const TfrmFilter::FieldEntry* TfrmFilter::rowField(int row) const
{
    const int index = TableCB[row]->currentIndex() - 1;
    return index >= 0 && index < int(repFields.size()) ? &repFields.at(size_t(index)) : nullptr;
}

QString TfrmFilter::rowText(int row) const
{
    return TableCB[row]->currentText();
}

// Chooses a field by caption, or the blank entry when the caption is empty or unknown: findText
// then gives -1, which is raised to 0.
void TfrmFilter::setRowText(int row, const QString& caption)
{
    QComboBox* combo = TableCB[row];
    const int index = caption.isEmpty() ? 0 : combo->findText(caption, Qt::MatchExactly);
    m_filling = true;
    combo->setCurrentIndex(std::max(index, 0));
    m_filling = false;
    // The signal was muted, so the handler is called by hand. It runs once even when the index did
    // not change, which gives the row fresh editors.
    repFieldsPropertiesEditValueChanged(row);
}

QWidget* TfrmFilter::firstEditor(int row) const
{
    return editorIn(EDeger[row]);
}

QWidget* TfrmFilter::lastEditor(int row) const
{
    return editorIn(EDegerS[row]);
}

// FFields holds positions in the view, so they are checked against its present column count. Null
// means the design has no column for the field.
const GridColumn* TfrmFilter::columnOf(const QString& fieldName) const
{
    const auto it = FFields.constFind(fieldName.toUpper());
    if (it == FFields.constEnd() || !FGridView || *it >= int(FGridView->columns().size()))
        return nullptr;
    return &FGridView->columns().at(size_t(*it));
}

// Old editors are deleted at once and not later, because editorIn would otherwise still find them
// beside the new ones. With the blank entry chosen both panels stay empty.
void TfrmFilter::repFieldsPropertiesEditValueChanged(int row)
{
    for (QWidget* panel : {EDeger[row], EDegerS[row]}) {
        if (QWidget* editor = editorIn(panel))
            delete editor;
    }
    const FieldEntry* entry = rowField(row);
    if (!entry)
        return;
    placeEditors(row, *entry, columnOf(entry->fieldName));
}

// Creates the two editors of a row and fills them. The column's editor class decides the kind;
// without a class, date fields get a date editor, whole number fields a spin editor and the rest
// text. A field without a column, or a class not listed here, gets text as well.
void TfrmFilter::placeEditors(int row, const FieldEntry& entry, const GridColumn* column)
{
    FilterEditorKind kind = FilterEditorKind::Text;
    FilterLookupList lookup;
    if (column) {
        const QString& properties = column->properties.className;
        if (properties.isEmpty()) {
            if (FieldKinds::isDateTime(entry.kind))
                kind = FilterEditorKind::Date;
            else if (entry.kind == FieldKind::SmallInt || entry.kind == FieldKind::Integer
                     || entry.kind == FieldKind::LargeInt)
                kind = FilterEditorKind::Spin;
        } else if (properties == QLatin1String("TcxDateEditProperties")) {
            kind = FilterEditorKind::Date;
        } else if (properties == QLatin1String("TcxCheckBoxProperties")) {
            kind = FilterEditorKind::Check;
        } else if (properties == QLatin1String("TcxCurrencyEditProperties")) {
            kind = FilterEditorKind::Currency;
        } else if (properties == QLatin1String("TcxLookupComboBoxProperties")) {
            kind = FilterEditorKind::Lookup;
            lookup.dataSet = column->lookupList;
            // A lookup works with a single key and a single list field, so only the first of
            // several names is used.
            lookup.keyField = firstName(column->properties.keyFieldNames);
            lookup.listField = firstName(column->properties.listFieldNames);
        }
    }
    QWidget* first = CreateFilterEditor(kind, EDeger[row], lookup);
    QWidget* last = CreateFilterEditor(kind, EDegerS[row], lookup);
    first->setObjectName(EDeger[row]->objectName() + QStringLiteral("Editor"));
    last->setObjectName(EDegerS[row]->objectName() + QStringLiteral("Editor"));
    EDeger[row]->layout()->addWidget(first);
    EDegerS[row]->layout()->addWidget(last);

    if (column && FDesigner) {
        const QString name = gridColumnName(column->fieldName);
        // The first list of default values belongs to the first editor and the second list to the
        // last one, both under the grid column name. Blank texts are skipped.
        for (const auto& [values, editor] : {std::pair{&FDesigner->FDefaultValues, first},
                                             std::pair{&FDesigner->FDefaultValues2, last}}) {
            for (const ReportDefaultValue& value : *values) {
                if (value.columnName == name && !value.text.trimmed().isEmpty())
                    applyDefault(editor, value.text);
            }
        }
    }
    // Fixed values come after the defaults and so replace them. Both editors get the same value
    // and are locked.
    if (const auto fixed = m_fixedRows.constFind(row); fixed != m_fixedRows.constEnd()) {
        for (QWidget* editor : {first, last}) {
            SetFilterEditorText(editor, *fixed);
            SetFilterEditorReadOnly(editor, true);
        }
    }
    // Only plain text editors browse with the arrow keys; the other kinds keep their own key
    // handling.
    if (kind == FilterEditorKind::Text) {
        for (QWidget* editor : {first, last}) {
            editor->setProperty(kBrowseField, entry.fieldName);
            editor->installEventFilter(this);
        }
    }
}

// A default is an expression that is evaluated when the editor is made. If that fails, the message
// is shown and the editor is left without the default, while the row remains usable.
void TfrmFilter::applyDefault(QWidget* editor, const QString& text)
{
    QVariant value;
    try {
        value = EvaluateDefaultValue(text);
    } catch (const AppError& error) {
        ShowMsg(error.message());
        return;
    }
    SetFilterEditorValue(editor, value);
}

bool TfrmFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && (key == Qt::Key_Up || key == Qt::Key_Down) && editor->property(kBrowseField).isValid()) {
            guarded([&] { BrowseValue(editor, key); });
            // The key counts as handled even when BrowseValue had nothing to show, so it does not
            // reach the editor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmFilter::BrowseValue(QWidget* editor, int key)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || edit->isReadOnly())
        return;
    // Browsing starts by reading more than the one record of the preparation. The second test
    // covers a query that is closed, as after CopyFrom or a failed attempt, so the next key press
    // tries again.
    if (QConnection.maxRecords == 1 || !Q->isActive()) {
        QConnection.maxRecords = BrowseRecords;
        if (!OpenQ(Q.get()))
            return;
    }
    const DataField* field = Q->findField(editor->property(kBrowseField).toString());
    if (!field || Q->isEmpty())
        return;
    // The current value is shown before the cursor moves, so the first key press after opening
    // shows the record the query opened on. The query is shared by the rows, and so is its
    // position.
    edit->setText(field->asString());
    if (key == Qt::Key_Up)
        Q->prior();
    else
        Q->next();
}

// Copies the first value to the last, which turns a range into a single value. A row without
// editors or with a fixed value is left alone.
void TfrmFilter::BtnCopyClick(int row)
{
    QWidget* first = firstEditor(row);
    QWidget* last = lastEditor(row);
    if (first && last && !m_fixedRows.contains(row))
        SetFilterEditorText(last, FilterEditorText(first));
}

void TfrmFilter::butOp1Click(QPushButton* sender)
{
    sender->setText(sender->text() == QLatin1String("AND") ? QStringLiteral("OR") : QStringLiteral("AND"));
}

// A row without a field returns a default value with an empty field name. The connector is set
// only where the row has a button, which leaves out row 0.
FilterRowValue TfrmFilter::rowValue(int row) const
{
    FilterRowValue value;
    const FieldEntry* entry = rowField(row);
    if (!entry)
        return value;
    value.fieldName = entry->fieldName;
    value.kind = entry->kind;
    value.first = FilterEditorText(firstEditor(row));
    value.last = FilterEditorText(lastEditor(row));
    if (butOp[row])
        value.connector = butOp[row]->text();
    value.fixed = m_fixedRows.contains(row);
    return value;
}

// Rows are passed in their order and blank ones are included, so BuildFilterWhere is the one to
// pass over them.
QString TfrmFilter::GetWhere() const
{
    FilterWhereInput input;
    for (int row = 0; row < RowCount; ++row)
        input.rows.push_back(rowValue(row));
    input.freeCondition = txtEkKosul->text();
    input.freeConnector = cxButton1->text();
    input.hotels = txtOtelAdi->text();
    return BuildFilterWhere(input);
}

// Describes the filled rows for a reader, for example "Tarih: 1 – 5; Ad: x". A row counts only
// when its first value is filled; a last value alone is not mentioned.
QString TfrmFilter::FilterDescription() const
{
    QStringList parts;
    for (int row = 0; row < RowCount; ++row) {
        const FieldEntry* entry = rowField(row);
        if (!entry || FilterEditorText(firstEditor(row)).isEmpty())
            continue;
        QString part = entry->caption + QStringLiteral(": ") + FilterEditorShownText(firstEditor(row));
        const QString last = FilterEditorText(lastEditor(row)).isEmpty() ? QString() : FilterEditorShownText(lastEditor(row));
        if (!last.isEmpty())
            part += QStringLiteral(" – ") + last;
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

// Takes over the other filter's choices and values. Fields are matched by caption, so one that is
// unknown here leaves its row blank. Fixed rows keep their own field and value, though their
// connector is copied.
void TfrmFilter::AssingSettings(const TfrmFilter* AMaster)
{
    if (!AMaster || AMaster == this)
        return;
    for (int row = 0; row < RowCount; ++row) {
        if (!m_fixedRows.contains(row))
            setRowText(row, AMaster->rowText(row));
        if (butOp[row])
            butOp[row]->setText(AMaster->butOp[row]->text());
    }
    cxButton1->setText(AMaster->cxButton1->text());
    txtOtelAdi->setText(AMaster->txtOtelAdi->text());
    txtEkKosul->setText(AMaster->txtEkKosul->text());
    // Values come after the fields are set, since setRowText deletes the editors and creates new
    // ones. Rows that got no editor on either side are skipped.
    for (int row = 0; row < RowCount; ++row) {
        if (m_fixedRows.contains(row))
            continue;
        if (QWidget* editor = firstEditor(row); editor && AMaster->firstEditor(row))
            SetFilterEditorText(editor, FilterEditorText(AMaster->firstEditor(row)));
        if (QWidget* editor = lastEditor(row); editor && AMaster->lastEditor(row))
            SetFilterEditorText(editor, FilterEditorText(AMaster->lastEditor(row)));
    }
}

// Takes the report from another filter without preparing it again. Designer and view are shared
// and not owned, so they must live as long as this filter uses them. The rows end blank but with
// their choices filled; AssingSettings can then bring the values.
void TfrmFilter::CopyFrom(const TfrmFilter* Source)
{
    if (!Source || Source == this)
        return;
    // An own view has to be freed before its pointer is overwritten below.
    if (m_ownsGridView)
        FreeGridView(FGridView);
    FDesigner = Source->FDesigner;
    FGridView = Source->FGridView;
    m_ownsGridView = false;
    // The positions in FFields refer to the source's view, so the two have to be taken over
    // together.
    FFields = Source->FFields;
    repFields = Source->repFields;
    QConnection.setTarget(Source->QConnection.target());
    QConnection.maxRecords = 1;
    // The query is only closed and given its text; BrowseValue opens it when values are first
    // browsed.
    Q->close();
    Q->setCommandText(Source->Q->commandText());
    for (int row = 0; row < RowCount; ++row)
        clearRow(row);
    fillRowCombos();
}

// A borrowed view is merely forgotten, because its owner frees it.
void TfrmFilter::FreeAll()
{
    FixedFilterCriteria.clear();
    if (m_ownsGridView)
        FreeGridView(FGridView);
    else
        FGridView = nullptr;
}

void TfrmFilter::txtOtelAdiPropertiesButtonClick()
{
    // The present text is handed to the picker along with the list of branch names, and its answer
    // replaces the whole text.
    txtOtelAdi->setText(PickFromCheckList(QStringLiteral("SELECT SUBEADI FROM SUBELER ORDER BY SUBEADI"), txtOtelAdi->text()));
}

void TfrmFilter::SpeedButton1Click()
{
    if (!FDesigner || !FSDM)
        return;
    // The rights form filters by the number of the report, while the designer knows its GUID, so
    // the number is looked up first.
    const QueryResult result = FSDM->DB.execute(
        QStringLiteral("SELECT REPORTID FROM RAVUVIRIVA..RT_REPORTS WHERE GUID=?"), {reportGuidText(FDesigner->ReportId())});
    const QString id = result.rows.empty() ? QString() : result.rows.front().value(0).toString();
    QPointer<QDialog> form;
    // The leading zero keeps the condition complete when no row was found: id 57 gives
    // REPORTID=057, which is still 57, and an empty id gives REPORTID=0.
    OpenForm(QStringLiteral("TFReportUserRights"), form, 0, QStringLiteral("REPORTID=0") + id, true, this);
}

} // namespace velmora
