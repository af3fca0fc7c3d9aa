#include "platform/qt/QtConvert.h"
#include <cmath>

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

Word VirtualKeyFromQt(int k, Qt::KeyboardModifiers mods)
{
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return Word((mods & Qt::KeypadModifier) ? VK_NUMPAD0 + (k - Qt::Key_0) : k);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return Word(k);
    switch (k) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    // Qt's other codes are not virtual keys: cut to a Word, F2 would read as '1'.
    default: return VK_UNKNOWN;
    }
}

std::optional<TMouseButton> MouseButtonFromQt(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt; // back, forward and the rest: no control knows them
    }
}

QColor ToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QFont ToQFont(const core::TTypeface &font)
{
    QFont f(QString::fromStdString(font.Family));
    // fontconfig maps "Arial" to its metric twin, Liberation Sans.
    f.setPixelSize(font.PixelSize > 0 ? font.PixelSize : 11);
    f.setBold(font.Style & core::fsBold);
    f.setItalic(font.Style & core::fsItalic);
    f.setUnderline(font.Style & core::fsUnderline);
    // Crisp, unsmoothed glyphs: the embossed labels are built from one-pixel offsets.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

int WholeRatio(qreal ratio)
{
    return std::max(1, int(std::lround(ratio)));
}

QImage ImageOver(core::TPixelSurface &surface)
{
    if (surface.Empty())
        return QImage();
    QImage image(reinterpret_cast<uchar *>(surface.Row(0)), surface.DeviceWidth(), surface.DeviceHeight(),
                 qsizetype(surface.DeviceWidth()) * 4,
                 surface.HasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setDevicePixelRatio(surface.Ratio());
    return image;
}

QImage ImageOf(const core::TPixelSurface &surface)
{
    if (surface.Empty())
        return QImage();
    QImage image(reinterpret_cast<const uchar *>(surface.Row(0)), surface.DeviceWidth(), surface.DeviceHeight(),
                 qsizetype(surface.DeviceWidth()) * 4,
                 surface.HasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage copy = image.copy();
    copy.setDevicePixelRatio(surface.Ratio());
    return copy;
}

core::TPixelSurface SurfaceOf(const QImage &image, bool alpha)
{
    const int ratio = WholeRatio(image.devicePixelRatio());
    if (image.isNull())
        return core::TPixelSurface(0, 0, ratio, alpha);
    const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    std::vector<uint32_t> pixels(size_t(src.width()) * size_t(src.height()));
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const uint32_t *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            pixels[size_t(y) * size_t(src.width()) + size_t(x)] = alpha ? line[x] : (line[x] | 0xFF000000u);
    }
    return core::TPixelSurface::FromDevice(src.width(), src.height(), ratio, alpha, std::move(pixels));
}

void PaintSurface(QPainter &painter, const core::TPixelSurface &surface, const QRegion &region)
{
    if (surface.Empty())
        return;
    QImage image(reinterpret_cast<const uchar *>(surface.Row(0)), surface.DeviceWidth(), surface.DeviceHeight(),
                 qsizetype(surface.DeviceWidth()) * 4,
                 surface.HasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const int ratio = surface.Ratio();
    if (!painter.device() || painter.device()->devicePixelRatio() != ratio) {
        image.setDevicePixelRatio(ratio);
        painter.drawImage(0, 0, image);
        return;
    }
    // In device pixels, one rectangle at a time: Qt takes an image drawn at 2x through its
    // scaling path, and a clip of several rectangles through span fills that each wake its
    // thread pool once a part is some 100 lines high. A plain copy of each part is the same
    // pixels.
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    for (const QRect &r : region) {
        const QRect device(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        painter.setClipRect(device);
        painter.drawImage(device.topLeft(), image, device);
    }
    painter.restore();
}
