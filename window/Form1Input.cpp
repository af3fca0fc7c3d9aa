// The game window's input of its own: moving it by its handle, leaving it, opening the About
// window, and its closing.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "window/Form1.h"

void TForm1::Image9MouseDown(TObject *Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft)
        return;
    DragMove(dynamic_cast<TControl *>(Sender), X, Y);
}

void TForm1::Image10Click(TObject *)
{
    if (Timer1->Enabled()) {
        Timer1->SetEnabled(false); // the clock stands still while the question is open
        const int answer = MessageBox(this,
                                      std::string("Do you really want to leave?, \r\nthe game have not finished yet!"),
                                      std::string("Exit"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
        if (answer != IDYES) {
            Timer1->SetEnabled(true);
            return;
        }
    }
    // A failed save keeps the window open, and the application goes on.
    if (Close() && Application)
        Application->Terminate();
}

void TForm1::QuennickClick(TObject *)
{
    if (AboutBox)
        AboutBox->ShowModal();
}

void TForm1::FormClose(TObject *, TCloseAction &)
{
    SaveIni();
}
