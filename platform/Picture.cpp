#include "platform/Picture.h"
#include <QFileInfo>
#include <QImageReader>

void TPicture::Assign(const TPicture &other)
{
    if (this == &other)
        return;
    m_kind = other.m_kind;
    m_bitmap = other.m_bitmap;
    m_icon = other.m_icon.copy();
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
    QImage img = ReadResourceImage(path);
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
    m_kind = IconKind;
    m_icon = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_bitmap = TBitmap();
    changed();
}

void TPicture::SetBitmap(const QImage &image)
{
    m_kind = BitmapKind;
    m_bitmap = TBitmap(image);
    m_icon = QImage();
    changed();
}

void TPicture::Clear()
{
    m_kind = None;
    m_bitmap = TBitmap();
    m_icon = QImage();
    changed();
}

int TPicture::Width() const
{
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Width();
    case IconKind: return m_icon.width();
    default: return 0;
    }
}

int TPicture::Height() const
{
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Height();
    case IconKind: return m_icon.height();
    default: return 0;
    }
}

TBitmap &TPicture::Bitmap()
{
    if (m_kind != BitmapKind) {
        m_kind = BitmapKind;
        m_bitmap = TBitmap();
        m_bitmap.SetSize(0, 0);
        m_icon = QImage();
    }
    return m_bitmap;
}

QImage TPicture::ToImage() const
{
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Image();
    case IconKind: return m_icon;
    default: return QImage();
    }
}
