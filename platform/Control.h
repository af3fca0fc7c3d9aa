#pragma once
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include <cstdint>
#include <string>

class TForm;

using TMouseEvent = std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject *Sender, Word &Key, TShiftState Shift)>;

// A control of a form: placed by Left/Top/Width/Height in its form's client area, painted into
// the form's pixels in creation (z-) order. A left press marks a click pending, the release
// inside the control clicks, the second press of a double click raises OnDblClick instead.
class TControl : public TComponent {
    friend class TForm;

public:
    explicit TControl(TForm *owner);
    ~TControl() override;
    TControl(const TControl &) = delete;
    TControl &operator=(const TControl &) = delete;

    TForm *Owner() const { return m_owner; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    virtual void SetBounds(int l, int t, int w, int h);
    TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
    TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }

    // Visible and enabled as set, whether or not the form is shown.
    bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    const std::string &Hint() const { return m_hint; }
    void SetHint(const std::string &hint) { m_hint = hint; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }
    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &caption);
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // An accelerator character offered by the form; true when the control takes it.
    virtual bool DialogChar(char32_t) { return false; }
    // Called once after the form's description has been read.
    virtual void Loaded() {}

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // The pointer moved while a button the control took is held, in its own coordinates.
    virtual void MouseMove(TShiftState, int, int) {}

    // The port's: stable for the control's life, never 0.
    uint32_t AccessibleId() const { return m_id; }
    // A control without mouse handlers lets the press through to what lies beneath it.
    virtual bool WantsMouse() const { return OnClick || OnDblClick || OnMouseDown || OnMouseUp; }
    // Neither the mouse nor a hint ever finds it: what lies beneath is found instead.
    virtual bool MouseTransparent() const { return false; }

protected:
    // The part of the control's box within `dirty` (empty when none).
    TRect PartIn(const TRect &dirty) const;
    virtual void Paint(TCanvas &) {}
    // Painted on a clear surface and laid over what lies beneath; a windowed control is
    // erased with its form's colour first.
    virtual bool Opaque() const { return false; }
    // Paint covers the whole box with opaque pixels before it draws anything else.
    virtual bool FillsItsBox() const { return false; }
    virtual void EnabledChanged() { Invalidate(); }
    virtual void CaptionChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    virtual void VisibleChanged() {}
    // Asks the form for a repaint of the control's box.
    void Invalidate();
    // Paints into `surface`, of the control's size: erased, then Paint.
    virtual void PaintTo(core::TPixelSurface &surface);
    // A paint of `dirty` begins: told once, before PaintInto, which may then come for each band
    // of rows of it in turn.
    virtual void PaintBegins(const TRect &) {}
    // Paints the control into its window's pixels at its place, as part of a paint of `dirty`.
    virtual void PaintInto(core::TPixelCanvas &window, const TRect &dirty);

private:
    TForm *m_owner;
    uint32_t m_id;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_showHint = true;
    bool m_clickPending = false;
    std::string m_hint;
    std::string m_caption;
    TFont m_font;
    TColor m_color = clBtnFace;
};

// The first of UTF-8 text's code points at `i`, moving `i` past it (U+FFFD for a stray byte).
char32_t NextCodePoint(const std::string &s, size_t &i);
// A code point as UTF-8.
std::string Utf8Of(char32_t c);
// ASCII letters compared without regard to case; other characters as they are.
bool SameLetter(char32_t a, char32_t b);
