// The game window as the Linux build draws it at 1x, against a screenshot of Zoravel.exe's game
// window under Wine: the core's layout and pictures on the headless port, with its text through
// the Qt port's renderer. The window is drawn twice, with text and without: the pixels that
// differ between the two are the text's. Every pixel of the screenshot must equal the Linux one,
// except within a pixel of the text, where glyphs may fall a pixel apart.
// Usage: game_oracle SHOT.ppm [LINUX.ppm]   (the screenshot's crop of the window, binary PPM)
// The system colours are given as "index=rrggbb" arguments after the files (Wine's palette).
#include "platform/Application.h"
#include "platform/PortClient.h"
#include "tests/support/LinuxTextPort.h"
#include "tests/windows/Ppm.h"
#include "window/Form1.h"
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

ppm::Rgb draw(TLinuxTextPort &port, TForm1 &form, bool text)
{
    port.Text = text;
    form.InvalidateRect(core::Rect(0, 0, form.ClientWidth(), form.ClientHeight()));
    for (int round = 0; round < 4; ++round)
        port.WaitEvents(0);
    const core::TPixelSurface &s = form.Surface();
    ppm::Rgb out;
    out.W = s.Width();
    out.H = s.Height();
    for (int y = 0; y < out.H; ++y)
        for (int x = 0; x < out.W; ++x)
            out.P.push_back(s.At(x, y) & 0xFFFFFF);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SHOT.ppm [LINUX.ppm] [INDEX=RRGGBB...]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    TLinuxTextPort port;
    const char *linuxOut = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const size_t eq = a.find('=');
        if (eq == std::string::npos) {
            linuxOut = argv[i];
            continue;
        }
        const uint32_t rgb = uint32_t(std::stoul(a.substr(eq + 1), nullptr, 16));
        port.Palette[std::stoi(a.substr(0, eq))] = core::RGBColor(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
    }
    const auto settings = std::filesystem::temp_directory_path() / ("zoravel-oracle-" + std::to_string(getpid()));
    std::filesystem::create_directories(settings);
    port.Settings = settings.string();
    PlatformPort();
    core::SetPort(&port);
    int status = 1;
    {
        TApplication app;
        app.SetTitle("Zoravel");
        TForm1 form;
        form.Show();
        const ppm::Rgb plain = draw(port, form, false);
        const ppm::Rgb want = draw(port, form, true);
        if (linuxOut) {
            ppm::write(linuxOut, want);
        }
        ppm::Rgb got;
        if (!ppm::read(argv[1], got) || got.W != want.W || got.H != want.H) {
            std::printf("FAIL: %s is no %dx%d PPM\n", argv[1], want.W, want.H);
        } else {
            const auto nearText = [&](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int u = x + dx, v = y + dy;
                        if (u >= 0 && v >= 0 && u < want.W && v < want.H && plain.at(u, v) != want.at(u, v))
                            return true;
                    }
                return false;
            };
            int text = 0, same = 0, textDiffers = 0, off = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < want.H; ++y)
                for (int x = 0; x < want.W; ++x) {
                    const bool t = nearText(x, y);
                    text += t;
                    if (got.at(x, y) == want.at(x, y))
                        ++same;
                    else if (t)
                        ++textDiffers;
                    else if (off++ == 0)
                        firstX = x, firstY = y;
                }
            std::printf("pixels %d: the same %d; by the text %d (of %d there); elsewhere %d", want.W * want.H, same,
                        textDiffers, text, off);
            if (off)
                std::printf(", the first at %d,%d: #%06x, Linux #%06x", firstX, firstY, got.at(firstX, firstY),
                            want.at(firstX, firstY));
            std::printf("\n");
            // The text is there (it changes pixels) and nothing but the text differs.
            status = text > 1000 && off == 0 ? 0 : 1;
        }
    }
    std::filesystem::remove_all(settings);
    return status;
}
