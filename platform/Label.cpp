/*
 * Draws a text label and, with auto-size on, fits its box to the caption. A new caption or font
 * goes through adjustSize before the repaint is asked for, so the box is settled when Paint lays
 * out the text.
 */
#include "platform/Label.h"

TLabel::TLabel(TForm *owner) : TControl(owner) {}

void TLabel::SetTransparent(bool v)
{
    m_transparent = v;
    Invalidate();
}

void TLabel::SetAutoSize(bool v)
{
    m_autoSize = v;
    adjustSize();
}

void TLabel::CaptionChanged()
{
    adjustSize();
    Invalidate();
}

void TLabel::FontChanged()
{
    adjustSize();
    Invalidate();
}

void TLabel::adjustSize()
{
    if (!m_autoSize)
        return;
    TCanvas measure(nullptr);
    measure.Font = Font();
    const int w = measure.TextWidth(Caption());
    const int h = measure.TextHeight(Caption());
    // The old right edge is taken before the box changes: with Left 10, Width 50 and a new w of
    // 30, a right-aligned label moves to Left 30.
    const int right = Left() + Width();
    SetBounds(m_alignment == taRightJustify ? right - w : Left(), Top(), w, h);
}

void TLabel::Paint(TCanvas &canvas)
{
    if (!m_transparent) {
        canvas.Brush.Color = Color();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(ClientRect());
    }
    canvas.Font = Font();
    TTextFormat format = tfExpandTabs;
    if (m_wordWrap)
        format |= tfWordBreak;
    format |= m_alignment == taRightJustify ? tfRight : m_alignment == taCenter ? tfCenter : tfLeft;
    canvas.TextRect(ClientRect(), Caption(), format);
}
