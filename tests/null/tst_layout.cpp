// The game window's description: every control against the layout table, the window's own
// settings, first placement, hints, input wiring, and how labels and shapes draw.
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include "window/GameFont.h"
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

// The class of a component as the program names it.
std::string classNameOf(const TComponent *c)
{
    // typeid on a dereferenced pointer yields the dynamic type, so a TLabel held as a TComponent
    // gives "TLabel". A failed demangle sets a non-zero status and the result becomes "?", which
    // matches no kind in the table.
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
    const std::string kind = status == 0 && name ? name : "?";
    // The demangler allocates its result with malloc and the caller has to free it. The text has
    // been copied into a std::string by now, and free accepts the null pointer of a failed call.
    std::free(name);
    return kind;
}

// A TColor holds red in the lowest byte, then green, then blue. 12615680 is 0xC08000, so red is 0,
// green 0x80 = 128 and blue 0xC0 = 192.
constexpr TColor kBackground = 12615680; // RGB(0, 128, 192)
constexpr TColor kLight = 15507200;      // RGB(0, 159, 236)
constexpr TColor kDark = 7293440;        // RGB(0, 74, 111)
constexpr TColor kDisplayEdge = 14653184; // RGB(0, 151, 223)

// The values are separate bits, so one number can stand for a set of handlers. The enum is
// unscoped, which lets the rows and the comparison use it as a plain int.
enum Wiring : int { None = 0, Click = 1, DblClick = 2, MouseDown = 4 };

// A row's position in the table carries meaning too: it is compared with the component's index in
// the window and, for controls, with the z-order place. Moving a row changes what is expected.
struct ControlRow {
    const char *name;
    const char *kind;
    int left, top, width, height;
    // Also the animal's number for Image1 to Image6; the other controls expect 0.
    int tag;
    bool enabled;
    bool visible;
    // A null pointer is compared as an empty string, so a row without a hint fails if the control
    // has one.
    const char *hint;    // nullptr: none
    const char *caption; // nullptr: none
    // The whole set of Wiring bits is compared for equality, so a surplus click, double-click or
    // mouse-down handler fails just as a lacking one does.
    int wiring;
};

// Hints and captions are compared as whole strings, so these constants have to match the window's
// text letter for letter, spelling included.
const char *const kAnimalHint = "Doubl click one of these animals to send it to the auto check board.";
// Three legend labels share this caption, and labelDrawing wraps it too. A change here also needs
// new hand-worked lines there.
const char *const kRightNotPlace = "The animal is right but not its position.";
const char *const kAllCorrect = "All Correct both position and animal kind.";

// The layout table, bottom of the z-order first.
const ControlRow kTable[] = {
    {"Shape2", "TShape", 137, 10, 113, 26, 0, true, true, nullptr, nullptr, None},
    {"Label7", "TLabel", 35, 110, 75, 44, 0, true, true, nullptr, kAllCorrect, None},
    {"Label6", "TLabel", 34, 57, 75, 44, 0, true, true, nullptr, kRightNotPlace, None},
    {"Shape1", "TShape", 254, 10, 38, 26, 0, true, true, nullptr, nullptr, None},
    {"Tick", "TImage", 10, 111, 18, 18, 0, true, true, nullptr, nullptr, None},
    {"Cross", "TImage", 10, 59, 18, 18, 0, true, true, nullptr, nullptr, None},
    {"Label1", "TLabel", 258, 14, 29, 19, 0, true, true, "Current Time", "000", None},
    {"Label2", "TLabel", 32, 55, 75, 44, 0, true, true, nullptr, kRightNotPlace, None},
    {"Label3", "TLabel", 33, 108, 75, 44, 0, true, true, nullptr, kAllCorrect, None},
    {"Quennick", "TImage", 9, 9, 123, 39, 0, true, true, "Zoravel is made by Quennick, Click it for more.", nullptr, Click},
    {"Image1", "TImage", 139, 46, 32, 32, 1, false, true, kAnimalHint, nullptr, DblClick},
    {"Image2", "TImage", 139, 91, 32, 32, 2, false, true, kAnimalHint, nullptr, DblClick},
    {"Image3", "TImage", 139, 136, 32, 32, 3, false, true, kAnimalHint, nullptr, DblClick},
    {"Image4", "TImage", 139, 180, 32, 32, 4, false, true, kAnimalHint, nullptr, DblClick},
    {"Image5", "TImage", 139, 225, 32, 32, 5, false, true, kAnimalHint, nullptr, DblClick},
    {"Image6", "TImage", 139, 270, 32, 32, 6, false, true, kAnimalHint, nullptr, DblClick},
    {"Label5", "TLabel", 33, 56, 75, 44, 0, true, true, nullptr, kRightNotPlace, None},
    {"Label4", "TLabel", 34, 109, 75, 44, 0, true, true, nullptr, kAllCorrect, None},
    {"Image9", "TImage", 405, 4, 32, 32, 0, true, true, "You can hold this button to move the window.", nullptr, MouseDown},
    {"Collection", "TPicClip", 25, 147, 96, 16, 0, true, false, nullptr, nullptr, None},
    {"Image10", "TImage", 17, 272, 32, 32, 0, true, true, "Click here to exit.", nullptr, Click},
    {"PaintBox2", "TPaintBox", 137, 11, 112, 24, 0, true, true, "Here shows the correct answer", nullptr, None},
    {"Image11", "TImage", 111, 254, 72, 72, 0, true, false, nullptr, nullptr, None},
    {"Paintbox1", "TImage", 180, 46, 258, 255, 0, true, true, "This is the auto check board", nullptr, None},
    {"Shape3", "TShape", 355, 10, 38, 26, 0, true, true, nullptr, nullptr, None},
    {"lblBestTime", "TLabel", 359, 14, 29, 19, 0, true, true, "Best Time", "000", None},
    {"Image8", "TImage", 308, 5, 32, 32, 0, true, true, "Quennick Logo", nullptr, None},
    {"Logo", "TPicClip", 52, 93, 96, 32, 0, true, false, nullptr, nullptr, None},
    {"BtnPause", "TColor95Button", 62, 248, 66, 56, 0, false, true, "Click here to pause the game.", "&Pause", Click},
    {"btnStart", "TColor95Button", 12, 169, 116, 65, 0, true, true, "Click here to start a new game.", "&Start New", Click},
    {"Timer1", "TTimer", 0, 0, 0, 0, 0, false, true, nullptr, nullptr, None},
};

