#pragma once
#include "platform/Bitmap.h"
#include "platform/core/Surface.h"
#include <QImage>
#include <QString>
#include <functional>

// Reads a picture file (resources included) in the format its name ends with.
QImage ReadResourceImage(const QString &path);

// Holds a bitmap (drawn opaque), an icon (drawn at its own size with transparency) or nothing.
// Assignment copies the content: no two owners share one picture.
class TPicture {
public:
    enum Kind { None, BitmapKind, IconKind };

    TPicture() = default;
    TPicture(const TPicture &other) { Assign(other); }
    TPicture &operator=(const TPicture &other) { Assign(other); return *this; }

    void Assign(const TPicture &other);
    // Loads a resource: a .bmp becomes a bitmap, anything else (.png with alpha) an icon. The
    // art of the pictures' density is taken where there is some ("tick@2x.bmp" beside
    // "tick.bmp"); the picture's size is the 1x size either way.
    bool LoadFromResource(const QString &path);
    void SetIcon(const QImage &image);
    void SetBitmap(const QImage &image);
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
    // The pixels as an image, whatever the kind (null when empty): device pixels, with their
    // ratio, copied.
    QImage ToImage() const;
    // The pixels, whatever the kind (empty when there are none).
    const core::TPixelSurface &Surface() const;

    std::function<void()> OnChange;

private:
    void changed() { if (OnChange) OnChange(); }
    Kind m_kind = None;
    TBitmap m_bitmap;
    core::TPixelSurface m_icon;
};
