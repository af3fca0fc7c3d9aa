#include "app/Splash.h"
#include "assets/Assets.h"
#include "game/rules/Wait.h"
#include "platform/Application.h"
#include "platform/TickCount.h"
#include "window/GameFont.h"

TFormSplash::TFormSplash(TForm *gameWindow) : m_gameWindow(gameWindow)
{
    Name = "FormSplash";
    SetBorderStyle(bsNone);
    // A splash screen, so that the task list shows only the game's one entry.
    SetFormKind(fkSplash);
    SetClientSize(243, 167);
    SetColor(clWhite);
    SetFont(Arial(11, clWindowText));
    Position = poScreenCenter;

    Image1 = new TImage(this);
    Image1->Name = "Image1";
    Image1->SetBounds(0, 0, 244, 114);
    Image1->SetPicture(AssetPicture("splash_banner.bmp"));
    Image1->SetAutoSize(true);

    Shape1 = new TShape(this);
    Shape1->Name = "Shape1";
    Shape1->SetBounds(0, 0, 243, 167);
    Shape1->Pen.Width = 2;
    Shape1->Pen.Color = clBtnShadow;
    Shape1->Brush.Style = bsClear;

    auto label = [this](const char *name, int top, const std::string &caption) {
        auto *lb = new TLabel(this);
        lb->Name = name;
        lb->SetBounds(17, top, 210, 14);
        lb->SetAlignment(taCenter);
        lb->SetTransparent(false);
        lb->SetColor(clWhite);
        lb->SetCaption(caption);
        return lb;
    };
    Label1 = label("Label1", 114, std::string("by Quennick"));
    Label2 = label("Label2", 128, std::string("Version 1.10"));
    Label3 = label("Label3", 142, std::string("E-mail : quennick@zoravel.example"));

    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    RegisterComponent(Timer1);
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this](TObject *s) { FormShow(s); };

    // A close request before the game window shows ends the run; nothing has been played,
    // so nothing is saved.
    OnClose = [](TObject *, TCloseAction &) {
        if (Application)
            Application->Terminate();
    };
    FinishCreate();
}

void TFormSplash::FormShow(TObject *)
{
    const uint32_t start = GetTickCount();
    // Events are handled throughout; the wait sleeps between them and wakes at 350 ms, the
    // first moment its end rule can hold.
    Application->WaitProcessingEvents(
        [&] { return Application->Terminated() || WaitOver(TickDiff(GetTickCount(), start), SplashWaitSteps); }, start, 350);
    if (Application->Terminated()) {
        Timer1->SetEnabled(false); // the splash was closed: the game window never shows
        return;
    }
    if (m_gameWindow)
        m_gameWindow->Show();
    // The splash does not come back: its pixels and its banner go before the game window's
    // first paint.
    HideForGood();
    Image1->Picture().Clear();
    Timer1->SetEnabled(false);
}
