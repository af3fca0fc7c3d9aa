#include "platform/Bitmap.h"
#include "platform/Density.h"
#include <QPainter>

TBitmap::TBitmap() : m_ratio(PictureDensity()) {}

TBitmap::TBitmap(const QImage &image)
    : m_image(image.convertToFormat(QImage::Format_RGB32)), m_width(image.width() / WholeRatio(image)),
      m_height(image.height() / WholeRatio(image)), m_ratio(WholeRatio(image))
{
}

TBitmap::TBitmap(const TBitmap &other)
    : m_image(other.m_image.copy()), m_width(other.m_width), m_height(other.m_height), m_ratio(other.m_ratio)
{
}

TBitmap &TBitmap::operator=(const TBitmap &other)
{
    if (this != &other) {
        m_image = other.m_image.copy();
        m_width = other.m_width;
        m_height = other.m_height;
        m_ratio = other.m_ratio;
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
        img = QImage(w * m_ratio, h * m_ratio, QImage::Format_RGB32);
        img.setDevicePixelRatio(m_ratio);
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