// Pictures: kind and size of what each image control holds.
struct PictureRow {
    const char *name;
    // True for an icon, false for any other kind of graphic.
    bool icon;
    int width, height;
    bool autoSize;
};
// Covers the TImage and TPicClip rows of the layout table except Paintbox1, whose picture must be
// absent at first and is checked apart. The two TPicClip rows go through the same cast to TImage
// as the rest.
const PictureRow kPictures[] = {
    {"Tick", false, 18, 18, true},       {"Cross", false, 18, 18, true},     {"Quennick", false, 123, 39, true},
    {"Image1", true, 32, 32, true},      {"Image2", true, 32, 32, true},     {"Image3", true, 32, 32, true},
    {"Image4", true, 32, 32, true},      {"Image5", true, 32, 32, true},     {"Image6", true, 32, 32, true},
    {"Image9", true, 32, 32, true},      {"Collection", false, 96, 16, true}, {"Image10", true, 32, 32, true},
    {"Image11", false, 72, 72, true},    {"Image8", true, 32, 32, true},     {"Logo", false, 96, 32, false},
};

// Colours are compared as this text in many checks, so a mismatch can be read as components:
// kBackground gives "(0, 128, 192)".
std::string colorName(TColor c)
{
    return "(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c)) + ")";
}

// A font as the layout table gives it: face, character height in pixels, weight and colour.
struct FontWant {
    const char *family;
    // Given as a positive number. The font's Height holds the same size negated, the convention
    // for character height as opposed to line height, so 11 here means a Height of -11.
    int pixels;
    bool bold;
    TColor color;
};

// Empty when `f` is the wanted font, else what it is instead; the typeface is what the port draws.
std::string fontMismatch(const TFont &f, const FontWant &want)
{
    // Both the font's properties and the typeface derived from them have to agree with the wanted
    // values. Italic and underline are not part of FontWant; either one counts as a mismatch.
    const core::TTypeface t = f.Typeface();
    const bool same = f.Name == want.family && t.Family == want.family && f.Height == -want.pixels &&
                      t.PixelSize == want.pixels && bool(t.Style & fsBold) == want.bold && !(t.Style & fsItalic) &&
                      !(t.Style & fsUnderline) && f.Color == want.color;
    if (same)
        return {};
    // The text describes the font found, not the one wanted. It is never empty, so callers can
    // test empty() for a match and append the text to their message otherwise.
    return f.Name + ", height " + std::to_string(f.Height) + " (" + std::to_string(t.PixelSize) + " px)" +
           ((t.Style & fsBold) ? ", bold" : "") + ((t.Style & fsItalic) ? ", italic" : "") +
           ((t.Style & fsUnderline) ? ", underlined" : "") + ", colour " + colorName(f.Color);
}

// The window's pixels, 1x: the top-left device pixel of each.
struct Shot {
    int width = 0, height = 0;
    // Row by row from the top, so the pixel (x, y) is at index y * width + x.
    std::vector<TColor> pixels;
    // Reading outside the shot gives black instead of an invalid index, so callers may look at
    // neighbours of edge pixels. A check that expects black cannot tell such a read from a real
    // black pixel.
    TColor at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y * width + x)] : clBlack; }
    // Compares the sizes as well as the pixels, so shots of different dimensions are unequal even
    // if their pixel lists agree.
    bool operator==(const Shot &) const = default;
    // The part at (x, y) of w x h.
    Shot part(int x, int y, int w, int h) const
    {
        // The result has the asked size even where the area reaches past the shot; at() fills that
        // part with black.
        Shot s{w, h, {}};
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                s.pixels.push_back(at(x + i, y + j));
        return s;
    }
};

