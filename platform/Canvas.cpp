#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtText.h"

TCanvas::TCanvas(core::TPixelSurface *surface) : core::TPixelCanvas(surface, &QtTextRenderer()) {}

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

void TCanvas::TextOut(int x, int y, const QString &text)
{
    useFont();
    TPixelCanvas::TextOut(x, y, text.toStdString());
}

void TCanvas::TextRect(const TRect &r, const QString &text, TTextFormat format)
{
    useFont();
    TPixelCanvas::TextRect(r, text.toStdString(), format);
}

int TCanvas::TextWidth(const QString &text) const
{
    return QtTextRenderer().MeasureText(Font.Typeface(), text.toStdString()).Width;
}

int TCanvas::TextHeight(const QString &text) const
{
    return QtTextRenderer().MeasureText(Font.Typeface(), text.toStdString()).Height;
}

QImage *TCanvas::Image() const
{
    m_image = Surface() ? ImageOf(*Surface()) : QImage();
    return &m_image;
}
