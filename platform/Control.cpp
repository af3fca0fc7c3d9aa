/*
 * Holds the state shared by all controls and paints them into their window. Setters store a value,
 * then call a hook for derived classes; those for visibility, enabling and caption also report to
 * accessibility. Changes of place or visibility mark areas of the owner form for repainting, and
 * PaintInto later draws the part that is due. The UTF-8 helpers at the end serve captions and
 * accelerators.
 */
#include "platform/Control.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Density.h"
#include "platform/Form.h"

namespace {

// Each new control takes the next number, so a destroyed control's id is not handed out again
// unless the counter wraps.
uint32_t g_nextId = 1;

} // namespace

TControl::TControl(TForm *owner) : m_owner(owner), m_id(g_nextId++)
{
    // The font is copied once; a later change of the form's font is not followed from here.
    if (owner) {
        m_font = owner->Font();
        m_showHint = owner->ShowHint();
        owner->RegisterComponent(this);
    }
}

TControl::~TControl()
{
    ForgetAccessibility(this);
    if (m_owner)
        m_owner->unregister(this);
}

void TControl::Invalidate()
{
    if (m_owner && m_visible)
        m_owner->InvalidateRect(BoundsRect());
}

void TControl::SetBounds(int l, int t, int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (l == m_left && t == m_top && w == m_width && h == m_height)
        return;
    // Both the old and the new box need repainting, hence a call on either side of the change.
    Invalidate();
    m_left = l;
    m_top = t;
    m_width = w;
    m_height = h;
    Invalidate();
}

void TControl::SetVisible(bool v)
{
    if (v == m_visible)
        return;
    // Invalidate ignores a hidden control, so it must run before the flag falls when hiding, and
    // after it rises when showing.
    if (!v)
        Invalidate();
    m_visible = v;
    if (v)
        Invalidate();
    else if (m_owner)
        m_owner->controlGone(this);
    VisibleChanged();
    AccessibleChanged(this);
}

void TControl::SetEnabled(bool v)
{
    if (v == m_enabled)
        return;
    m_enabled = v;
    if (!v && m_owner)
        m_owner->controlGone(this);
    EnabledChanged();
    AccessibleChanged(this);
}

void TControl::SetCaption(const std::string &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    CaptionChanged();
    AccessibleChanged(this);
}

void TControl::SetFont(const TFont &font)
{
    m_font = font;
    FontChanged();
}

void TControl::SetColor(TColor color)
{
    m_color = color;
    ColorChanged();
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::PaintTo(core::TPixelSurface &surface)
{
    TCanvas canvas(&surface);
    canvas.Font = m_font;
    Guarded([&] { Paint(canvas); });
}

TRect TControl::PartIn(const TRect &dirty) const
{
    // The overlap in window coordinates: a control from 10 to 60 and a dirty area from 40 to 100
    // give 40 to 60. Without overlap the result is an empty rectangle.
    const TRect part = Rect(std::max(m_left, dirty.Left), std::max(m_top, dirty.Top), std::min(m_left + m_width, dirty.Right),
                            std::min(m_top + m_height, dirty.Bottom));
    return part.Right > part.Left && part.Bottom > part.Top ? part : TRect{};
}

void TControl::PaintInto(core::TPixelCanvas &window, const TRect &dirty)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    // Outside the part being painted it would change nothing (the window's canvas is cut there).
    if (m_left >= dirty.Right || m_top >= dirty.Bottom || m_left + m_width <= dirty.Left || m_top + m_height <= dirty.Top)
        return;
    // Only the part being painted: a band of a window's rows paints a band of the control's.
    const TRect part = PartIn(dirty);
    const TColor back = m_owner ? m_owner->Color() : clBtnFace;
    if (Opaque() || FillsItsBox()) {
        // Straight into the window, cut at the part: on an opaque ground every drawing gives
        // the pixels it gives on a surface of the control's own, and a tick's clock needs none.
        TCanvas canvas(window.Surface());
        const core::TPoint origin = window.Origin();
        // The origin is the control's coordinate at the surface's first pixel: with a window
        // origin of 0 and m_left 30 it is -30, so the control's x = 0 lands on column 30.
        canvas.SetOrigin(origin.X - m_left, origin.Y - m_top);
        canvas.SetClip(Rect(part.Left - m_left, part.Top - m_top, part.Right - m_left, part.Bottom - m_top));
        if (Opaque()) {
            // The brush is put back so that Paint does not start with the background's colour.
            const TBrush brush = canvas.Brush;
            canvas.Brush.Color = back;
            canvas.Brush.Style = bsSolid;
            canvas.FillRect(ClientRect());
            canvas.Brush = brush;
        }
        canvas.Font = m_font;
        Guarded([&] { Paint(canvas); });
        return;
    }
    // Any other control paints on a surface just the size of the part, which is then laid over
    // what the window already shows.
    core::TPixelSurface surface(part.Width(), part.Height(), window.Surface()->Ratio(), !Opaque(),
                                Opaque() ? core::PixelOf(ColorToRGB(back)) : 0);
    TCanvas canvas(&surface);
    canvas.SetOrigin(part.Left - m_left, part.Top - m_top);
    canvas.Font = m_font;
    Guarded([&] { Paint(canvas); });
    window.Draw(part.Left, part.Top, surface);
}

// Needs i < s.size(). It moves i on by at least one byte, so loops over bad text still end; a byte
// that breaks a sequence is left for the next call.
char32_t NextCodePoint(const std::string &s, size_t &i)
{
    const uint8_t b = uint8_t(s[i++]);
    if (b < 0x80)
        return b;
    const int more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    if (more == 0)
        return 0xFFFD;
    // The mask keeps the lead byte's payload: for C3 A9, more is 1, C3 & 1F gives 3, and 3 << 6 |
    // 29 gives E9.
    char32_t c = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return c;
}

// The size of c picks one to four bytes: 20AC falls below 10000 and becomes E2 82 AC.
std::string Utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

bool SameLetter(char32_t a, char32_t b)
{
    // Only A to Z are folded; letters outside ASCII must match exactly.
    const auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return lower(a) == lower(b);
}
