#include "platform/Image.h"
#include "platform/Accessibility.h"
#include "platform/Exception.h"

TImage::TImage(TForm *owner) : TControl(owner)
{
    m_picture.OnChange = [this] { pictureChanged(); };
}

void TImage::SetAutoSize(bool v)
{
    m_autoSize = v;
    pictureChanged();
}

void TImage::pictureChanged()
{
    if (m_autoSize && m_picture.HasGraphic())
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
    Invalidate();
}

TCanvas &TImage::Canvas()
{
    if (!m_picture.HasGraphic()) {
        TBitmap &bmp = m_picture.Bitmap();
        bmp.SetSize(Width(), Height());
    } else if (!m_picture.IsBitmap()) {
        throw Exception(std::string("Can only modify an image if it contains a bitmap"));
    }
    TCanvas &c = m_picture.Bitmap().Canvas();
    // What is drawn is what a screen reader may read of the image (the check board's text):
    // whoever draws need not tell it.
    c.OnChange = [this] {
        Invalidate();
        AccessibleChanged(this);
    };
    return c;
}

// Straight into the window, cut at the image's box: the pixels a surface of the image's own
// would give (the picture copied or blended over nothing, then over the window), without that
// surface, which for the check board is the largest of a paint.
void TImage::PaintInto(core::TPixelCanvas &window, const TRect &dirty)
{
    const TRect part = PartIn(dirty);
    if (part.Width() <= 0 || !m_picture.HasGraphic())
        return;
    window.SetClip(part);
    window.Draw(Left(), Top(), m_picture.Surface());
    window.SetClip(dirty);
}

void TImage::Paint(TCanvas &canvas)
{
    canvas.Draw(0, 0, m_picture);
}
