#pragma once
#include "platform/core/Brush.h"
#include "platform/core/Color.h"
#include "platform/core/Input.h"
#include "platform/core/Pen.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include <cstdint>
#include <string>

// The value types of drawing, free of any toolkit: what the canvas, the pictures and the port
// pass between them. Coordinates are in 1x pixels unless a name says device pixels. Colours,
// rectangles, pens, brushes and input have headers of their own, included here.
namespace core {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// A font as the port draws it: a family, a character height in pixels and a style. Colour is
// the drawing call's, not the font's.
struct TTypeface {
    std::string Family = "Arial";
    int PixelSize = 11; // character height, 1x pixels
    uint8_t Style = 0;
    bool operator==(const TTypeface &) const = default;
};

// A line of text as measured by the port, 1x pixels.
struct TTextMetrics {
    int Width = 0;   // advance of the whole text
    int Height = 0;  // from one line to the next
    int Ascent = 0;  // from the line's top to its baseline
    int AverageCharWidth = 0;
    int Leading = 0; // what a text box adds between one line and the next
};

struct TSystemTime {
    uint16_t Year, Month, DayOfWeek, Day, Hour, Minute, Second, Milliseconds;
};

struct TMemoryStatus {
    uint64_t dwTotalPhys = 0;
    uint32_t dwMemoryLoad = 0; // 0..100
};

} // namespace core
