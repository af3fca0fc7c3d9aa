/*
 * Turns property changes, mouse and keyboard input and focus moves into stored state and a
 * repaint; the look is worked out from that state when the button paints. The press state follows
 * input while the button is enabled, and is set again from Enabled() after loading and when
 * enabling changes. Space, Return and the caption's accelerator end in Click().
 */
#include "controls/ColorButton95.h"
#include "platform/Accessibility.h"

TColor95Button::TColor95Button(TForm *owner)
    : TCustomControl(owner), FAlignment(alMiddleCenter), FBevelStyle(bbRaised), FBevelSize(2),
      FColor(clBtnFace), FSpacing(2), FStyle{bsCenter, bsShowFocus, bsShowKey}, FHasFocus(false),
      FPressState(prUp)
{
    // Covers changes made through the Picture() reference as well as those from SetPicture.
    FPicture.OnChange = [this] { Repaint(); };
    SetBounds(Left(), Top(), 75, 25);
    SetEnabled(true);
    SetTabStop(true);
}

void TColor95Button::SetAlignment(TAlignment v)
{
    FAlignment = v;
    Repaint();
}

void TColor95Button::SetBevelStyle(TButtonBevel v)
{
    FBevelStyle = v;
    Repaint();
    AccessibleChanged(this); // a screen reader may read the bevel as pressed
}

void TColor95Button::SetBevelSize(int32_t v)
{
    // Zero or a negative size becomes 1; a button without an edge comes from bbNone instead.
    FBevelSize = v < 1 ? 1 : v;
    Repaint();
}

void TColor95Button::SetColor(TColor v)
{
    FColor = v;
    Repaint();
}

void TColor95Button::SetPicture(const TPicture &v)
{
    // Picture() hands out FPicture itself, so a caller can pass it back; there is then nothing to
    // copy.
    if (&v == &FPicture)
        return;
    FPicture.Assign(v); // OnChange repaints
}

void TColor95Button::SetSpacing(int32_t v)
{
    if (v < 0)
        v = 0;
    if (v == FSpacing)
        return;
    FSpacing = v;
    Repaint();
}

void TColor95Button::SetStyle(TButtonStyle v)
{
    if (v == FStyle)
        return;
    FStyle = v;
    Repaint();
}

void TColor95Button::Loaded()
{
    FPressState = Enabled() ? prUp : prDisabled;
}

void TColor95Button::EnabledChanged()
{
    FPressState = Enabled() ? prUp : prDisabled;
    Repaint();
}

void TColor95Button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (Enabled()) {
        FPressState = prDown;
        Repaint();
    }
}

void TColor95Button::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (Enabled()) {
        FPressState = prUp;
        Repaint();
    }
}

void TColor95Button::KeyDown(Word &key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (key == VK_SPACE && Enabled()) {
        FPressState = prDown;
        Repaint();
    }
}

void TColor95Button::KeyUp(Word &key, TShiftState shift)
{
    TCustomControl::KeyUp(key, shift);
    if (key == VK_SPACE && Enabled()) {
        FPressState = prUp;
        // The state is already up here, so code run by the click finds the button released.
        Click();
        Repaint();
    }
    if (key == VK_RETURN && FPressState != prDisabled)
        Click();
}

bool TColor95Button::DialogChar(char32_t ch)
{
    const std::string &caption = Caption();
    const size_t amp = caption.find('&');
    // An ampersand with nothing after it marks no key: "Save&" has no accelerator.
    if (amp == std::string::npos || amp == caption.size() - 1)
        return false;
    size_t next = amp + 1;
    // Compares a whole code point, so a letter of several bytes can be the key.
    if (!SameLetter(NextCodePoint(caption, next), ch))
        return false;
    if (!Enabled())
        return false;
    Click();
    return true;
}

void TColor95Button::DoEnter()
{
    FHasFocus = true;
    Repaint();
    TCustomControl::DoEnter();
}

void TColor95Button::DoExit()
{
    FHasFocus = false;
    Repaint();
    TCustomControl::DoExit();
}

TColor TColor95Button::LightenColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    // Each channel rises by 50 and stops at 255: 192 gives 242, 230 gives 255.
    return RGBColor(std::min(GetRValue(rgb) + 50, 255), std::min(GetGValue(rgb) + 50, 255),
                    std::min(GetBValue(rgb) + 50, 255));
}

TColor TColor95Button::DarkenColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    // Each channel falls by 64 and stops at 0: 192 gives 128, 40 gives 0.
    return RGBColor(std::max(GetRValue(rgb) - 64, 0), std::max(GetGValue(rgb) - 64, 0),
                    std::max(GetBValue(rgb) - 64, 0));
}
