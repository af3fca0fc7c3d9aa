// Keyboard play and a screen reader's view of the game: the description each window hands the
// port, the changes and announcements it tells, and the actions a screen reader runs.
#include "app/About.h"
#include "app/Splash.h"
#include "platform/Accessibility.h"
#include "platform/Timer.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using core::TAccessibleNode;
using core::TAccessibleRole;

std::string roleName(TAccessibleRole r)
{
    switch (r) {
    case TAccessibleRole::PushButton: return "push button";
    case TAccessibleRole::ToggleButton: return "toggle button";
    case TAccessibleRole::Graphic: return "graphic";
    case TAccessibleRole::Label: return "label";
    case TAccessibleRole::ReadOnlyText: return "read-only text";
    case TAccessibleRole::StatusBar: return "status bar";
    default: return "role " + std::to_string(int(r));
    }
}

// "role: name" for every node of a description, in the order a screen reader walks them.
std::vector<std::string> tree(const std::vector<TAccessibleNode> &nodes)
{
    std::vector<std::string> out;
    for (const TAccessibleNode &n : nodes)
        out.push_back(roleName(n.Role) + ": " + n.Name);
    return out;
}

bool contains(const std::vector<std::string> &list, const std::string &s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::string joined(const std::vector<std::string> &parts, const std::string &separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : std::string()) + parts[i];
    return out;
}

std::string shownList(const std::vector<std::string> &list)
{
    return "[" + joined(list, " | ") + "]";
}

// What the port holds of a control: its text, or a mark where it has no node.
std::string textOf(const NullPortScope &s, const TControl *c)
{
    const TAccessibleNode *n = s.node(c);
    return n ? n->Text : std::string("<no node>");
}

bool hasState(const NullPortScope &s, const TControl *c, uint8_t state)
{
    const TAccessibleNode *n = s.node(c);
    return n && (n->States & state);
}

// The node of a control in a description.
const TAccessibleNode *nodeIn(const std::vector<TAccessibleNode> &nodes, const TControl *c)
{
    for (const TAccessibleNode &n : nodes)
        if (n.Id == c->AccessibleId())
            return &n;
    return nullptr;
}

// Every change told to the port, with the text of its node at that moment.
struct ChangeLog {
    struct Change {
        uint32_t node;
        uint8_t what;
        std::string text;
    };
    std::vector<Change> changes;
    core::TNullPort &port;
    explicit ChangeLog(NullPortScope &s) : port(s.port)
    {
        port.OnAccessibleChange = [this](core::TWindowId w, uint32_t node, uint8_t what) {
            std::string text;
            if (const core::TNullPort::Window *win = port.FindWindow(w))
                for (const TAccessibleNode &n : win->Nodes)
                    if (n.Id == node)
                        text = n.Text;
            changes.push_back({node, what, text});
        };
    }
    ~ChangeLog() { port.OnAccessibleChange = nullptr; }
    ChangeLog(const ChangeLog &) = delete;
    ChangeLog &operator=(const ChangeLog &) = delete;
    // The texts told for the control's changes of text, oldest first.
    std::vector<std::string> texts(const TControl *c) const
    {
        std::vector<std::string> t;
        for (const Change &e : changes)
            if (e.node == c->AccessibleId() && (e.what & core::acText))
                t.push_back(e.text);
        return t;
    }
    bool told(const TControl *c, uint8_t what) const
    {
        return std::any_of(changes.begin(), changes.end(),
                           [&](const Change &e) { return e.node == c->AccessibleId() && (e.what & what); });
    }
};

// The announcements of the game window so far.
std::vector<std::string> announcements(const NullGame &w)
{
    const core::TNullPort::Window *win = w.window(w.get());
    return win ? win->Announcements : std::vector<std::string>{};
}

// A clock that does not tick during the test: the times in the messages are known.
void startWithQuietClock(NullGame &w)
{
    w.act(w->btnStart);
    w->Timer1->SetInterval(1000 * 1000);
}

// What a key did to a game in progress (no entry yet, a quiet clock standing at 42 s): the
// entries of the rows, the new game, the pause, the questions asked, the answer's showings.
std::string effectOf(const NullGame &w, const DialogRecorder &dialogs, const ChangeLog &log)
{
    const TForm1 *f = w.get();
    std::vector<std::string> e;
    for (const TForm1::ScoredRow &r : f->ScoredRows)
        e.push_back("row " + std::to_string(r.Entries[0]) + std::to_string(r.Entries[1]) + std::to_string(r.Entries[2]) +
                    std::to_string(r.Entries[3]));
    for (int i = 1; i < f->EntryNo; ++i)
        e.push_back("entered " + std::to_string(f->RowEntries[i - 1]));
    if (f->Seconds != 42)
        e.push_back("new game");
    if (!f->Timer1->Enabled())
        e.push_back("paused");
    for (const DialogRequest &r : dialogs.shown)
        e.push_back("asked " + r.caption);
    for (const std::string &t : log.texts(f->PaintBox2))
        if (!t.empty())
            e.push_back("answer shown");
    if (!f->Visible())
        e.push_back("closed");
    return e.empty() ? std::string("nothing") : joined(e, ", ");
}

