#include "platform/PaintBox.h"
#include <QPainter>

TPaintBox::TPaintBox(TForm *owner) : TControl(owner) {}

TCanvas &TPaintBox::Canvas()
{
    if (m_overlay.size() != size()) {
        m_overlay = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        m_overlay.fill(Qt::transparent);
        m_canvas.reset();
    }
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvas>(&m_overlay);
        m_canvas->Font = Font();
        m_canvas->OnChange = [this] {
            m_drawn = true;
            // Drawing goes straight to the screen: show it now, as our own paint.
            m_ownRepaint = true;
            if (isVisible())
                repaint();
            m_ownRepaint = false;
        };
    }
    return *m_canvas;
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    if (!m_ownRepaint) {
        // Any other repaint of this area wipes what was drawn on it.
        if (m_drawn)
            m_overlay.fill(Qt::transparent);
        m_drawn = false;
        return;
    }
    QPainter p(this);
    p.drawImage(0, 0, m_overlay);
}