Shot shotOf(const core::TPixelSurface &surface)
{
    Shot s{surface.Width(), surface.Height(), {}};
    // Ratio is the number of device pixels along one logical pixel. At ratio 2 the logical pixel
    // (3, 4) is read from the device pixel (6, 8), and the other three of its block are not looked
    // at.
    const int k = surface.Ratio();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.pixels.push_back(core::ColorOf(surface.At(x * k, y * k)));
    return s;
}

Shot shotOf(NullPortScope &scope, const TForm &form)
{
    // Settling comes before the read, because callers change a label and take the shot at once,
    // without settling themselves.
    scope.settle();
    return shotOf(form.Surface());
}

// The pixels a label's caption covers, drawn alone in white on black at the label's size.
Shot labelInk(NullPortScope &scope, const TLabel *like)
{
    TForm host;
    // With no border and a client size equal to the label's, the pixel (x, y) of the shot is the
    // pixel (x, y) of the label's box.
    host.SetBorderStyle(bsNone);
    host.SetClientSize(like->Width(), like->Height());
    host.SetColor(clBlack);
    auto *l = new TLabel(&host);
    l->SetBounds(0, 0, like->Width(), like->Height());
    l->SetTransparent(true);
    TFont f = like->Font();
    // All but the colour is taken from the given label, so the letters fall on the same pixels.
    // White on the black host lets isInk decide by a single colour comparison.
    f.Color = clWhite;
    l->SetFont(f);
    l->SetAlignment(like->Alignment());
    l->SetCaption(like->Caption());
    host.Show();
    return shotOf(scope, host);
}

bool isInk(const Shot &ink, int x, int y)
{
    // Positions outside the box count as no ink. legendIsEmbossed relies on this when it asks for
    // neighbours such as x - 1 at the left edge or y + 2 at the bottom.
    return x >= 0 && y >= 0 && x < ink.width && y < ink.height && ink.at(x, y) == clWhite;
}

void everyControlMatchesTheTable()
{
    NullGame w; // shown: nothing in the showing may reorder or move a control
    // Components are in the order the window holds them, which the table must reproduce row by
    // row. Timer1 is a component but not a control, so it appears here and not among Controls().
    const auto &components = w->Components();
    expectEqual(int(components.size()), int(std::size(kTable)), "components");
    // z-order: the controls are the window's controls in the table's order.
    const std::vector<TControl *> &children = w->Controls();
    // One less than the table has rows, for Timer1.
    expectEqual(int(children.size()), int(std::size(kTable)) - 1, "controls");
    // Bounded by both sizes, so that a wrong component count is reported above without the loop
    // indexing past the shorter list.
    for (int i = 0; i < int(std::size(kTable)) && i < int(components.size()); ++i) {
        const ControlRow &row = kTable[i];
        const TComponent *comp = components[size_t(i)];
        const std::string where = "#" + std::to_string(i + 1) + " " + row.name + ": ";
        expectTrue(comp->Name == row.name, where + "name is " + comp->Name);
        expectTrue(w->FindComponent(row.name) == comp, where + "not found by name");
        const std::string kind = classNameOf(comp);
        expectTrue(kind == row.kind, where + "kind is " + kind);
        expectTrue(comp->Tag == row.tag, where + "Tag is " + std::to_string(comp->Tag));
        // The timer has no place, hint or mouse handlers, so its row's geometry is not read and
        // the loop goes on before the control checks. It must be off until a game starts, yet
        // already have its one-second interval and its handler.
        if (auto *t = dynamic_cast<const TTimer *>(comp)) {
            expectTrue(!t->Enabled(), where + "timer enabled");
            expectTrue(t->Interval() == 1000, where + "interval " + std::to_string(t->Interval()));
            expectTrue(bool(t->OnTimer), where + "no tick handler");
            continue;
        }
        // The const is cast away because the window's child list holds non-const pointers, and
        // std::find compares against those.
        auto *c = dynamic_cast<TControl *>(const_cast<TComponent *>(comp));
        expectTrue(c != nullptr, where + "not a control");
        if (!c)
            continue;
        // A control that is not in the list gives the list's size as its place, which fails the
        // comparison below. Place and table index can be equal because the one row that is no
        // control, Timer1, comes last.
        const auto place = std::find(children.begin(), children.end(), c) - children.begin();
        expectTrue(place == i, where + "z-order place " + std::to_string(place + 1));
        expectTrue(c->Owner() == w.get(), where + "owner is not the window");
        expectTrue(c->BoundsRect() == Bounds(row.left, row.top, row.width, row.height),
                   where + "geometry " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " +
                       std::to_string(c->Width()) + "x" + std::to_string(c->Height()));
        expectTrue(c->Enabled() == row.enabled, where + "enabled " + std::to_string(c->Enabled()));
        expectTrue(c->Visible() == row.visible, where + "visible " + std::to_string(c->Visible()));
        expectTrue(c->Hint() == (row.hint ? row.hint : ""), where + "hint \"" + c->Hint() + "\"");
        // Every control shows its hint, except Image8.
        const bool shows = std::string(row.name) != "Image8";
        // Separate from the hint's text: Image8 has the hint "Quennick Logo" but must not show it,
        // which the hints test confirms with the pointer.
        expectTrue(c->ShowHint() == shows, where + "ShowHint " + std::to_string(c->ShowHint()));
        // FormCreate has already put the stored best time into its display.
        std::string caption = row.caption ? row.caption : "";
        if (c == w->lblBestTime) {
            // The expected text depends on the best time in force, so the table's "000" is
            // replaced. It is padded to three digits: 42 becomes "042", while 1234 gets no zeros
            // because min limits the subtraction to 3 - 3.
            caption = std::to_string(w->BestTime);
            caption.insert(0, 3 - std::min<size_t>(3, caption.size()), '0');
        }
        expectTrue(c->Caption() == caption, where + "caption \"" + c->Caption() + "\"");
        // Turns the handlers that are set into the table's bits: a click handler alone gives 1, a
        // mouse-down handler alone gives 4.
        const int wiring = (c->OnClick ? Click : 0) | (c->OnDblClick ? DblClick : 0) | (c->OnMouseDown ? MouseDown : 0);
        expectTrue(wiring == row.wiring, where + "mouse handlers " + std::to_string(wiring));
        expectTrue(!c->OnMouseUp, where + "mouse-up handler");
    }
    // The two colour buttons are windowed controls, above all the others.
    expectTrue(!children.empty() && children.back() == w->btnStart, "btnStart on top");
}

