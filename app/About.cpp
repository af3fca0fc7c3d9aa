#include "app/About.h"

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox()
{
    AboutBox = this;
    Name = QStringLiteral("AboutBox");
    SetCaption(QStringLiteral("About Zoravel"));
    SetBorderStyle(bsDialog);
    SetClientSize(291, 238);
    Position = poScreenCenter;
    OnCreate = [this](TObject *s) { FormCreate(s); };
    FinishCreate();
}

void TAboutBox::FormCreate(TObject *) {}
