#pragma once
#include "platform/Color.h"
#include "platform/Input.h"
#include "platform/Rect.h"
#include <QColor>
#include <QRect>
#include <Qt>
#include <optional>

// The platform's value types to Qt's and back.
inline QRect ToQRect(const TRect &r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
// A system colour is resolved from the current palette first.
QColor ToQColor(TColor color);
// Makes the core resolve system colours from the application's palette; done before main.
void InstallQtPalette();
inline TColor FromQColor(const QColor &c) { return RGBColor(c.red(), c.green(), c.blue()); }

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
// Letters, digits (the keypad's apart), Space, Enter, Esc, Tab, Shift, Ctrl and Alt; any other
// key is VK_UNKNOWN.
Word VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers mods);
// Left, right or middle; nothing for any other button.
std::optional<TMouseButton> MouseButtonFromQt(Qt::MouseButton b);