void pictures()
{
    // The window is created but not shown, so the pictures checked are those it has before any
    // showing.
    NullGame w(false);
    for (const PictureRow &row : kPictures) {
        checkContext = std::string("pictures, ") + row.name;
        auto *im = dynamic_cast<TImage *>(w->FindComponent(row.name));
        expectTrue(im != nullptr, "an image");
        // A missing component or one of another class gives a null pointer; the row is then left,
        // since the checks below dereference it.
        if (!im)
            continue;
        const TPicture &p = im->Picture();
        expectTrue(p.HasGraphic(), "has a picture");
        expectTrue(p.IsIcon() == row.icon, "its kind");
        expectTrue(p.Width() == row.width && p.Height() == row.height, std::to_string(p.Width()) + "x" + std::to_string(p.Height()));
        expectTrue(im->AutoSize() == row.autoSize, "auto-size");
    }
    // Drops the last row's name from the context, so the checks that follow are not reported under
    // Logo.
    checkContext = "pictures";
    // The check board has no picture until the first game draws on it.
    expectTrue(!w->Paintbox1->Picture().HasGraphic(), "no board picture");
    expectTrue(!w->Paintbox1->AutoSize(), "the board does not auto-size");
    // With the picture sizes in the table these counts fix the cells: Collection's 96 x 16 in six
    // columns gives 16 x 16, and Logo's 96 x 32 in three gives 32 x 32.
    expectEqual(w->Collection->Rows, 1, "Collection rows");
    expectEqual(w->Collection->Cols, 6, "Collection columns");
    expectEqual(w->Logo->Rows, 1, "Logo rows");
    expectEqual(w->Logo->Cols, 3, "Logo columns");
}

void window()
{
    NullGame w(false);
    expectEqual(w->Caption(), std::string("Zoravel"), "caption");
    expectTrue(w->BorderStyle() == bsNone, "no border");
    // The port's record of the window is looked up after showing and settling; the caption and
    // border style above are read before that.
    w->Show();
    w.settle();
    const core::TNullPort::Window *pw = w.window(w.get());
    // Each check on the record tests the pointer first, so a window the port does not know is a
    // failed check and not a null dereference.
    expectTrue(pw && pw->Style.Frameless, "a frameless window");
    expectTrue(pw && pw->Width == 447 && pw->Height == 315, "447 x 315");
    expectTrue(pw && pw->Title == "Zoravel", "the window's title");
    expectEqual(w->Surface().Width(), 447, "the surface's width");
    expectEqual(w->Surface().Height(), 315, "the surface's height");
    expectEqual(colorName(w->Color()), colorName(kBackground), "colour");
    const std::string windowFont = fontMismatch(w->Font(), {"Arial", 11, false, clBlack});
    expectTrue(windowFont.empty(), "font: " + windowFont);
    expectTrue(w->KeyPreview, "KeyPreview");
    expectTrue(w->ShowHint(), "ShowHint");
    expectTrue(w->Position == poScreenCenter, "centred");
    // The icon may hold its images in any order and may hold other sizes as well; one square image
    // of each of these two sizes is enough.
    bool has16 = false, has32 = false;
    for (const core::TPixelSurface &image : w->Icon().Images()) {
        has16 = has16 || (image.Width() == 16 && image.Height() == 16);
        has32 = has32 || (image.Width() == 32 && image.Height() == 32);
    }
    expectTrue(has16 && has32, "icon of 16 and 32 pixels");
    expectTrue(w->OnCreate && w->OnPaint && w->OnClose && w->OnKeyDown, "the window's handlers");
}

