#include "platform/PaintBox.h"
#include "platform/Accessibility.h"
#include "platform/Density.h"
#include "platform/qt/QtConvert.h"
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <xcb/xcb.h>
#include <algorithm>

TPaintBox::TPaintBox(TForm *owner) : TControl(owner)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool TPaintBox::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_drawn || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_EXPOSE)
        return false;
    const auto *expose = static_cast<const xcb_expose_event_t *>(message);
    QWidget *top = window();
    if (!top->internalWinId() || WId(expose->window) != top->internalWinId())
        return false;
    // The drawing is gone where the window system lost the window's pixels.
    const qreal ratio = top->devicePixelRatioF();
    const QRect lost = QRectF(expose->x / ratio, expose->y / ratio, expose->width / ratio, expose->height / ratio)
                           .toAlignedRect()
                           .translated(-mapTo(top, QPoint(0, 0)));
    if (lost.intersects(rect()))
        update(lost.intersected(rect()));
    return false; // Qt goes on to refill the window, now painting this part anew
}

TCanvas &TPaintBox::Canvas()
{
    // Of the pictures' density, so that cells copied onto it keep their every device pixel.
    const int r = PictureDensity();
    if (m_overlay.Empty() || m_overlay.Width() != width() || m_overlay.Height() != height()) {
        m_overlay = core::TPixelSurface(std::max(width(), 1), std::max(height(), 1), r, true, 0);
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
            AccessibleChanged(this); // as for an image's canvas
        };
    }
    return *m_canvas;
}

bool TPaintBox::overlayEmpty() const
{
    for (uint32_t p : m_overlay.Pixels())
        if (p != 0)
            return false;
    return true;
}

void TPaintBox::paintEvent(QPaintEvent *e)
{
    if (!m_ownRepaint) {
        // Any other repaint wipes what was drawn where it repaints; what lies beneath shows.
        // Outside that region the screen still holds the drawing, and so do we.
        if (m_drawn) {
            const int k = m_overlay.Ratio();
            for (const QRect &r : e->region()) {
                const int x0 = std::clamp(r.left() * k, 0, m_overlay.DeviceWidth());
                const int x1 = std::clamp((r.right() + 1) * k, x0, m_overlay.DeviceWidth());
                for (int y = std::max(r.top() * k, 0); y < std::min((r.bottom() + 1) * k, m_overlay.DeviceHeight()); ++y)
                    std::fill(m_overlay.Row(y) + x0, m_overlay.Row(y) + x1, 0u);
            }
            m_drawn = !overlayEmpty();
        }
        return;
    }
    QPainter p(this);
    PaintSurface(p, m_overlay);
}
