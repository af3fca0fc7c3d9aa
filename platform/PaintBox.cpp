#include "platform/PaintBox.h"
#include "platform/Accessibility.h"
#include "platform/Density.h"
#include "platform/Form.h"
#include <algorithm>

TPaintBox::TPaintBox(TForm *owner) : TControl(owner) {}

TCanvas &TPaintBox::Canvas()
{
    // Of the pictures' density, so that cells copied onto it keep their every device pixel.
    const int r = PictureDensity();
    if (m_overlay.Empty() || m_overlay.Width() != Width() || m_overlay.Height() != Height()) {
        m_overlay = core::TPixelSurface(std::max(Width(), 1), std::max(Height(), 1), r, true, 0);
        m_canvas.reset();
    }
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvas>(&m_overlay);
        m_canvas->Font = Font();
        m_canvas->OnChange = [this] {
            m_drawn = true;
            // Drawing goes straight to the screen: shown with the next paint, as our own.
            m_ownRepaint = true;
            Invalidate();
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

void TPaintBox::PaintBegins(const TRect &dirty)
{
    if (!m_drawn)
        return;
    // Our own repaint is the one whose part holds all of us that the window shows; a port may
    // paint the parts asked for one by one, and another part painted first is no repaint of ours.
    const TRect box = BoundsRect();
    const int w = Owner() ? Owner()->ClientWidth() : box.Right, h = Owner() ? Owner()->ClientHeight() : box.Bottom;
    const TRect shown = Rect(std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, w), std::min(box.Bottom, h));
    const bool holdsUs = dirty.Left <= shown.Left && dirty.Top <= shown.Top && dirty.Right >= shown.Right &&
                         dirty.Bottom >= shown.Bottom;
    if (m_ownRepaint) {
        if (holdsUs)
            m_ownRepaint = false;
    } else {
        // Any other repaint wipes what was drawn where it repaints; what lies beneath shows.
        // Outside that region the screen still holds the drawing, and so do we.
        const int k = m_overlay.Ratio();
        const int x0 = std::clamp((dirty.Left - Left()) * k, 0, m_overlay.DeviceWidth());
        const int x1 = std::clamp((dirty.Right - Left()) * k, x0, m_overlay.DeviceWidth());
        const int y0 = std::clamp((dirty.Top - Top()) * k, 0, m_overlay.DeviceHeight());
        const int y1 = std::clamp((dirty.Bottom - Top()) * k, y0, m_overlay.DeviceHeight());
        for (int y = y0; y < y1; ++y)
            std::fill(m_overlay.Row(y) + x0, m_overlay.Row(y) + x1, 0u);
        m_drawn = !overlayEmpty();
        if (!m_drawn)
            AccessibleChanged(this); // what it read may have gone with it
    }
}

void TPaintBox::PaintInto(core::TPixelCanvas &window, const TRect &)
{
    if (m_drawn)
        window.Draw(Left(), Top(), m_overlay);
}
