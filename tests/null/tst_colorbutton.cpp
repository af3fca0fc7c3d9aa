// The colour button's model and input: clamps, repaints, press states, clicks by every route.
#include "controls/ColorButton95.h"
#include "platform/Form.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <algorithm>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Makes a log readable in a failure text: two entries give "[a | b]" and an empty log gives "[]".
std::string joined(const Log &log)
{
    std::string s;
    for (const std::string &line : log)
        s += (s.empty() ? "" : " | ") + line;
    return "[" + s + "]";
}

// Compares the entire log, so order, count and the logged press states must all match. An empty
// expected list means that nothing at all may have happened.
void expectLog(const Log &got, const Log &expected, const std::string &what)
{
    if (got != expected)
        fail(what + " (got " + joined(got) + ", expected " + joined(expected) + ")");
}

// Counts the entries that contain the text anywhere. "click" therefore also finds "dblclick",
// while "button click" leaves "button dblclick" out; the callers choose between the two on
// purpose.
int countOf(const Log &log, const std::string &part)
{
    return int(std::count_if(log.begin(), log.end(), [&](const std::string &l) { return l.find(part) != std::string::npos; }));
}

// Two buttons in a shown window, every event of theirs logged with the press state it saw.
struct Fixture {
    // Declared before the form, so it is set up first and destroyed last: the port is there for as
    // long as the window is.
    NullPortScope scope;
    TForm form;
    TColor95Button *button;
    TColor95Button *other;
    Log log;
    // The handlers keep the address of this fixture, so it must stay where it was built and not be
    // copied or moved.
    Fixture()
    {
        form.SetClientSize(300, 200);
        button = new TColor95Button(&form);
        button->Name = "button";
        button->SetBounds(10, 10, 116, 65);
        button->SetCaption("&Start New");
        other = new TColor95Button(&form);
        other->SetBounds(150, 10, 66, 56);
        other->SetCaption("&Pause");
        // Makes one handler for each event name. The name is kept as a bare pointer, which is fine
        // for string literals but not for a temporary string.
        auto logEvent = [this](const char *what) {
            return [this, what](TObject *s) {
                const auto *b = static_cast<TColor95Button *>(s);
                // The second button has no Name, and that is how the log tells the two apart. The
                // number at the end is the press state during the event: 0 up, 1 down, 2 disabled.
                log.push_back(std::string(b->Name.empty() ? "other" : "button") + " " + what + " " +
                              std::to_string(int(b->PressState())));
            };
        };
        for (TColor95Button *b : {button, other}) {
            b->OnClick = logEvent("click");
            b->OnDblClick = logEvent("dblclick");
            // These entries carry no button name, unlike the click entries, so a test that reads
            // them must know which button it pressed.
            b->OnMouseDown = [this, b](TObject *, TMouseButton, TShiftState, int, int) {
                log.push_back("down " + std::to_string(int(b->PressState())));
            };
            b->OnMouseUp = [this, b](TObject *, TMouseButton, TShiftState, int, int) {
                log.push_back("up " + std::to_string(int(b->PressState())));
            };
        }
        // Only after both buttons are described and wired up. The window is then shown and
        // settled, so the tests start with the first paint behind them.
        form.FinishCreate();
        form.Show();
        scope.settle();
    }
};

// Pins what a fresh button has before anything is set. The later tests build on these values, for
// instance on a spacing and a bevel size of 2.
void constructorDefaults()
{
    NullPortScope scope;
    TForm form;
    // Declared after the form, so it is destroyed before it.
    TColor95Button b(&form);
    expectTrue(b.Alignment() == alMiddleCenter, "alignment");
    expectTrue(b.BevelStyle() == bbRaised, "bevel");
    expectEqual(b.BevelSize(), 2, "bevel size");
    expectEqual(b.Color(), clBtnFace, "colour");
    expectEqual(b.Spacing(), 2, "spacing");
    expectTrue(b.Style() == (TButtonStyle{bsCenter, bsShowFocus, bsShowKey}), "style");
    // The three style flags together are 2 + 8 + 16 = 26, or 0x1A. The setter test passes styles
    // as raw bits, so the numbering matters there.
    expectEqual(int(b.Style().Bits), 0x1A, "style bits");
    expectTrue(!b.HasFocus(), "no focus");
    expectTrue(b.PressState() == prUp, "up");
    expectTrue(b.Width() == 75 && b.Height() == 25, "75 x 25");
    expectTrue(b.Enabled(), "enabled");
    expectTrue(b.TabStop(), "a tab stop");
    // The numeric values of the enums are fixed as well, so inserting or reordering a member shows
    // up here.
    expectEqual(int(alBottomCenter), 7, "alBottomCenter");
    expectEqual(int(bbRaised), 2, "bbRaised");
    expectEqual(int(prDisabled), 2, "prDisabled");
}

