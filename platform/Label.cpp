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
    int flags = Qt::AlignTop | Qt::TextExpandTabs;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    flags |= m_alignment == taRightJustify ? Qt::AlignRight : m_alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    canvas.TextRect(ClientRect(), Caption(), flags);
}
