// The Windows port's text against GDI's own: every caption of the clock and the game's other
// captions, in the game's typefaces at 1x and 2x, measured and drawn by the port (which keeps
// advances and glyphs once it has them) and by plain GetTextExtentPoint32W and ExtTextOutW,
// the fonts taking turns so that a result kept under the wrong font shows.
#include "platform/win32/Win32Port.h"
#include "platform/core/Surface.h"
#include <windows.h>
#undef DrawText
#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

// The count goes up before the test, so failures 1 to 20 are printed and later ones are only
// counted; the exit code still reflects them.
void fail(const std::string &what)
{
    if (++failures <= 20)
        std::printf("FAIL: %s\n", what.c_str());
}

// Plain holds raw font handles with no destructor, so copying a Face into the vector copies the
// handles without freeing them. The end of main deletes each one once.
struct Face {
    core::TTypeface Port;
    HFONT Plain[2] = {}; // made here as GDI is asked for the game's fonts, at 1x and 2x
};

HFONT plainFont(const core::TTypeface &t, int ratio)
{
    // A negative height asks GDI for character height rather than cell height, so 11 px at 2x
    // requests -22. Without antialiasing, a pixel is either text colour or background, which lets
    // the comparison be exact.
    return CreateFontW(-t.PixelSize * ratio, 0, 0, 0, (t.Style & core::fsBold) ? FW_BOLD : FW_NORMAL,
                       (t.Style & core::fsItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
}

} // namespace

int main()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%03d", i);
        texts.push_back(buf);
    }
    // The last caption splits its literal before the 5, because a hex escape would otherwise take
    // that digit as part of itself.
    for (const char *t : {"Zoravel", "Current Time", "The animal is right but not its position.",
                          "All Correct both position and animal kind.", "Here shows the correct answer",
                          "Zoravel is made by Quennick, Click it for more.", "Start New", "Pause", "Best time",
                          "Doubl click one of these animals to send it to the auto check board.",
                          "You can hold this button to move the window.", "Click here to exit.", "1,234 KB",
                          "Physical Memory Available to Windows:", "(c) 1999 [x] {y} ~ |j| `q' \"W\" _;", " ",
                          "caf\xC3\xA9 \xE2\x80\xAF" "5"})
        texts.push_back(t);

    std::vector<Face> faces;
    for (const auto &[size, style] : {std::pair{11, 0}, {12, 0}, {13, int(core::fsBold)}, {16, int(core::fsBold)},
                                      {11, int(core::fsItalic)}}) {
        Face f;
        f.Port.PixelSize = size;
        f.Port.Style = uint8_t(style);
        f.Plain[0] = plainFont(f.Port, 1);
        f.Plain[1] = plainFont(f.Port, 2);
        faces.push_back(f);
    }

    TWin32Port port;
    HDC dc = CreateCompatibleDC(nullptr);
    const int x = 3, y = 2; // 1x pixels
    for (int round = 0; round < 2; ++round) // the second time from what the port kept
        for (const std::string &text : texts)
            for (Face &face : faces) {
                const std::wstring wide = WideOf(text);
                const std::string what = "\"" + text + "\" in " + std::to_string(face.Port.PixelSize) + " px, style " +
                                         std::to_string(face.Port.Style);
                SelectObject(dc, face.Plain[0]);
                SIZE extent{};
                GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
                // The port's width is compared with the 1x font only, so Plain[0] must be the
                // selected font when GDI measures.
                const int measured = port.MeasureText(face.Port, text).Width;
                if (measured != extent.cx)
                    fail(what + ": width " + std::to_string(measured) + ", GDI " + std::to_string(extent.cx));
                for (int k = 1; k <= 2; ++k) {
                    SelectObject(dc, face.Plain[k - 1]);
                    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
                    // The extent is in device pixels, so dividing by k returns it to 1x; the added
                    // room covers the offset x and any overhang. For 11 px text with an extent of
                    // 41 at 2x, w is 20 + 22 + 8 = 50 and h is 26, giving a 100 x 52 bitmap.
                    const int w = int(extent.cx) / k + face.Port.PixelSize * 2 + 8, h = face.Port.PixelSize * 2 + 4;
                    core::TPixelSurface surface(w, h, k, false, 0xFF000000u);
                    port.DrawText(surface, x, y, face.Port, core::TColor(0xFFFFFF), text, core::Bounds(0, 0, w, h));
                    BITMAPINFO bi{};
                    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                    bi.bmiHeader.biWidth = w * k;
                    // A negative height makes the bitmap top-down, so row 0 is the top row, as the
                    // comparison with At(dx, dy) expects.
                    bi.bmiHeader.biHeight = -h * k;
                    bi.bmiHeader.biPlanes = 1;
                    bi.bmiHeader.biBitCount = 32;
                    void *bits = nullptr;
                    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
                    HGDIOBJ before = SelectObject(dc, dib);
                    SetBkMode(dc, TRANSPARENT);
                    SetTextColor(dc, RGB(255, 255, 255));
                    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
                    ExtTextOutW(dc, x * k, y * k, 0, nullptr, wide.c_str(), UINT(wide.size()), nullptr);
                    // GDI may batch drawing calls, so they must be finished before the bitmap's
                    // memory is read directly.
                    GdiFlush();
                    const auto *gdi = static_cast<const uint32_t *>(bits);
                    int differ = 0, ink = 0;
                    for (int dy = 0; dy < h * k; ++dy)
                        for (int dx = 0; dx < w * k; ++dx) {
                            // Rows of 32-bit pixels need no padding, so the stride is simply w *
                            // k. The mask drops the top byte, which is not part of the colour.
                            const uint32_t want = gdi[size_t(dy) * size_t(w * k) + size_t(dx)] & 0xFFFFFFu;
                            ink += want != 0;
                            differ += (surface.At(dx, dy) & 0xFFFFFFu) != want;
                        }
                    // The bitmap must be out of the DC before it is deleted.
                    SelectObject(dc, before);
                    DeleteObject(dib);
                    if (differ)
                        fail(what + " at " + std::to_string(k) + "x: " + std::to_string(differ) +
                             " pixels differ from ExtTextOutW's");
                    // Two blank pictures would agree, so text other than the single space must
                    // leave some ink.
                    if (!ink && text != " ")
                        fail(what + " at " + std::to_string(k) + "x: GDI drew nothing");
                }
            }
    // The DC goes first because the last font used is still selected into it.
    DeleteDC(dc);
    for (Face &f : faces) {
        DeleteObject(f.Plain[0]);
        DeleteObject(f.Plain[1]);
    }
    // The whole run counts as one test, so three mismatches still print "0 passed, 1 failed".
    std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
    return failures ? 1 : 0;
}