// Each setter asks for its repaint before it returns; the paint comes at the loop's next turn.
void settersClampAndRepaint()
{
    struct Case {
        const char *name, *property;
        int value, stored, repaints;
    };
    // Two rules show in the table. Bevel size is held at 1 or more and spacing at 0 or more.
    // Setting an equal value repaints for bevel size, bevel style, alignment and colour, but not
    // for spacing and style.
    const Case cases[] = {
        {"BevelSize 0", "BevelSize", 0, 1, 1},
        {"BevelSize -3", "BevelSize", -3, 1, 1},
        {"BevelSize unchanged", "BevelSize", 2, 2, 1},
        {"Spacing -5 from 2", "Spacing", -5, 0, 1},
        {"Spacing unchanged", "Spacing", 2, 2, 0},
        {"BevelStyle unchanged", "BevelStyle", int(bbRaised), int(bbRaised), 1},
        {"Alignment unchanged", "Alignment", int(alMiddleCenter), int(alMiddleCenter), 1},
        {"Color unchanged", "Color", int(clBtnFace), int(clBtnFace), 1},
        {"Style unchanged", "Style", 0x1A, 0x1A, 0},
        {"Style changed", "Style", 0x18, 0x18, 1},
    };
    for (const Case &c : cases) {
        checkContext = std::string("settersClampAndRepaint, ") + c.name;
        const std::string property = c.property;
        NullPortScope scope;
        TForm form;
        form.SetClientSize(100, 100);
        TColor95Button b(&form);
        form.Show();
        scope.settle();
        const core::TNullPort::Window *pw = scope.window(&form);
        // The starting point must be clean, or a rectangle left from the first paint could pass
        // for the setter's request.
        expectTrue(pw && pw->Dirty.empty(), "nothing waits to be painted");
        const int before = b.PaintCount();
        int got = 0;
        // One of these lines runs for each case. It sets the value through the public setter and
        // reads back what was stored, as a plain int so that all properties share one table.
        if (property == "BevelSize") { b.SetBevelSize(c.value); got = b.BevelSize(); }
        if (property == "Spacing") { b.SetSpacing(c.value); got = b.Spacing(); }
        if (property == "BevelStyle") { b.SetBevelStyle(TButtonBevel(c.value)); got = b.BevelStyle(); }
        if (property == "Alignment") { b.SetAlignment(TAlignment(c.value)); got = b.Alignment(); }
        if (property == "Color") { b.SetColor(TColor(uint32_t(c.value))); got = int(b.Color()); }
        if (property == "Style") { TButtonStyle s; s.Bits = uint8_t(c.value); b.SetStyle(s); got = b.Style().Bits; }
        expectEqual(got, c.stored, "stored");
        // Looked at before the loop turns, while the request still waits. It has to be exactly the
        // button's rectangle; a larger area that merely covers it does not count.
        const bool asked = pw && std::any_of(pw->Dirty.begin(), pw->Dirty.end(), [&](const TRect &r) { return r == b.BoundsRect(); });
        expectEqual(asked, c.repaints == 1, "the button's box asked for");
        scope.settle();
        // The difference to the count taken before the setter, so the paint from showing the
        // window stays out of it. One call may cost at most one paint.
        expectEqual(b.PaintCount() - before, c.repaints, "paints");
    }
}

// The comparison comes after the clamp: -5 becomes 0, which is what is stored already, so nothing
// is painted. From 2, the same -5 is a change and does repaint.
void spacingZeroStaysWithoutRepaint()
{
    NullPortScope scope;
    TForm form;
    form.SetClientSize(100, 100);
    TColor95Button b(&form);
    form.Show();
    b.SetSpacing(0);
    scope.settle();
    // Taken after settling, so the first paint and the change to 0 are not counted.
    const int before = b.PaintCount();
    b.SetSpacing(-5);
    scope.settle();
    expectEqual(b.Spacing(), 0, "spacing");
    expectEqual(b.PaintCount(), before, "no repaint");
    b.SetCaption("x");
    scope.settle();
    expectEqual(b.PaintCount(), before + 1, "a new caption repaints");
    b.SetCaption("x"); // an equal caption changes nothing
    scope.settle();
    expectEqual(b.PaintCount(), before + 1, "an equal caption does not");
}

