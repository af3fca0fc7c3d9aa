#include "platform/Label.h"
#include <QFontMetrics>

TLabel::TLabel(TForm *owner) : TControl(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent);
}

void TLabel::SetTransparent(bool v)
{
    m_transparent = v;
    // An opaque label fills its whole box, so what lies beneath need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, !v);
    update();
}

void TLabel::SetAutoSize(bool v)
{
    m_autoSize = v;
    adjustSize();
}

void TLabel::CaptionChanged()
{
    adjustSize();
    update();
}

void TLabel::adjustSize()
{
    if (!m_autoSize)
        return;
    const QFontMetrics fm(Font().ToQFont());
    const int w = fm.horizontalAdvance(Caption());
    const int h = fm.height();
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
