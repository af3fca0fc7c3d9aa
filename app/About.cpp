/*
 * Builds the About dialog in two stages. The constructor sets up the form and places its controls
 * at fixed pixel positions, with "0" in both memory figures. FormCreate, attached as the OnCreate
 * handler, then hands the stored banner to its image, replaces the zeros with one reading of the
 * memory status and describes the controls to assistive technology.
 */
#include "app/About.h"
#include "assets/Assets.h"
#include "game/rules/NumberText.h"
#include "platform/Accessibility.h"
#include "platform/Description.h"
#include "platform/MemoryStatus.h"
#include "platform/NumberFormat.h"
#include "window/GameFont.h"

namespace {

TLabel *label(TForm *form, const char *name, int l, int t, int w, int h, const std::string &caption)
{
    auto *lb = Place<TLabel>(form, name, l, t, w, h);
    lb->SetCaption(caption);
    return lb;
}

} // namespace

// The banner is held as a member of its own, because the default argument is a temporary that is
// gone once construction ends.
TAboutBox::TAboutBox(const TPicture &banner, TForm *owner) : m_banner(banner)
{
    // A dialog of the game window, so that it has no task-list entry of its own.
    SetOwnerForm(owner);
    Name = "AboutBox";
    SetCaption(std::string("About Zoravel"));
    SetBorderStyle(bsDialog);
    SetClientSize(291, 238);
    SetColor(clBtnFace);
    SetFont(Arial(11, clBlack));
    Position = poScreenCenter;

    const std::string name = std::string("Quennick Zoravel.");
    Label5 = label(this, "Label5", 144, 11, 140, 48, name);
    Label5->SetFont(Arial(13, clGray, fsBold));
    Label5->SetTransparent(true);

    ProgramIcon = Place<TImage>(this, "ProgramIcon", 15, 11, 123, 39);
    ProgramIcon->SetAutoSize(true);

    HideFromAccessibility(Label5); // the shadow: the name is read once
    // The same text one pixel up and left of the grey Label5, at (143, 10) against (144, 11). It
    // must stay transparent, or its background would cover the shadow.
    Label1 = label(this, "Label1", 143, 10, 140, 48, name);
    Label1->SetFont(Arial(13, clBlack, fsBold));
    Label1->SetTransparent(true);

    Bevel1 = Place<TBevel>(this, "Bevel1", 18, 146, 265, 3);
    Bevel1->Shape = bsTopLine;
    Bevel1->Style = bsLowered;

    Label3 = label(this, "Label3", 51, 158, 129, 13, std::string("Physical Memory Available to Windows:"));
    // 183 + 95 = 278, the same right edge as FreeRes at 272 + 6, so the right-justified figures
    // line up.
    PhysMem = Place<TLabel>(this, "PhysMem", 183, 159, 95, 13);
    PhysMem->SetAlignment(taRightJustify);
    PhysMem->SetCaption(std::string("0"));
    Label4 = label(this, "Label4", 51, 179, 84, 13, std::string("Memory in Use:"));
    FreeRes = Place<TLabel>(this, "FreeRes", 272, 181, 6, 14);
    FreeRes->SetAlignment(taRightJustify);
    FreeRes->SetCaption(std::string("0"));
    FreeRes->SetAutoSize(true); // grows to the left: the right edge stays at 278

    Image1 = Place<TImage>(this, "Image1", 16, 159, 32, 32);
    Image1->SetPicture(AssetPicture("about_icon.png"));
    Image1->SetAutoSize(true);

    OKButton = Place<TButton>(this, "OKButton", 206, 206, 75, 25);
    OKButton->SetCaption(std::string("OK"));
    // Enter and Escape both press this button, and its modal result closes the dialog without a
    // click handler.
    OKButton->SetDefault(true);
    OKButton->Cancel = true;
    OKButton->ModalResult = mrOk;
    OKButton->SetTabOrder(0);

    Memo1 = Place<TMemo>(this, "Memo1", 18, 67, 264, 70);
    Memo1->SetBorder(false);
    Memo1->SetColor(clBtnFace);
    Memo1->SetReadOnly(true);
    Memo1->SetWordWrap(true);
    Memo1->SetLines(Notice());
    Memo1->SetTabOrder(1);

    // Set after the controls are placed, since FormCreate dereferences them, and before
    // FinishCreate completes the creation.
    OnCreate = [this](TObject *s) { FormCreate(s); };
    FinishCreate();
}

std::vector<std::string> TAboutBox::Notice()
{
    // The empty entry leaves a blank line between the terms and the author's details.
    return {std::string("Zoravel is freeware: give it to anyone you"),
            std::string("want to."),
            std::string(),
            std::string("Author : Quennick"),
            std::string("Email : quennick@zoravel.example")};
}

void TAboutBox::FormCreate(TObject *)
{
    TMemoryStatus ms;
    GlobalMemoryStatus(ms);
    ProgramIcon->SetPicture(std::move(m_banner)); // the window's only use of it
    // Bytes to KB: 268435456 / 1024.0 gives 262144.
    PhysMem->SetCaption(FormatKB(double(ms.dwTotalPhys) / 1024.0));
    // Despite the label's name, this is the percentage of memory in use.
    FreeRes->SetCaption(FormatPercent(int(ms.dwMemoryLoad)));

    // Read in this order, each figure after its caption; the window reads all of it on opening.
    using R = TAccessibleRole;
    // The name is taken from the caption right here, so the figures must be set first; the inner
    // lambda reads the caption again whenever it is called.
    const auto label = [](TLabel *l, TControl *value = nullptr) {
        TAccessibleDescription d{R::Label, l->Caption(), {}, {}, [l] { return l->Caption(); }, {}, {}, {}, {}};
        d.LabelFor = value;
        return d;
    };
    SetAccessibleDescription(Label1, label(Label1));
    SetAccessibleDescription(Memo1, {R::ReadOnlyText, {}, {}, {}, [this] { return Memo1->Text(); }, {}, {}, {}, {}});
    SetAccessibleDescription(Label3, label(Label3, PhysMem));
    SetAccessibleDescription(PhysMem, label(PhysMem));
    SetAccessibleDescription(Label4, label(Label4, FreeRes));
    SetAccessibleDescription(FreeRes, label(FreeRes));
    SetAccessibleDescription(OKButton, {R::PushButton, std::string("OK"), {}, {}, {}, [this] { OKButton->Click(); }, {}, {}, {}});
}
