#include "app/About.h"
#include "app/Splash.h"
#include "app/Trace.h"
#include "platform/Application.h"
#include "platform/Density.h"
#include "platform/Picture.h"
#include "platform/SessionEnd.h"
#include "window/Form1.h"
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("zoravel: no display found (DISPLAY is not set); start it from a desktop session.\n", stderr);
        return 1;
    }
    // The game reads no command line, and neither does the toolkit: it sees the program's name
    // alone, so that none of its own options (-platform, -display, -reverse, -qwindowtitle...)
    // changes the game.
    static char fallbackName[] = "zoravel";
    int qtArgc = 1;
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    ChooseDensityRounding(); // before the application object, which reads it
    QApplication qt(qtArgc, qtArgv);
    TraceStartup(); // only with ZORAVEL_TRACE=1: start-up times for the benchmarks
    TApplication app;
    CloseOnSignals(); // a session's end by signal closes the game window like its window manager would
    app.SetTitle(QStringLiteral("Zoravel"));
    // The application icon, which the game window's task-list entry carries; the 256-colour
    // image of each size comes last, and that is the one Qt hands to the window system.
    QIcon icon;
    for (const char *name : {"app_icon_16_16c.png", "app_icon_16_256c.png", "app_icon_32_16c.png", "app_icon_32_256c.png"})
        icon.addPixmap(QPixmap::fromImage(ReadResourceImage(QStringLiteral(":/assets/") + QString::fromLatin1(name))));
    QApplication::setWindowIcon(icon);

    // The game window first: its creation opens the splash and reads the best time.
    TForm1 *form = nullptr;
    app.CreateForm(form);
    // The About window copies the game window's banner, so it comes second.
    TAboutBox *about = nullptr;
    app.CreateForm(about);
    // A record won in this run outlives a lost display, which ends the process without a close.
    const int32_t bestAtStart = form->BestTime;
    SaveOnLostDisplay([form, bestAtStart] {
        if (form->BestTime != bestAtStart)
            form->SaveIni();
    });
    app.Run();

    delete about;
    delete form->FormSplash;
    delete form;
    return 0;
}
