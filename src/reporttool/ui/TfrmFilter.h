#pragma once

#include "platform/dataset/FieldKind.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/RowLimitedConnection.h"
#include "reporttool/TFixFilterCriteria.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace velmora {

class DataSet;
class GridView;
class TVlmReportDesigner;
struct GridColumn;
struct FilterRowValue;

// The filter frame of the report tool: seven rows (field, first value, last value), a free
// condition, a hotel pick and the report's rights button. It offers the fields of a sample
// row of the report's result under the captions of its grid design, places the fields the
// design marks and the user's branch in rows, gives each row editors of the field's kind, and
// turns what was entered into the WHERE text that wraps the report's SQL.
class TfrmFilter : public QWidget, public ReportFilter {
    Q_OBJECT
public:
    static constexpr int RowCount = 7;
    // Rows read when the values of a text row are browsed.
    static constexpr int BrowseRecords = 50000;

    explicit TfrmFilter(QWidget* parent = nullptr);
    ~TfrmFilter() override;

    // One entry of the field list: the result field and its caption.
    struct FieldEntry {
        QString caption;
        QString fieldName;
        FieldKind kind = FieldKind::WideString;
    };

    // Controls, named as the frame's components.
    std::array<QComboBox*, RowCount> TableCB{};
    std::array<QWidget*, RowCount> EDeger{};  // first values: "Edeger0", "EDeger1" ..
    std::array<QWidget*, RowCount> EDegerS{}; // last values: "Edeger0s", "Edeger1s", "EDeger2s" ..
    std::array<QPushButton*, RowCount> BtnCopy{};
    std::array<QPushButton*, RowCount> butOp{}; // butOp[0] is none
    QPushButton* cxButton1 = nullptr;
    QLineEdit* txtEkKosul = nullptr;
    QLineEdit* txtOtelAdi = nullptr;
    QAction* txtOtelAdiButton = nullptr; // the hotel pick's ellipsis button
    QLabel* lblReportTitle = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QProgressBar* mnuProgress = nullptr;
    // The field list every row's combo offers (repFields' items).
    std::vector<FieldEntry> repFields;

    // A sample of the report's result: one row, BrowseRecords while values are browsed.
    std::unique_ptr<DataSet> Q;
    RowLimitedConnection QConnection;
    // The design view of the report's grid; owned unless taken over by CopyFrom.
    GridView* FGridView = nullptr;
    // Field name (upper case) to its column's position in FGridView.
    QHash<QString, int> FFields;
    std::vector<std::unique_ptr<TFixFilterCriteria>> FixedFilterCriteria;

    TVlmReportDesigner* Designer() const { return FDesigner; }

    void PrepareFilter(TVlmReportDesigner* ADesigner);
    // The WHERE text; empty when nothing was entered. A value that is not of its field's
    // kind raises AppError.
    QString GetWhere() const override;
    // The filled rows as "Başlık: ilk – son" joined by "; ".
    QString FilterDescription() const;
    QString description() const override { return FilterDescription(); }
    void AssingSettings(const TfrmFilter* AMaster);
    // Shares Source's definition and design view (and its field list).
    void CopyFrom(const TfrmFilter* Source);
    // Opens a query; its error is shown, not passed on. False when it failed.
    bool OpenQ(DataSet* AQ);
    void FreeAll();

    // Handlers.
    void BtnCopyClick(int row);
    void butOp1Click(QPushButton* sender);
    void repFieldsPropertiesEditValueChanged(int row);
    void txtOtelAdiPropertiesButtonClick();
    // Q's reading moved on: the progress bar shows Progress of MaxProgress.
    void QFetchProgress(int Progress, int MaxProgress);
    void SpeedButton1Click();
    // Up or Down in a row's text editor: the next value of the field in the result.
    void BrowseValue(QWidget* editor, int key);

    // The editors of a row (null while it has none).
    QWidget* firstEditor(int row) const;
    QWidget* lastEditor(int row) const;
    // The field entry a row shows; null when it shows none.
    const FieldEntry* rowField(int row) const;
    // Selects the entry of a caption in a row (building its editors); empty clears it.
    void setRowText(int row, const QString& caption);
    QString rowText(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void clearRow(int row);
    void fillRowCombos();
    void placeEditors(int row, const FieldEntry& entry, const GridColumn* column);
    void applyDefault(QWidget* editor, const QString& text);
    FilterRowValue rowValue(int row) const;
    const GridColumn* columnOf(const QString& fieldName) const;

    TVlmReportDesigner* FDesigner = nullptr;
    bool m_ownsGridView = true;
    // Rows holding a fixed criterion, with its value.
    QHash<int, QString> m_fixedRows;
    bool m_filling = false;
};

} // namespace velmora