// Fixes the order of a left click. The mouse-down event comes while the button still counts as up,
// the click and the mouse-up event both come while it is down, and only then does it go up.
void leftClickRunsWhilePressed()
{
    Fixture f;
    f.scope.port.ForgetPress();
    f.scope.press(f.button, mbLeft, 20, 20);
    expectTrue(f.button->PressState() == prDown, "down while held");
    f.scope.release(f.button, mbLeft, 20, 20);
    expectLog(f.log, {"down 0", "button click 1", "up 1"}, "the events");
    expectTrue(f.button->PressState() == prUp, "up after");
    // The mouse does not move the focus.
    const bool focused = f.button->HasFocus();
    f.scope.click(f.other, mbLeft, 5, 5);
    expectTrue(!f.other->HasFocus(), "the clicked one takes no focus");
    expectEqual(f.button->HasFocus(), focused, "the focus stays");
}

// Dragging off the button and letting go gives up the click, but the button still receives the
// mouse-up event.
void releaseOutsideDoesNotClick()
{
    Fixture f;
    f.scope.port.ForgetPress();
    f.scope.press(f.button, mbLeft, 20, 20);
    // The position is relative to the button, which is 116 x 65, so (200, 150) lies outside it.
    // The later "up 1" shows that it still counts as down out there.
    f.scope.moveTo(f.button, 200, 150);
    f.scope.release(f.button, mbLeft, 200, 150);
    expectLog(f.log, {"down 0", "up 1"}, "the events");
    expectTrue(f.button->PressState() == prUp, "up after");
}

// The other mouse buttons give the pressed look and take it away again, without a click.
void rightAndMiddleButtonsPressButNeverClick()
{
    Fixture f;
    for (TMouseButton mb : {mbRight, mbMiddle}) {
        f.scope.port.ForgetPress();
        f.scope.press(f.button, mb, 20, 20);
        expectTrue(f.button->PressState() == prDown, "down while held");
        f.scope.release(f.button, mb, 20, 20);
        expectTrue(f.button->PressState() == prUp, "up after");
    }
    // The short text also matches "dblclick", so this rules out both kinds.
    expectEqual(countOf(f.log, "click"), 0, "clicks in " + joined(f.log));
}

// The first press of the pair gives the click and the second gives the double click in place of
// another click.
void doubleClickClicksOnceAndDoubleClicksOnce()
{
    Fixture f;
    f.scope.doubleClick(f.button, 20, 20);
    expectEqual(countOf(f.log, "button click"), 1, "clicks in " + joined(f.log));
    expectEqual(countOf(f.log, "dblclick"), 1, "double clicks in " + joined(f.log));
}

// The two keys differ. Space holds the button down and clicks on release; Enter clicks without a
// pressed state in between.
void spaceAndEnterClickTheFocusedButton()
{
    Fixture f;
    f.button->SetFocus();
    expectTrue(f.button->HasFocus(), "focused");
    f.scope.keyDown(&f.form, VK_SPACE, 0, false, " ");
    expectTrue(f.button->PressState() == prDown, "Space held: down");
    expectLog(f.log, {}, "no click on the press");
    f.scope.keyUp(&f.form, VK_SPACE);
    // Here the button is up again before its click runs, hence state 0, whereas a mouse click sees
    // state 1. A click handler must not rely on either.
    expectLog(f.log, {"button click 0"}, "a click on the release, up before it");
    expectTrue(f.button->PressState() == prUp, "up after");

    f.log.clear();
    // Counted again from here, because the pressed look of Space has added paints of its own.
    const int paints = f.button->PaintCount();
    f.scope.keyDown(&f.form, VK_RETURN, 0, false, "\r");
    f.scope.keyUp(&f.form, VK_RETURN);
    expectLog(f.log, {"button click 0"}, "Enter clicks");
    expectEqual(f.button->PaintCount(), paints, "Enter shows no pressed look");
}

// The letter after the ampersand clicks its button, with or without Alt, and also when the focus
// is on another button: Alt+P reaches the second one while the first has it.
void acceleratorCharacters()
{
    Fixture f;
    f.button->SetFocus();
    f.scope.key(&f.form, 'S');
    expectLog(f.log, {"button click 0"}, "S");
    f.log.clear();
    f.scope.key(&f.form, 'P', ssAlt);
    expectLog(f.log, {"other click 0"}, "Alt+P");
    f.log.clear();
    f.scope.key(&f.form, 'X');
    expectLog(f.log, {}, "X");

    // A disabled button declines; the character goes on to the next control.
    f.button->SetEnabled(false);
    // Both captions now answer to S, so the click shows which of the two took the character.
    f.other->SetCaption("&super");
    f.scope.key(&f.form, 'S');
    expectLog(f.log, {"other click 0"}, "S past the disabled button");
}

