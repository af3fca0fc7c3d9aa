#pragma once
#include "platform/Bitmap.h"
#include "platform/core/Surface.h"
#include <cstddef>
#include <cstdint>
#include <functional>

// Holds a bitmap (drawn opaque), an icon (drawn at its own size with transparency) or nothing.
// Assignment copies the content: no two owners share one picture.
class TPicture {
public:
    enum Kind { None, BitmapKind, IconKind };

    TPicture() = default;
    TPicture(const TPicture &other) { Assign(other); }
    TPicture &operator=(const TPicture &other) { Assign(other); return *this; }

    void Assign(const TPicture &other);
    // The content taken over, not copied (OnChange stays); the other is left empty.
    void Assign(TPicture &&other);
    void SetIcon(core::TPixelSurface pixels); // with alpha
    void SetBitmap(core::TPixelSurface pixels);
    // A picture file (BMP or PNG) drawn for `ratio`, as a bitmap or an icon: its size is read
    // now and its pixels are decoded when first asked for, so a window can be laid out before
    // its pictures cost anything. The bytes must outlive the picture and its copies. False, and
    // the picture left empty, for bytes that are not such a file.
    bool SetEncoded(Kind kind, const uint8_t *data, size_t size, int ratio);
    void Clear();

    Kind GraphicKind() const { return m_kind; }
    bool HasGraphic() const { return m_kind != None; }
    bool IsBitmap() const { return m_kind == BitmapKind; }
    bool IsIcon() const { return m_kind == IconKind; }
    int Width() const; // in 1x pixels
    int Height() const;
    // Makes this picture a bitmap (replacing anything else with a new empty bitmap) and returns it.
    TBitmap &Bitmap();
    // The pixels, whatever the kind (empty when there are none).
    const core::TPixelSurface &Surface() const;

    std::function<void()> OnChange;

private:
    void changed() { if (OnChange) OnChange(); }
    void decode() const; // the file's pixels, where they are still to be decoded
    Kind m_kind = None;
    mutable TBitmap m_bitmap;
    mutable core::TPixelSurface m_icon;
    // The file not decoded yet, and its size in 1x pixels.
    struct TEncoded {
        const uint8_t *Data = nullptr;
        size_t Size = 0;
        int Ratio = 1;
        int Width = 0;
        int Height = 0;
    };
    mutable TEncoded m_encoded;
};
