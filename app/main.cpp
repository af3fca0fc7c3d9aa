#include "app/About.h"
#include "app/Splash.h"
#include "app/Trace.h"
#include "platform/Application.h"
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
    QApplication qt(argc, argv);
    TraceStartup(); // only with ZORAVEL_TRACE=1: start-up times for the benchmarks
    TApplication app;
    CloseOnSignals(); // a session's end by signal closes the game window like its window manager would
    app.SetTitle(QStringLiteral("Zoravel"));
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
