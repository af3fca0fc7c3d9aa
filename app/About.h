#pragma once
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"

// The About window: banner, name, notice and the machine's memory figures.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    TAboutBox();
    TImage *ProgramIcon = nullptr;
    TLabel *PhysMem = nullptr;
    TLabel *FreeRes = nullptr;
    void FormCreate(TObject *Sender);
};

extern TAboutBox *AboutBox;
