#include "platform/Bitmap.h"
#include <QPainter>

TBitmap::TBitmap(const QImage &image) : m_image(image.convertToFormat(QImage::Format_RGB32)) {}

TBitmap::TBitmap(const TBitmap &other) : m_image(other.m_image.copy()) {}

TBitmap &TBitmap::operator=(const TBitmap &other)
{
    if (this != &other) {
        m_image = other.m_image.copy();
        m_canvas.reset();
    }
    return *this;
}

void TBitmap::SetSize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (!m_image.isNull() && w == Width() && h == Height())
        return;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!m_image.isNull() && w > 0 && h > 0) {
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_image);
    }
    m_image = img;
    m_canvas.reset();
}

TCanvas &TBitmap::Canvas()
{
    if (m_image.isNull())
        SetSize(0, 0);
    if (!m_canvas)
        m_canvas = std::make_unique<TCanvas>(&m_image);
    return *m_canvas;
}
