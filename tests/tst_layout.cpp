// The game window's description: every control against the layout table, the window's own
// settings, first placement, tooltips, input wiring, and how labels and shapes draw.
#include "platform/QtAccess.h"
#include "platform/qt/QtConvert.h"
#include "window/GameFont.h"
#include "support/GameFixture.h"
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

// The class of a component as the program names it.
QString classNameOf(const TComponent *c)
{
    // typeid on the dereferenced pointer gives the object's run-time class, so a TLabel reached
    // through a TComponent pointer still reports as TLabel. Passing a null buffer makes the
    // demangler allocate the result, which is why it is released with std::free; on failure the
    // name becomes "?", which matches no kind in the table.
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
    const QString kind = QString::fromLatin1(status == 0 && name ? name : "?");
    std::free(name);
    return kind;
}

// The red byte is lowest and the blue byte highest: 12615680 is 0xC08000, which reads as blue 192,
// green 128, red 0.
constexpr TColor kBackground = 12615680; // RGB(0, 128, 192)
constexpr TColor kLight = 15507200;      // RGB(0, 159, 236)
constexpr TColor kDark = 7293440;        // RGB(0, 74, 111)
constexpr TColor kDisplayEdge = 14653184; // RGB(0, 151, 223)

// Each handler has its own bit, so one int can describe a combination and a missing handler shows
// up as clearly as an extra one.
enum Wiring : int { None = 0, Click = 1, DblClick = 2, MouseDown = 4 };

// One expected component. The row's position in kTable matters as much as its fields, because it
// is compared with both the creation order and the stacking order. For the timer the position,
// size, hint and caption fields are placeholders that no check reads.
struct ControlRow {
    const char *name;
    const char *kind;
    int left, top, width, height;
    int tag;
    bool enabled;
    bool visible;
    const char *hint;    // nullptr: none
    // For lblBestTime this text is not used: its caption is compared with the window's current
    // BestTime instead.
    const char *caption; // nullptr: none
    int wiring;
};

// These texts are compared character by character with what the window holds, so the spelling here
// has to follow the window's description exactly. The animal hint also serves as the expected
// tooltip text, and the second legend text as the sample for the wrapping test.
const char *const kAnimalHint = "Doubl click one of these animals to send it to the auto check board.";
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
    // The name is looked up with FindComponent, so row order carries no meaning here, unlike in
    // kTable.
    const char *name;
    bool icon;
    int width, height;
    bool autoSize;
};
// Paintbox1 is a TImage too but is left out on purpose, because it starts without a picture and
// pictures() checks that separately.
const PictureRow kPictures[] = {
    {"Tick", false, 18, 18, true},       {"Cross", false, 18, 18, true},     {"Quennick", false, 123, 39, true},
    {"Image1", true, 32, 32, true},      {"Image2", true, 32, 32, true},     {"Image3", true, 32, 32, true},
    {"Image4", true, 32, 32, true},      {"Image5", true, 32, 32, true},     {"Image6", true, 32, 32, true},
    {"Image9", true, 32, 32, true},      {"Collection", false, 96, 16, true}, {"Image10", true, 32, 32, true},
    {"Image11", false, 72, 72, true},    {"Image8", true, 32, 32, true},     {"Logo", false, 96, 32, false},
};

QString colorName(TColor c)
{
    // Comparing these strings instead of the raw integers makes a failure readable: kLight prints
    // as (0, 159, 236) rather than 15507200.
    return QStringLiteral("(%1, %2, %3)").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c));
}

// A font as the layout table gives it: face, character height in pixels, weight and colour.
struct FontWant {
    const char *family;
    // A positive count of pixels; TFont stores the same size as a negative Height, so 11 here is
    // matched against -11.
    int pixels;
    QFont::Weight weight;
    TColor color;
};

// Empty when `f` is the wanted font, else what it is instead.
QString fontMismatch(const TFont &f, const FontWant &want)
{
    // Both the TFont properties and the QFont converted from them are compared, so a wrong
    // conversion fails even when the stored properties are right. Italic and underline have no
    // field in FontWant because no font checked here may have them.
    const QFont q = f.ToQFont();
    const bool same = f.Name == QLatin1String(want.family) && q.family() == QLatin1String(want.family)
                      && f.Height == -want.pixels && q.pixelSize() == want.pixels && q.weight() == want.weight
                      && !q.italic() && !q.underline() && f.Color == want.color;
    if (same)
        return {};
    // The text lists all compared properties rather than the first that differs. An empty string
    // is the success value, so callers test isEmpty() and otherwise print the result.
    return QStringLiteral("%1, height %2 (%3 px), weight %4%5%6, colour %7")
        .arg(f.Name).arg(f.Height).arg(q.pixelSize()).arg(int(q.weight()))
        .arg(q.italic() ? ", italic" : "", q.underline() ? ", underlined" : "", colorName(f.Color));
}

