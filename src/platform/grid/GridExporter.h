#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace velmora {

class GridModel;

// Writes what a grid view shows: its visible columns in their order under their captions,
// every row (a paged dataset is read page by page), groups expanded with their group and
// footer rows. Numbers and dates keep their type where the format has types (the workbook);
// elsewhere a cell is the text the grid shows. Each file is written aside and renamed into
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
    };

    explicit GridExporter(GridModel& model);

    // The format a file name asks for by its extension (".xlsx", ".html"/".htm", ".xml",
    // anything else text).
    static Format formatOf(const QString& path);

    void exportTo(const QString& path, Format format, const QString& title = QString());
    void exportTo(const QString& path) { exportTo(path, formatOf(path)); }

    QStringList captions() const;
    // Every row as it is exported, in order, handed to sink one by one; the groups are
    // expanded meanwhile and left as they were.
    void forEachRow(const std::function<void(const Row&)>& sink);

private:
    void writeXlsx(const QString& path, const QString& title);
    QByteArray html(const QString& title);
    QByteArray xml();
    QByteArray text();

    GridModel& m_model;
    std::vector<int> m_columns; // the model's visible columns, in order
};

} // namespace velmora