// The character a key types, as a keyboard's letters, digits and keypad digits do.
std::string typed(Word key, TShiftState shift)
{
    if (shift & (ssCtrl | ssAlt))
        return {};
    if (key >= 'A' && key <= 'Z')
        return std::string(1, char((shift & ssShift) ? key : key - 'A' + 'a'));
    if (key >= '0' && key <= '9')
        return std::string(1, char(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return std::string(1, char('0' + key - VK_NUMPAD0));
    return {};
}

// A key held down: its press, `repeats` auto-repeated presses, each after an auto-repeated
// release (as X sends them), and its release.
void holdKey(NullGame &w, Word key, TShiftState shift, int repeats)
{
    const std::string text = typed(key, shift);
    w.keyDown(key, shift, false, text);
    for (int i = 0; i < repeats; ++i) {
        w.keyUp(key, shift, true);
        w.keyDown(key, shift, true, text);
    }
    w.keyUp(key, shift);
}

void pressKey(NullGame &w, Word key, TShiftState shift = 0)
{
    w.key(key, shift, typed(key, shift));
}

void theWindowAsAScreenReaderWalksIt()
{
    NullGame w;
    const core::TNullPort::Window *win = w.window(w.get());
    expectTrue(win && win->Title == "Zoravel", "the window's name");
    expectTrue(win && !win->Style.Dialog, "a window, not a dialog");
    const std::vector<std::string> expected = {
        "push button: About Zoravel",
        "label: Time",
        "label: Best time",
        "read-only text: Answer",
        "graphic: Question mark",
        "label: The animal is right but not its position.",
        "graphic: Tick",
        "label: All Correct both position and animal kind.",
        "push button: Start New",
        "toggle button: Pause",
        "push button: Penguin",
        "push button: Red bird",
        "push button: Butterfly",
        "push button: Snail",
        "push button: Striped fish",
        "push button: Rabbit",
        "read-only text: Check board",
        "push button: Exit",
        "graphic: Move handle",
        "status bar: Messages",
    };
    // The description while no screen reader listens, and as the port is handed it when one
    // begins to: with the clock's place that Tab reaches then.
    const std::vector<std::string> described = tree(AccessibleNodes(w.get()));
    expectTrue(described == expected, "the tree: " + shownList(described));
    w.port.SetScreenReader(true);
    w.settle();
    std::vector<std::string> withPlace = expected;
    withPlace.insert(withPlace.end() - 1, "read-only text: Clock");
    const std::vector<std::string> walked = tree(w.nodes(w.get()));
    expectTrue(walked == withPlace, "the tree handed to the port: " + shownList(walked));
    // Each node is met once, at its control's place; the shapes, the picture holders, the logo
    // and the legends' other copies are not met at all.
    const std::vector<TAccessibleNode> &nodes = w.nodes(w.get());
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j = i + 1; j < nodes.size(); ++j)
            expectTrue(nodes[i].Id != nodes[j].Id, "one node for " + nodes[i].Name);
    for (TControl *c : w->Controls())
        if (const TAccessibleNode *n = w.node(c))
            expectTrue(n->Bounds == c->BoundsRect(), "the place of " + c->Name);
    for (TControl *left : std::initializer_list<TControl *>{w->Shape1, w->Shape2, w->Shape3, w->Label2, w->Label3, w->Label6,
                                                            w->Label7, w->Collection, w->Logo, w->Image11, w->Image8})
        expectTrue(!w.node(left), left->Name + " is not met");
}

void descriptionsShortcutsAndActions()
{
    NullGame w(true, 1, {}, true);
    const auto shortcut = [&](const TControl *c) {
        const TAccessibleNode *n = w.node(c);
        return n ? n->Shortcut : std::string("<no node>");
    };
    const auto action = [&](const TControl *c) {
        const TAccessibleNode *n = w.node(c);
        return n && n->HasAction;
    };
    const TAccessibleNode *start = w.node(w->btnStart);
    expectEqual(start ? start->Description : std::string(), std::string("Click here to start a new game."), "Start New's description");
    expectEqual(shortcut(w->btnStart), std::string("S"), "Start New's key");
    expectEqual(shortcut(w->BtnPause), std::string("P"), "Pause's key");
    for (int n = 1; n <= 6; ++n) {
        const TAccessibleNode *animal = w.node(w->AnimalImage(n));
        expectTrue(animal && animal->Role == TAccessibleRole::PushButton && animal->HasAction, "animal " + std::to_string(n) + " is pressed");
        expectEqual(shortcut(w->AnimalImage(n)), std::to_string(n), "animal " + std::to_string(n) + "'s key");
    }
    // Pause is toggled: a toggle button's one action.
    const TAccessibleNode *pause = w.node(w->BtnPause);
    expectTrue(pause && pause->Role == TAccessibleRole::ToggleButton && pause->HasAction, "Pause toggles");
    for (TControl *c : std::initializer_list<TControl *>{w->Quennick, w->Image10})
        expectTrue(action(c), c->Name + " has its press");
    expectTrue(w.node(w->Image9) && !action(w->Image9), "the move handle has no action");
}

// One game read as a screen reader reads it: before, during, paused and after.
void aGameReadThroughItsActions()
{
    DialogRecorder dialogs;
    NullGame w(true, 1, {}, true);
    TForm1 *f = w.get();
    const auto animalsUnavailable = [&](bool unavailable) {
        for (int n = 1; n <= 6; ++n)
            if (!w.node(f->AnimalImage(n)) || hasState(w, f->AnimalImage(n), core::asEnabled) == unavailable)
                return false;
        return true;
    };
    const auto board = [&] { return textOf(w, f->Paintbox1); };

    // Before the first game.
    expectEqual(board(), std::string(), "board before");
    expectEqual(textOf(w, f->PaintBox2), std::string(), "strip before");
    expectEqual(textOf(w, f->Label1), std::string("000"), "time before");
    expectEqual(textOf(w, f->lblBestTime), std::string("999"), "best time before");
    expectTrue(animalsUnavailable(true), "animals unavailable before");
    expectTrue(!hasState(w, f->BtnPause, core::asEnabled), "Pause unavailable before");
    expectTrue(w.node(f->BtnPause) && !hasState(w, f->BtnPause, core::asPressed), "Pause not pressed before");
    w.act(f->AnimalImage(1)); // refused, as a double-click on a disabled image
    expectEqual(f->EntryNo, 0, "nothing entered before");

    startWithQuietClock(w);
    expectTrue(f->Timer1->Enabled(), "the clock runs");
    w.setAnswer({6, 4, 1, 5}); // Rabbit, Snail, Penguin, Striped fish
    expectTrue(animalsUnavailable(false), "animals available");
    expectTrue(hasState(w, f->BtnPause, core::asEnabled), "Pause available");
    expectTrue(!hasState(w, f->BtnPause, core::asPressed), "Pause not pressed");
    expectEqual(board(), std::string(), "board at the start");

    w.act(f->AnimalImage(1));
    w.act(f->AnimalImage(2));
    w.act(f->AnimalImage(1)); // twice in a row: refused
    expectEqual(board(), std::string("Row 1: Penguin, Red bird."), "two entries");
    w.act(f->AnimalImage(3));
    w.act(f->AnimalImage(4));
    // Worked out by hand against Rabbit, Snail, Penguin, Striped fish: Penguin and Snail are
    // answer animals in other places.
    expectEqual(board(), std::string("Row 1: Penguin, Red bird, Butterfly, Snail. 2 question marks."), "row 1 scored");

    w.act(f->BtnPause);
    expectEqual(board(), std::string("Paused"), "board while paused");
    expectTrue(hasState(w, f->BtnPause, core::asPressed), "Pause pressed");
    expectTrue(animalsUnavailable(true), "animals unavailable while paused");
    w.act(f->AnimalImage(6)); // refused while paused
    w.act(f->BtnPause);
    expectTrue(!hasState(w, f->BtnPause, core::asPressed), "Pause released");
    expectTrue(animalsUnavailable(false), "animals available again");

    for (int a : {6, 4, 5, 2}) // two in place, one elsewhere
        w.act(f->AnimalImage(a));
    w.act(f->AnimalImage(3));
    expectEqual(board(), std::string("Row 1: Penguin, Red bird, Butterfly, Snail. 2 question marks.\n"
                                     "Row 2: Rabbit, Snail, Striped fish, Red bird. 2 ticks, 1 question mark.\n"
                                     "Row 3: Butterfly."),
                "three rows");
    expectEqual(textOf(w, f->PaintBox2), std::string(), "the strip is blank during play");

    for (int a : {4, 1, 5})
        w.act(f->AnimalImage(a));
    expectTrue(dialogs.shown.empty(), "no message yet");
    expectTrue(board().ends_with("\nRow 3: Butterfly, Snail, Penguin, Striped fish. 3 ticks."), "row 3: " + board());
    // The fourth row wins.
    for (int a : {6, 4, 1, 5})
        w.act(f->AnimalImage(a));
    expectTrue(!dialogs.shown.empty() && dialogs.shown[0].text == "Congraulation! You Win The Game In 0 Sec", "the win message");
    expectTrue(board().ends_with("\nRow 4: Rabbit, Snail, Penguin, Striped fish. 4 ticks."), "row 4: " + board());
    expectEqual(textOf(w, f->PaintBox2), std::string("Rabbit, Snail, Penguin, Striped fish"), "the answer on the strip");
    expectEqual(textOf(w, f->lblBestTime), std::string("000"), "the record");
    expectTrue(animalsUnavailable(true), "animals unavailable after");
    expectTrue(!hasState(w, f->BtnPause, core::asEnabled), "Pause unavailable after");
    expectTrue(!hasState(w, f->BtnPause, core::asPressed), "Pause not pressed after");

    // A new game clears both.
    w.act(f->btnStart);
    expectEqual(board(), std::string(), "board of a new game");
    expectEqual(textOf(w, f->PaintBox2), std::string(), "strip of a new game");
}

// What a screen reader is told at once, wherever the focus is: the window's announcements
// (spoken from its status bar), as they come.
void newsIsSpokenAsItHappens()
{
    DialogRecorder dialogs;
    NullGame w(true, 1, {}, true);
    TForm1 *f = w.get();
    size_t heardUpTo = 0;
    const auto heardSince = [&](size_t from) {
        const std::vector<std::string> all = announcements(w);
        return std::vector<std::string>(all.begin() + std::min(from, all.size()), all.end());
    };
    const auto said = [&](const std::function<void()> &what) {
        heardUpTo = announcements(w).size();
        what();
        w.settle();
        return heardSince(heardUpTo);
    };
    const auto key = [&](Word k, TShiftState s = 0) { return said([&] { pressKey(w, k, s); }); };
    using L = std::vector<std::string>;
    const auto check = [](const L &got, const L &expected, const std::string &what) {
        expectTrue(got == expected, what + ": " + shownList(got));
    };
    check(key('S'), L{"New game, eight rows, 999 seconds."}, "S");
    f->Timer1->SetInterval(1000 * 1000);
    w.setAnswer({6, 4, 1, 5}); // Rabbit, Snail, Penguin, Striped fish
    check(key('1'), L{"Penguin, 1."}, "1");
    check(key('1'), L{"Penguin already in this row."}, "1 again");
    check(key('1'), L{"Penguin already in this row."}, "1 once more: told again");
    check(key('2'), L{"Red bird, 2."}, "2");
    check(key('3'), L{"Butterfly, 3."}, "3");
    check(key('4'), L{"Snail, 4. Row 1, 2 question marks."}, "4");
    check(key('P'), L{"Paused."}, "P");
    check(key('P'), L{"Running."}, "P again");
    check(key('T'), L{"Time 000. Best time 999."}, "T");
    // The reveal key's moment is told while it lasts; the strip keeps nothing after.
    check(key('Z', ssCtrl | ssAlt), L{"The answer is Rabbit, Snail, Penguin, Striped fish."}, "the reveal key");
    expectEqual(textOf(w, f->PaintBox2), std::string(), "the strip after the reveal");
    // The clock running low: once at 900 and once at 990, not every second.
    L low;
    for (int s = 0; s < 995; ++s)
        for (const std::string &t : said([&] { f->Timer1Timer(f->Timer1); }))
            low.push_back(t);
    check(low, L{"99 seconds left.", "9 seconds left."}, "the clock running low");
    // The winning row, heard before the message opens; then the answer on the strip.
    L beforeMessage;
    dialogs.onShow = [&](const DialogRequest &) {
        if (beforeMessage.empty())
            beforeMessage = heardSince(heardUpTo);
    };
    const L after = said([&] {
        for (Word k : {'6', '4', '1', '5'})
            pressKey(w, k);
    });
    expectEqual(joined(beforeMessage, " "), std::string("Rabbit, 1. Snail, 2. Penguin, 3. Striped fish, 4. Row 2, 4 ticks."),
                "heard before the message");
    expectEqual(after.empty() ? std::string() : after.back(), std::string("The answer is Rabbit, Snail, Penguin, Striped fish."),
                "the answer after the win");
    check(key('S'), L{"New game, eight rows, 999 seconds."}, "S after the win");
}

// Review by position: each text's lines lie where they are shown.
void textsHaveTheirPlaces()
{
    DialogRecorder dialogs;
    NullGame w(true, 1, {}, true);
    TForm1 *f = w.get();
    startWithQuietClock(w);
    w.setAnswer({6, 4, 1, 5}); // a random answer of 1, 2, 3, 4 would end the game at row 1
    for (int a : {1, 2, 3, 4, 5})
        w.act(f->AnimalImage(a));
    const TAccessibleNode *board = w.node(f->Paintbox1);
    expectTrue(board && board->Lines.size() == 2, "a place for each of the two rows");
    if (board && board->Lines.size() == 2) {
        const size_t firstLine = board->Text.find('\n');
        // Row 1 on the first drawn row, row 2 on the second, 32 pixels lower; left to right,
        // a pixel at least for each character.
        expectEqual(board->Lines[0].Top, f->Paintbox1->Top() + 2, "row 1's top");
        expectEqual(board->Lines[1].Top, f->Paintbox1->Top() + 34, "row 2's top");
        expectTrue(board->Lines[0].Left >= f->Paintbox1->Left() + 5, "row 1 from the first cell");
        expectTrue(firstLine != std::string::npos && board->Lines[0].Width() >= int(firstLine), "row 1's characters side by side");
        expectTrue(board->Lines[1].Height() > 0, "row 2 has a height");
    }
    for (TControl *c : std::initializer_list<TControl *>{f->Label1, f->lblBestTime}) {
        const TAccessibleNode *n = w.node(c);
        const TRect box = c->BoundsRect();
        expectTrue(n && n->Bounds.Width() > 0 && n->Bounds.Height() > 0, c->Name + " has a place");
        if (n)
            expectTrue(n->Bounds.Left >= box.Left && n->Bounds.Top >= box.Top && n->Bounds.Right <= box.Right &&
                           n->Bounds.Bottom <= box.Bottom,
                       c->Name + " lies where it is shown");
    }
}

// The window's pixels with the focus on no control: those with the focus on Pause, with Pause
// as it is drawn while Start New has the focus.
core::TPixelSurface focusNowhere(NullGame &w)
{
    TForm1 *f = w.get();
    f->BtnPause->SetFocus();
    w.settle();
    core::TPixelSurface out = f->Surface();
    f->btnStart->SetFocus();
    w.settle();
    const core::TPixelSurface &startFocused = f->Surface();
    const int k = out.Ratio();
    const TRect r = f->BtnPause->BoundsRect();
    for (int y = r.Top * k; y < r.Bottom * k; ++y)
        for (int x = r.Left * k; x < r.Right * k; ++x)
            out.Row(y)[x] = startFocused.Row(y)[x];
    return out;
}

bool samePixels(const core::TPixelSurface &a, const core::TPixelSurface &b)
{
    return a.DeviceWidth() == b.DeviceWidth() && a.DeviceHeight() == b.DeviceHeight() &&
           std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

// Tab goes between Pause and Start New, as a sighted player has it; while a screen reader is
// active it passes the clock's place between them, which reads both times whole and is told
// nothing of the clock's ticks.
void tabReachesTheClockOnlyForAScreenReader()
{
    NullGame w;
    TForm1 *f = w.get();
    startWithQuietClock(w);
    TCustomControl *pause = f->BtnPause, *start = f->btnStart;
    const auto tabFrom = [&](TCustomControl *from, bool forward) {
        from->SetFocus();
        w.key(VK_TAB, forward ? 0 : ssShift);
        return f->ActiveControl();
    };
    const auto tabs = [&] {
        return std::vector<TCustomControl *>{tabFrom(pause, true), tabFrom(start, true), tabFrom(start, false), tabFrom(pause, false)};
    };
    expectTrue(tabs() == (std::vector<TCustomControl *>{start, pause, pause, start}), "Tab without a screen reader");
    expectTrue(!contains(tree(AccessibleNodes(f)), "read-only text: Clock"), "no clock's place without a screen reader");

    w.port.SetScreenReader(true);
    TCustomControl *place = tabFrom(pause, true);
    expectTrue(place && place != start && place != pause && IsAccessibleStop(place) && place->Owner() == f, "Tab from Pause reaches a place");
    if (!place || place == start || place == pause)
        return;
    expectTrue(tabFrom(place, true) == start, "Tab on to Start New");
    expectTrue(tabFrom(start, false) == place, "Shift+Tab back to the place");
    expectTrue(tabFrom(place, false) == pause, "Shift+Tab back to Pause");
    {
        TForm1 opened; // a window opens on Start New all the same
        opened.Show();
        w.settle();
        expectTrue(opened.ActiveControl() == opened.btnStart, "a new window's focus");
    }
    const TAccessibleNode *n = w.node(place);
    expectTrue(n && n->Role == TAccessibleRole::ReadOnlyText, "the place is a read-only text");
    expectEqual(n ? n->Name : std::string(), std::string("Clock"), "its name");
    expectTrue(n && (n->States & core::asFocusable), "it takes the focus");
    expectEqual(textOf(w, place), std::string("Time 000. Best time 999."), "its text");
    const std::vector<TAccessibleNode> &nodes = w.nodes(f);
    const std::vector<std::string> walked = tree(nodes);
    expectTrue(walked.size() >= 3 &&
                   std::vector<std::string>(walked.end() - 3, walked.end()) ==
                       (std::vector<std::string>{"graphic: Move handle", "read-only text: Clock", "status bar: Messages"}),
               "met after the move handle: " + shownList(walked));
    expectTrue(nodes.size() >= 2 && nodes[nodes.size() - 2].Id == place->AccessibleId(), "the place's node");

    // Focused there: the clock ticks, its display tells it, the place tells nothing; T still
    // says both, and the place reads the new time when asked.
    place->SetFocus();
    w.settle();
    {
        ChangeLog log(w);
        f->Timer1Timer(f);
        w.settle();
        expectTrue(log.texts(f->Label1) == std::vector<std::string>{"001"}, "the clock's tick told: " + shownList(log.texts(f->Label1)));
        expectTrue(std::none_of(log.changes.begin(), log.changes.end(), [&](const ChangeLog::Change &e) { return e.node == place->AccessibleId(); }),
                   "nothing told of the place");
    }
    expectEqual(textOf(w, place), std::string("Time 001. Best time 999."), "the place reads the new time");
    pressKey(w, 'T');
    expectEqual(f->AskedToHear.TimeRequests, 1, "T at the place");
    // It draws nothing: the window looks as with the focus nowhere.
    expectTrue(f->ActiveControl() == place, "still at the place");
    const core::TPixelSurface focusedThere = f->Surface();
    expectTrue(samePixels(focusedThere, focusNowhere(w)), "the place draws nothing");

    // The screen reader gone, Tab is as before; a place that had the focus gives it back.
    place->SetFocus();
    w.settle();
    w.port.SetScreenReader(false);
    w.settle();
    expectTrue(f->ActiveControl() == pause, "the focus given back to Pause");
    expectTrue(tabs() == (std::vector<TCustomControl *>{start, pause, pause, start}), "Tab after the screen reader");
    expectTrue(!contains(tree(AccessibleNodes(f)), "read-only text: Clock"), "no clock's place after the screen reader");
}

// A port that cannot tell whether a screen reader listens keeps the description all the same:
// the nodes, their changes and the news; Tab goes as a sighted player has it.
void aPortThatCannotTellKeepsTheDescription()
{
    NullGame w(false);
    w.port.AlwaysDescribed = true;
    TForm1 *f = w.get();
    f->Show();
    w.settle();
    const std::vector<std::string> walked = tree(w.nodes(f));
    expectTrue(contains(walked, "push button: Start New") && contains(walked, "status bar: Messages"),
               "the window's nodes: " + shownList(walked));
    expectTrue(!contains(walked, "read-only text: Clock"), "no clock's place: " + shownList(walked));
    startWithQuietClock(w);
    f->BtnPause->SetFocus();
    w.key(VK_TAB);
    expectTrue(f->ActiveControl() == f->btnStart, "Tab from Pause to Start New");
    const size_t before = announcements(w).size();
    pressKey(w, 'T');
    w.settle();
    const std::vector<std::string> all = announcements(w);
    expectEqual(all.size() > before ? all.back() : std::string(), std::string("Time 000. Best time 999."), "T says the times");
    expectEqual(textOf(w, f->Label1), std::string("000"), "the clock's text");
}

void marksAreCountedInWords()
{
    struct Case {
        const char *name;
        int ticks, crosses;
        const char *said;
    };
    const Case cases[] = {
        {"none", 0, 0, "No marks."},
        {"one tick", 1, 0, "1 tick."},
        {"one each", 1, 1, "1 tick, 1 question mark."},
        {"plurals", 2, 2, "2 ticks, 2 question marks."},
        {"question marks alone", 0, 3, "3 question marks."},
    };
    for (const Case &c : cases) {
        checkContext = std::string("marksAreCountedInWords, ") + c.name;
        NullGame w(false);
        w->Startup();
        w->ScoredRows.push_back({{5, 3, 2, 6}, c.ticks, c.crosses});
        w->RowNo = 2;
        // What the port is handed for the board.
        const std::vector<TAccessibleNode> nodes = AccessibleNodes(w.get());
        const TAccessibleNode *board = nodeIn(nodes, w->Paintbox1);
        expectEqual(board ? board->Text : std::string("<no node>"), std::string("Row 1: Striped fish, Butterfly, Red bird, Rabbit. ") + c.said,
                    "the board");
    }
}

void theAnswerReadsOnlyWhileItIsDrawn()
{
    NullGame w(true, 1, {}, true);
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({2, 3, 4, 5});
    std::optional<std::string> during;
    bool cellShown = false;
    // The reveal key's moment: read while its wait goes on, and seen: the strip's first cell
    // shows the red bird's picture.
    TTimer reader;
    reader.SetInterval(50);
    reader.OnTimer = [&](TObject *) {
        reader.SetEnabled(false);
        during = textOf(w, f->PaintBox2);
        const core::TPixelSurface &window = f->Surface();
        const core::TPixelSurface cell = f->Collection->GetCell(1).Bitmap().Surface();
        cellShown = cell.Width() == 16 && cell.Height() == 16;
        for (int y = 0; y < 16 && cellShown; ++y)
            for (int x = 0; x < 16 && cellShown; ++x)
                cellShown = core::ColorOf(window.At(f->PaintBox2->Left() + 4 + x, f->PaintBox2->Top() + 2 + y)) == core::ColorOf(cell.At(x, y));
    };
    pressKey(w, 'Z', ssCtrl | ssAlt);
    reader.SetEnabled(false);
    expectTrue(during.has_value(), "read during the reveal");
    expectEqual(during.value_or(std::string()), std::string("Red bird, Butterfly, Snail, Striped fish"), "the answer during the reveal");
    expectTrue(cellShown, "the answer's first cell shows during the reveal");
    expectEqual(textOf(w, f->PaintBox2), std::string(), "blank after the reveal");
    // Drawn at the end of a game, then blanked by a repaint of its area.
    f->Finished();
    w.settle();
    expectEqual(textOf(w, f->PaintBox2), std::string("Red bird, Butterfly, Snail, Striped fish"), "the answer at the end");
    f->InvalidateRect(f->PaintBox2->BoundsRect());
    w.settle();
    expectEqual(textOf(w, f->PaintBox2), std::string(), "blank after a repaint");
}

void changesAreToldAsEvents()
{
    DialogRecorder dialogs;
    NullGame w(true, 1, {}, true);
    TForm1 *f = w.get();
    ChangeLog log(w);
    using L = std::vector<std::string>;
    startWithQuietClock(w);
    w.setAnswer({1, 2, 3, 4});

    w.act(f->Image5);
    expectTrue(log.texts(f->Paintbox1) == L{"Row 1: Striped fish."}, "the first entry told: " + shownList(log.texts(f->Paintbox1)));
    w.act(f->Image6);
    expectTrue(log.texts(f->Paintbox1) == (L{"Row 1: Striped fish.", "Row 1: Striped fish, Rabbit."}),
               "the second entry told: " + shownList(log.texts(f->Paintbox1)));

    f->Timer1Timer(f->Timer1);
    w.settle();
    expectTrue(log.texts(f->Label1) == L{"001"}, "the tick told: " + shownList(log.texts(f->Label1)));

    w.act(f->BtnPause);
    expectTrue(log.told(f->BtnPause, core::acState) && hasState(w, f->BtnPause, core::asPressed), "Pause's state told");
    expectEqual(log.texts(f->Paintbox1).back(), std::string("Paused"), "the board paused");

    w.act(f->btnStart);
    w.setAnswer({1, 2, 3, 4});
    std::string boardToldWhenTheMessageOpened;
    dialogs.onShow = [&](const DialogRequest &) {
        if (boardToldWhenTheMessageOpened.empty() && !log.texts(f->Paintbox1).empty())
            boardToldWhenTheMessageOpened = log.texts(f->Paintbox1).back();
    };
    for (int a : {1, 2, 3, 4})
        w.act(f->AnimalImage(a));
    expectTrue(log.texts(f->PaintBox2) == L{"Penguin, Red bird, Butterfly, Snail"}, "the answer told: " + shownList(log.texts(f->PaintBox2)));
    expectEqual(boardToldWhenTheMessageOpened, std::string("Row 1: Penguin, Red bird, Butterfly, Snail. 4 ticks."), "the row told before the message");
    // A change nobody can hear is not told: the same text again tells nothing.
    const size_t before = log.changes.size();
    AccessibleChanged(f->Paintbox1);
    w.settle();
    expectEqual(log.changes.size(), before, "nothing told of an unchanged board");
}

void keysEnterTheAnimals()
{
    struct Case {
        const char *name;
        Word key;
        TShiftState shift;
        int animal; // 0: nothing entered
    };
    const Case cases[] = {
        {"1", '1', 0, 1},
        {"6", '6', 0, 6},
        {"keypad 3", VK_NUMPAD0 + 3, 0, 3},
        {"keypad 5", VK_NUMPAD0 + 5, 0, 5},
        {"7", '7', 0, 0},
        {"0", '0', 0, 0},
        {"Ctrl+2", '2', ssCtrl, 0},
        {"Alt+2", '2', ssAlt, 0},
        {"Shift with keypad 4", VK_NUMPAD0 + 4, ssShift, 4},
    };
    for (const Case &c : cases) {
        checkContext = std::string("keysEnterTheAnimals, ") + c.name;
        DialogRecorder dialogs;
        NullGame w;
        TForm1 *f = w.get();
        pressKey(w, c.key, c.shift); // before a game: refused
        expectEqual(f->EntryNo, 0, "before a game");
        pressKey(w, 'S');
        expectEqual(f->EntryNo, 1, "after S");
        pressKey(w, c.key, c.shift);
        expectEqual(f->EntryNo, c.animal ? 2 : 1, "after the key");
        if (c.animal) {
            expectEqual(f->RowEntries[0], c.animal, "the animal");
            pressKey(w, c.key, c.shift); // once per row
            expectEqual(f->EntryNo, 2, "once per row");
        }
    }
}

// Each key the game knows acts; every other key does nothing, whatever is held with it. The
// other keys come as the codes a port gives them: the Windows codes of F1 to F12, the
// arrows and the rest (F1 is 'p' as a character, Print ',', Delete '.'), and the code of no
// key for those that have none.
void whatEachKeyDoes()
{
    struct Case {
        std::string name;
        Word key;
        TShiftState shift;
        std::string effect;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= 6; ++n) {
        const std::string entered = "entered " + std::to_string(n);
        cases.push_back({std::to_string(n), Word('0' + n), 0, entered});
        cases.push_back({"keypad " + std::to_string(n), Word(VK_NUMPAD0 + n), 0, entered});
    }
    cases.push_back({"S", 'S', 0, "new game"});
    cases.push_back({"Alt+S", 'S', ssAlt, "new game"});
    cases.push_back({"P", 'P', 0, "paused"});
    cases.push_back({"Alt+P", 'P', ssAlt, "paused"});
    cases.push_back({"Ctrl+Q", 'Q', ssCtrl, "asked Exit"});
    cases.push_back({"Ctrl+Alt+Z", 'Z', ssCtrl | ssAlt, "answer shown"});
    std::vector<std::pair<std::string, Word>> unknown;
    for (int n = 1; n <= 12; ++n)
        unknown.push_back({"F" + std::to_string(n), Word(0x70 + n - 1)});
    unknown.insert(unknown.end(), {{"F33", VK_UNKNOWN}, {"F34", VK_UNKNOWN}, {"Home", 0x24}, {"End", 0x23}, {"Left", 0x25},
                                   {"Right", 0x27}, {"Up", 0x26}, {"Down", 0x28}, {"Page Up", 0x21}, {"Page Down", 0x22},
                                   {"Insert", 0x2D}, {"Delete", 0x2E}, {"Print", 0x2C}, {"Super", 0x5B}, {"Volume Up", 0xAF},
                                   {"Media Play", 0xB3}, {"Camera", VK_UNKNOWN}});
    for (const auto &[name, key] : unknown) {
        cases.push_back({name, key, 0, "nothing"});
        cases.push_back({"Ctrl+" + name, key, ssCtrl, "nothing"});
        cases.push_back({"Ctrl+Alt+" + name, key, ssCtrl | ssAlt, "nothing"});
    }
    // The keypad's End and Left, without Num Lock: the codes of End and Left.
    cases.push_back({"keypad End", 0x23, 0, "nothing"});
    cases.push_back({"keypad Left", 0x25, 0, "nothing"});
    for (const Case &c : cases) {
        checkContext = "whatEachKeyDoes, " + c.name;
        DialogRecorder dialogs;
        dialogs.answer = IDNO;
        NullGame w(true, 1, {}, true);
        ChangeLog log(w);
        TForm1 *f = w.get();
        startWithQuietClock(w);
        f->Seconds = 42; // a new game sets it back to 0
        holdKey(w, c.key, c.shift, 0);
        w.settle();
        expectEqual(effectOf(w, dialogs, log), c.effect, "the effect");
    }
}

// A held key repeats its press; a double-click never does. A held fourth animal ends the row
// once and leaves the next row empty; a held Ctrl+Q asks once. The reveal key still takes
// every repeat.
void heldKeys()
{
    struct Case {
        const char *name;
        Word key;
        TShiftState shift;
        const char *effect;
    };
    const Case cases[] = {
        {"6", '6', 0, "row 1236"},
        {"keypad 6", VK_NUMPAD0 + 6, 0, "row 1236"},
        {"Ctrl+Q", 'Q', ssCtrl, "entered 1, entered 2, entered 3, asked Exit"},
        {"Ctrl+Alt+Z", 'Z', ssCtrl | ssAlt,
         "entered 1, entered 2, entered 3, answer shown, answer shown, answer shown, answer shown, answer shown"},
    };
    for (const Case &c : cases) {
        checkContext = std::string("heldKeys, ") + c.name;
        DialogRecorder dialogs;
        dialogs.answer = IDNO;
        NullGame w(true, 1, {}, true);
        ChangeLog log(w);
        TForm1 *f = w.get();
        startWithQuietClock(w);
        f->Seconds = 42;
        w.setAnswer({4, 5, 6, 1}); // 1, 2, 3, 6 does not win
        for (Word k : {'1', '2', '3'})
            pressKey(w, k);
        holdKey(w, c.key, c.shift, 4);
        w.settle();
        expectEqual(effectOf(w, dialogs, log), std::string(c.effect), "the effect");
    }
}

void aWinningRowByKeys()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    pressKey(w, 'S');
    f->Timer1->SetInterval(1000 * 1000);
    w.setAnswer({3, 1, 6, 2});
    for (Word k : {'3', '1', '6', '2'})
        pressKey(w, k);
    expectTrue(!dialogs.shown.empty() && dialogs.shown[0].text == "Congraulation! You Win The Game In 0 Sec", "the win message");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "over");
    pressKey(w, '4'); // over: the animals refuse
    expectEqual(f->ScoredRows.size(), size_t(1), "one row scored");
}