// The pixels a label's caption covers, drawn alone in white on black at the label's size.
QImage labelInk(const TLabel *like)
{
    // A throwaway form isolates the caption from its real neighbours and colours. It is borderless
    // and exactly the label's size, so pixel (x, y) of the image is pixel (x, y) of the label.
    TForm host;
    host.SetBorderStyle(bsNone);
    host.SetClientSize(like->Width(), like->Height());
    host.SetColor(clBlack);
    auto *l = new TLabel(&host);
    l->SetBounds(0, 0, like->Width(), like->Height());
    // Transparency lets the black form show through, leaving white letters as the one thing on a
    // black ground.
    l->SetTransparent(true);
    TFont f = like->Font();
    f.Color = clWhite;
    l->SetFont(f);
    l->SetAlignment(like->Alignment());
    l->SetCaption(like->Caption());
    // grab() renders the widget without showing it on screen. The conversion to RGB32 gives pixels
    // full alpha, which the comparison with qRgb in isInk needs.
    return AsWidget(&host)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool isInk(const QImage &ink, int x, int y)
{
    // Coordinates outside the image count as no ink, so callers may ask about neighbours such as x
    // - 1 or x + 2 at the edges without a range check. The match is exact: a partly lit pixel is
    // not ink.
    return x >= 0 && y >= 0 && x < ink.width() && y < ink.height() && ink.pixel(x, y) == qRgb(255, 255, 255);
}

// A child run of this test placing the window on a screen of a given size.
int placementProbe(int argc, char *argv[])
{
    // The QApplication comes first because widgets cannot exist without one, and the form comes
    // last so that it is destroyed before both application objects.
    QApplication qt(argc, argv);
    TApplication app;
    TForm1 form;
    form.Show();
    // The position is read straight after Show() with no event loop run, so it has to be settled
    // by the time Show() returns. placementOnOtherScreens parses this output and expects exactly
    // two numbers separated by one space.
    std::printf("%d %d\n", AsWidget(&form)->x(), AsWidget(&form)->y());
    return 0;
}

} // namespace

