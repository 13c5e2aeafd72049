#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace velmora {

class GridModel;
struct GridColumn;

// Writes what a grid view shows: its visible columns in their order under their captions,
// every row (a paged dataset is read page by page), groups expanded with their group and
// footer rows. Numbers and dates keep their type where the format has types (the workbook);
// elsewhere a cell is the text the grid shows (a check-box column's tick, see checkBoxText;
// a truth in the workbook). Each file is written aside and renamed into
// place once it is whole, so a failure leaves the old file as it was; failures raise AppError.
class GridExporter {
public:
    enum class Format { Xlsx, Html, Xml, Text };

    // The cells of one exported row: a group row has its text in the first column; a footer
    // row its footer texts. `typed` holds the values for typed cells (null where text).
    struct Row {
        enum class Kind { Data, Group, Footer };
        Kind kind = Kind::Data;
        QStringList texts;
        QVariantList typed;
        int dataRow = -1; // the dataset position of a data row
    };

    explicit GridExporter(GridModel& model);

    // The format a file name asks for by its extension (".xlsx", ".html"/".htm", ".xml",
    // anything else text).
    static Format formatOf(const QString& path);

    void exportTo(const QString& path, Format format, const QString& title = QString());
    void exportTo(const QString& path) { exportTo(path, formatOf(path)); }

    // The workbook's numbers and dates as the grid shows them (text) in place of values.
    void setCellsAsShown(bool shown) { m_cellsAsShown = shown; }
    // Told while the rows are walked, every ProgressStep rows and at the end: the rows done and
    // the rows in all.
    static constexpr int ProgressStep = 1000;
    void setProgress(std::function<void(int done, int total)> progress) { m_progress = std::move(progress); }

    QStringList captions() const;
    // The clipboard text of the rows: the captions, then each data row whose dataset
    // position take accepts (every one without take); cells joined by TAB, lines ended by
    // CR LF; a cell holding a TAB, a line break or a double quote is put in double quotes
    // with its quotes doubled, as a spreadsheet copies it.
    QString copyText(const std::function<bool(int dataRow)>& take = {});
    // Every row as it is exported, in order, handed to sink one by one; the groups are
    // expanded meanwhile and left as they were.
    void forEachRow(const std::function<void(const Row&)>& sink);

private:
    // What a walk over the rows fills in a data row: every shown text; or the values of typed
    // cells and the texts of the others (a typed cell without a value gets its text too); or
    // both for every cell.
    enum class Need { Texts, Values, Both };
    struct Column {
        int model = 0;  // the model's column
        int field = -1; // the dataset's field, -1 when it lacks one
        bool typed = false;
        const GridColumn* checkBox = nullptr; // a check-box column's own
    };
    // A check-box cell is its tick as shown (a truth where values are wanted), or with
    // rawTicks its value's text, which the import takes back.
    void walk(Need need, const std::function<void(const Row&)>& sink, bool rawTicks = false);
    void writeXlsx(const QString& path, const QString& title);
    // The document handed to put in parts as it is written; put's false drops the rest.
    void html(const QString& title, const std::function<bool(QByteArrayView)>& put);
    QByteArray xml();
    QByteArray text();

    GridModel& m_model;
    std::vector<Column> m_columns; // the model's visible columns, in order
    bool m_cellsAsShown = false;
    std::function<void(int done, int total)> m_progress;
};

} // namespace velmora
