#pragma once

#include "platform/xlsx/XlsxCellFormat.h"
#include "platform/xlsx/XlsxPartFile.h"
#include "platform/xlsx/XlsxWorksheet.h"

#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_format;

namespace velmora {

// An .xlsx workbook over libxlsxwriter in constant-memory mode, so a sheet of any length
// needs little memory. It is built under a temporary name beside the target and renamed
// over the target only by save(), once it is complete and synced: a failure at any point
// leaves no partial file and an existing file as it was. Failures raise AppError naming
// the file.
class XlsxWorkbook {
public:
    // Checks at once that the target's folder takes a new file.
    explicit XlsxWorkbook(const QString& path);
    ~XlsxWorkbook(); // without save() the workbook is discarded
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    const QString& path() const { return m_path; }

    // A sheet named name (at most 31 characters, none of []:*?/\); an empty name gives the
    // default name. The workbook owns it.
    XlsxWorksheet& addSheet(const QString& name);
    // A cell format handle for the sheets of this workbook.
    int addFormat(const XlsxCellFormat& look);
    // Writes the workbook and puts it in place.
    void save();

private:
    friend class XlsxWorksheet;
    [[noreturn]] void fail(const QString& reason) const;

    QString m_path;
    xlsxfile::PartFile m_part{m_path};
    lxw_workbook* m_book = nullptr;
    std::vector<std::unique_ptr<XlsxWorksheet>> m_sheets;
    std::vector<lxw_format*> m_formats;
    std::vector<QString> m_numberFormats; // of each format, by handle
};

} // namespace velmora