// A failed check names the control and what it found.
#define CHECK(ok, what) QVERIFY2(ok, qPrintable(where + (what)))

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanup after each test; a slot ending in _data supplies the rows for the slot of the same name.
// Each test builds its own GameWindow, so game state is not carried from one to the next.
// GameWindow w(false) leaves the window unshown, for tests that read properties or control the
// first showing themselves.
class TestLayout : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The directory is a member so that it outlives all the tests. The variable has to be set
        // before the first window is created, because creating one loads the best time; child
        // processes started later inherit it too.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); // no stored best time
    }

    // The tooltip is shared by the whole application, so one left open would still be visible in
    // the next test and fail the case that expects none.
    void cleanup() { QToolTip::hideText(); }

    void everyControlMatchesTheTable()
    {
        GameWindow w; // shown: nothing in the showing may reorder or move a control
        const auto &components = w->Components();
        // The loop below indexes components with the table's row number, so the counts must agree
        // before it starts.
        QCOMPARE(int(components.size()), int(std::size(kTable)));
        // z-order: the controls are the window's child widgets in the table's order.
        QList<QWidget *> children;
        // Qt keeps a parent's child list in stacking order, lowest first, so reading it in
        // sequence gives the z-order. ControlOf filters out children that are not controls.
        for (QObject *o : AsWidget(w.form.get())->children())
            if (ControlOf(o))
                children << static_cast<QWidget *>(o);
        // One fewer than the table because Timer1 is a component but not a widget: 31 rows, 30
        // child widgets.
        QCOMPARE(children.size(), int(std::size(kTable)) - 1);
        for (int i = 0; i < int(std::size(kTable)); ++i) {
            const ControlRow &row = kTable[i];
            const TComponent *comp = components[i];
            // The CHECK macro reads a variable called where, so it has to be in scope with this
            // name. Numbering starts at 1 in messages, while i starts at 0.
            const QString where = QStringLiteral("#%1 %2: ").arg(i + 1).arg(row.name);
            CHECK(comp->Name == row.name, QStringLiteral("name is %1").arg(QString::fromStdString(comp->Name)));
            // Comparing pointers also catches a duplicate name, since the lookup would then return
            // the other component for one of the two.
            CHECK(w->FindComponent(row.name) == comp, QStringLiteral("not found by name"));
            const QString kind = classNameOf(comp);
            CHECK(kind == QLatin1String(row.kind), QStringLiteral("kind is %1").arg(kind));
            CHECK(comp->Tag == row.tag, QStringLiteral("Tag is %1").arg(comp->Tag));
            // A timer has no widget, so it gets its own checks and skips the rest of the loop
            // body, which would otherwise fail on the cast to TControl.
            if (auto *t = dynamic_cast<const TTimer *>(comp)) {
                CHECK(!t->Enabled(), QStringLiteral("timer enabled"));
                CHECK(t->Interval() == 1000, QStringLiteral("interval %1").arg(t->Interval()));
                CHECK(bool(t->OnTimer), QStringLiteral("no tick handler"));
                continue;
            }
            auto *c = dynamic_cast<TControl *>(const_cast<TComponent *>(comp));
            CHECK(c != nullptr, QStringLiteral("not a control"));
            // The widget index equals the table index only because the timer is the last row. A
            // component without a widget placed earlier would shift all the controls after it by
            // one.
            CHECK(children.indexOf(AsWidget(c)) == i, QStringLiteral("z-order place %1").arg(children.indexOf(AsWidget(c)) + 1));
            CHECK(AsWidget(c)->parentWidget() == AsWidget(w.form.get()), QStringLiteral("parent is not the window"));
            const QRect g(row.left, row.top, row.width, row.height);
            CHECK(AsWidget(c)->geometry() == g, QStringLiteral("geometry %1,%2 %3x%4").arg(AsWidget(c)->x()).arg(AsWidget(c)->y()).arg(AsWidget(c)->width()).arg(AsWidget(c)->height()));
            // The property and the Qt widget hold this state separately, so both are read; a
            // setter that updated just one of them would fail here.
            CHECK(c->Enabled() == row.enabled && AsWidget(c)->isEnabled() == row.enabled, QStringLiteral("enabled %1").arg(c->Enabled()));
            // isVisibleTo asks whether the control would show when the window does, so the answer
            // depends on the control's own setting and not on the window's state.
            CHECK(c->Visible() == row.visible && AsWidget(c)->isVisibleTo(AsWidget(w.form.get())) == row.visible,
                  QStringLiteral("visible %1").arg(c->Visible()));
            CHECK(c->Hint() == QLatin1String(row.hint ? row.hint : ""), QStringLiteral("hint \"%1\"").arg(c->Hint()));
            // Every control shows its hint as a tooltip, except Image8.
            const bool shows = QLatin1String(row.name) != QLatin1String("Image8");
            CHECK(c->ShowHint() == shows, QStringLiteral("ShowHint %1").arg(c->ShowHint()));
            // Hint and tooltip are different things: Image8 keeps its hint "Quennick Logo" but
            // must have an empty tooltip because its ShowHint is off.
            CHECK(AsWidget(c)->toolTip() == (shows ? c->Hint() : QString()), QStringLiteral("tooltip \"%1\"").arg(AsWidget(c)->toolTip()));
            // FormCreate has already put the stored best time into its display.
            const QString caption = c == w->lblBestTime ? QStringLiteral("%1").arg(w->BestTime, 3, 10, QLatin1Char('0'))
                                                        : QString::fromLatin1(row.caption ? row.caption : "");
            // The best time is padded with zeros to three digits, so a BestTime of 7 is expected
            // as "007".
            CHECK(c->Caption() == caption, QStringLiteral("caption \"%1\"").arg(c->Caption()));
            // Handlers that are set are folded into one number. A control with OnMouseDown alone
            // gives 4; an unexpected OnDblClick beside it would give 6 and fail.
            const int wiring = (c->OnClick ? Click : 0) | (c->OnDblClick ? DblClick : 0) | (c->OnMouseDown ? MouseDown : 0);
            CHECK(wiring == row.wiring, QStringLiteral("mouse handlers %1").arg(wiring));
            // Wiring has no bit for mouse-up, so its absence is checked on its own.
            CHECK(!c->OnMouseUp, QStringLiteral("mouse-up handler"));
        }
        // The two colour buttons have windows of their own, above all the others.
        QCOMPARE(children.last(), AsWidget(w->btnStart));
    }

    void pictures()
    {
        GameWindow w(false);
        for (const PictureRow &row : kPictures) {
            // The cast must also succeed for Collection and Logo, whose class is TPicClip, so this
            // relies on TPicClip deriving from TImage.
            auto *im = dynamic_cast<TImage *>(w->FindComponent(row.name));
            QVERIFY2(im, row.name);
            const TPicture &p = im->Picture();
            QVERIFY2(p.HasGraphic(), row.name);
            QVERIFY2(p.IsIcon() == row.icon, row.name);
            QVERIFY2(p.Width() == row.width && p.Height() == row.height,
                     qPrintable(QStringLiteral("%1: %2x%3").arg(row.name).arg(p.Width()).arg(p.Height())));
            QVERIFY2(im->AutoSize() == row.autoSize, row.name);
        }
        // The check board has no picture until the first game draws on it.
        QVERIFY(!w->Paintbox1->Picture().HasGraphic());
        QVERIFY(!w->Paintbox1->AutoSize());
        QCOMPARE(w->Collection->Rows, 1);
        // With a 96 pixel wide picture, six columns give cells 16 pixels wide; the three columns
        // of Logo, also 96 wide, give 32.
        QCOMPARE(w->Collection->Cols, 6);
        QCOMPARE(w->Logo->Rows, 1);
        QCOMPARE(w->Logo->Cols, 3);
    }

    void window()
    {
        GameWindow w(false);
        QCOMPARE(w->Caption(), QStringLiteral("Zoravel"));
        QCOMPARE(w->BorderStyle(), bsNone);
        QVERIFY(AsWidget(w.form.get())->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(AsWidget(w.form.get())->size(), QSize(447, 315));
        // Equal minimum and maximum sizes are what keep the window from being resized, so both are
        // compared with the actual size.
        QCOMPARE(AsWidget(w.form.get())->minimumSize(), QSize(447, 315));
        QCOMPARE(AsWidget(w.form.get())->maximumSize(), QSize(447, 315));
        QCOMPARE(colorName(w->Color()), colorName(kBackground));
        const QString windowFont = fontMismatch(w->Font(), {"Arial", 11, QFont::Normal, clBlack});
        QVERIFY2(windowFont.isEmpty(), qPrintable(windowFont));
        // QFontInfo reports the font that Qt really found, not the one asked for. Arial must
        // resolve to Liberation Sans here, because the pixel comparisons below depend on the font
        // in use; a machine that resolves it differently fails at this point first.
        QCOMPARE(QFontInfo(w->Font().ToQFont()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(w->Font().ToQFont()).pixelSize(), 11);
        QVERIFY(w->KeyPreview);
        QVERIFY(w->ShowHint());
        QCOMPARE(w->Position, poScreenCenter);
        const QList<QSize> sizes = ToQIcon(w->Icon()).availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // This proves just that handlers are attached; what they do is not examined here.
        QVERIFY(w->OnCreate && w->OnPaint && w->OnClose && w->OnKeyDown);
    }

    void looks()
    {
        GameWindow w(false);
        struct LabelLook {
            TLabel *label;
            FontWant font;
            bool transparent;
            TTextAlignment alignment;
        };
        // The first six rows are the three layers of the two legends, dark, light and white, whose
        // stacking legendIsEmbossed checks in pixels. The last two are the opaque number displays.
        const LabelLook labels[] = {
            {w->Label7, {"Arial", 11, QFont::Normal, kDark}, true, taLeftJustify},
            {w->Label6, {"Arial", 11, QFont::Normal, kDark}, true, taLeftJustify},
            {w->Label2, {"Arial", 11, QFont::Normal, kLight}, true, taLeftJustify},
            {w->Label3, {"Arial", 11, QFont::Normal, kLight}, true, taLeftJustify},
            {w->Label5, {"Arial", 11, QFont::Normal, clWhite}, true, taLeftJustify},
            {w->Label4, {"Arial", 11, QFont::Normal, clWhite}, true, taLeftJustify},
            {w->Label1, {"Arial", 16, QFont::Bold, clLime}, false, taRightJustify},
            {w->lblBestTime, {"Arial", 16, QFont::Bold, clRed}, false, taRightJustify},
        };
        for (const LabelLook &l : labels) {
            const QString font = fontMismatch(l.label->Font(), l.font);
            QVERIFY2(font.isEmpty(), qPrintable(QString::fromStdString(l.label->Name) + ": " + font));
            QVERIFY2(l.label->Transparent() == l.transparent, l.label->Name.c_str());
            QVERIFY2(l.label->Alignment() == l.alignment, l.label->Name.c_str());
            // The captions are wider than their boxes, so the labels need wrapping on and
            // automatic sizing off to keep the table's 75 x 44 size.
            QVERIFY2(l.label->WordWrap() && !l.label->AutoSize(), l.label->Name.c_str());
            // A transparent label does not paint its own background, so Color is checked just for
            // the opaque ones.
            if (!l.transparent)
                QCOMPARE(colorName(l.label->Color()), colorName(clBlack));
        }
        struct ShapeLook {
            TShape *shape;
            TColor fill, outline;
        };
        const ShapeLook shapes[] = {{w->Shape2, clWhite, kLight}, {w->Shape1, clBlack, kDisplayEdge}, {w->Shape3, clBlack, kDisplayEdge}};
        for (const ShapeLook &s : shapes) {
            QCOMPARE(colorName(s.shape->Brush.Color), colorName(s.fill));
            QCOMPARE(s.shape->Brush.Style, bsSolid);
            QCOMPARE(colorName(s.shape->Pen.Color), colorName(s.outline));
            QCOMPARE(s.shape->Pen.Width, 1);
        }
        // The colour buttons' property values; the rest stays at the button's defaults.
        for (TColor95Button *b : {w->BtnPause, w->btnStart}) {
            QCOMPARE(b->Alignment(), alBottomCenter);
            QCOMPARE(b->BevelSize(), 1);
            QCOMPARE(b->BevelStyle(), bbRaised);
            QCOMPARE(colorName(b->Color()), colorName(kBackground));
            const QString font = fontMismatch(b->Font(), {"Arial", 12, QFont::Normal, clWhite});
            QVERIFY2(font.isEmpty(), qPrintable(QString::fromStdString(b->Name) + ": " + font));
            QVERIFY(b->Picture().IsIcon());
            QCOMPARE(QSize(b->Picture().Width(), b->Picture().Height()), QSize(32, 32));
            QCOMPARE(b->Spacing(), 5);
            // The whole set is compared, so an additional style flag fails as well as a missing
            // one.
            QVERIFY(b->Style() == (TButtonStyle{bsShowFocus, bsShowKey}));
            QVERIFY(b->TabStop());
        }
        // BtnPause comes first in the tab order although it is disabled when the window opens.
        QCOMPARE(w->BtnPause->TabOrder(), 0);
        QCOMPARE(w->btnStart->TabOrder(), 1);
        QCOMPARE(w->BtnPause->PressState(), prDisabled); // read from the description as disabled
        QCOMPARE(w->btnStart->PressState(), prUp);
        QCOMPARE(w->lblBestTime->Caption(), QStringLiteral("%1").arg(w->BestTime, 3, 10, QLatin1Char('0')));
    }

    // Centred at the first showing: half of (screen - window), remainder dropped, never negative.
    void firstShowingIsCentred()
    {
        GameWindow w(false);
        // The window is built unshown so that this Show() is its first; GameWindow w would already
        // have used up the first placement.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(w.form.get())));
        QCOMPARE(AsWidget(w.form.get())->pos(), QPoint(std::max(0, (screen.width() - 447) / 2), std::max(0, (screen.height() - 315) / 2)));
        // Later showings keep where the window is.
        AsWidget(w.form.get())->move(10, 20);
        // Hiding and showing again must not repeat the centring. The position (10, 20) is set by
        // hand, so a second centring would be noticed on a screen whose centred position differs.
        w->Hide();
        w->Show();
        QCOMPARE(AsWidget(w.form.get())->pos(), QPoint(10, 20));
    }

    void placementOnOtherScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("expected");
        // (1024 - 447) / 2 is 577 / 2, which gives 288, and (768 - 315) / 2 is 453 / 2, which
        // gives 226. The next row subtracts one pixel from each side, leaving 576 and 452, which
        // halve exactly to the same result.
        QTest::newRow("1024 x 768") << QSize(1024, 768) << QPoint(288, 226);
        QTest::newRow("odd remainders dropped") << QSize(1023, 767) << QPoint(288, 226);
        // 400 - 447 and 300 - 315 are both negative, so both coordinates are held at 0. In the row
        // after it just the width is too small: x becomes 0, while y is 385 / 2, which gives 192.
        QTest::newRow("smaller than the window") << QSize(400, 300) << QPoint(0, 0);
        QTest::newRow("narrow only") << QSize(440, 700) << QPoint(0, 192);
    }
    void placementOnOtherScreens()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, expected);
        // The screen is fixed once the application object exists, so each size needs a fresh
        // process. The directory is removed when this function ends, by which time the child has
        // finished with the file.
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                               "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                    .arg(screen.width()).arg(screen.height()).toUtf8());
        // Closing flushes the buffered text, so the child finds a complete file when it starts.
        f.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        // main() looks for this variable and runs placementProbe instead of the tests; without it
        // the child would run the whole suite again.
        env.insert(QStringLiteral("ZORAVEL_PLACEMENT_PROBE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        // This also returns false when the child could not be started, so that case fails here
        // rather than at the exit code.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList xy = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
        QCOMPARE(xy.size(), 2);
        // The second number still carries the line break from printf, hence the trimming: "288
        // 226\n" becomes the point (288, 226).
        QCOMPARE(QPoint(xy[0].trimmed().toInt(), xy[1].trimmed().toInt()), expected);
    }

    // Resting the pointer: every hint shows, also on a disabled animal, but Image8's never.
    void tooltips_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("disabled animal") << QStringLiteral("Image4") << QString::fromLatin1(kAnimalHint);
        QTest::newRow("disabled button") << QStringLiteral("BtnPause") << QStringLiteral("Click here to pause the game.");
        QTest::newRow("paint box") << QStringLiteral("PaintBox2") << QStringLiteral("Here shows the correct answer");
        QTest::newRow("clock") << QStringLiteral("Label1") << QStringLiteral("Current Time");
        // An empty expected text means that no tooltip may appear at all.
        QTest::newRow("logo") << QStringLiteral("Image8") << QString();
    }
    void tooltips()
    {
        QFETCH(QString, control);
        QFETCH(QString, expected);
        GameWindow w;
        auto *c = dynamic_cast<TControl *>(w->FindComponent(control.toStdString()));
        QVERIFY(c);
        // The controls are direct children of the window, so their geometry is already in the
        // window's coordinates. The mouse moves are addressed to the window, which leaves it to Qt
        // to find the control under the pointer, disabled or not.
        const QPoint inside = AsWidget(c)->geometry().center();
        // Stopping three pixels short first makes the second call a real movement inside the
        // control, not a repeat of the same position.
        QTest::mouseMove(AsWidget(w.form.get()), inside - QPoint(3, 3));
        QTest::mouseMove(AsWidget(w.form.get()), inside);
        if (expected.isEmpty()) {
            // Absence can be shown only by waiting, so this pause has to stay longer than the
            // delay before a tooltip appears; a shorter one would pass whatever the control did.
            QTest::qWait(1500);
            QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
            QCOMPARE(QToolTip::text(), expected);
        }
    }

    // Real double clicks reach the animal images once a game runs; the Start button starts it.
    void inputReachesTheHandlers()
    {
        DialogRecorder dialogs;
        // A row takes three entries, so two rounds in separate windows cover all six images: 1, 2,
        // 3 and then 4, 5, 6.
        for (int first : {1, 4}) {
            GameWindow w;
            QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
            // The animals start out disabled, so the game must be running before they can be
            // clicked; the running timer is the sign that the Start button worked.
            QVERIFY(w->Timer1->Enabled());
            for (int n = first; n < first + 3; ++n) {
                QVERIFY(w->AnimalImage(n)->Enabled());
                // (16, 16) is the middle of a 32 x 32 image.
                realDoubleClick(AsWidget(w->AnimalImage(n)), QPoint(16, 16));
                QCOMPARE(w->RowEntries[n - first], n);
            }
            // Three entries have filled RowEntries 0 to 2, and EntryNo is then one more than their
            // number.
            QCOMPARE(w->EntryNo, 4);
        }
    }

    // The window sees every key before the focused control.
    void keyPreview()
    {
        GameWindow w;
        // Keyboard focus can be given only in an active window, so the test waits for activation
        // before it asks for focus.
        QVERIFY(QTest::qWaitForWindowActive(AsWidget(w.form.get())));
        AsWidget(w->btnStart)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->btnStart->HasFocus());
        QStringList seen;
        // This replaces the window's own key handler, so the test records the order of delivery
        // without triggering what the key would normally do.
        w->OnKeyDown = [&](TObject *, Word &key, TShiftState) { seen << QStringLiteral("form %1").arg(key); };
        w->btnStart->OnKeyDown = [&](TObject *, Word &key, TShiftState) { seen << QStringLiteral("button %1").arg(key); };
        // The key is sent to the button, yet the window's entry must come first. 81 is the key
        // code of Q, and its second appearance shows that the window passed the key on unchanged.
        QTest::keyPress(AsWidget(w->btnStart), Qt::Key_Q);
        QCOMPARE(seen, (QStringList{QStringLiteral("form 81"), QStringLiteral("button 81")}));
    }

    // The embossed legend: each white letter pixel has the light copy up-left of it and the
    // dark copy down-right, where no copy higher in the z-order covers those pixels.
    void legendIsEmbossed()
    {
        GameWindow w;
        const QImage shot = AsWidget(w.form.get())->grab().toImage().convertToFormat(QImage::Format_RGB32);
        struct Legend {
            TLabel *face, *light, *dark;
        };
        for (const Legend &l : {Legend{w->Label5, w->Label2, w->Label6}, Legend{w->Label4, w->Label3, w->Label7}}) {
            // Label5 is at 33, 56, so Label2 must be at 32, 55 and Label6 at 34, 57. The pixel
            // checks below assume exactly this offset of one.
            QCOMPARE(AsWidget(l.light)->pos(), AsWidget(l.face)->pos() - QPoint(1, 1));
            QCOMPARE(AsWidget(l.dark)->pos(), AsWidget(l.face)->pos() + QPoint(1, 1));
            const QImage ink = labelInk(l.face); // the same caption, font and size for all three
            const QPoint o = AsWidget(l.face)->pos();
            int letters = 0;
            for (int y = 0; y < ink.height(); ++y)
                for (int x = 0; x < ink.width(); ++x) {
                    if (!isInk(ink, x, y))
                        continue;
                    ++letters;
                    // Caption coordinates become window coordinates by adding the face label's
                    // position; dx and dy then step to the copy being examined.
                    auto px = [&](int dx, int dy) { return FromQColor(shot.pixelColor(o.x() + x + dx, o.y() + y + dy)); };
                    QCOMPARE(colorName(px(0, 0)), colorName(clWhite));
                    // The light copy of this letter pixel lies one up and one left. The white face
                    // is the one layer of the legend above it, so it is hidden just where the face
                    // itself has ink at that place.
                    if (!isInk(ink, x - 1, y - 1))
                        QCOMPARE(colorName(px(-1, -1)), colorName(kLight));
                    // The dark copy lies under two layers. At one down and right it can be hidden
                    // by face ink at (x + 1, y + 1), or by the light copy of face ink at (x + 2, y
                    // + 2), which is drawn one pixel back and lands on the same spot.
                    if (!isInk(ink, x + 1, y + 1) && !isInk(ink, x + 2, y + 2))
                        QCOMPARE(colorName(px(1, 1)), colorName(kDark));
                }
            // Without any ink the loops would check nothing and pass, so a minimum number of
            // letter pixels is required.
            QVERIFY(letters > 100);
        }
    }

    // Labels: opaque ones fill their box, transparent ones draw only the text; text wraps at
    // word boundaries within the width, one text height per line, and is cut at the box.
    void labelDrawing()
    {
        GameWindow w(false);
        TForm host;
        host.SetBorderStyle(bsNone);
        host.SetClientSize(200, 100);
        // A colour unlike the black box and the white text, so each pixel shows which of the three
        // it belongs to.
        const TColor parent = RGBColor(10, 200, 30);
        host.SetColor(parent);
        auto *l = new TLabel(&host);
        // The box covers x from 10 to 84 and y from 10 to 53; the pixel checks below use these
        // last inner pixels and the first ones beyond them, 85 and 54.
        l->SetBounds(10, 10, 75, 44);
        l->SetFont(Arial(11, clWhite));
        l->SetColor(clBlack);
        l->SetCaption(QString::fromLatin1(kRightNotPlace));
        const QFont qf = l->Font().ToQFont();
        const QFontMetrics fm(qf);
        auto grab = [&] { return AsWidget(&host)->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        auto px = [](const QImage &img, int x, int y) { return FromQColor(img.pixelColor(x, y)); };

        // Opaque: the box is black where there is no ink, the parent shows outside.
        l->SetTransparent(false);
        QImage img = grab();
        QCOMPARE(colorName(px(img, 84, 53)), colorName(clBlack));
        QCOMPARE(colorName(px(img, 10, 10)), colorName(clBlack));
        QCOMPARE(colorName(px(img, 85, 53)), colorName(parent));
        QCOMPARE(colorName(px(img, 84, 54)), colorName(parent));
        // The same corner pixel must now show the form's colour. This image is kept for the
        // comparison with the wrapped text further down.
        l->SetTransparent(true);
        img = grab();
        QCOMPARE(colorName(px(img, 84, 53)), colorName(parent));

        // Wrapping: each line holds the words that fit in 75 pixels, at one text height a line.
        QStringList lines;
        QString current;
        for (const QString &word : QString::fromLatin1(kRightNotPlace).split(QLatin1Char(' '))) {
            const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // A line exactly 75 pixels wide still fits. A single word wider than that is taken
            // when the line is empty, so it gets a line of its own and no empty line is added
            // before it.
            if (!current.isEmpty() && fm.horizontalAdvance(longer) > 75) {
                lines << current;
                current = word;
            } else {
                current = longer;
            }
        }
        // The loop stores a line only when the next word starts a new one, so the last line is
        // added here.
        lines << current;
        QCOMPARE(lines.size(), 3);
        // The reference picture is painted directly with QPainter and without clipping, so
        // equality also requires that the three lines fit within the 44 pixel box.
        QImage expected(200, 100, QImage::Format_RGB32);
        expected.fill(ToQColor(parent));
        {
            QPainter p(&expected);
            p.setFont(qf);
            p.setPen(Qt::white);
            // drawText with a point takes the baseline, not the top, hence the added ascent. Lines
            // advance by fm.height(), with no extra leading between them.
            for (int i = 0; i < lines.size(); ++i)
                p.drawText(QPoint(10, 10 + i * fm.height() + fm.ascent()), lines[i]);
        }
        QCOMPARE(img, expected);

        // Cut at the box: a caption taller and wider than the box leaves no ink outside it.
        l->SetCaption(QStringLiteral("Averyveryverylongword and more words than fit in three lines of this box, "
                                     "really quite a lot more"));
        img = grab();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (!QRect(10, 10, 75, 44).contains(x, y))
                    QVERIFY2(px(img, x, y) == parent, qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));

        // Tabs stop every eight average character widths.
        l->SetCaption(QStringLiteral("a\tb"));
        img = grab();
        QImage tabbed(200, 100, QImage::Format_RGB32);
        tabbed.fill(ToQColor(parent));
        {
            QPainter p(&tabbed);
            p.setFont(qf);
            p.setPen(Qt::white);
            p.drawText(QPoint(10, 10 + fm.ascent()), QStringLiteral("a"));
            // The b starts at the first tab stop, measured from the box's left edge and not from
            // the end of the a.
            p.drawText(QPoint(10 + 8 * fm.averageCharWidth(), 10 + fm.ascent()), QStringLiteral("b"));
        }
        QCOMPARE(img, tabbed);

        // Right alignment: the text ends at the box's right edge.
        l->SetCaption(QStringLiteral("000"));
        l->SetFont(Arial(16, clLime, fsBold));
        // The left-aligned picture has to be taken before the alignment changes, as it is the
        // reference for the right-aligned one.
        const QImage left = grab();
        l->SetAlignment(taRightJustify);
        const QImage right = grab();
        const int shift = 75 - QFontMetrics(l->Font().ToQFont()).horizontalAdvance(QStringLiteral("000"));
        QVERIFY(shift > 0);
        // The left picture moved right by shift must equal the right one, over the width of the
        // text. If "000" were 27 pixels wide, shift would be 48 and columns 58 to 84 would be
        // compared with columns 10 to 36.
        QCOMPARE(right.copy(10 + shift, 10, 75 - shift, 44), left.copy(10, 10, 75 - shift, 44));
    }

    // A shape fills its area and outlines its outermost pixels.
    void shapeDrawing()
    {
        GameWindow w;
        const QImage shot = AsWidget(w.form.get())->grab().toImage().convertToFormat(QImage::Format_RGB32);
        auto px = [&](int x, int y) { return colorName(FromQColor(shot.pixelColor(x, y))); };
        // Shape2 at 137, 10, 113 x 26; PaintBox2 over it shows nothing yet.
        QCOMPARE(px(137, 10), colorName(kLight));
        // The last pixel of the shape: 137 + 113 - 1 is 249 and 10 + 26 - 1 is 35. An outline
        // drawn one pixel too far out would leave the fill colour here.
        QCOMPARE(px(249, 35), colorName(kLight));
        QCOMPARE(px(193, 10), colorName(kLight));
        // This edge pixel, like the two white ones below, lies under PaintBox2, which covers x 137
        // to 248 and y 11 to 34. The outline colour here shows that the paint box leaves what is
        // beneath it untouched.
        QCOMPARE(px(137, 22), colorName(kLight));
        QCOMPARE(px(138, 11), colorName(clWhite));
        QCOMPARE(px(248, 34), colorName(clWhite));
        // Shape1 at 254, 10, 38 x 26 around the clock label.
        QCOMPARE(px(254, 10), colorName(kDisplayEdge));
        QCOMPARE(px(291, 35), colorName(kDisplayEdge));
        // The clock label spans 258, 14 to 286, 32, so this pixel and the next are outside it and
        // show the shape's own fill, not the label's equally black background.
        QCOMPARE(px(255, 11), colorName(clBlack));
        QCOMPARE(px(290, 34), colorName(clBlack));
    }
};

int main(int argc, char *argv[])
{
    // This test comes before the QApplication is created because placementProbe makes its own, and
    // a process can have just one at a time.
    if (qEnvironmentVariableIsSet("ZORAVEL_PLACEMENT_PROBE"))
        return placementProbe(argc, argv);
    QApplication app(argc, argv);
    TestLayout test;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layout.moc"
