#include "app/About.h"
#include "app/Splash.h"
#include "assets/Assets.h"
#include "platform/Application.h"
#include "platform/SessionEnd.h"
#include "platform/StartupTrace.h"
#include "platform/Toolkit.h"
#include "window/Form1.h"
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    TraceStep("main"); // the steps only with ZORAVEL_TRACE=1: start-up times for the benchmarks
    if (!TToolkit::DisplayFound()) {
        std::fputs("zoravel: no display found (DISPLAY is not set); start it from a desktop session.\n", stderr);
        return 1;
    }
    // The game reads no command line.
    TToolkit toolkit(argc > 0 ? argv[0] : nullptr);
    TraceStep("toolkit");
    TraceStartup();
    TApplication app;
    CloseOnSignals(); // a session's end by signal closes the game window like its window manager would
    TraceStep("signals");
    app.SetTitle("Zoravel");
    // The application icon, which the game window's task-list entry carries; the 256-colour
    // image of each size comes last, and that is the one handed to the window system.
    app.SetDesktopEntry("example.zoravel.Zoravel");
    app.SetIcon(AssetIcon({"app_icon_16_16c.png", "app_icon_16_256c.png", "app_icon_32_16c.png", "app_icon_32_256c.png"}));
    TraceStep("icon");

    // The three windows live until the end of the run. The game window first: its creation
    // opens the splash, which shows the game window when it gives way, and reads the best time.
    std::unique_ptr<TFormSplash> FormSplash;
    TForm1 *Form1 = nullptr;
    app.CreateForm(Form1, [&FormSplash](TForm *gameWindow) {
        FormSplash = std::make_unique<TFormSplash>(gameWindow);
        return FormSplash.get();
    });
    const std::unique_ptr<TForm1> ownsForm1(Form1);
    TraceStep("game-window");
    // The About window copies the game window's banner, so it comes second.
    TAboutBox *AboutBox = nullptr;
    app.CreateForm(AboutBox, Form1->Quennick->Picture(), Form1);
    const std::unique_ptr<TAboutBox> ownsAboutBox(AboutBox);
    Form1->AboutBox = AboutBox;
    TraceStep("about-window");
    // A record won in this run outlives a lost display, which ends the process without a close,
    // also from inside a win message, before the win has taken its record.
    const int32_t bestAtStart = Form1->BestTime;
    SaveOnLostDisplay([form = Form1, bestAtStart] {
        form->BestTime = form->BestTimeWon();
        if (form->BestTime != bestAtStart)
            form->SaveIni();
    });
    TraceStep("loop");
    app.Run();
    return 0;
}
