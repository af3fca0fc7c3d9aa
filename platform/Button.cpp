/*
 * Turns mouse and keyboard input into a pressed look and clicks, and paints the result. The mouse
 * and the space bar each have a held flag, and both drive m_down through setDown, which Paint
 * reads. Enter clicks on the key press, space on its release.
 */
#include "platform/Button.h"
#include "platform/Application.h"
#include "platform/Form.h"

TButton::TButton(TForm *owner) : TCustomControl(owner) {}

void TButton::Click()
{
    // The owner gets the result before OnClick runs.
    if (ModalResult != 0 && Owner())
        Owner()->SetModalResult(ModalResult);
    TControl::Click();
}

void TButton::setDown(bool v)
{
    // MouseMove calls this for every movement while held, so an unchanged state must not repaint.
    if (v == m_down)
        return;
    m_down = v;
    Invalidate();
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        m_mouseHeld = true;
        // Unlike the colour button, a push button takes the focus when clicked.
        if (TabStop())
            SetFocus();
        setDown(true);
    }
    TControl::MouseDown(button, shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only the look changes here; this handler does not call Click.
    if (button == mbLeft) {
        m_mouseHeld = false;
        setDown(false);
    }
    TControl::MouseUp(button, shift, x, y);
}

void TButton::MouseMove(TShiftState, int x, int y)
{
    // Held down, the button looks pressed only while the pointer is over it.
    if (m_mouseHeld)
        setDown(x >= 0 && y >= 0 && x < Width() && y < Height());
}

bool TButton::HandleKeyDown(Word key, TShiftState shift, bool repeat)
{
    if (key == VK_SPACE && !(shift & (ssCtrl | ssAlt))) {
        // A repeat is swallowed without arming the button, so a space bar already held when the
        // focus arrives does not click on release.
        if (!repeat) {
            m_spaceHeld = true;
            setDown(true);
        }
        return true;
    }
    if (key == VK_RETURN) {
        Guarded([this] { Click(); });
        return true;
    }
    return false; // Esc, Tab, accelerators: the form's business
}

void TButton::HandleKeyUp(Word key, TShiftState)
{
    // Only a space press that began here clicks. The flags are cleared first, so the button is up
    // again while the handler runs.
    if (key == VK_SPACE && m_spaceHeld) {
        m_spaceHeld = false;
        setDown(false);
        Guarded([this] { Click(); });
    }
}

void TButton::FocusChanged(bool in)
{
    if (!in) {
        // Losing the focus cancels a space press, but a mouse press lasts until its button is
        // released.
        m_spaceHeld = false;
        if (!m_mouseHeld)
            setDown(false);
    }
    Invalidate();
    TCustomControl::FocusChanged(in);
}

void TButton::Paint(TCanvas &canvas)
{
    const int w = Width(), h = Height();
    TRect r = Rect(0, 0, w, h);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(r);
    const bool focused = Focused();
    // The default button, and the one with the focus, have a black rim around their bevel.
    if (m_default || focused)
        canvas.Frame3D(r, clBlack, clBlack, 1);
    if (m_down) {
        canvas.Frame3D(r, clBtnShadow, clBtnShadow, 1);
    } else {
        canvas.Frame3D(r, clBtnHighlight, clBlack, 1);
        canvas.Frame3D(r, clBtnFace, clBtnShadow, 1);
    }
    // The caption, centred, one pixel down and right while pressed; the accelerator underlined.
    std::string text;
    // Byte offset of the accelerator in the shown text, -1 for none. "&Save && Exit" gives "Save &
    // Exit" with key 0; a lone & at the end is kept.
    int key = -1;
    const std::string &caption = Caption();
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && key < 0)
                key = int(text.size());
        }
        text += caption[i];
    }
    canvas.Font = Font();
    canvas.Brush.Style = bsClear;
    const int tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
    const int d = m_down ? 1 : 0;
    const int x = (w - tw) / 2 + d, y = (h - th) / 2 + d;
    const auto draw = [&](int dx, TColor color) {
        canvas.Font.Color = color;
        canvas.TextOut(x + dx, y + dx, text);
        if (key >= 0) {
            canvas.Pen.Color = color;
            const int u = y + dx + canvas.TextHeight("ABC") - 1;
            // Moves past the whole character, so a two-byte letter at offset 0 gives next = 2 and
            // is never split.
            size_t next = size_t(key);
            NextCodePoint(text, next);
            canvas.MoveTo(x + dx + canvas.TextWidth(text.substr(0, size_t(key))), u);
            canvas.LineTo(x + dx + canvas.TextWidth(text.substr(0, next)), u);
        }
    };
    if (Enabled()) {
        draw(0, Font().Color);
    } else {
        // Disabled text looks engraved: a highlight copy one pixel down and right, then the shadow
        // colour over it.
        draw(1, clBtnHighlight);
        draw(0, clBtnShadow);
    }
    if (focused)
        canvas.DrawFocusRect(Rect(4, 4, w - 4, h - 4));
}
