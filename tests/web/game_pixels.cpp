// The game window at rest as the Linux build draws it, at 1, 2 or 3 device pixels a pixel with
// the art of that density: the core's layout and pictures on the headless port, its text through
// the Qt port's renderer. Drawn twice, with its text and without, so that the pixels the text
// covers are known; the browser's screenshots are held against both.
// Usage: game_pixels K GAME.ppm PLAIN.ppm
#include "platform/Application.h"
#include "platform/PortClient.h"
#include "platform/null/NullPort.h"
#include "platform/qt/QtText.h"
#include "tests/windows/Ppm.h"
#include "window/Form1.h"
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class TLinuxTextPort : public core::TNullPort {
public:
    explicit TLinuxTextPort(int density) : TNullPort(density) {}
    bool Text = true;
    core::TTextMetrics MeasureText(const core::TTypeface &font, std::string_view utf8) override
    {
        return QtTextRenderer().MeasureText(font, utf8);
    }
    void DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &font, core::TColor color,
                  std::string_view utf8, const core::TRect &clip) override
    {
        if (Text)
            QtTextRenderer().DrawText(surface, x, y, font, color, utf8, clip);
    }
};

// The window's device pixels.
ppm::Rgb draw(TLinuxTextPort &port, TForm1 &form, bool text)
{
    port.Text = text;
    form.InvalidateRect(core::Rect(0, 0, form.ClientWidth(), form.ClientHeight()));
    for (int round = 0; round < 4; ++round)
        port.WaitEvents(0);
    const core::TPixelSurface &s = form.Surface();
    ppm::Rgb out;
    out.W = s.DeviceWidth();
    out.H = s.DeviceHeight();
    for (int y = 0; y < out.H; ++y) {
        const uint32_t *row = s.Row(y);
        for (int x = 0; x < out.W; ++x)
            out.P.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || std::atoi(argv[1]) < 1 || std::atoi(argv[1]) > 3) {
        std::fprintf(stderr, "usage: %s K GAME.ppm PLAIN.ppm\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    TLinuxTextPort port(std::atoi(argv[1]));
    const auto settings = std::filesystem::temp_directory_path() / ("zoravel-pixels-" + std::to_string(getpid()));
    std::filesystem::create_directories(settings);
    port.Settings = settings.string();
    PlatformPort();
    core::SetPort(&port);
    {
        TApplication app;
        app.SetTitle("Zoravel");
        TForm1 form;
        form.Show();
        ppm::write(argv[3], draw(port, form, false));
        ppm::write(argv[2], draw(port, form, true));
    }
    std::filesystem::remove_all(settings);
    return 0;
}
