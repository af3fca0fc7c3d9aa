#pragma once
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Shape.h"
#include "platform/Timer.h"
#include <cstdint>

// The splash window shown at start; its timer's first tick reveals the game window.
class TFormSplash : public TForm {
public:
    // Shows `gameWindow` (when there is one) as it gives way.
    explicit TFormSplash(TForm *gameWindow = nullptr);
    // Controls, back to front.
    TImage *Image1 = nullptr;
    TShape *Shape1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TTimer *Timer1 = nullptr;
    void FormShow(TObject *Sender); // the timer's tick, despite its name

private:
    TForm *m_gameWindow;
};
