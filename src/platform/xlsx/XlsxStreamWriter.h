#pragma once

#include "platform/xlsx/XlsxPartFile.h"
#include "platform/xlsx/XlsxSheetWriter.h"
#include "platform/xlsx/XlsxStyleSheet.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <future>
#include <map>
#include <memory>
#include <vector>

namespace velmora {

// A workbook of one sheet written as its rows come, for long lists: the sheet's XML is
// compressed as it comes (a fast deflate level, no row kept), a chunk on a second thread while
// the next chunk is written, into a scratch file beside the target. save() puts the sheet's
// head (its size and column widths, which may be given at any time) before it. Its cells,
// formats, merged ranges and formulas are those XlsxWorkbook writes. Rows go out in ascending
// order, a row's cells in ascending columns; rows and columns count from 0. Built under a
// temporary name beside the target and renamed over it only by save(), once complete and
// synced: a failure at any point leaves no partial file and an existing file as it was.
// Failures raise AppError naming the file.
class XlsxStreamWriter : public XlsxSheetWriter {
public:
    // The list workbook's looks: Calibri 11, plain or bold, dates "dd.mm.yyyy" (with
    // "hh:mm:ss"), times of day "hh:mm:ss".
    enum class Look { Plain, Bold, Date, DateTime, Time };

    // Checks at once that the target's folder takes a new file. An empty sheet name is "Sheet1".
    explicit XlsxStreamWriter(const QString& path, const QString& sheetName = QString());
    ~XlsxStreamWriter() override; // without save() the workbook is discarded
    XlsxStreamWriter(const XlsxStreamWriter&) = delete;
    XlsxStreamWriter& operator=(const XlsxStreamWriter&) = delete;

    void setColumnWidth(int column, double width) { setColumnWidth(column, column, width); }
    void writeText(int row, int column, QStringView text, Look look = Look::Plain)
    {
        writeText(row, column, text, lookFormat(look));
    }
    void writeNumber(int row, int column, double value, Look look = Look::Plain)
    {
        writeNumber(row, column, value, lookFormat(look));
    }
    // TRUE or FALSE.
    void writeBoolean(int row, int column, bool value, Look look = Look::Plain);
    // Give Look::Date, Look::DateTime or, for a time of day on day zero, Look::Time. A date
    // without a serial day number is written as its text (XlsxWorksheet::dateText), with the
    // time for Look::DateTime and Look::Time.
    void writeDateTime(int row, int column, const QDate& date, const QTime& time, Look look)
    {
        writeDateTime(row, column, date, time, lookFormat(look));
    }

    int addFormat(const XlsxCellFormat& look) override;
    void writeText(int row, int column, const QString& text, int format) override
    {
        writeText(row, column, QStringView(text), format);
    }
    void writeText(int row, int column, QStringView text, int format);
    void writeNumber(int row, int column, double value, int format) override;
    void writeDateTime(int row, int column, const QDate& date, const QTime& time, int format) override;
    void writeFormula(int row, int column, const QString& formula, double value, int format) override;
    void writeBlank(int row, int column, int format) override;
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                    int format) override;
    // Any time before save(); a later width of the same columns replaces the earlier.
    void setColumnWidth(int firstColumn, int lastColumn, double width) override;

    // Writes the rest of the workbook and puts it in place.
    void save();

private:
    struct Entry;
    struct Deflater;
    [[noreturn]] void fail(const QString& reason) const;
    int lookFormat(Look look);
    void startCell(int row, int column, int format);
    void appendEscaped(QStringView text);
    void pump(bool finish);
    void compress(const QByteArray& xml, bool finish);
    void awaitCompression();
    QByteArray sheetHead() const;
    QByteArray sheetTail() const;
    void writeBytes(const char* data, qint64 size);
    void writeEntry(const char* name, quint32 crc, quint64 size, quint64 packed);
    void writeWhole(const char* name, const QByteArray& content);
    void copyAside();
    void writeDirectory();

    QString m_path;
    QString m_sheetName;
    xlsxfile::PartFile m_part{m_path};
    xlsxfile::AsideFile m_aside{m_path};
    XlsxStyleSheet m_styles;
    int m_looks[5] = {-1, -1, -1, -1, -1};
    std::map<int, std::pair<int, double>> m_widths; // by first column: the last and the width
    std::vector<QByteArray> m_merges;
    // The sheet's data as compressed so far: its crc and sizes, in the scratch file.
    std::unique_ptr<Deflater> m_deflater;
    quint32 m_crc = 0;
    quint64 m_size = 0;
    quint64 m_packed = 0;
    QByteArray m_xml;  // sheet XML not yet compressed
    // The chunk of sheet XML being compressed on a second thread while the next is written,
    // and the room of the chunk before, for the next.
    std::future<void> m_compressing;
    QByteArray m_spare;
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
    // The cells' extent: the first row, the first and last columns.
    int m_firstRow = -1;
    int m_firstColumn = -1;
    int m_lastColumn = -1;
    // The workbook file while save() writes it.
    int m_fd = -1;
    quint64 m_offset = 0;
    std::vector<Entry> m_entries;
};

} // namespace velmora
