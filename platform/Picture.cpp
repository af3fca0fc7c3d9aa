#include "platform/Picture.h"
#include "platform/Density.h"
#include "platform/qt/QtConvert.h"
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

void TPicture::Assign(const TPicture &other)
{
    if (this == &other)
        return;
    m_kind = other.m_kind;
    m_bitmap = other.m_bitmap;
    m_icon = other.m_icon;
    changed();
}

QImage ReadResourceImage(const QString &path)
{
    // The format is taken from the name and only Qt's own readers are asked: guessing it
    // would load every image plugin on the machine to probe the data.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

bool TPicture::LoadFromResource(const QString &path)
{
    // Loaded once, at the density fixed for the run: the pictures of a window are drawn on
    // one screen, and the check board's cells and marks are copied pixel for pixel between
    // bitmaps, which therefore share one density.
    const int density = PictureDensity();
    const QString dense = DensityFileName(path, density);
    QImage img;
    if (density > 1 && QFile::exists(dense)) {
        img = ReadResourceImage(dense);
        img.setDevicePixelRatio(density); // whatever the reader made of the name
    }
    if (img.isNull())
        img = ReadResourceImage(path);
    if (img.isNull()) {
        Clear();
        return false;
    }
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        SetBitmap(img);
    else
        SetIcon(img);
    return true;
}

void TPicture::SetIcon(const QImage &image)
{
    SetIcon(SurfaceOf(image, true));
}

void TPicture::SetBitmap(const QImage &image)
{
    SetBitmap(SurfaceOf(image, false));
}

void TPicture::SetIcon(core::TPixelSurface pixels)
{
    m_kind = IconKind;
    m_icon = std::move(pixels);
    m_bitmap = TBitmap();
    changed();
}

void TPicture::SetBitmap(core::TPixelSurface pixels)
{
    m_kind = BitmapKind;
    m_bitmap = TBitmap(std::move(pixels));
    m_icon = core::TPixelSurface();
    changed();
}

void TPicture::Clear()
{
    m_kind = None;
    m_bitmap = TBitmap();
    m_icon = core::TPixelSurface();
    changed();
}

int TPicture::Width() const
{
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Width();
    case IconKind: return m_icon.Width();
    default: return 0;
    }
}

int TPicture::Height() const
{
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Height();
    case IconKind: return m_icon.Height();
    default: return 0;
    }
}

TBitmap &TPicture::Bitmap()
{
    if (m_kind != BitmapKind) {
        m_kind = BitmapKind;
        m_bitmap = TBitmap();
        m_bitmap.SetSize(0, 0);
        m_icon = core::TPixelSurface();
    }
    return m_bitmap;
}

QImage TPicture::ToImage() const
{
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Image();
    case IconKind: return ImageOf(m_icon);
    default: return QImage();
    }
}

const core::TPixelSurface &TPicture::Surface() const
{
    static const core::TPixelSurface none;
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Surface();
    case IconKind: return m_icon;
    default: return none;
    }
}
