#pragma once
#include "platform/Bevel.h"
#include "platform/Button.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Memo.h"

// The About window: banner, name, notice and the machine's memory figures, taken once when
// the window is created.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    TAboutBox();
    ~TAboutBox() override;

    // Controls, back to front.
    TLabel *Label5 = nullptr;
    TImage *ProgramIcon = nullptr;
    TLabel *Label1 = nullptr;
    TBevel *Bevel1 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *PhysMem = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *FreeRes = nullptr;
    TImage *Image1 = nullptr;
    TButton *OKButton = nullptr;
    TMemo *Memo1 = nullptr;

    void FormCreate(TObject *Sender);

    // The notice shown in the memo, one entry per line.
    static QStringList Notice();

protected:
    void showEvent(QShowEvent *) override;
};

extern TAboutBox *AboutBox;