void looks()
{
    NullGame w(false);
    struct LabelLook {
        TLabel *label;
        FontWant font;
        bool transparent;
        TTextAlignment alignment;
    };
    // The first six are the two legends in three copies each, differing in colour: dark, light and
    // white. The last two are the time displays, opaque and right-aligned so that the digits keep
    // their right edge.
    const LabelLook labels[] = {
        {w->Label7, {"Arial", 11, false, kDark}, true, taLeftJustify},
        {w->Label6, {"Arial", 11, false, kDark}, true, taLeftJustify},
        {w->Label2, {"Arial", 11, false, kLight}, true, taLeftJustify},
        {w->Label3, {"Arial", 11, false, kLight}, true, taLeftJustify},
        {w->Label5, {"Arial", 11, false, clWhite}, true, taLeftJustify},
        {w->Label4, {"Arial", 11, false, clWhite}, true, taLeftJustify},
        {w->Label1, {"Arial", 16, true, clLime}, false, taRightJustify},
        {w->lblBestTime, {"Arial", 16, true, clRed}, false, taRightJustify},
    };
    for (const LabelLook &l : labels) {
        checkContext = "looks, " + l.label->Name;
        const std::string font = fontMismatch(l.label->Font(), l.font);
        expectTrue(font.empty(), "font: " + font);
        expectTrue(l.label->Transparent() == l.transparent, "transparent");
        expectTrue(l.label->Alignment() == l.alignment, "alignment");
        expectTrue(l.label->WordWrap() && !l.label->AutoSize(), "word wrap, no auto-size");
        // Only an opaque label paints its own colour, so the colour of a transparent one is not
        // checked.
        if (!l.transparent)
            expectEqual(colorName(l.label->Color()), colorName(clBlack), "colour");
    }
    checkContext = "looks";
    struct ShapeLook {
        TShape *shape;
        TColor fill, outline;
    };
    // White fill for the answer display and black for the two time displays, whose labels are
    // black as well and so blend into their shape.
    const ShapeLook shapes[] = {{w->Shape2, clWhite, kLight}, {w->Shape1, clBlack, kDisplayEdge}, {w->Shape3, clBlack, kDisplayEdge}};
    for (const ShapeLook &s : shapes) {
        expectEqual(colorName(s.shape->Brush.Color), colorName(s.fill), s.shape->Name + " fill");
        expectTrue(s.shape->Brush.Style == bsSolid, s.shape->Name + " solid");
        expectEqual(colorName(s.shape->Pen.Color), colorName(s.outline), s.shape->Name + " outline");
        expectEqual(s.shape->Pen.Width, 1, s.shape->Name + " pen width");
    }
    // The colour buttons' property values; the rest stays at the button's defaults.
    for (TColor95Button *b : {w->BtnPause, w->btnStart}) {
        const std::string where = b->Name + ": ";
        expectTrue(b->Alignment() == alBottomCenter, where + "alignment");
        expectEqual(b->BevelSize(), 1, where + "bevel size");
        expectTrue(b->BevelStyle() == bbRaised, where + "bevel");
        expectEqual(colorName(b->Color()), colorName(kBackground), where + "colour");
        const std::string font = fontMismatch(b->Font(), {"Arial", 12, false, clWhite});
        expectTrue(font.empty(), where + font);
        expectTrue(b->Picture().IsIcon(), where + "an icon");
        expectTrue(b->Picture().Width() == 32 && b->Picture().Height() == 32, where + "32 x 32");
        expectEqual(b->Spacing(), 5, where + "spacing");
        // Sets are compared whole: any further style flag on a button fails as well.
        expectTrue(b->Style() == (TButtonStyle{bsShowFocus, bsShowKey}), where + "style");
        expectTrue(b->TabStop(), where + "tab stop");
    }
    expectEqual(w->BtnPause->TabOrder(), 0, "Pause first in tab order");
    expectEqual(w->btnStart->TabOrder(), 1, "Start second");
    // The table has BtnPause disabled from the start, and its press state has to follow from that
    // without any input.
    expectTrue(w->BtnPause->PressState() == prDisabled, "read from the description as disabled");
    expectTrue(w->btnStart->PressState() == prUp, "Start up");
    // The same three-digit padding as in the table test. This window has not been shown, so the
    // caption must be filled in before the first showing.
    std::string best = std::to_string(w->BestTime);
    best.insert(0, 3 - std::min<size_t>(3, best.size()), '0');
    expectEqual(w->lblBestTime->Caption(), best, "the best time shown");
}

// Centred at its first showing, by the window system's placement of a centred window.
void firstShowingIsCentred()
{
    NullGame w(false);
    w->Show();
    w.settle();
    const core::TNullPort::Window *pw = w.window(w.get());
    // The centring is asked for as a window style. If the game set a position itself, Placed would
    // be true and the next check would fail.
    expectTrue(pw && pw->Style.Centred && pw->Shown, "shown as a centred window");
    expectTrue(pw && !pw->Placed, "not placed by the game");
}

