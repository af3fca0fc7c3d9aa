#pragma once
#include "platform/Bevel.h"
#include "platform/Button.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/Picture.h"

// The About window: banner, name, notice and the machine's memory figures, taken once when
// the window is created. A dialog of `owner` (when given), with `banner` as its maker's banner.
class TAboutBox : public TForm {
public:
    explicit TAboutBox(const TPicture &banner = {}, TForm *owner = nullptr);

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
    static std::vector<std::string> Notice();

private:
    TPicture m_banner;
};
