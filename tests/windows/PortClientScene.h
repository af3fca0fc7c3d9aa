#pragma once
#include "platform/core/Values.h"

// What the port's test client shows, shared with the script that drives it and the Linux text
// oracle: a frameless window of a known size with one square per kind of input, and a line of text.
namespace scene {

constexpr int Width = 240, Height = 160;
constexpr char Title[] = "Zoravel port client";
constexpr core::TColor Background = core::RGBColor(0x33, 0x66, 0x99);

// The last press of the left button: none yet, a single press, the double click's second press.
constexpr core::TRect ClickArea = core::Bounds(10, 10, 40, 40);
constexpr core::TColor ClickNone = core::RGBColor(0x80, 0x80, 0x80);
constexpr core::TColor ClickSingle = core::RGBColor(0xFF, 0xC0, 0x00);
constexpr core::TColor ClickDouble = core::RGBColor(0x00, 0xC0, 0x40);

// The last key down: red its virtual-key code, green its text's first byte, blue its shift
// state times 16 plus 1 when it repeats. Black before any key.
constexpr core::TRect KeyArea = core::Bounds(60, 10, 40, 40);

// The timer's calls so far: red the low byte of the count, green the next, blue 0x80.
constexpr core::TRect TimerArea = core::Bounds(110, 10, 40, 40);
constexpr unsigned TimerMs = 100;

// The message box's answer, the box opened by the key M: white before one.
constexpr core::TRect BoxArea = core::Bounds(160, 10, 40, 40);
constexpr core::TColor BoxYes = core::RGBColor(0x00, 0xFF, 0x00);
constexpr core::TColor BoxNo = core::RGBColor(0xFF, 0x00, 0x00);
constexpr char BoxCaption[] = "Zoravel";
constexpr char BoxText[] = "Paint the box green?";

// The application's icons: 16 x 16 opaque, 32 x 32 half transparent red (premultiplied, as a
// surface with alpha holds it).
constexpr core::TColor SmallIcon = core::RGBColor(0x20, 0x40, 0x60);
constexpr uint32_t BigIconPixel = 0x80800000u;

// The key S shows a splash (above the others, with no task-bar entry), the key W a window owned
// by the client's and modal; each is frameless and centred, and a click on it hides it.
constexpr int SplashWidth = 100, SplashHeight = 50;
constexpr core::TColor SplashColour = core::RGBColor(0xC0, 0x20, 0xC0);
constexpr char SplashTitle[] = "Zoravel port splash";
constexpr int OwnedWidth = 120, OwnedHeight = 60;
constexpr core::TColor OwnedColour = core::RGBColor(0x20, 0xC0, 0xC0);
constexpr char OwnedTitle[] = "Zoravel port owned";

// The move handle: a press of the left button on it moves the window with the pointer.
constexpr core::TRect MoveArea = core::Bounds(190, 110, 40, 40);
constexpr core::TColor MoveColour = core::RGBColor(0x40, 0x20, 0x00);

// The key I writes the machine's figures as the port tells them into the settings directory, a
// "name=value" a line: ticks, time (UTC, "Y-M-D h:m:s"), memory (bytes), load, separator,
// density, buttonface (the system colour 15 as "r g b").
constexpr char InfoFile[] = "Zoravel port info.txt";

// Written into the settings directory when the session ends (log off, shut down).
constexpr char SessionFile[] = "Zoravel port client.txt";

// A line of black text on white.
constexpr core::TRect TextArea = core::Bounds(10, 60, 220, 40);
constexpr int TextX = 16, TextY = 68;
constexpr char Text[] = "Zoravel 1,234 Wg";
inline core::TTypeface TextFont() { return core::TTypeface{"Arial", 20, 0}; }

} // namespace scene
