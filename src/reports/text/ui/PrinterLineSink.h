#pragma once

#include "reports/text/PagedTextPrint.h"

#include <QPainter>
#include <QString>

class QPrinter;

namespace velmora {

// Paints paged lines on a printer, top to bottom in the printer font: FF starts a new page,
// and so does a line that would fall below the paper's printable area.
class PrinterLineSink : public PagedLineSink {
public:
    PrinterLineSink(QPrinter& printer, const QString& fontName, bool fixedPitch);
    ~PrinterLineSink() override;
    PrinterLineSink(const PrinterLineSink&) = delete;
    PrinterLineSink& operator=(const PrinterLineSink&) = delete;

    // False when the printer could not be opened for painting.
    bool isActive() const { return m_painter.isActive(); }

    void writeLine(const QString& text, bool bold, int pointSize) override;

private:
    void newPage();

    QPrinter& m_printer;
    QPainter m_painter;
    QString m_fontName;
    bool m_fixedPitch;
    qreal m_y = 0;
    bool m_pageEmpty = true;
};

} // namespace velmora
