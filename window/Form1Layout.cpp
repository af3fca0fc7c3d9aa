// The game window's layout: its controls, their settings and wiring, and its creation.
#include "window/Form1.h"
#include "assets/Assets.h"
#include "game/rules/Animals.h"
#include "platform/Description.h"
#include "platform/StartupTrace.h"
#include "window/GameFont.h"

namespace {

// A TColor holds blue in its high byte, then green, then red, so RGB(0, 128, 192) is 192 * 65536 +
// 128 * 256 = 12615680.
constexpr TColor clBackground = 12615680; // RGB(0, 128, 192)
constexpr TColor clLightEdge = 15507200;  // RGB(0, 159, 236)
constexpr TColor clDarkEdge = 7293440;    // RGB(0, 74, 111)
constexpr TColor clDisplayEdge = 14653184; // RGB(0, 151, 223)

TShape *shape(TForm *form, const char *name, int l, int t, int w, int h, TColor fill, TColor outline)
{
    auto *s = Place<TShape>(form, name, l, t, w, h);
    s->Brush.Color = fill;
    s->Pen.Color = outline;
    return s;
}

// The background stays transparent because three copies of each text are stacked one pixel apart;
// an opaque copy would cover those beneath it.
TLabel *legend(TForm *form, const char *name, int l, int t, TColor color, const char *caption)
{
    auto *lb = Place<TLabel>(form, name, l, t, 75, 44);
    lb->SetTransparent(true);
    lb->SetFont(Arial(11, color));
    lb->SetCaption(std::string(caption));
    return lb;
}

// Unlike a legend, this is opaque black. Its caption is also what `TimesText` reads out, so the
// digits on screen and the spoken ones cannot differ.
TLabel *display(TForm *form, const char *name, int l, int t, TColor color, const char *hint)
{
    auto *lb = Place<TLabel>(form, name, l, t, 29, 19);
    lb->SetTransparent(false);
    lb->SetColor(clBlack);
    lb->SetFont(Arial(16, color, fsBold));
    lb->SetAlignment(taRightJustify);
    lb->SetCaption(std::string("000"));
    lb->SetHint(std::string(hint));
    return lb;
}

TImage *image(TForm *form, const char *name, int l, int t, int w, int h, const char *picture, const char *hint = nullptr)
{
    auto *im = Place<TImage>(form, name, l, t, w, h);
    if (picture)
        im->SetPicture(AssetPicture(picture));
    im->SetAutoSize(true);
    if (hint)
        im->SetHint(std::string(hint));
    return im;
}

} // namespace

// The order matters: `DescribeForAccessibility` reads captions, the timer and the Pause button, so
// the controls must exist by then, and `OnCreate` is wired before `FinishCreate` runs.
TForm1::TForm1(TSplashFactory createSplash) : m_createSplash(std::move(createSplash))
{
    Name = "Form1";
    CreateControls();
    TraceStep("game-controls");
    DescribeForAccessibility();
    FinishCreate();
}

// The splash, if there is a factory, is shown before the best time is read. A factory that is set
// must return a window, since the result is used at once.
void TForm1::FormCreate(TObject *)
{
    if (m_createSplash) {
        FormSplash = m_createSplash(this);
        TraceStep("splash-created");
        FormSplash->Show();
    }
    GetIni();
}

// The number is checked before it is used as an index: 1 gives images[0], and a number without an
// animal gives null, which `EnterAnimal` tests for.
TImage *TForm1::AnimalImage(int n) const
{
    TImage *const images[AnimalCount] = {Image1, Image2, Image3, Image4, Image5, Image6};
    return AnimalNumbered(n) ? images[n - 1] : nullptr;
}