// Asks the button directly, without a shown window or key events, so only the matching of caption
// and character is tested.
void acceleratorMatching()
{
    struct Case {
        const char *name, *caption;
        char32_t typed;
        bool matches;
    };
    // The first ampersand decides, and the character right after it is the accelerator, upper or
    // lower case alike. In "a&&b" that is the second ampersand, not b. With nothing after it, as
    // in "Start&", no character matches.
    const Case cases[] = {
        {"upper", "&Start New", 'S', true},
        {"lower", "&Start New", 's', true},
        {"other letter", "&Start New", 't', false},
        {"no ampersand", "Start", 'S', false},
        {"ampersand last", "Start&", 'S', false},
        {"second ampersand ignored", "a&&b", '&', true},
    };
    for (const Case &c : cases) {
        checkContext = std::string("acceleratorMatching, ") + c.name;
        NullPortScope scope;
        TForm form;
        TColor95Button b(&form);
        b.SetCaption(c.caption);
        int clicks = 0;
        b.OnClick = [&](TObject *) { ++clicks; };
        // The return value tells the caller whether to go on looking, and the click has to have
        // run by the time the call returns.
        expectEqual(b.DialogChar(c.typed), c.matches, "taken");
        expectEqual(clicks, c.matches ? 1 : 0, "clicks");
    }
}

// Neither the press events nor the click may reach a disabled button, and the attempt must not
// bring it out of its disabled state.
void disabledButtonIgnoresInput()
{
    Fixture f;
    f.button->SetEnabled(false);
    expectTrue(f.button->PressState() == prDisabled, "disabled");
    f.scope.click(f.button, mbLeft, 20, 20);
    expectTrue(f.button->PressState() == prDisabled, "still disabled");
    expectLog(f.log, {}, "no events");
    f.button->SetEnabled(true);
    expectTrue(f.button->PressState() == prUp, "up when enabled again");
}

// Tab is the way to move the focus here, since the mouse leaves it alone. One press takes it away
// from the first button and gives it to the second.
void focusFollowsTab()
{
    Fixture f;
    f.button->SetFocus();
    expectTrue(f.button->HasFocus(), "focused");
    f.scope.key(&f.form, VK_TAB);
    expectTrue(!f.button->HasFocus(), "the focus left");
    expectTrue(f.other->HasFocus(), "to the next button");
}

// Once loading is finished, the press state has to agree with Enabled, whichever way the button
// was described.
void loadedFollowsEnabled()
{
    NullPortScope scope;
    TForm form;
    auto *b = new TColor95Button(&form);
    b->SetEnabled(false);
    form.FinishCreate();
    expectTrue(b->PressState() == prDisabled, "described disabled");
    auto *c = new TColor95Button(&form);
    // This button is made after FinishCreate has already run, so its loading step is called by
    // hand.
    c->Loaded();
    expectTrue(c->PressState() == prUp, "described enabled");
}

} // namespace

// A new test has to be added to this list to run at all. Each one makes its own port and form, so
// the order is free, and the exit code comes from the collected checks.
int main()
{
    runTest("constructorDefaults", constructorDefaults);
    runTest("settersClampAndRepaint", settersClampAndRepaint);
    runTest("spacingZeroStaysWithoutRepaint", spacingZeroStaysWithoutRepaint);
    runTest("leftClickRunsWhilePressed", leftClickRunsWhilePressed);
    runTest("releaseOutsideDoesNotClick", releaseOutsideDoesNotClick);
    runTest("rightAndMiddleButtonsPressButNeverClick", rightAndMiddleButtonsPressButNeverClick);
    runTest("doubleClickClicksOnceAndDoubleClicksOnce", doubleClickClicksOnceAndDoubleClicksOnce);
    runTest("spaceAndEnterClickTheFocusedButton", spaceAndEnterClickTheFocusedButton);
    runTest("acceleratorCharacters", acceleratorCharacters);
    runTest("acceleratorMatching", acceleratorMatching);
    runTest("disabledButtonIgnoresInput", disabledButtonIgnoresInput);
    runTest("focusFollowsTab", focusFollowsTab);
    runTest("loadedFollowsEnabled", loadedFollowsEnabled);
    return checksResult();
}
