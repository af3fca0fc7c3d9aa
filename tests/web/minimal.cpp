// The smallest browser program on the core: one box drawn by the software canvas into a pixel
// surface and put on an HTML canvas, in steps with a blocking wait between them (Asyncify), so
// that the last picture shows only if every wait came back. Built natively, it writes the same
// surface's pixels to a file instead: `web_minimal RATIO FILE` writes raw RGB, row after row,
// and prints the device width and height.
#include "platform/core/Canvas.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <cmath>
#include <emscripten.h>
#endif

using namespace core;

namespace {

constexpr int kWidth = 160, kHeight = 120;

#ifdef __EMSCRIPTEN__
// The canvas gets the surface's device pixels; its CSS size stays the 1x size. These functions are
// globals of the page: a name of the window's own (devicePixelRatio) would hide it.
EM_JS(void, present, (const uint32_t *pixels, int dw, int dh, int w, int h), {
    const canvas = document.getElementById('canvas');
    if (canvas.width !== dw || canvas.height !== dh) {
        canvas.width = dw;
        canvas.height = dh;
        canvas.style.width = w + 'px';
        canvas.style.height = h + 'px';
    }
    const image = new ImageData(dw, dh);
    const out = image.data;
    const src = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + dw * dh);
    for (let i = 0; i < src.length; ++i) {
        const p = src[i];
        out[4 * i] = (p >>> 16) & 0xFF;
        out[4 * i + 1] = (p >>> 8) & 0xFF;
        out[4 * i + 2] = p & 0xFF;
        out[4 * i + 3] = 0xFF;
    }
    canvas.getContext('2d').putImageData(image, 0, 0);
});
EM_JS(double, pageDevicePixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, markDone, (int ratio), { document.title = 'drawn at ' + ratio + 'x'; });

void step(const TPixelSurface &s)
{
    present(s.Pixels().data(), s.DeviceWidth(), s.DeviceHeight(), s.Width(), s.Height());
    emscripten_sleep(30);
}
#else
void step(const TPixelSurface &) {}
#endif

// A raised box, a sunken one inside it, a rectangle and lines drawn after waits.
void draw(TPixelSurface &s)
{
    TPixelCanvas c(&s);
    c.Brush.Color = RGBColor(255, 0, 255); // what shows if the drawing stops at the first wait
    c.FillRect(Rect(0, 0, kWidth, kHeight));
    step(s);
    c.Brush.Color = RGBColor(192, 192, 192);
    c.FillRect(Rect(0, 0, kWidth, kHeight));
    TRect r = Rect(0, 0, kWidth, kHeight);
    c.Frame3D(r, clWhite, RGBColor(128, 128, 128), 2);
    TRect inner = Rect(12, 12, kWidth - 12, kHeight - 12);
    c.Frame3D(inner, RGBColor(128, 128, 128), clWhite, 1);
    c.Brush.Color = RGBColor(0, 0, 128);
    c.Pen.Color = RGBColor(255, 255, 0);
    c.Pen.Width = 2;
    c.Rectangle(24, 24, 72, 60);
    step(s);
    c.Pen.Width = 1;
    const TColor colours[] = {RGBColor(255, 0, 0), RGBColor(0, 128, 0), RGBColor(0, 0, 255), clBlack};
    for (int i = 0; i < 4; ++i) {
        c.Pen.Color = colours[i];
        c.MoveTo(80 + 8 * i, 20);
        c.LineTo(140 - 8 * i, 100);
        step(s);
    }
    c.DrawFocusRect(Rect(20, 70, 70, 100));
    c.SetPixel(kWidth / 2, kHeight - 6, RGBColor(1, 2, 3));
}

} // namespace

int main(int argc, char **argv)
{
#ifdef __EMSCRIPTEN__
    (void)argc;
    (void)argv;
    const int ratio = std::max(1, int(std::lround(pageDevicePixelRatio())));
#else
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RATIO FILE\n", argv[0]);
        return 2;
    }
    const int ratio = std::atoi(argv[1]);
    if (ratio < 1 || ratio > 3) {
        std::fprintf(stderr, "ratio 1, 2 or 3\n");
        return 2;
    }
#endif
    TPixelSurface s(kWidth, kHeight, ratio);
    draw(s);
#ifdef __EMSCRIPTEN__
    step(s);
    markDone(ratio);
#else
    std::FILE *f = std::fopen(argv[2], "wb");
    if (!f)
        return 1;
    for (uint32_t p : s.Pixels()) {
        const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
        std::fwrite(rgb, 1, 3, f);
    }
    if (std::fclose(f) != 0)
        return 1;
    std::printf("%d %d\n", s.DeviceWidth(), s.DeviceHeight());
#endif
    return 0;
}
