#pragma once
#include "platform/Color.h"
#include "platform/Input.h"
#include "platform/Rect.h"
#include "platform/core/Surface.h"
#include "platform/core/Values.h"
#include <QImage>
#include <QPainter>
#include <QFont>
#include <QColor>
#include <QRect>
#include <QRegion>
#include <Qt>
#include <optional>

// The platform's value types to Qt's and back.
inline QRect ToQRect(const TRect &r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
// A system colour is resolved from the current palette first.
QColor ToQColor(TColor color);
// Makes the core resolve system colours from the application's palette; done before main.
void InstallQtPalette();
// A system colour (its index) from the application's palette.
TColor QtPaletteColor(int index);
inline TColor FromQColor(const QColor &c) { return RGBColor(c.red(), c.green(), c.blue()); }

// The font the Qt port draws a typeface with: hinted, unsmoothed glyphs.
QFont ToQFont(const core::TTypeface &font);

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
// Letters, digits (the keypad's apart), Space, Enter, Esc, Tab, Shift, Ctrl and Alt; any other
// key is VK_UNKNOWN.
Word VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers mods);
// Left, right or middle; nothing for any other button.
std::optional<TMouseButton> MouseButtonFromQt(Qt::MouseButton b);

// A surface's pixels as an image of its ratio: ImageOver draws on the surface itself (valid while
// the surface keeps its size), ImageOf is a copy.
QImage ImageOver(core::TPixelSurface &surface);
QImage ImageOf(const core::TPixelSurface &surface);
// Shows a surface's pixels at (0, 0) of what the painter paints, over what is there, within the
// region (in the painter's pixels).
void PaintSurface(QPainter &painter, const core::TPixelSurface &surface, const QRegion &region);
// An image's pixels as a surface of its whole ratio: opaque, or with premultiplied alpha.
core::TPixelSurface SurfaceOf(const QImage &image, bool alpha);
// The whole number of device pixels a pixel has at a device pixel ratio (at least 1).
int WholeRatio(qreal ratio);
