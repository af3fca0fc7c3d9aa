/*
 * Draws from back to front: face, bevel, focus rectangle, picture, then caption, so the text lies
 * over the picture. Bevel size plus spacing makes the margin used to place the caption and any
 * stretched or aligned picture. DrawCaption takes its colour from the canvas font that Paint has
 * set, for the text and the underline alike.
 */
#include "controls/ColorButton95.h"

// Painting of the colour button: straight onto the control after the platform has erased it
// with the parent's colour. Nothing is cached between paints.
void TColor95Button::Paint(TCanvas &canvas)
{
    ++m_paintCount;
    // Agrees with Enabled() but leaves prDown alone while enabled, so a repaint in the middle of a
    // press does not release the button.
    if (!Enabled())
        FPressState = prDisabled;
    else if (FPressState == prDisabled)
        FPressState = prUp;

    const int B = FBevelSize;
    const int S = FSpacing;
    const int M = B + S;

    // Auto-size takes effect now; the size change brings another paint afterwards.
    if (FStyle.Has(bsAutoSize) && FPicture.HasGraphic())
        SetBounds(Left(), Top(), FPicture.Width() + 2 * B, FPicture.Height() + 2 * B);
    // Read after the auto-size step, so the rest of this paint works with the new size: a 32 by 32
    // picture with a bevel of 2 gives 36 by 36.
    const int W = Width();
    const int H = Height();

    TRect inner = Rect(1, 1, W - 1, H - 1);
    TRect outer = Rect(0, 0, W, H);

    canvas.Font = Font();
    const TColor face = FColor;
    const TColor light = LightenColor(FColor);
    const TColor dark = DarkenColor(FColor);
    canvas.Brush.Color = face;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(inner);

    if (FBevelStyle != bbNone) {
        // A press and a lowered style cancel out: a raised button sinks when pressed, a lowered
        // one rises, and a disabled one keeps its look at rest.
        const bool sunk = (FPressState == prDown) != (FBevelStyle == bbLowered);
        if (!sunk) {
            canvas.Frame3D(inner, light, dark, B);
            canvas.Frame3D(outer, face, clBlack, 1);
        } else {
            canvas.Frame3D(inner, dark, light, B);
            canvas.Frame3D(outer, clBlack, face, 1);
        }
    }

    if (FHasFocus && FStyle.Has(bsShowFocus) && Enabled())
        canvas.DrawFocusRect(Rect(inner.Left + S - 1, inner.Top + S - 1, inner.Right - S + 1, inner.Bottom - S + 1));

    if (FPicture.HasGraphic()) {
        const int PW = FPicture.Width();
        const int PH = FPicture.Height();
        TRect dest;
        if (FStyle.Has(bsStretch)) {
            dest = Rect(M, M, W - M, H - M);
        } else {
            int left = (W - PW) / 2;
            int top = (H - PH) / 2;
            // Without bsCenter the picture leaves the caption's side, along one axis only. For
            // alMiddleLeft with W 75, M 4 and PW 16, left is 75 - 4 - 16 = 55; the corner places
            // move it up or down and keep it centred across.
            if (!FStyle.Has(bsCenter)) {
                switch (FAlignment) {
                case alTopLeft:
                case alTopCenter:
                case alTopRight: top = H - M - PH; break;
                case alMiddleLeft: left = W - M - PW; break;
                case alMiddleRight: left = M; break;
                case alBottomLeft:
                case alBottomCenter:
                case alBottomRight: top = M; break;
                case alMiddleCenter: break;
                }
            }
            dest = Bounds(left, top, PW, PH);
        }
        canvas.StretchDraw(dest, FPicture); // an icon keeps its own size at the top-left corner
    }

    if (!Caption().empty()) {
        // A clear brush keeps the text from filling its background over the face and picture.
        canvas.Brush.Style = bsClear;
        if (Enabled()) {
            DrawCaption(canvas, 0);
        } else {
            // The light copy, one pixel right and down, must come first: the dark one then covers
            // it except at the edges, which makes the text look engraved.
            canvas.Font.Color = light;
            DrawCaption(canvas, 1);
            canvas.Font.Color = dark;
            DrawCaption(canvas, 0);
        }
    }
}

void TColor95Button::DrawCaption(TCanvas &canvas, int D)
{
    const std::string caption = Caption();
    const size_t amp = caption.find('&');
    // For "Sa&ve", K is 3 and T becomes "Save"; with the ampersand gone, the key letter starts at
    // byte K - 1 = 2.
    const int K = amp == std::string::npos ? 0 : int(amp) + 1; // 1-based, 0 when there is none
    std::string T = caption;
    if (K > 0)
        T.erase(size_t(K - 1), 1);

    const int W = Width();
    const int H = Height();
    const int M = FBevelSize + FSpacing;
    const int TW = canvas.TextWidth(T);
    const int TH = canvas.TextHeight(T);

    int X = 0;
    int Y = 0;
    switch (FAlignment) {
    case alTopLeft:
    case alMiddleLeft:
    case alBottomLeft: X = M + D; break;
    case alTopCenter:
    case alMiddleCenter:
    // Centres between the margins: W 75, M 4, TW 30 and D 0 give 37 / 2 + 4 = 22.
    case alBottomCenter: X = (W - 2 * M - TW) / 2 + M + D; break;
    case alTopRight:
    case alMiddleRight:
    case alBottomRight: X = W - M - TW + D; break;
    }
    switch (FAlignment) {
    case alTopLeft:
    case alTopCenter:
    case alTopRight: Y = M + D; break;
    case alMiddleLeft:
    case alMiddleCenter:
    case alMiddleRight: Y = (H - 2 * M - TH) / 2 + M + D; break;
    case alBottomLeft:
    case alBottomCenter:
    case alBottomRight: Y = H - M - TH + D; break;
    }

    canvas.TextOut(X, Y, T);

    if (K > 0 && FStyle.Has(bsShowKey)) {
        // Each pass over a disabled caption thus underlines in its own colour.
        canvas.Pen.Color = canvas.Font.Color;
        const int U = Y + canvas.TextHeight(std::string("ABC"));
        // The underline spans the key's whole character.
        size_t keyEnd = size_t(K - 1);
        // After a trailing ampersand there is no character to step over, and the underline has no
        // length.
        if (keyEnd < T.size())
            NextCodePoint(T, keyEnd);
        // Measures the text before the key and then through it: for "Sa&ve" the line runs from the
        // width of "Sa" to that of "Sav".
        canvas.MoveTo(X + canvas.TextWidth(T.substr(0, size_t(K - 1))), U);
        canvas.LineTo(X + canvas.TextWidth(T.substr(0, keyEnd)), U);
    }
}
