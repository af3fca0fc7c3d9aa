/*
 * Keeps a button's look and press state in plain fields: setters and input overrides change them,
 * and Paint reads them afresh each time, calling DrawCaption for the text. The style flags share
 * one byte, so a whole style is copied and compared as a value.
 */
#pragma once
#include "platform/CustomControl.h"
#include "platform/Picture.h"

// Nine places, counted row by row. They place the caption; a picture that is neither centred by
// style nor stretched goes to the opposite side, so alMiddleLeft puts the text left and the
// picture right.
enum TAlignment : uint8_t {
    alTopLeft = 0, alTopCenter = 1, alTopRight = 2,
    alMiddleLeft = 3, alMiddleCenter = 4, alMiddleRight = 5,
    alBottomLeft = 6, alBottomCenter = 7, alBottomRight = 8
};
// The look at rest: a press swaps raised and lowered, while bbNone draws no edge in either state.
enum TButtonBevel : uint8_t { bbLowered = 0, bbNone = 1, bbRaised = 2 };
enum TButtonStyles : uint8_t { bsAutoSize = 0, bsCenter = 1, bsStretch = 2, bsShowFocus = 3, bsShowKey = 4 };
enum TPressState : uint8_t { prUp = 0, prDown = 1, prDisabled = 2 };

// A set of TButtonStyles in one byte, bit n for value n.
struct TButtonStyle {
    uint8_t Bits = 0;
    constexpr TButtonStyle() = default;
    constexpr TButtonStyle(std::initializer_list<TButtonStyles> flags)
    {
        // The set {bsCenter, bsShowFocus, bsShowKey} gives 2 + 8 + 16 = 26.
        for (auto f : flags)
            Bits |= uint8_t(1u << f);
    }
    constexpr bool Has(TButtonStyles f) const { return Bits & (1u << f); }
    constexpr bool operator==(const TButtonStyle &) const = default;
};

// The colour push button: a face of one colour, raised or lowered bevels, a picture and a
// caption at one of nine places, a focus rectangle and an underlined accelerator.
class TColor95Button : public TCustomControl {
public:
    explicit TColor95Button(TForm *owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    TButtonBevel BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TButtonBevel v);
    int32_t BevelSize() const { return FBevelSize; }
    void SetBevelSize(int32_t v);
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    TPicture &Picture() { return FPicture; }
    void SetPicture(const TPicture &v);
    int32_t Spacing() const { return FSpacing; }
    void SetSpacing(int32_t v);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle v);
    bool HasFocus() const { return FHasFocus; }
    TPressState PressState() const { return FPressState; }

    void Loaded() override;
    bool DialogChar(char32_t ch) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    static TColor LightenColor(TColor c);
    static TColor DarkenColor(TColor c);
    int PaintCount() const { return m_paintCount; } // for tests: every paint counts

protected:
    void Paint(TCanvas &canvas) override;
    // D shifts the text right and down by that many pixels, which lets Paint draw a disabled
    // caption twice.
    void DrawCaption(TCanvas &canvas, int D);
    void KeyDown(Word &key, TShiftState shift) override;
    void KeyUp(Word &key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override;
    void CaptionChanged() override { Repaint(); }
    void FontChanged() override { Repaint(); }

private:
    // Fields in their declared order.
    TAlignment FAlignment;
    TButtonBevel FBevelStyle;
    // In pixels, kept at 1 or more by its setter.
    int32_t FBevelSize;
    TColor FColor;
    TPicture FPicture;
    // Pixels between the bevel and the content, never below 0.
    int32_t FSpacing;
    TButtonStyle FStyle;
    bool FHasFocus;
    // Paint also corrects this to agree with Enabled().
    TPressState FPressState;
    int m_paintCount = 0;
};
