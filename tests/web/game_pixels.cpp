// The game window at rest, or its About window, as the Linux build draws them, at 1, 2 or 3
// device pixels a pixel with the art of that density: the core's layout and pictures on the
// headless port, its text through the Qt port's renderer and its system colours from the Qt
// port's palette. Drawn twice, with the text and without, so that the pixels the text covers are
// known; the browser's screenshots are held against both. The About window shows the memory
// figures given (the browser's).
// Usage: game_pixels K game|about OUT.ppm PLAIN.ppm [TOTAL_BYTES LOAD_PERCENT]
#include "app/About.h"
#include "platform/Application.h"
#include "platform/PortClient.h"
#include "platform/qt/QtConvert.h"
#include "tests/support/LinuxTextPort.h"
#include "tests/windows/Ppm.h"
#include "window/Form1.h"
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::string which = argc > 2 ? argv[2] : "";
    if ((argc != 5 && argc != 7) || std::atoi(argv[1]) < 1 || std::atoi(argv[1]) > 3 || (which != "game" && which != "about")) {
        std::fprintf(stderr, "usage: %s K game|about OUT.ppm PLAIN.ppm [TOTAL_BYTES LOAD_PERCENT]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    TLinuxTextPort port(std::atoi(argv[1]));
    for (int index = 0; index <= 30; ++index)
        port.Palette[index] = QtPaletteColor(index);
    if (argc == 7)
        port.Memory = core::TMemoryStatus{std::stoull(argv[5]), uint32_t(std::stoul(argv[6]))};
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
        TAboutBox about(form.Quennick->Picture(), &form);
        TForm *shown = &form;
        if (which == "about") {
            about.Show();
            shown = &about;
        }
        ppm::write(argv[4], DrawnPixels(port, *shown, false));
        ppm::write(argv[3], DrawnPixels(port, *shown, true));
    }
    std::filesystem::remove_all(settings);
    return 0;
}
