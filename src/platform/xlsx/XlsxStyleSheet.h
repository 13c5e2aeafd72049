#pragma once

#include "platform/xlsx/XlsxCellFormat.h"

#include <QByteArray>
#include <vector>

namespace velmora {

// The cell formats of a streamed workbook and its styles part. A format takes its place among
// the part's cell formats (cellXfs) when a cell first uses it, and formats that look the same
// share one, as the workbook writer numbers them; fonts, fills, borders and number formats are
// shared the same way.
class XlsxStyleSheet {
public:
    // A handle for the look.
    int add(const XlsxCellFormat& look);
    // The style attribute of a cell in the format (` s="7"`); empty for the default look or a
    // handle that is none (-1).
    const QByteArray& attribute(int handle)
    {
        if (handle < 0 || handle >= int(m_attributes.size()))
            return m_none;
        if (m_xf[size_t(handle)] < 0)
            place(handle);
        return m_attributes[size_t(handle)];
    }
    // The look of a handle; nullptr for none.
    const XlsxCellFormat* look(int handle) const;
    // styles.xml with the formats cells use.
    QByteArray xml() const;

private:
    void place(int handle);

    std::vector<XlsxCellFormat> m_looks;   // by handle
    std::vector<int> m_xf;                 // by handle: its index in cellXfs, -1 until used
    std::vector<QByteArray> m_attributes;  // by handle
    std::vector<int> m_placed;             // the handle of each cellXfs entry after the default
    QByteArray m_none;
};

} // namespace velmora
