#pragma once
#include "platform/Bitmap.h"
#include "platform/core/Surface.h"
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
    Kind m_kind = None;
    TBitmap m_bitmap;
    core::TPixelSurface m_icon;
};