// Resting the pointer: every hint shows, also on a disabled animal, but Image8's never.
void hints()
{
    struct Case {
        const char *control, *expected;
    };
    const Case cases[] = {{"Image4", kAnimalHint},
                          {"BtnPause", "Click here to pause the game."},
                          {"PaintBox2", "Here shows the correct answer"},
                          {"Label1", "Current Time"},
                          {"Image8", ""}};
    for (const Case &c : cases) {
        checkContext = std::string("hints, ") + c.control;
        // A new window for each case, so a hint or a pointer position from the case before cannot
        // affect the timing.
        NullGame w;
        auto *control = dynamic_cast<TControl *>(w->FindComponent(c.control));
        expectTrue(control != nullptr, "a control");
        if (!control)
            continue;
        const core::TPoint inside = NullPortScope::at(control);
        // The pointer arrives in two moves, and the second one ends on the point the hint's
        // position is measured from below.
        w.moveTo(w.get(), inside.X - 3, inside.Y - 3);
        w.moveTo(w.get(), inside.X, inside.Y);
        w.run(600);
        expectEqual(w->HintShowing(), std::string(), "nothing yet at 600 ms");
        // The two runs add up to 1500 ms, so the hint has to appear after 600 ms and by 1500 ms.
        // For Image8 the expected text is empty, meaning that still nothing shows at the end.
        w.run(900);
        expectEqual(w->HintShowing(), std::string(c.expected), "the hint");
        if (*c.expected) {
            // By the pointer, in a window of its own above the game's.
            const std::vector<TForm *> shown = ShownForms();
            // The last of the shown forms is taken as the hint, being the topmost; an empty list
            // gives a null pointer, which the checks below turn into failures.
            const TForm *hint = shown.empty() ? nullptr : shown.back();
            const core::TNullPort::Window *pw = hint ? w.window(hint) : nullptr;
            expectTrue(pw && pw->Style.Hint && pw->Style.Owner == w->WindowId(), "a hint window of the game window's");
            expectTrue(pw && pw->Placed && pw->RelativeTo == w->WindowId() && pw->X == inside.X + 2 && pw->Y == inside.Y + 16,
                       "placed below the pointer");
            w.press(control, mbRight);
            expectEqual(w->HintShowing(), std::string(), "a press hides it");
            w.release(control, mbRight);
        }
    }
}

// Real double clicks reach the animal images once a game runs; the Start button starts it.
void inputReachesTheHandlers()
{
    DialogRecorder dialogs;
    // Starting at 1 and then at 4 enters the animals 1 to 3 and 4 to 6, so both passes together
    // reach all six images with three entries in each game.
    for (int first : {1, 4}) {
        checkContext = "inputReachesTheHandlers from " + std::to_string(first);
        NullGame w;
        w.click(w->btnStart, mbLeft, 20, 20);
        expectTrue(w->Timer1->Enabled(), "running");
        // Entries are stored from index 0: in the second pass animal 5 is expected in
        // RowEntries[1]. The images are disabled before a game, hence the check before each double
        // click.
        for (int n = first; n < first + 3; ++n) {
            expectTrue(w->AnimalImage(n)->Enabled(), "animal enabled");
            w.doubleClick(w->AnimalImage(n), 16, 16);
            expectEqual(w->RowEntries[n - first], n, "entered");
        }
        // EntryNo is one past the number of entries made, so three entries leave it at 4.
        expectEqual(w->EntryNo, 4, "three entries");
    }
}

// The window sees every key before the focused control.
void keyPreview()
{
    NullGame w;
    w->btnStart->SetFocus();
    expectTrue(w->btnStart->HasFocus(), "Start has the focus");
    std::vector<std::string> seen;
    // Both handlers are replaced by recorders that leave the key as it is, so the window's own key
    // handling does not run here. Setting the key to 0 in the first one would change what the
    // second records.
    w->OnKeyDown = [&](TObject *, Word &key, TShiftState) { seen.push_back("form " + std::to_string(key)); };
    w->btnStart->OnKeyDown = [&](TObject *, Word &key, TShiftState) { seen.push_back("button " + std::to_string(key)); };
    w.keyDown('Q', 0, false, "q");
    // 81 is the code of 'Q'. The comparison of the whole list checks the order and also that
    // neither handler ran twice.
    expectTrue(seen == std::vector<std::string>{"form 81", "button 81"}, "form, then button");
}

// The embossed legend: each white letter pixel has the light copy up-left of it and the
// dark copy down-right, where no copy higher in the z-order covers those pixels.
void legendIsEmbossed()
{
    NullGame w;
    const Shot shot = shotOf(w, *w.get());
    // The three copies of one legend. In the z-order the dark one is lowest, the light one above
    // it and the white face on top, and the pixel checks below depend on that.
    struct Legend {
        TLabel *face, *light, *dark;
    };
    for (const Legend &l : {Legend{w->Label5, w->Label2, w->Label6}, Legend{w->Label4, w->Label3, w->Label7}}) {
        checkContext = "legendIsEmbossed, " + l.face->Name;
        expectTrue(l.light->Left() == l.face->Left() - 1 && l.light->Top() == l.face->Top() - 1, "the light copy up-left");
        expectTrue(l.dark->Left() == l.face->Left() + 1 && l.dark->Top() == l.face->Top() + 1, "the dark copy down-right");
        const Shot ink = labelInk(w, l.face); // the same caption, font and size for all three
        const int ox = l.face->Left(), oy = l.face->Top();
        int letters = 0, wrong = 0;
        for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x) {
                if (!isInk(ink, x, y))
                    continue;
                ++letters;
                // Offsets are counted from the current letter pixel, translated from the label's
                // box to the window.
                auto px = [&](int dx, int dy) { return shot.at(ox + x + dx, oy + y + dy); };
                // The face is the topmost copy, so its letter pixels must be white without
                // exception.
                if (px(0, 0) != clWhite)
                    ++wrong;
                // The light copy's pixel lies one up and left. Where the face has ink at that spot
                // too, white covers it and there is nothing to check.
                if (!isInk(ink, x - 1, y - 1) && px(-1, -1) != kLight)
                    ++wrong;
                // The dark pixel at (+1, +1) can be hidden twice: by the face if it has ink there,
                // or by the light copy. The light copy is shifted by -1, so its pixel at (+1, +1)
                // comes from ink at (+2, +2).
                if (!isInk(ink, x + 1, y + 1) && !isInk(ink, x + 2, y + 2) && px(1, 1) != kDark)
                    ++wrong;
            }
        expectEqual(wrong, 0, "pixels off the embossing");
        // An empty mask would leave wrong at 0 and pass, so a fair number of letter pixels is
        // required as well.
        expectTrue(letters > 100, "letters drawn: " + std::to_string(letters));
    }
}