// After two message boxes in a row the window system can hand the keys to the game window
// before it counts as active again: they still go to its focused control, and the window
// sees them first.
void keysReachTheGameWhileNoWindowCountsAsActive()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    pressKey(w, 'S');
    w.port.PostActive(f->WindowId(), false);
    w.settle();
    expectTrue(f->ActiveControl() != nullptr, "the window keeps its focused control");
    pressKey(w, '2');
    expectEqual(f->EntryNo, 2, "entered");
    expectEqual(f->RowEntries[0], 2, "the animal");
}

void ctrlQLeavesAsTheExitImage()
{
    DialogRecorder dialogs;
    dialogs.answer = IDNO;
    NullGame w;
    TForm1 *f = w.get();
    pressKey(w, 'S');
    pressKey(w, 'Q'); // without Ctrl: nothing
    expectTrue(dialogs.shown.empty(), "Q alone asks nothing");
    pressKey(w, 'Q', ssCtrl | ssShift);
    expectTrue(dialogs.shown.empty(), "Ctrl+Shift+Q asks nothing");
    pressKey(w, 'Q', ssCtrl);
    expectEqual(dialogs.shown.size(), size_t(1), "Ctrl+Q asks");
    expectEqual(dialogs.shown.empty() ? std::string() : dialogs.shown[0].caption, std::string("Exit"), "the question's caption");
    expectTrue(f->Visible(), "No: the window stays");
    expectTrue(f->Timer1->Enabled(), "No: the game goes on");
    dialogs.answer = IDYES;
    pressKey(w, 'Q', ssCtrl);
    expectTrue(!f->Visible(), "Yes: the window closes");
    expectTrue(Application->Terminated(), "Yes: the application ends");
    expectTrue(std::filesystem::exists(std::filesystem::path(w.settings) / "Zoravel.Ini"), "the settings file written");
}

