/*
 * Packs red, green and blue into one integer with red in the low byte, takes them apart again, and
 * names some fixed and system colours. The accessors read only the low 24 bits, so a system colour
 * must be resolved before its channels mean anything.
 */
#pragma once
#include <cstdint>

namespace core {

// A colour is 00BBGGRR; with the top bit set it names system colour n.
using TColor = uint32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    // Each channel is cut to its low 8 bits, not clamped: 256 becomes 0 and -1 becomes 255.
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clGray = 0x808080;
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clBtnHighlight = 0x80000014;

} // namespace core
