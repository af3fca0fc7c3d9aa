// The game window's own painting beneath its controls, moving, leaving, creation and closing.
#include "app/About.h"
#include "app/Splash.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "window/Form1.h"

void TForm1::FormCreate(TObject *)
{
    if (CreateSplash()) {
        FormSplash = new TFormSplash();
        FormSplash->Show();
    }
    GetIni();
}

void TForm1::FormPaint(TObject *) {}

void TForm1::FormClose(TObject *, TCloseAction &)
{
    SaveIni();
}

void TForm1::Image9MouseDown(TObject *, TMouseButton, TShiftState, int, int) {}

void TForm1::Image10Click(TObject *)
{
    Close();
}

void TForm1::QuennickClick(TObject *)
{
    if (AboutBox)
        AboutBox->ShowModal();
}

void TForm1::FrameControl(TControl *, int) {}

void TForm1::FrameAndFillWhite(TControl *, int, int) {}
