#pragma once

#include "platform/xlsx/XlsxPartFile.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QTime>
#include <future>
#include <memory>
#include <vector>

namespace velmora {

// A workbook of one sheet written as its rows come, for long lists: the sheet's XML is
// compressed straight into the file (a fast deflate level, no temporary file, no row kept),
// a chunk on a second thread while the next chunk is written.
// Its cells are those XlsxWorkbook writes (inline text, numbers, serial dates, the same
// column widths). Rows go out in ascending order, a row's cells in ascending columns; rows
// and columns count from 0. Built under a temporary name beside the target and renamed over
// it only by save(), once complete and synced: a failure at any point leaves no partial file
// and an existing file as it was. Failures raise AppError naming the file.
class XlsxStreamWriter {
public:
    enum class Look { Plain, Bold, Date, DateTime, Time };

    // Checks at once that the target's folder takes a new file.
    explicit XlsxStreamWriter(const QString& path);
    ~XlsxStreamWriter(); // without save() the workbook is discarded
    XlsxStreamWriter(const XlsxStreamWriter&) = delete;
    XlsxStreamWriter& operator=(const XlsxStreamWriter&) = delete;

    // Width in characters of the default font; before the first cell.
    void setColumnWidth(int column, double width);
    // Text longer than a cell holds is cut there; an empty text writes no cell.
    void writeText(int row, int column, QStringView text, Look look = Look::Plain);
    void writeNumber(int row, int column, double value, Look look = Look::Plain);
    // TRUE or FALSE.
    void writeBoolean(int row, int column, bool value, Look look = Look::Plain);
    // Give Look::Date, Look::DateTime or, for a time of day on day zero, Look::Time. A date
    // without a serial day number is written as its text (XlsxWorksheet::dateText), with the
    // time for Look::DateTime.
    void writeDateTime(int row, int column, const QDate& date, const QTime& time, Look look);
    // Writes the rest of the workbook and puts it in place.
    void save();

private:
    struct Entry;
    struct Deflater;
    [[noreturn]] void fail(const QString& reason);
    void startSheet();
    void startCell(int row, int column, Look look);
    void appendEscaped(QStringView text);
    void pump(bool finish);
    void compress(const QByteArray& xml, bool finish);
    void awaitCompression();
    void writeBytes(const char* data, qint64 size);
    void writeWhole(const char* name, const QByteArray& content);
    void beginEntry(const char* name);
    void endEntry();

    QString m_path;
    xlsxfile::PartFile m_part{m_path};
    QFile m_file;
    std::vector<Entry> m_entries;
    std::unique_ptr<Deflater> m_deflater;
    QByteArray m_xml;  // sheet XML not yet compressed
    // The chunk of sheet XML being compressed on a second thread while the next is written,
    // and the room of the chunk before, for the next.
    std::future<void> m_compressing;
    QByteArray m_spare;
    QByteArray m_cols; // the <cols> element while no cell is written
    std::vector<QByteArray> m_columnNames;
    // The texts of the numbers written lately, by value: a column's numbers and dates repeat,
    // and their digits are a cell's dearest part.
    struct NumberTexts {
        static constexpr int kBits = 10;
        struct Slot {
            quint64 bits = 0;
            quint8 size = 0; // 0: empty
            char text[24];
        };
        std::vector<Slot> cache = std::vector<Slot>(size_t(1) << kBits);
        // Writes the number's text at out (at most 32 bytes); returns its end.
        char* write(char* out, double value);
    };
    NumberTexts m_numbers;
    int m_row = -1;
    int m_column = -1;
    bool m_sheetStarted = false;
};

} // namespace velmora