void theAboutWindowAndTheSplashRead()
{
    NullGame w(false, 1, {}, true);
    // 67,108,864 bytes show as 65,536 KB; a load of 37 as 37 %.
    w.port.Memory = core::TMemoryStatus{67108864ull, 37};
    TAboutBox about(w->Quennick->Picture(), w.get());
    w->AboutBox = &about;
    bool read = false;
    // Read as it opens, then closed by its OK button's action.
    PostCall([&] {
        read = true;
        const core::TNullPort::Window *win = w.window(&about);
        expectTrue(win && win->Style.Dialog, "a dialog");
        expectTrue(win && win->Title == "About Zoravel", "its name");
        const std::vector<TAccessibleNode> &nodes = w.nodes(&about);
        // The name once (the shadow is not read), the notice, each figure after its caption.
        const std::vector<std::string> t = tree(nodes);
        expectTrue(t == (std::vector<std::string>{"label: Quennick Zoravel.", "read-only text: ",
                                                  "label: Physical Memory Available to Windows:", "label: 65,536 KB",
                                                  "label: Memory in Use:", "label: 37 %", "push button: OK"}),
                   "read in this order: " + shownList(t));
        expectEqual(textOf(w, about.Memo1), joined(TAboutBox::Notice(), "\n"), "the notice");
        const TAccessibleNode *memo = w.node(about.Memo1);
        expectTrue(memo && memo->Role == TAccessibleRole::ReadOnlyText, "the notice is read-only");
        expectTrue(hasState(w, about.OKButton, core::asDefault), "OK is the default button");
        const TAccessibleNode *label3 = w.node(about.Label3), *label4 = w.node(about.Label4);
        expectTrue(label3 && label3->LabelFor == about.PhysMem->AccessibleId(), "Label3 names PhysMem");
        expectTrue(label4 && label4->LabelFor == about.FreeRes->AccessibleId(), "Label4 names FreeRes");
        w.port.PostAccessibleAction(about.WindowId(), about.OKButton->AccessibleId());
    });
    TTimer watchdog; // should the action not close it
    watchdog.SetInterval(2000);
    watchdog.OnTimer = [&](TObject *) { about.SetModalResult(mrCancel); };
    expectEqual(about.ShowModal(), int(mrOk), "closed by OK's action");
    watchdog.SetEnabled(false);
    expectTrue(read, "read while open");

    TFormSplash splash;
    splash.Timer1->SetEnabled(false); // it stays
    splash.Show();
    w.settle();
    // No title of its own: a screen reader names it by the application's.
    const core::TNullPort::Window *win = w.window(&splash);
    expectTrue(win && win->Title.empty(), "the splash has no title");
    expectEqual(ApplicationTitle(), std::string("Zoravel"), "the application's title");
    const std::vector<std::string> t = tree(w.nodes(&splash));
    expectTrue(t == (std::vector<std::string>{"label: by Quennick", "label: Version 1.10", "label: " + splash.Label3->Caption()}),
               "the splash: " + shownList(t));
}