// Controls are created from the bottom of the z-order up, so moving a line here can change what
// covers what.
void TForm1::CreateControls()
{
    SetCaption(std::string("Zoravel"));
    // Without a border there is no title bar to drag or close by: Image9 moves the window, Image10
    // leaves it, and `FormPaint` draws the rim.
    SetBorderStyle(bsNone);
    SetClientSize(447, 315);
    SetColor(clBackground);
    SetFont(Arial(11, clBlack));
    Position = poScreenCenter;
    // The form gets each key before the focused button does, so play by keyboard works wherever
    // the focus is.
    KeyPreview = true;
    SetShowHint(true);
    // The window's own icon has nowhere to show here: the task-list entry, the one place a
    // window's icon appears under X, carries the application icon instead.
    SetIcon(AssetIcon({"window_icon_16.png", "window_icon_32.png"}));

    Shape2 = shape(this, "Shape2", 137, 10, 113, 26, clWhite, clLightEdge);
    // Each legend is embossed from three labels: here dark at (35, 110), light at (33, 108) and,
    // created last so that it lies on top, white at (34, 109).
    Label7 = legend(this, "Label7", 35, 110, clDarkEdge, "All Correct both position and animal kind.");
    // `FormPaint` and the frame methods take their dark colour from this label's font, and the
    // light one from Label2's, so recolouring either also changes the rim and the frames.
    Label6 = legend(this, "Label6", 34, 57, clDarkEdge, "The animal is right but not its position.");
    Shape1 = shape(this, "Shape1", 254, 10, 38, 26, clBlack, clDisplayEdge);
    Tick = image(this, "Tick", 10, 111, 18, 18, "tick.bmp");
    Cross = image(this, "Cross", 10, 59, 18, 18, "cross.bmp");
    Label1 = display(this, "Label1", 258, 14, clLime, "Current Time");
    Label2 = legend(this, "Label2", 32, 55, clLightEdge, "The animal is right but not its position.");
    Label3 = legend(this, "Label3", 33, 108, clLightEdge, "All Correct both position and animal kind.");
    Quennick = image(this, "Quennick", 9, 9, 123, 39, "quennick.bmp", "Zoravel is made by Quennick, Click it for more.");
    Quennick->OnClick = [this](TObject *s) { QuennickClick(s); };

    // The animal palette, one column in number order.
    static const int tops[AnimalCount] = {46, 91, 136, 180, 225, 270};
    // Addresses of the fields, so that the loop can fill them by animal number; number 1 goes to
    // index 0, as in `tops`.
    TImage **members[AnimalCount] = {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6};
    for (const TAnimal &a : Animals) {
        TImage *im = image(this, AnimalImageName(a.Number).c_str(), 139, tops[a.Number - 1], 32, 32, a.Picture,
                           "Doubl click one of these animals to send it to the auto check board.");
        im->Tag = a.Number;
        // `EnterAnimal` tests this same flag, so while it is off the digit keys and a screen
        // reader's action do nothing either.
        im->SetEnabled(false);
        im->OnDblClick = [this](TObject *s) { Image1DblClick(s); };
        *members[a.Number - 1] = im;
    }

    Label5 = legend(this, "Label5", 33, 56, clWhite, "The animal is right but not its position.");
    Label4 = legend(this, "Label4", 34, 109, clWhite, "All Correct both position and animal kind.");
    Image9 = image(this, "Image9", 405, 4, 32, 32, "move_handle.png", "You can hold this button to move the window.");
    Image9->OnMouseDown = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { Image9MouseDown(s, b, sh, x, y); };

    Collection = Place<TPicClip>(this, "Collection", 25, 147, 96, 16);
    Collection->SetPicture(AssetPicture("collection.bmp"));
    Collection->SetAutoSize(true);
    // One row of six cells: at 96 by 16, each is 16 by 16.
    Collection->Rows = 1;
    Collection->Cols = 6;

    Image10 = image(this, "Image10", 17, 272, 32, 32, "exit_door.png", "Click here to exit.");
    Image10->OnClick = [this](TObject *s) { Image10Click(s); };

    PaintBox2 = Place<TPaintBox>(this, "PaintBox2", 137, 11, 112, 24);
    PaintBox2->SetHint(std::string("Here shows the correct answer"));

    // Kept hidden, as it only supplies the tile and the step for `FormPaint`. At 72 by 72, the 447
    // by 315 window takes 7 columns and 5 rows, the last of each cut off.
    Image11 = image(this, "Image11", 111, 254, 72, 72, "background.bmp");
    Image11->SetVisible(false);

    // Eight rows at a pitch of 32 fit: the last one's cells start at 2 + 32 * 7 = 226 and end at
    // 244, within the height of 255. Hiding this control makes `BoardText` answer "Paused".
    Paintbox1 = Place<TImage>(this, "Paintbox1", 180, 46, 258, 255);
    Paintbox1->SetHint(std::string("This is the auto check board"));

    Shape3 = shape(this, "Shape3", 355, 10, 38, 26, clBlack, clDisplayEdge);
    lblBestTime = display(this, "lblBestTime", 359, 14, clRed, "Best Time");

    Image8 = image(this, "Image8", 308, 5, 32, 32, "logo_mark.png", "Quennick Logo");
    Image8->SetShowHint(false);

    Logo = Place<TPicClip>(this, "Logo", 52, 93, 96, 32);
    Logo->SetPicture(AssetPicture("logo.bmp"));
    Logo->Rows = 1;
    Logo->Cols = 3;

    auto button = [this](const char *name, int l, int t, int w, int h, const char *caption, const char *picture,
                         const char *hint, int tabOrder) {
        auto *b = Place<TColor95Button>(this, name, l, t, w, h);
        b->SetCaption(std::string(caption));
        b->SetAlignment(alBottomCenter);
        b->SetBevelSize(1);
        b->SetColor(clBackground);
        b->SetFont(Arial(12, clWhite));
        b->SetPicture(AssetPicture(picture));
        b->SetSpacing(5);
        b->SetStyle(TButtonStyle{bsShowFocus, bsShowKey});
        b->SetHint(std::string(hint));
        b->SetTabStop(true);
        b->SetTabOrder(tabOrder);
        return b;
    };
    BtnPause = button("BtnPause", 62, 248, 66, 56, "&Pause", "mug.png", "Click here to pause the game.", 0);
    // `hearNow` takes the game as paused only if this button is both enabled and lowered.
    BtnPause->SetEnabled(false);
    BtnPause->OnClick = [this](TObject *s) { btnPauseClick(s); };
    btnStart = button("btnStart", 12, 169, 116, 65, "&Start New", "block.png", "Click here to start a new game.", 1);
    btnStart->OnClick = [this](TObject *s) { BtnPlayClick(s); };

    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    RegisterComponent(Timer1);
    // An enabled timer is how `Image10Click` and `hearNow` tell that a game is running, so it must
    // be off until one starts.
    Timer1->SetEnabled(false);
    // In milliseconds: one tick a second.
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this](TObject *s) { Timer1Timer(s); };

    OnCreate = [this](TObject *s) { FormCreate(s); };
    OnPaint = [this](TObject *s) { FormPaint(s); };
    OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
    OnKeyDown = [this](TObject *s, Word &k, TShiftState sh) { FormKeyDown(s, k, sh); };
}