// Labels: opaque ones fill their box, transparent ones draw only the text; text wraps at
// word boundaries within the width, one text height per line, and is cut at the box. The
// expected text is drawn by the port's own renderer, laid out here.
void labelDrawing()
{
    NullPortScope scope;
    core::TPort &port = scope.port;
    TForm host;
    host.SetBorderStyle(bsNone);
    host.SetClientSize(200, 100);
    // Differs from the label's black and the text's white, so parent, box and ink can be told
    // apart in a shot.
    const TColor parent = RGBColor(10, 200, 30);
    host.SetColor(parent);
    auto *l = new TLabel(&host);
    // The box covers x from 10 to 84 and y from 10 to 53; 85 and 54 are the first positions
    // outside. The limits below follow from this.
    l->SetBounds(10, 10, 75, 44);
    l->SetFont(Arial(11, clWhite));
    l->SetColor(clBlack);
    l->SetCaption(kRightNotPlace);
    host.Show();
    const core::TTypeface face = l->Font().Typeface();
    const auto advance = [&](const std::string &s) { return port.MeasureText(face, s).Width; };
    const int lineHeight = port.MeasureText(face, "x").Height;
    auto grab = [&] { return shotOf(scope, host); };
    // The host's pixels with `lines` drawn at (x, y) each, as the port draws text, cut at the box.
    auto drawn = [&](const std::vector<std::pair<core::TPoint, std::string>> &lines) {
        // The expected picture starts as a plain surface of the host's size and colour. Comparing
        // whole shots therefore also finds stray pixels away from the text.
        core::TPixelSurface s(200, 100, 1, false, core::PixelOf(parent));
        for (const auto &[at, text] : lines)
            port.DrawText(s, at.X, at.Y, face, clWhite, text, Rect(10, 10, 85, 54));
        return shotOf(s);
    };

    // Opaque: the box is black where there is no ink, the parent shows outside.
    l->SetTransparent(false);
    Shot img = grab();
    // Taken with the same caption, this shot serves as a mask: a pixel that still has the parent's
    // colour carries no ink. The label is set back to opaque before the next shot.
    const Shot transparentLook = [&] {
        l->SetTransparent(true);
        Shot t = grab();
        l->SetTransparent(false);
        return t;
    }();
    img = grab();
    expectEqual(colorName(img.at(84, 53)), colorName(clBlack), "opaque: the box's corner");
    int unfilled = 0;
    for (int y = 10; y < 54; ++y)
        for (int x = 10; x < 85; ++x)
            if (transparentLook.at(x, y) == parent && img.at(x, y) != clBlack)
                ++unfilled;
    expectEqual(unfilled, 0, "opaque: every pixel of the box without ink is black");
    expectEqual(colorName(img.at(85, 53)), colorName(parent), "opaque: right of the box");
    expectEqual(colorName(img.at(84, 54)), colorName(parent), "opaque: below the box");
    l->SetTransparent(true);
    img = grab();
    expectEqual(colorName(img.at(84, 53)), colorName(parent), "transparent: the parent shows");

    // Wrapping: each line holds the words that fit in 75 pixels, at one text height a line.
    std::vector<std::string> lines;
    std::string current;
    const std::string caption = kRightNotPlace;
    for (size_t i = 0; i <= caption.size();) {
        // Words are cut at single spaces. The last one has no space after it, so it ends at the
        // caption's end, and i then passes the size and stops the loop.
        size_t end = caption.find(' ', i);
        if (end == std::string::npos)
            end = caption.size();
        const std::string word = caption.substr(i, end - i);
        const std::string longer = current.empty() ? word : current + ' ' + word;
        // At six pixels a character, "The animal" takes 60 and "The animal is" 78, so the line
        // breaks before "is"; "is right but" takes 72 and still fits. The empty test lets a word
        // too wide for the box stand on its own line without an empty line before it.
        if (!current.empty() && advance(longer) > 75) {
            lines.push_back(current);
            current = word;
        } else {
            current = longer;
        }
        i = end + 1;
    }
    // The loop stores a line only when the next word does not fit, so the last line is still
    // pending here.
    lines.push_back(current);
    // In the null port's box font, six pixels a character: worked out by hand.
    expectTrue(lines == std::vector<std::string>{"The animal", "is right but", "not its", "position."}, "the lines");
    std::vector<std::pair<core::TPoint, std::string>> expected;
    // Line i starts i text heights below the box's top. Any part of a line below the box is cut in
    // the expected picture too, by the rectangle given to DrawText.
    for (size_t i = 0; i < lines.size(); ++i)
        expected.push_back({core::TPoint{10, 10 + int(i) * lineHeight}, lines[i]});
    expectTrue(img == drawn(expected), "the wrapped caption");

    // Cut at the box: a caption taller and wider than the box leaves no ink outside it.
    l->SetCaption("Averyveryverylongword and more words than fit in three lines of this box, really quite a lot more");
    img = grab();
    int outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (!(x >= 10 && x < 85 && y >= 10 && y < 54) && img.at(x, y) != parent)
                ++outside;
    expectEqual(outside, 0, "ink outside the box");

    // Tabs stop every eight average character widths.
    l->SetCaption("a\tb");
    img = grab();
    // Counted from the start of the text. At six pixels a character the stop is at 48, which puts
    // "b" at x = 58 in the host.
    const int tab = 8 * port.MeasureText(face, "x").AverageCharWidth;
    expectTrue(img == drawn({{core::TPoint{10, 10}, "a"}, {core::TPoint{10 + tab, 10}, "b"}}), "the tab stop");

    // Right alignment: the text ends at the box's right edge.
    l->SetCaption("000");
    l->SetFont(Arial(16, clLime, fsBold));
    // The label is still transparent and left-aligned here, so this shot gives the digits' pixels
    // at the box's left edge for comparison.
    const Shot left = grab();
    l->SetAlignment(taRightJustify);
    const Shot right = grab();
    // The free space beside the text, measured with the label's new font, as `face` still holds
    // the earlier one.
    const int shift = 75 - port.MeasureText(l->Font().Typeface(), "000").Width;
    expectTrue(shift > 0, "narrower than the box");
    // 75 - shift is the text's width. That strip, taken at the right edge, must equal the one
    // taken at the left edge before, so the digits were moved and not redrawn differently.
    expectTrue(right.part(10 + shift, 10, 75 - shift, 44) == left.part(10, 10, 75 - shift, 44), "moved to the right edge");
}