void messageBoxesRead()
{
    NullGame w;
    ShowMessage("You lost! There is no free step left");
    expectEqual(w.port.Boxes.size(), size_t(1), "one box");
    if (!w.port.Boxes.empty()) {
        expectEqual(w.port.Boxes[0].Caption, std::string("Zoravel"), "its caption");
        expectEqual(w.port.Boxes[0].Text, std::string("You lost! There is no free step left"), "its text");
        expectTrue(w.port.Boxes[0].Kind == core::TMessageKind::Plain, "a plain box with OK alone");
    }
}

} // namespace

int main()
{
    runTest("theWindowAsAScreenReaderWalksIt", theWindowAsAScreenReaderWalksIt);
    runTest("descriptionsShortcutsAndActions", descriptionsShortcutsAndActions);
    runTest("aGameReadThroughItsActions", aGameReadThroughItsActions);
    runTest("newsIsSpokenAsItHappens", newsIsSpokenAsItHappens);
    runTest("textsHaveTheirPlaces", textsHaveTheirPlaces);
    runTest("tabReachesTheClockOnlyForAScreenReader", tabReachesTheClockOnlyForAScreenReader);
    runTest("aPortThatCannotTellKeepsTheDescription", aPortThatCannotTellKeepsTheDescription);
    runTest("marksAreCountedInWords", marksAreCountedInWords);
    runTest("theAnswerReadsOnlyWhileItIsDrawn", theAnswerReadsOnlyWhileItIsDrawn);
    runTest("changesAreToldAsEvents", changesAreToldAsEvents);
    runTest("keysEnterTheAnimals", keysEnterTheAnimals);
    runTest("whatEachKeyDoes", whatEachKeyDoes);
    runTest("heldKeys", heldKeys);
    runTest("aWinningRowByKeys", aWinningRowByKeys);
    runTest("keysReachTheGameWhileNoWindowCountsAsActive", keysReachTheGameWhileNoWindowCountsAsActive);
    runTest("ctrlQLeavesAsTheExitImage", ctrlQLeavesAsTheExitImage);
    runTest("theAboutWindowAndTheSplashRead", theAboutWindowAndTheSplashRead);
    runTest("messageBoxesRead", messageBoxesRead);
    return checksResult();
}
