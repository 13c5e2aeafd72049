/*
 * Paints text lines below one another on a printer through a painter that stays open for the
 * sink's lifetime. The constructor starts the print job and the destructor ends it, so the page
 * setup should be settled before construction. The vertical position and the empty-page flag carry
 * the state from line to line, and newPage resets both.
 */
#include "reports/text/ui/PrinterLineSink.h"

#include <QFontMetricsF>
#include <QPrinter>

namespace velmora {

PrinterLineSink::PrinterLineSink(QPrinter& printer, const QString& fontName, bool fixedPitch)
    : m_printer(printer), m_fontName(fontName), m_fixedPitch(fixedPitch)
{
    m_painter.begin(&m_printer);
}

PrinterLineSink::~PrinterLineSink()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PrinterLineSink::newPage()
{
    m_printer.newPage();
    m_y = 0;
    m_pageEmpty = true;
}

void PrinterLineSink::writeLine(const QString& text, bool bold, int pointSize)
{
    if (!m_painter.isActive())
        return;
    QFont font(m_fontName);
    // A size of 0 or less stands for the default of 9 points.
    font.setPointSize(pointSize > 0 ? pointSize : 9);
    font.setBold(bold);
    if (m_fixedPitch) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    m_painter.setFont(font);
    // Measured for the printer, so the line height is in the same device pixels as the page height
    // below.
    const QFontMetricsF metrics(font, &m_printer);
    const qreal height = m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height();
    // At position 95 on a page 100 high, a line of height 10 would reach 105 and moves to a new
    // page. The flag lets a line taller than the page print anyway instead of leaving a blank page
    // before it.
    if (!m_pageEmpty && m_y + metrics.height() > height)
        newPage();
    const qsizetype formFeed = text.indexOf(QChar(12));
    const QString shown = formFeed < 0 ? text : text.left(formFeed);
    // The painter places text by its baseline, so the ascent is added to keep the top of the line
    // at the current position.
    m_painter.drawText(QPointF(0, m_y + metrics.ascent()), shown);
    m_y += metrics.height();
    m_pageEmpty = false;
    // The break comes after the text in front of the form feed has been painted, so that text
    // stays on the old page.
    if (formFeed >= 0)
        newPage();
}

} // namespace velmora
