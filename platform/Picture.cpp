#include "platform/Picture.h"
#include <utility>

void TPicture::Assign(const TPicture &other)
{
    if (this == &other)
        return;
    m_kind = other.m_kind;
    m_bitmap = other.m_bitmap;
    m_icon = other.m_icon;
    changed();
}

void TPicture::Assign(TPicture &&other)
{
    if (this == &other)
        return;
    m_kind = std::exchange(other.m_kind, None);
    m_bitmap = std::move(other.m_bitmap);
    m_icon = std::exchange(other.m_icon, core::TPixelSurface());
    changed();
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

const core::TPixelSurface &TPicture::Surface() const
{
    static const core::TPixelSurface none;
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Surface();
    case IconKind: return m_icon;
    default: return none;
    }
}
