/*
 * Holds one picture as a bitmap, an icon or nothing, and puts off decoding a picture file until
 * its pixels are needed. SetEncoded reads only the size, which Width and Height answer from; the
 * first call of Surface or Bitmap then runs decode, which fills the member that m_kind selects. A
 * non-null m_encoded.Data marks a file still to be decoded. Assign, the setters and Clear end in
 * changed(), while decoding does not.
 */
#include "platform/Picture.h"
#include "platform/core/Decode.h"
#include <algorithm>
#include <utility>

void TPicture::Assign(const TPicture &other)
{
    if (this == &other)
        return;
    m_kind = other.m_kind;
    m_bitmap = other.m_bitmap;
    m_icon = other.m_icon;
    // Copies the pointer to the file, not its bytes, so each copy decodes for itself.
    m_encoded = other.m_encoded;
    changed();
}

void TPicture::Assign(TPicture &&other)
{
    if (this == &other)
        return;
    m_kind = std::exchange(other.m_kind, None);
    m_bitmap = std::move(other.m_bitmap);
    // Exchanged rather than only moved, so the other keeps no icon and no file to decode.
    m_icon = std::exchange(other.m_icon, core::TPixelSurface());
    m_encoded = std::exchange(other.m_encoded, TEncoded());
    changed();
}

void TPicture::SetIcon(core::TPixelSurface pixels)
{
    m_kind = IconKind;
    m_icon = std::move(pixels);
    m_bitmap = TBitmap();
    m_encoded = TEncoded();
    changed();
}

void TPicture::SetBitmap(core::TPixelSurface pixels)
{
    m_kind = BitmapKind;
    m_bitmap = TBitmap(std::move(pixels));
    m_icon = core::TPixelSurface();
    m_encoded = TEncoded();
    changed();
}

bool TPicture::SetEncoded(Kind kind, const uint8_t *data, size_t size, int ratio)
{
    int dw = 0, dh = 0;
    ratio = std::max(ratio, 1);
    if (kind == None || !core::PictureSize(data, size, dw, dh)) {
        Clear();
        return false;
    }
    m_kind = kind;
    m_bitmap = TBitmap();
    m_icon = core::TPixelSurface();
    // The file's size is in device pixels: 64 wide at ratio 2 is stored as 32.
    m_encoded = {data, size, ratio, dw / ratio, dh / ratio};
    changed();
    return true;
}

void TPicture::decode() const
{
    if (!m_encoded.Data)
        return;
    // Emptied before decoding, so a file that fails is not tried again.
    const TEncoded file = std::exchange(m_encoded, TEncoded());
    std::optional<core::TPixelSurface> pixels = core::DecodePicture(file.Data, file.Size, file.Ratio);
    if (!pixels)
        return; // the file's size was readable but not its pixels: nothing to show
    if (m_kind == BitmapKind)
        m_bitmap = TBitmap(std::move(*pixels));
    else
        m_icon = std::move(*pixels);
}

void TPicture::Clear()
{
    m_kind = None;
    m_bitmap = TBitmap();
    m_icon = core::TPixelSurface();
    m_encoded = TEncoded();
    changed();
}

int TPicture::Width() const
{
    if (m_encoded.Data)
        return m_encoded.Width;
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Width();
    case IconKind: return m_icon.Width();
    default: return 0;
    }
}

int TPicture::Height() const
{
    if (m_encoded.Data)
        return m_encoded.Height;
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Height();
    case IconKind: return m_icon.Height();
    default: return 0;
    }
}

TBitmap &TPicture::Bitmap()
{
    // A bitmap file not yet decoded passes this test and is decoded below; an icon's file is
    // dropped undecoded.
    if (m_kind != BitmapKind) {
        m_kind = BitmapKind;
        m_bitmap = TBitmap();
        m_bitmap.SetSize(0, 0);
        m_icon = core::TPixelSurface();
        m_encoded = TEncoded();
    }
    decode();
    return m_bitmap;
}

const core::TPixelSurface &TPicture::Surface() const
{
    static const core::TPixelSurface none;
    decode();
    switch (m_kind) {
    case BitmapKind: return m_bitmap.Surface();
    case IconKind: return m_icon;
    default: return none;
    }
}
