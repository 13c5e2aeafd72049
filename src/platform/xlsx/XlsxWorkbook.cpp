/*
 * Builds a workbook through libxlsxwriter into a part file and moves it over the target at the
 * end. The constructor claims the part file and opens the library's book on its name; sheets and
 * formats are then added to that book, and save() closes it before the part is put in place.
 * Format handles are indexes into m_formats and m_numberFormats, which the sheets read directly.
 * Errors from the library or the part file end in fail(), which throws.
 */
#include "platform/xlsx/XlsxWorkbook.h"

#include "platform/Errors.h"
#include "platform/xlsx/XlsxPartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace velmora {

namespace {

lxw_color_t rgbOf(const QColor& color)
{
    // The library takes 0xRRGGBB: QColor(255, 204, 0) becomes 0xFFCC00. Alpha is ignored.
    return static_cast<lxw_color_t>((color.red() << 16) | (color.green() << 8) | color.blue());
}

uint8_t borderOf(XlsxCellFormat::Border border)
{
    switch (border) {
    case XlsxCellFormat::Border::Thin:
        return LXW_BORDER_THIN;
    case XlsxCellFormat::Border::Double:
        return LXW_BORDER_DOUBLE;
    case XlsxCellFormat::Border::None:
        break;
    }
    return LXW_BORDER_NONE;
}

uint8_t alignOf(XlsxCellFormat::Align align)
{
    switch (align) {
    case XlsxCellFormat::Align::Left:
        return LXW_ALIGN_LEFT;
    case XlsxCellFormat::Align::Center:
        return LXW_ALIGN_CENTER;
    case XlsxCellFormat::Align::Right:
        return LXW_ALIGN_RIGHT;
    case XlsxCellFormat::Align::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    // Comes before the library is involved, so a folder that takes no file is reported here and
    // not after all rows are written.
    QString error;
    if (!m_part.create(&error))
        fail(error);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE; // sheets past 4 GB of XML stay readable
    m_book = workbook_new_opt(QFile::encodeName(m_part.name()).constData(), &options);
    if (!m_book) {
        // Throwing from a constructor skips ~XlsxWorkbook, so the part is given up here
        // explicitly.
        m_part.discard();
        fail(QStringLiteral("Çalışma kitabı oluşturulamadı."));
    }
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_book) {
        lxw_workbook_free(m_book); // discarded unwritten; the part goes with m_part
    }
}

XlsxWorksheet& XlsxWorkbook::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    // A null name makes the library choose its default. It returns null for a name it refuses,
    // such as a duplicate or one that is too long.
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        fail(QStringLiteral("Sayfa adı kullanılamıyor: ") + name);
    // Sheets are held by pointer so that the returned reference stays valid when the vector grows.
    // The constructor is private, which rules out make_unique.
    m_sheets.push_back(std::unique_ptr<XlsxWorksheet>(new XlsxWorksheet(*this, sheet)));
    return *m_sheets.back();
}

int XlsxWorkbook::addFormat(const XlsxCellFormat& look)
{
    lxw_format* format = workbook_add_format(m_book);
    if (!format)
        fail(QStringLiteral("Hücre biçimi oluşturulamadı."));
    // Only properties the look sets are passed on; the rest keep the library's defaults.
    if (!look.fontName.isEmpty())
        format_set_font_name(format, look.fontName.toUtf8().constData());
    if (look.fontSize > 0)
        format_set_font_size(format, look.fontSize);
    if (look.bold)
        format_set_bold(format);
    if (look.fontColor.isValid())
        format_set_font_color(format, rgbOf(look.fontColor));
    if (look.background.isValid()) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, rgbOf(look.background));
    }
    if (look.border != XlsxCellFormat::Border::None)
        format_set_border(format, borderOf(look.border));
    if (look.align != XlsxCellFormat::Align::General)
        format_set_align(format, alignOf(look.align));
    if (look.wrap)
        format_set_text_wrap(format);
    if (!look.numberFormat.isEmpty())
        format_set_num_format(format, look.numberFormat.toUtf8().constData());
    // Both vectors must grow together, since one handle indexes both: the second format added is
    // handle 1 in each.
    m_formats.push_back(format);
    m_numberFormats.push_back(look.numberFormat);
    return int(m_formats.size()) - 1;
}

void XlsxWorkbook::save()
{
    // workbook_close() frees the book even when it fails, so m_book is cleared first to keep the
    // destructor from freeing it again. Sheets and formats go with the book, so nothing may be
    // written after save().
    lxw_workbook* book = m_book;
    m_book = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        m_part.discard();
        fail(QString::fromUtf8(lxw_strerror(error)));
    }
    const QString reason = m_part.putInPlace();
    if (!reason.isEmpty())
        fail(reason);
}

void XlsxWorkbook::fail(const QString& reason) const
{
    // Both values go in with one arg() call, so a "%2" inside the path isn't taken for a
    // placeholder.
    throw AppError(QStringLiteral("Excel dosyası yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(m_path), reason));
}

} // namespace velmora
