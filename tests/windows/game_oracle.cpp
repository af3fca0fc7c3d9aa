// The game window as the Linux build draws it, against a screenshot of Zoravel.exe's game window
// under Wine: the core's layout and pictures on the headless port, with its text through the Qt
// port's renderer. The window is drawn twice, with text and without: the pixels that differ
// between the two are the text's. At 1x every pixel of the screenshot must equal the Linux one,
// except within a pixel of the text, where glyphs may fall a pixel apart. At a density the
// glyphs of the two renderers part further: there the pixels by the text (each line's extent, a
// little wider) are left out, and among them the screenshot must show about as
// much text as Linux does.
// Usage: game_oracle [--ratio=K] [--art=D] SHOT.ppm [LINUX.ppm] [INDEX=RRGGBB...]
//   (the screenshot's crop of the window, binary PPM, in device pixels.) The window is drawn at
//   K device pixels a pixel with the pictures of density D (by default K): a window that was
//   shown at D and then moved to a screen of K.
// The system colours are given as "index=rrggbb" arguments after the files (Wine's palette).
#include "platform/Application.h"
#include "platform/PortClient.h"
#include "tests/support/LinuxTextPort.h"
#include "tests/windows/Ppm.h"
#include "window/Form1.h"
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    int ratio = 1, art = 0, first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strncmp(argv[first], "--ratio=", 8) == 0)
            ratio = std::atoi(argv[first] + 8);
        else if (std::strncmp(argv[first], "--art=", 6) == 0)
            art = std::atoi(argv[first] + 6);
        else
            ratio = 0;
    }
    if (first >= argc || ratio < 1 || ratio > 4 || art < 0 || art > 3) {
        std::fprintf(stderr, "usage: %s [--ratio=K] [--art=D] SHOT.ppm [LINUX.ppm] [INDEX=RRGGBB...]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    TLinuxTextPort port;
    port.Ratio = art ? art : ratio; // the pictures' density is the first the core asks for
    const char *shotFile = argv[first];
    const char *linuxOut = nullptr;
    for (int i = first + 1; i < argc; ++i) {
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
        port.Ratio = ratio;
        const ppm::Rgb plain = DrawnPixels(port, form, false);
        const ppm::Rgb want = DrawnPixels(port, form, true);
        if (linuxOut) {
            ppm::write(linuxOut, want);
        }
        ppm::Rgb got;
        if (!ppm::read(shotFile, got) || got.W != want.W || got.H != want.H) {
            std::printf("FAIL: %s is no %dx%d PPM\n", shotFile, want.W, want.H);
        } else if (ratio > 1) {
            // The text: each row's runs of device pixels that the text changes (gaps of up to four
            // pixels joined: one line's letters and words), widened by two pixels and by an
            // eighth of their length, as the two renderers' advances part along a line, and two
            // pixels above and below, where their glyphs' heights part.
            std::vector<bool> boxed(size_t(want.W) * size_t(want.H), false);
            const auto mark = [&](int y, int a, int b) {
                const int margin = 2 * ratio + (b - a) / 8;
                for (int v = std::max(y - 2 * ratio, 0); v <= std::min(y + 2 * ratio, want.H - 1); ++v)
                    for (int u = std::max(a - margin, 0); u <= std::min(b + margin, want.W - 1); ++u)
                        boxed[size_t(v) * size_t(want.W) + size_t(u)] = true;
            };
            for (int y = 0; y < want.H; ++y) {
                int a = -1, b = -1;
                for (int x = 0; x < want.W; ++x) {
                    if (plain.at(x, y) == want.at(x, y))
                        continue;
                    if (a >= 0 && x - b > 4 * ratio) {
                        mark(y, a, b);
                        a = -1;
                    }
                    if (a < 0)
                        a = x;
                    b = x;
                }
                if (a >= 0)
                    mark(y, a, b);
            }
            int inBoxes = 0, same = 0, off = 0, linuxInk = 0, shotInk = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < want.H; ++y)
                for (int x = 0; x < want.W; ++x) {
                    if (boxed[size_t(y) * size_t(want.W) + size_t(x)]) {
                        ++inBoxes;
                        linuxInk += want.at(x, y) != plain.at(x, y);
                        shotInk += got.at(x, y) != plain.at(x, y);
                    } else if (got.at(x, y) == want.at(x, y)) {
                        ++same;
                    } else if (off++ == 0) {
                        firstX = x, firstY = y;
                    }
                }
            std::printf("pixels %d at %dx (art %dx): outside the text the same %d, else %d; by the text %d, "
                        "the text's own %d here, %d on Linux",
                        want.W * want.H, ratio, art ? art : ratio, same, off, inBoxes, shotInk, linuxInk);
            if (off)
                std::printf(", the first other at %d,%d: #%06x, Linux #%06x", firstX, firstY, got.at(firstX, firstY),
                            want.at(firstX, firstY));
            std::printf("\n");
            // Nothing but the text differs, and the text is there, in about Linux's amount.
            status = off == 0 && linuxInk > 1000 && shotInk * 3 > linuxInk * 2 && shotInk * 2 < linuxInk * 3 ? 0 : 1;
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
