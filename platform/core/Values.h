#pragma once
#include <cstdint>
#include <string>

// The value types of drawing, free of any toolkit: what the canvas, the pictures and the port
// pass between them. Coordinates are in 1x pixels unless a name says device pixels.
namespace core {

// A colour is 00BBGGRR; with the top bit set it names system colour n.
using TColor = uint32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = 0x80000000;
constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

// Left, top, right, bottom; right and bottom exclusive.
struct TRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    bool operator==(const TRect &) const = default;
};
constexpr TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
constexpr TRect Bounds(int l, int t, int w, int h) { return TRect{l, t, l + w, t + h}; }

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint &) const = default;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

enum TBrushStyle { bsSolid, bsClear };
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// A font as the port draws it: a family, a character height in pixels and a style. Colour is
// the drawing call's, not the font's.
struct TFontSpec {
    std::string Family = "Arial";
    int PixelSize = 11; // character height, 1x pixels
    uint8_t Style = 0;
    bool operator==(const TFontSpec &) const = default;
};

// A line of text as measured by the port, 1x pixels.
struct TTextMetrics {
    int Width = 0;   // advance of the whole text
    int Height = 0;  // from one line to the next
    int Ascent = 0;  // from the line's top to its baseline
    int AverageCharWidth = 0;
};

// Shift state as the game's handlers see it.
enum TShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = uint8_t;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

struct TSystemTime {
    uint16_t Year, Month, DayOfWeek, Day, Hour, Minute, Second, Milliseconds;
};

struct TMemoryStatus {
    uint64_t dwTotalPhys = 0;
    uint32_t dwMemoryLoad = 0; // 0..100
};

} // namespace core
