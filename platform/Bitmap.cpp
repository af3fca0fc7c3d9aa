#include "platform/Bitmap.h"
#include <QPainter>

TBitmap::TBitmap(const QImage &image)
    : m_image(image.convertToFormat(QImage::Format_RGB32)), m_width(image.width()), m_height(image.height())
{
}

TBitmap::TBitmap(const TBitmap &other)
    : m_image(other.m_image.copy()), m_width(other.m_width), m_height(other.m_height)
{
}

TBitmap &TBitmap::operator=(const TBitmap &other)
{
    if (this != &other) {
        m_image = other.m_image.copy();
        m_width = other.m_width;
        m_height = other.m_height;
    }
    return *this;
}

void TBitmap::SetSize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == m_width && h == m_height)
        return;
    m_width = w;
    m_height = h;
    QImage img;
    if (w > 0 && h > 0) {
        img = QImage(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
    }
    if (!m_image.isNull() && !img.isNull()) {
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_image);
    }
    m_image = img;
}

TCanvas &TBitmap::Canvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<TCanvas>(&m_image);
    return *m_canvas;
}
