#pragma once

// A shown window's screen as a bench paints it: one image of the window's size, made and painted
// once before any step is timed, painted again for each step, as the window's backing store is
// kept from frame to frame. QWidget::grab makes a new pixmap each call (3.8 MB for a 1200 x 800
// list), and the faults of its fresh memory, not the window's paint, were most of a repainted
// step's time on a busy machine.

#include <QImage>
#include <QWidget>

namespace velmora::bench {

class KeptScreen {
public:
    explicit KeptScreen(QWidget& window)
        : m_window(window)
        , m_image(window.size(), QImage::Format_ARGB32_Premultiplied)
    {
        paint();
    }

    // Paints the whole window, as an expose of it does.
    void paint() { m_window.render(&m_image); }
    const QImage& image() const { return m_image; }

private:
    QWidget& m_window;
    QImage m_image;
};

} // namespace velmora::bench
