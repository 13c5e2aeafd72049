#pragma once

#include "platform/grid/GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace velmora {

class DataSet;
class TVlmReportDesigner;

// The column side of the report design frame, without a grid: the focused column and the
// selected ones (a property edit applies to them), the property rows of the focused column and
// of its summaries, an edited row applied to the columns and the definition, and the
// definition's summary items kept with the columns' summaries. Columns are known by their
// field names; the columns are the shown view's.
class ReportColumnDesign {
public:
    enum class Editor { Text, Combo, ImageCombo, Button };
    struct Choice {
        QString description;
        QVariant value;
    };
    // A row of the property grid; parent names the row or category it sits under.
    struct Row {
        QString caption;
        Editor editor = Editor::Text;
        QVariant value;
        QList<Choice> choices;
        QString parent;
        bool readOnly = false;
        bool category = false;
    };

    // The edit repositories of the property grid.
    static const QStringList& repCurrFormat();
    static const QStringList& repDateFormat();
    static const QStringList& repDateKind();
    static const QList<Choice>& repType();
    // The rows that follow from the editor class ("Tip"): removed before they are made again.
    static const QStringList& typeRowCaptions();

    // The definition being edited, the columns of its view and the view's data; null: none.
    // The focus and the selection start empty.
    void bind(TVlmReportDesigner* definition, std::vector<GridColumn>* columns, DataSet* data);
    void setColumns(std::vector<GridColumn>* columns) { m_columns = columns; }
    void clearSelection();

    GridColumn* column(const QString& fieldName) const;
    GridColumn* focused() const { return column(m_focused); }
    const QString& focusedField() const { return m_focused; }
    // The focused column's place in the columns; -1 for none.
    int focusedIndex() const;
    // False when the column already had the focus.
    bool setFocusedField(const QString& fieldName);
    // After the columns changed: the focus stays on a column still there, else goes to the
    // first; the selection keeps the columns still there.
    void keepFocus();

    const QStringList& selectedCells() const { return m_selected; }
    // The columns an edit applies to: the selected ones, the focused one while none is.
    QStringList selectedFields() const;
    // A cell click: with Ctrl the column joins or leaves the selection, else it is the
    // selection alone.
    void select(const QString& fieldName, bool ctrl);
    // The footer menu opening on the focused column: with Ctrl it joins the selection, without
    // it becomes the selection unless it is already in it.
    void selectForFooter(bool ctrl);

    // The focused column's rows: name, caption, default values, visibility, "Tip" and its rows.
    QList<Row> columnRows() const;
    // The rows of the focused column's editor class.
    QList<Row> typeRows() const;
    // The focused column's three summaries: kind and format under a category each.
    QList<Row> summaryRows() const;

    // An edited row applied to the selected columns (the summary rows to their own columns);
    // the definition is marked designed. True when the editor class changed: its rows and the
    // check boxes must follow.
    bool apply(const QString& caption, const QVariant& value);

    // The summaries at position 0 (footer: the selected columns), 1 (group footer: the
    // selected ones and the focused one) and 2 (group row: the focused one).
    void SetFooterSummary(int kind);
    void SetGroupFooterSummary(int kind);
    void SetGroupSummary(int kind);

private:
    void setSummary(int position, int kind, const QStringList& fields);

    TVlmReportDesigner* m_definition = nullptr;
    std::vector<GridColumn>* m_columns = nullptr;
    DataSet* m_data = nullptr;
    QString m_focused;
    QStringList m_selected;
};

} // namespace velmora
