#pragma once
#include "platform/Brush.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Pen.h"
#include "platform/Rect.h"
#include "platform/core/Canvas.h"
#include <functional>
#include <string>

class TPicture;

using core::TTextFormat;
using core::TTextFormatFlag;
using enum core::TTextFormatFlag;
using core::BitBlt;

// A drawing surface on a block of pixels: a bitmap's, or the one a control paints into before
// the window shows it. Everything is drawn by the core's canvas; text in Font goes to the
// port's text renderer. A canvas without pixels still measures text.
class TCanvas : public core::TPixelCanvas {
public:
    explicit TCanvas(core::TPixelSurface *surface);

    TFont Font; // the font and colour of text; the core canvas's own are set from it

    void Draw(int x, int y, const TPicture &picture);
    void StretchDraw(const TRect &r, const TPicture &picture);
    void TextOut(int x, int y, const std::string &text);
    // Text laid out in a box from its top, cut at the box, no background: aligned left, right or
    // centred, with tfWordBreak broken at spaces within the width, with tfExpandTabs tabs
    // stopping every eight average character widths. Lines follow each other at TextHeight.
    void TextRect(const TRect &r, const std::string &text, TTextFormat format);
    int TextWidth(const std::string &text) const;
    int TextHeight(const std::string &text) const;

private:
    void useFont();
};
