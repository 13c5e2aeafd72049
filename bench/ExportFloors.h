#pragma once

// The floors beside the export goals: what the libraries alone take for the same work.
//  - readRowsAndWrite: SQLite's own statement over the same rows, every column read as text,
//    then the export's bytes written as the export writes a file (one buffered write, synced,
//    renamed into place).
//  - libxlsxwriterMs: libxlsxwriter in constant-memory mode writing the same cells, given as
//    plain values, with one cell format.

#include "platform/FileWriter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <string>
#include <variant>
#include <vector>

namespace velmora::bench {

// ms of SQLite reading every row of `sql` on the file, then `bytes` written to `target`.
inline double readRowsAndWriteMs(const QString& databaseFile, const char* sql, const QByteArray& bytes,
                                 const QString& target)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    size_t characters = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            sqlite3_column_text(statement, c);
            characters += size_t(sqlite3_column_bytes(statement, c));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QString error;
    if (characters == 0 || !FileWriter::replaceFile(target, bytes, true, &error))
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A cell: nothing, a number, or a text in UTF-8.
using FloorCell = std::variant<std::monostate, double, std::string>;

// ms of libxlsxwriter writing the rows (from row `firstRow` on) into a new workbook at path.
inline double libxlsxwriterMs(const QString& path, const std::vector<std::vector<FloorCell>>& rows, int firstRow)
{
    QElapsedTimer timer;
    timer.start();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book)
        return -1;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* look = workbook_add_format(book);
    format_set_font_name(look, "Arial");
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto row = lxw_row_t(size_t(firstRow) + r);
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const FloorCell& cell = rows[r][c];
            if (const double* number = std::get_if<double>(&cell))
                worksheet_write_number(sheet, row, lxw_col_t(c), *number, look);
            else if (const std::string* text = std::get_if<std::string>(&cell))
                worksheet_write_string(sheet, row, lxw_col_t(c), text->c_str(), look);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace velmora::bench
