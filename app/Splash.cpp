#include "app/Splash.h"
#include "platform/Application.h"
#include "platform/TickCount.h"
#include "window/Form1.h"
#include <cmath>

TFormSplash::TFormSplash()
{
    Name = QStringLiteral("FormSplash");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetClientSize(243, 167);
    SetColor(clWhite);
    Position = poScreenCenter;
    Timer1 = new TTimer(this);
    Timer1->Name = QStringLiteral("Timer1");
    RegisterComponent(Timer1);
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this](TObject *s) { FormShow(s); };
    FinishCreate();
}

void TFormSplash::FormShow(TObject *)
{
    const uint32_t start = GetTickCount();
    for (;;) {
        Application->ProcessMessages();
        if (std::nearbyint(double(TickDiff(GetTickCount(), start)) * 0.01) >= 4)
            break;
    }
    if (Form1)
        Form1->Show();
    Hide();
    Timer1->SetEnabled(false);
}
