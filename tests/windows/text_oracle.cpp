// The Linux rendering of the port client's line of text (the Qt port's renderer), compared with
// a screenshot of the client's text area under Wine: every pixel that is ink in one and not in
// the other must lie beside ink of the other (a glyph edge one pixel off), and both must show
// the line. Usage: text_oracle SHOT.ppm [LINUX.ppm], the screenshot's crop of the text area in
// binary PPM; the Linux rendering is written to LINUX.ppm when given.
#include "platform/qt/QtText.h"
#include "tests/windows/PortClientScene.h"
#include "tests/windows/Ppm.h"
#include <QGuiApplication>
#include <cstdio>
#include <vector>

namespace {

struct Grey {
    int W = 0, H = 0;
    std::vector<int> V; // luminance 0..255
    bool ink(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && V[size_t(y * W + x)] < 128; }
};

int luminance(uint32_t p)
{
    return int((((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000);
}

Grey greyOf(const ppm::Rgb &c)
{
    Grey g;
    g.W = c.W;
    g.H = c.H;
    for (uint32_t p : c.P)
        g.V.push_back(luminance(p));
    return g;
}

bool inkBeside(const Grey &g, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (g.ink(x + dx, y + dy))
                return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SHOT.ppm [LINUX.ppm]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const core::TRect area = scene::TextArea;
    core::TPixelSurface linux(area.Width(), area.Height(), 1);
    QtTextRenderer().DrawText(linux, scene::TextX - area.Left, scene::TextY - area.Top, scene::TextFont(),
                              core::clBlack, scene::Text, core::Bounds(0, 0, area.Width(), area.Height()));
    ppm::Rgb drawn;
    drawn.W = linux.DeviceWidth();
    drawn.H = linux.DeviceHeight();
    for (int y = 0; y < drawn.H; ++y)
        for (int x = 0; x < drawn.W; ++x)
            drawn.P.push_back(linux.At(x, y) & 0xFFFFFF);
    const Grey want = greyOf(drawn);
    if (argc > 2) {
        ppm::Rgb grey = drawn;
        for (size_t i = 0; i < grey.P.size(); ++i)
            grey.P[i] = uint32_t(want.V[i]) * 0x010101u;
        ppm::write(argv[2], grey);
    }
    ppm::Rgb shot;
    const bool read = ppm::read(argv[1], shot);
    const Grey got = greyOf(shot);
    if (!read || got.W != want.W || got.H != want.H) {
        std::printf("FAIL: %s is no %dx%d PPM\n", argv[1], want.W, want.H);
        return 1;
    }
    int inkWant = 0, inkGot = 0, same = 0, edges = 0, off = 0;
    for (int y = 0; y < want.H; ++y)
        for (int x = 0; x < want.W; ++x) {
            const bool a = want.ink(x, y), b = got.ink(x, y);
            inkWant += a;
            inkGot += b;
            if (a == b)
                same += a;
            else if (a ? inkBeside(got, x, y) : inkBeside(want, x, y))
                ++edges;
            else
                ++off;
        }
    std::printf("ink: Linux %d, Wine %d; in both %d; one pixel off at an edge %d; elsewhere %d\n", inkWant, inkGot,
                same, edges, off);
    // The line is there in both, and differs at glyph edges only.
    const bool ok = inkWant > 100 && inkGot > 100 && off == 0;
    std::printf("%s\n", ok ? "ok: the text matches the Linux rendering outside glyph edges" : "FAIL: the text differs");
    return ok ? 0 : 1;
}