// A shape fills its area and outlines its outermost pixels.
void shapeDrawing()
{
    NullGame w;
    const Shot shot = shotOf(w, *w.get());
    // Reads the shot of the whole window, so the positions below are window coordinates, not
    // relative to a shape.
    auto px = [&](int x, int y) { return colorName(shot.at(x, y)); };
    // Shape2 at 137, 10, 113 x 26; PaintBox2 over it shows nothing yet.
    expectEqual(px(137, 10), colorName(kLight), "Shape2 top-left");
    // The last pixel inside the bounds: 137 + 113 - 1 = 249 and 10 + 26 - 1 = 35.
    expectEqual(px(249, 35), colorName(kLight), "Shape2 bottom-right");
    expectEqual(px(193, 10), colorName(kLight), "Shape2 top");
    expectEqual(px(137, 22), colorName(kLight), "Shape2 left");
    // The pen is one pixel wide, so the fill has to begin one pixel in from the edge.
    expectEqual(px(138, 11), colorName(clWhite), "Shape2 inside");
    expectEqual(px(248, 34), colorName(clWhite), "Shape2 inside, bottom-right");
    // Shape1 at 254, 10, 38 x 26 around the clock label.
    expectEqual(px(254, 10), colorName(kDisplayEdge), "Shape1 top-left");
    // Again the last pixel inside: 254 + 38 - 1 = 291 and 10 + 26 - 1 = 35.
    expectEqual(px(291, 35), colorName(kDisplayEdge), "Shape1 bottom-right");
    // This point and the next lie outside Label1, which covers x 258 to 286 and y 14 to 32, so the
    // black seen is the shape's fill and not the label's background.
    expectEqual(px(255, 11), colorName(clBlack), "Shape1 inside");
    expectEqual(px(290, 34), colorName(clBlack), "Shape1 inside, bottom-right");
}

} // namespace

int main()
{
    // The tests do not depend on their order, as each one builds its own game window or port
    // scope.
    runTest("everyControlMatchesTheTable", everyControlMatchesTheTable);
    runTest("pictures", pictures);
    runTest("window", window);
    runTest("looks", looks);
    runTest("firstShowingIsCentred", firstShowingIsCentred);
    runTest("hints", hints);
    runTest("inputReachesTheHandlers", inputReachesTheHandlers);
    runTest("keyPreview", keyPreview);
    runTest("legendIsEmbossed", legendIsEmbossed);
    runTest("labelDrawing", labelDrawing);
    runTest("shapeDrawing", shapeDrawing);
    // The outcome of the checks becomes the program's exit code.
    return checksResult();
}
