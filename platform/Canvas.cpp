/*
 * Adds pictures and the platform font to the core's pixel canvas, handing text measurement to the
 * port.
 */
#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "platform/PortClient.h"

TCanvas::TCanvas(core::TPixelSurface *surface) : core::TPixelCanvas(surface, &PlatformPort()) {}

// Font is a public field that may change at any time, so it is copied to the core canvas before
// each text drawing.
void TCanvas::useFont()
{
    TPixelCanvas::Font = Font.Typeface();
    FontColor = Font.Color;
}

void TCanvas::Draw(int x, int y, const TPicture &picture)
{
    if (picture.HasGraphic())
        TPixelCanvas::Draw(x, y, picture.Surface());
}

void TCanvas::StretchDraw(const TRect &r, const TPicture &picture)
{
    if (picture.HasGraphic())
        TPixelCanvas::StretchDraw(r, picture.Surface());
}

void TCanvas::TextOut(int x, int y, const std::string &text)
{
    useFont();
    TPixelCanvas::TextOut(x, y, text);
}

void TCanvas::TextRect(const TRect &r, const std::string &text, TTextFormat format)
{
    useFont();
    TPixelCanvas::TextRect(r, text, format);
}

int TCanvas::TextWidth(const std::string &text) const
{
    // Passes the typeface directly, so measuring needs neither pixels nor useFont.
    return PlatformPort().MeasureText(Font.Typeface(), text).Width;
}

int TCanvas::TextHeight(const std::string &text) const
{
    return PlatformPort().MeasureText(Font.Typeface(), text).Height;
}
