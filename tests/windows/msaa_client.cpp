// A screen reader's client of the running Zoravel.exe, through Active Accessibility alone: it
// finds the game window's controls by role and name, plays a game through their default actions
// (the answer read off the Answer text while the reveal key shows it), reads every scored row
// from the board's text and checks it against a count made here, pauses, wins, answers the
// win and record messages, and leaves by the Exit button. What a reader would be told (the win
// events of the game's process) is checked on the way. Prints "ok:"/"FAIL:" lines; exit status
// 0 when every check passed. Usage: msaa_client.exe [DENSITY]   (Zoravel.exe already started;
// DENSITY: its windows' device pixels a pixel, 1 unless given)
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <oleacc.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The rest of the program numbers the animals 1 to 6 and keeps 0 for a name not in this list, so
// animal a is kAnimals[a - 1].
const char *const kAnimals[] = {"Penguin", "Red bird", "Butterfly", "Snail", "Striped fish", "Rabbit"};
int g_failures = 0;
// Stays 0 until main has found the game window; while it is 0, visibleWindowOfGame accepts windows
// of any process.
DWORD g_gamePid = 0;

// One win event as onEvent recorded it. The name stays empty for events that are not about a
// client object, or whose object could not be read.
struct Heard {
    DWORD event;
    HWND hwnd;
    LONG object, child;
    std::string name; // of the child, read when the event came
    std::string value; // read then too, for a value change
};
// Only ever appended to. Its size, noted before an action, serves as a mark: heard and lastFocusIn
// then search from that index on, so an event that arrives before they are called is still found.
std::vector<Heard> g_heard;

// Hands the condition back, so a caller can end the run or skip dependent checks. The flush keeps
// the lines written so far even if the run is cut short.
bool check(const std::string &what, bool good)
{
    std::printf("%s: %s\n", good ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!good)
        ++g_failures;
    return good;
}

// std::exit does not unwind main's stack, so the Tree objects still alive there do not release
// their interfaces after CoUninitialize.
[[noreturn]] void finish()
{
    std::printf(g_failures ? "%d checks failed\n" : "all checks passed\n", g_failures);
    std::fflush(stdout);
    CoUninitialize();
    std::exit(g_failures ? 1 : 0);
}

[[noreturn]] void failNow(const std::string &what)
{
    check(what, false);
    finish();
}

// With n = -1 the string is read up to its terminator, which the conversion counts too: "OK" gives
// 3 bytes and the last is dropped. With an explicit n of 2 it gives 2 and nothing is dropped.
std::string utf8(const wchar_t *w, int n = -1)
{
    if (!w)
        return {};
    const int len = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(std::max(len, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, n, s.data(), len, nullptr, nullptr);
    if (n < 0 && !s.empty())
        s.pop_back();
    return s;
}

// Takes over the string and frees it, so the caller must not use it afterwards. Null gives an
// empty string, which is how a failed name call ends up failing its comparison.
std::string take(BSTR b)
{
    std::string s = b ? utf8(b, int(SysStringLen(b))) : std::string();
    SysFreeString(b);
    return s;
}

// Sets the type to VT_EMPTY without releasing earlier contents, so it is meant for a fresh
// VARIANT.
void empty(VARIANT *v)
{
    VariantInit(v);
}

// IAccessible names a child by a VARIANT holding its number; an integer owns nothing, so the
// result needs no VariantClear.
VARIANT childId(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// ---- one object (a child of a window's client object, or the client object itself)

struct Item {
    // Either the tree's root or one of its owned children, so an Item is usable only as long as
    // its Tree keeps that object. Null in the Item that Tree::find returns for no match, and the
    // methods below call through it untested.
    IAccessible *acc = nullptr; // not owned
    LONG id = CHILDID_SELF;
    std::string name() const
    {
        BSTR b = nullptr;
        return SUCCEEDED(acc->get_accName(childId(id), &b)) ? take(b) : std::string();
    }
    std::string value() const
    {
        BSTR b = nullptr;
        return SUCCEEDED(acc->get_accValue(childId(id), &b)) ? take(b) : std::string();
    }
    std::string description() const
    {
        BSTR b = nullptr;
        return SUCCEEDED(acc->get_accDescription(childId(id), &b)) ? take(b) : std::string();
    }
    LONG role() const
    {
        // A role may also come back as a string, which counts as unknown (-1) here; VariantClear
        // then frees it.
        VARIANT v;
        VariantInit(&v);
        const LONG r = SUCCEEDED(acc->get_accRole(childId(id), &v)) && v.vt == VT_I4 ? v.lVal : -1;
        VariantClear(&v);
        return r;
    }
    // Gives -1 on failure, which has every bit set. A test that wants a bit to be present
    // therefore has to rule out negative values first, or a failed call would read as a match.
    LONG state() const
    {
        VARIANT v;
        VariantInit(&v);
        const LONG s = SUCCEEDED(acc->get_accState(childId(id), &v)) && v.vt == VT_I4 ? v.lVal : -1;
        VariantClear(&v);
        return s;
    }
    bool enabled() const
    {
        const LONG s = state();
        return s >= 0 && !(s & STATE_SYSTEM_UNAVAILABLE);
    }
    // True says only that the call was accepted. The effect can show later, so callers follow it
    // with waitFor or heard.
    bool press() const { return SUCCEEDED(acc->accDoDefaultAction(childId(id))); }
};

// Pumps this thread's messages (the win events come as messages) for up to `ms`.
void pump(DWORD ms)
{
    // The queue is drained once even for ms = 0, which waitFor relies on. Subtracting unsigned
    // ticks stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const DWORD start = GetTickCount();
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms)
            break;
        // Sleeps until a message arrives, at most 30 ms at a time and no longer than what is left
        // of ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(ms - spent, 30), QS_ALLINPUT);
    } while (true);
}

// Delivers pending win events before each probe, so a probe may search g_heard. The probe runs
// before the time is tested, hence at least once, and a slow probe can overrun the limit.
bool waitFor(double seconds, const std::function<bool()> &probe)
{
    const DWORD start = GetTickCount();
    while (true) {
        pump(0);
        if (probe())
            return true;
        if (GetTickCount() - start > DWORD(seconds * 1000))
            return false;
        pump(30);
    }
}

// A window's client object, and its children as AccessibleChildren gives them.
struct Tree {
    IAccessible *root = nullptr;
    std::vector<Item> children;
    // Grows with each read and is released only with the tree, so Items copied out of an earlier
    // read stay valid when children is refilled.
    std::vector<IAccessible *> owned;
    ~Tree()
    {
        for (IAccessible *a : owned)
            a->Release();
        if (root)
            root->Release();
    }
    // Releases the former root first, so Items that point to it must not be used after a second
    // open. On failure root is null, which read and the destructor allow for.
    bool open(HWND hwnd)
    {
        if (root)
            root->Release();
        root = nullptr;
        return SUCCEEDED(AccessibleObjectFromWindow(hwnd, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                    reinterpret_cast<void **>(&root))) &&
               root;
    }
    // Takes a fresh snapshot; on failure or with no children the list is left empty, never holding
    // the previous read's entries.
    void read()
    {
        children.clear();
        LONG count = 0;
        if (!root || FAILED(root->get_accChildCount(&count)) || count <= 0)
            return;
        std::vector<VARIANT> kids(static_cast<size_t>(count));
        LONG got = 0;
        if (FAILED(AccessibleChildren(root, 0, count, kids.data(), &got)))
            return;
        for (LONG i = 0; i < got; ++i) {
            VARIANT &k = kids[size_t(i)];
            // A simple element has no object of its own: it is reached through the root with its
            // number, and nothing extra has to be released.
            if (k.vt == VT_I4) {
                children.push_back(Item{root, k.lVal});
            } else if (k.vt == VT_DISPATCH && k.pdispVal) {
                // A child of its own (a standard control of a message box): kept for the tree's life.
                IAccessible *acc = nullptr;
                // QueryInterface adds a reference of our own, so the object outlives the
                // VariantClear below, which gives up the one held by the VARIANT.
                if (SUCCEEDED(k.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&acc))) && acc) {
                    owned.push_back(acc);
                    children.push_back(Item{acc, CHILDID_SELF});
                }
            }
            VariantClear(&k);
        }
    }
    // Reads the children anew on each call, so the result follows the window's present state at
    // the price of many calls into the other process. The first match wins, and the name is asked
    // only where the role fits.
    Item find(LONG role, const std::string &name)
    {
        read();
        for (const Item &c : children)
            if (c.role() == role && c.name() == name)
                return c;
        return Item{};
    }
};

// ---- the game's windows

struct Found {
    // Carries the search's terms and its result through the LPARAM, since a callback for
    // EnumWindows cannot capture.
    HWND hwnd = nullptr;
    const wchar_t *cls;
    int width, height;
};

// Finds the first visible top-level window of the class in EnumWindows' order, or null. A width of
// 0 accepts any size; otherwise the client area must match exactly in device pixels, which tells
// the main window from About, as both have the class ZoravelWindow.
HWND visibleWindowOfGame(const wchar_t *cls, int width, int height)
{
    Found f{nullptr, cls, width, height};
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto *f = reinterpret_cast<Found *>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            wchar_t name[64] = {};
            GetClassNameW(h, name, 64);
            RECT r{};
            GetClientRect(h, &r);
            if ((!g_gamePid || pid == g_gamePid) && IsWindowVisible(h) && wcscmp(name, f->cls) == 0 &&
                (!f->width || (r.right == f->width && r.bottom == f->height))) {
                f->hwnd = h;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&f));
    return f.hwnd;
}

// Kept in the order the events come: reading a name lets the next event in, whose callback
// then runs inside this one.
void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    // The entry is reached by its index and not by a reference, because an event let in while a
    // name is read appends to the vector and may move its storage.
    const size_t at = g_heard.size();
    g_heard.push_back(Heard{event, hwnd, object, child, {}, {}});
    std::string name;
    IAccessible *acc = nullptr;
    VARIANT v;
    VariantInit(&v);
    // Only events for a client object are resolved to a name; the others stay listed with an empty
    // one.
    if (object == OBJID_CLIENT && SUCCEEDED(AccessibleObjectFromEvent(hwnd, DWORD(object), DWORD(child), &acc, &v)) && acc) {
        BSTR b = nullptr;
        if (SUCCEEDED(acc->get_accName(v, &b)))
            name = take(b);
        b = nullptr;
        if (event == EVENT_OBJECT_VALUECHANGE && SUCCEEDED(acc->get_accValue(v, &b)))
            g_heard[at].value = take(b);
        acc->Release();
    }
    VariantClear(&v);
    // Written after the calls that can let other events in, so until then a nested callback finds
    // this entry without its name.
    g_heard[at].name = name;
    std::printf("  event %zu: 0x%04lx object %ld child %ld %s%s%s\n", at, event, object, child, name.c_str(),
                g_heard[at].value.empty() ? "" : " = ", g_heard[at].value.c_str());
}

// Whether the event came for an object so named (or whose name passes `named`) since `since`.
bool heard(DWORD event, const std::function<bool(const std::string &)> &named, size_t since)
{
    // The whole range is searched again on each probe, up to three seconds, so it does not matter
    // whether the event came before or after the call.
    return waitFor(3, [&] {
        for (size_t i = since; i < g_heard.size(); ++i)
            if (g_heard[i].event == event && named(g_heard[i].name))
                return true;
        return false;
    });
}
// Demands the exact name, through the predicate form above.
bool heard(DWORD event, const std::string &name, size_t since)
{
    return heard(event, [&](const std::string &n) { return n == name; }, since);
}

// Whether the last focus event of the window since `since` is for an object so named: where the
// reader is left.
bool lastFocusIn(HWND hwnd, const std::string &name, size_t since)
{
    // Each probe looks only at the newest focus event of the window, so a wrong one may still be
    // followed by the right one until the time is up.
    return waitFor(3, [&] {
        // The index is compared before it is lowered, so the entry at since is included and the
        // unsigned value does not run below zero: size 5 and since 3 visit 4, then 3.
        for (size_t i = g_heard.size(); i-- > since;)
            if (g_heard[i].event == EVENT_OBJECT_FOCUS && g_heard[i].hwnd == hwnd)
                return g_heard[i].name == name;
        return false;
    });
}

// Presses the keys in order and releases them in reverse: Ctrl, Alt, Z becomes six inputs, with Z
// up first and Ctrl last. One SendInput call keeps other input from falling between them. They go
// to the foreground window, so callers bring theirs forward first.
void keyChord(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> in;
    for (WORD k : keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        in.push_back(i);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}

// Gives at least one part: an empty string yields one empty part, and a separator at the end
// yields an empty last one. The separator must not be empty, or the search would never advance.
std::vector<std::string> split(const std::string &s, const std::string &by)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        const size_t next = s.find(by, at);
        out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            return out;
        at = next + by.size();
    }
}

// Gives the animal's number from 1 to 6, or 0 for an unknown name, which the callers' comparisons
// then catch.
int animalOf(const std::string &name)
{
    for (int i = 0; i < 6; ++i)
        if (name == kAnimals[i])
            return i + 1;
    return 0;
}

// Ticks (same animal, same place) and question marks (an answer's animal elsewhere).
std::pair<int, int> countHere(const std::vector<int> &answer, const std::vector<int> &row)
{
    // Common counts the row's animals that occur anywhere in the answer, ticked ones included, so
    // the difference is those out of place. Answer 1 2 3 4 against row 1 3 5 2 gives 1 tick, 3 in
    // common, hence 2 question marks. Both lists need four entries.
    int ticks = 0, common = 0;
    for (size_t i = 0; i < 4; ++i) {
        ticks += answer[i] == row[i];
        common += std::count(answer.begin(), answer.end(), row[i]) > 0;
    }
    return {ticks, common - ticks};
}

// Row n of the board's text once scored: its animals, ticks and question marks.
bool scoredRow(const std::string &board, int n, std::vector<int> *animals, int *ticks, int *marks)
{
    // Row n, counted from 1, is expected on line n. False means the line is missing or not in the
    // scored form, which callers take as not yet and ask again.
    const std::vector<std::string> lines = split(board, "\n");
    if (int(lines.size()) < n)
        return false;
    // The animals' group stops at the first full stop. "Row 1: Snail, Rabbit, Penguin, Red bird. 2
    // ticks, 1 question mark." gives the four names and then "2 ticks, 1 question mark.".
    static const std::regex scored(R"(^Row (\d+): ([^.]+)\. (.+)$)");
    std::smatch m;
    if (!std::regex_match(lines[size_t(n - 1)], m, scored) || std::stoi(m[1]) != n)
        return false;
    animals->clear();
    for (const std::string &a : split(m[2], ", "))
        animals->push_back(animalOf(a));
    const std::string said = m[3];
    if (said == "No marks.") {
        *ticks = *marks = 0;
        return true;
    }
    // Either count may be absent and then reads as 0. As both are optional, a lone full stop would
    // match too, so it is turned away separately below.
    static const std::regex counts(R"(^(?:(\d+) ticks?)?(?:, )?(?:(\d+) question marks?)?\.$)");
    std::smatch c;
    if (said == "." || !std::regex_match(said, c, counts))
        return false;
    *ticks = c[1].matched ? std::stoi(c[1]) : 0;
    *marks = c[2].matched ? std::stoi(c[2]) : 0;
    return true;
}

// Joins the names with a comma and a space, the form of the Answer text, so main can compare the
// two directly after the win.
std::string names(const std::vector<int> &row)
{
    std::string s;
    for (int a : row)
        s += (s.empty() ? "" : ", ") + std::string(a >= 1 && a <= 6 ? kAnimals[a - 1] : "?");
    return s;
}

// The message boxes are the system's own dialogs, read through the system's objects. Wine's
// object for a dialog's client area lists its controls as window objects that answer nothing,
// so each control's own client object is read, which is named by its text.
std::vector<std::pair<HWND, std::string>> boxControls(HWND box)
{
    // The windows are gathered first and their objects opened after the enumeration, each through
    // a Tree that lets go of it at the end of its turn. Hidden controls are left out.
    std::vector<HWND> controls;
    EnumChildWindows(
        box, [](HWND h, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND> *>(p)->push_back(h);
            return TRUE;
        },
        LPARAM(&controls));
    std::vector<std::pair<HWND, std::string>> out;
    for (HWND c : controls) {
        Tree t;
        if (IsWindowVisible(c) && t.open(c))
            out.emplace_back(c, Item{t.root, CHILDID_SELF}.name());
    }
    return out;
}

// The open message box of the game whose text begins so: (its window, its text).
std::pair<HWND, std::string> messageBox(const std::string &saying, double seconds)
{
    // Stays null with an empty text when no box turns up in time.
    std::pair<HWND, std::string> out{nullptr, {}};
    waitFor(seconds, [&] {
        HWND box = visibleWindowOfGame(L"#32770", 0, 0);
        if (!box)
            return false;
        // An empty saying fits every name, so the length test is what passes over the OK button
        // and controls without text; rfind at position 0 tests the beginning only.
        for (const auto &[control, name] : boxControls(box))
            if (name.size() > 2 && name.rfind(saying, 0) == 0) {
                out = {box, name};
                return true;
            }
        return false;
    });
    return out;
}

// Presses the box's OK button by its default action; Wine's button object has none, so there
// the reader's user presses Return, which the box takes as OK.
bool answerBox(HWND box)
{
    // Both ways of answering are judged by the box going away within five seconds.
    HWND ok = nullptr;
    for (const auto &[control, name] : boxControls(box))
        if (name == "OK")
            ok = control;
    if (!check("the message box has an OK button", ok != nullptr))
        return false;
    Tree t;
    // Only E_NOTIMPL leads to the Return key; another error is not reported by itself but shows as
    // a box that stays open.
    if (t.open(ok) && t.root->accDoDefaultAction(childId(CHILDID_SELF)) == E_NOTIMPL) {
        std::printf("  (the OK button's object has no default action here: Return instead)\n");
        SetForegroundWindow(box);
        keyChord({VK_RETURN});
    }
    // IsWindowVisible is also false for a window already destroyed, so hiding and closing both
    // count.
    return waitFor(5, [&] { return !IsWindowVisible(box); });
}

} // namespace

// The checks run as one session in a fixed order: later ones build on the answer read at the
// reveal key, on the rows entered before and on the won time. A step that the rest cannot do
// without ends the run at once.
int main(int argc, char **argv)
{
    // The screen's density: the windows' device pixels a pixel.
    const int k = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND game = nullptr;
    // Found by class and client size, 447 x 315 times the density, so 894 x 630 at 2. The long
    // limit leaves time for a game that is still starting.
    if (!waitFor(60, [&] { return (game = visibleWindowOfGame(L"ZoravelWindow", 447 * k, 315 * k)) != nullptr; }))
        failNow("the game window shows");
    // From here on both the window searches and the event hook are limited to this process.
    GetWindowThreadProcessId(game, &g_gamePid);
    // An out-of-context hook calls onEvent on this thread while it handles messages, which is why
    // waiting here has to pump. It is set before the first action so that no event of the game's
    // response is missed.
    SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, onEvent, g_gamePid, 0, WINEVENT_OUTOFCONTEXT);

    Tree win;
    if (!check("the game window answers WM_GETOBJECT with its client object", win.open(game)))
        finish();
    {
        BSTR b = nullptr;
        win.root->get_accName(childId(CHILDID_SELF), &b);
        check("the client object is named Zoravel", take(b) == "Zoravel");
    }
    win.read();
    for (const Item &c : win.children)
        std::printf("  child %ld: role %ld, %s, state 0x%lx, value '%s'\n", c.id, c.role(), c.name().c_str(), c.state(),
                    c.value().c_str());

    struct Want {
        LONG role;
        const char *name;
    };
    // The later steps call through these items without testing for null, so a missing one ends the
    // run after the loop.
    const std::vector<Want> table = {
        {ROLE_SYSTEM_PUSHBUTTON, "Start New"}, {ROLE_SYSTEM_CHECKBUTTON, "Pause"},
        {ROLE_SYSTEM_PUSHBUTTON, "About Zoravel"}, {ROLE_SYSTEM_PUSHBUTTON, "Exit"},
        {ROLE_SYSTEM_GRAPHIC, "Move handle"}, {ROLE_SYSTEM_STATICTEXT, "Time"},
        {ROLE_SYSTEM_STATICTEXT, "Best time"}, {ROLE_SYSTEM_TEXT, "Check board"}, {ROLE_SYSTEM_TEXT, "Answer"},
        {ROLE_SYSTEM_STATICTEXT, "The animal is right but not its position."},
        {ROLE_SYSTEM_STATICTEXT, "All Correct both position and animal kind."},
        {ROLE_SYSTEM_PUSHBUTTON, "Penguin"}, {ROLE_SYSTEM_PUSHBUTTON, "Red bird"},
        {ROLE_SYSTEM_PUSHBUTTON, "Butterfly"}, {ROLE_SYSTEM_PUSHBUTTON, "Snail"},
        {ROLE_SYSTEM_PUSHBUTTON, "Striped fish"}, {ROLE_SYSTEM_PUSHBUTTON, "Rabbit"}};
    bool all = true;
    // The check stands on the right of &=, which does not short-circuit, so each missing control
    // gets its own line.
    for (const Want &w : table)
        all &= check("role " + std::to_string(w.role) + " '" + w.name + "' is among the children",
                     win.find(w.role, w.name).acc != nullptr);
    if (!all)
        finish();
    // Each of these lambdas looks its control up afresh, so they can be polled inside waitFor and
    // show the state of that moment.
    const auto item = [&](LONG role, const char *name) { return win.find(role, name); };
    const auto start = [&] { return item(ROLE_SYSTEM_PUSHBUTTON, "Start New"); };
    const auto pause = [&] { return item(ROLE_SYSTEM_CHECKBUTTON, "Pause"); };
    const auto board = [&] { return item(ROLE_SYSTEM_TEXT, "Check board").value(); };
    const auto answerText = [&] { return item(ROLE_SYSTEM_TEXT, "Answer").value(); };
    const auto animal = [&](int a) { return item(ROLE_SYSTEM_PUSHBUTTON, kAnimals[a - 1]); };
    const auto anyAnimalEnabled = [&] {
        for (int a = 1; a <= 6; ++a)
            if (animal(a).enabled())
                return true;
        return false;
    };

    check("the board is empty before the first game", board().empty());
    check("Pause is unavailable before the first game", !pause().enabled());
    check("the animals are unavailable before the first game", !anyAnimalEnabled());
    check("Start New's description is its hint", start().description() == "Click here to start a new game.");
    {
        BSTR b = nullptr;
        win.root->get_accDefaultAction(childId(start().id), &b);
        check("Start New's default action is Press", take(b) == "Press");
        // The string before was freed by take, so the pointer is reset in case the next call fails
        // without setting it.
        b = nullptr;
        win.root->get_accKeyboardShortcut(childId(start().id), &b);
        check("Start New's shortcut is S", take(b) == "S");
    }

    // Start New where the window shows it (12, 169, 116 x 65 of the client area, in pixels), and
    // found there by position.
    {
        // accLocation and accHitTest use screen coordinates, so the client area's corner is added.
        // At density 2 the button is expected 24 right of it and 338 below, 232 x 130 in size.
        POINT origin{0, 0};
        ClientToScreen(game, &origin);
        LONG l = 0, t = 0, w = 0, h = 0;
        const LONG id = start().id;
        win.root->accLocation(&l, &t, &w, &h, childId(id));
        check("Start New's location is its place on the screen",
              l == origin.x + 12 * k && t == origin.y + 169 * k && w == 116 * k && h == 65 * k);
        VARIANT at;
        VariantInit(&at);
        // The point 70, 200 lies inside the button, which spans 12 to 128 across and 169 to 234
        // down.
        win.root->accHitTest(origin.x + 70 * k, origin.y + 200 * k, &at);
        check("the hit test at Start New's middle finds it", at.vt == VT_I4 && at.lVal == id);
        VariantClear(&at);
    }

    // --- a game, through the default actions
    size_t mark = g_heard.size();
    check("Start New's default action is taken", start().press());
    check("the animals become available", waitFor(5, [&] {
              for (int a = 1; a <= 6; ++a)
                  if (!animal(a).enabled())
                      return false;
              return true;
          }));
    check("Pause becomes available", pause().enabled());
    check("told: Penguin's state changed", heard(EVENT_OBJECT_STATECHANGE, "Penguin", mark));

    // The reveal key's moment, read from the Answer text; pressed again if it was missed.
    std::vector<int> answer;
    // Ends at the first attempt that yields something; a reading that is not four different known
    // animals stops the run, as every later count depends on it.
    for (int attempt = 0; attempt < 10 && answer.empty(); ++attempt) {
        SetForegroundWindow(game);
        // Moved on for each attempt, and before the keys are sent, so only a value told after this
        // press is accepted.
        mark = g_heard.size();
        keyChord({VK_CONTROL, VK_MENU, 'Z'});
        // Read as a reader reads it, when told the value changed; polled as well. A loaded
        // machine can let the short moment pass between two polls of the whole tree.
        std::string shown;
        const auto toldAnswer = [&] {
            for (size_t i = mark; i < g_heard.size(); ++i)
                if (g_heard[i].event == EVENT_OBJECT_VALUECHANGE && g_heard[i].name == "Answer" &&
                    !g_heard[i].value.empty())
                    return (shown = g_heard[i].value), true;
            return false;
        };
        // Recorded events are searched first, as they keep the value read when the change was
        // told; only then is the text itself read.
        if (waitFor(1.0, [&] { return toldAnswer() || !(shown = answerText()).empty(); }))
            for (const std::string &n : split(shown, ", "))
                answer.push_back(animalOf(n));
        if (!answer.empty() &&
            !check("the answer reads four different animals: " + shown,
                   answer.size() == 4 && std::set<int>(answer.begin(), answer.end()).size() == 4 &&
                       std::count(answer.begin(), answer.end(), 0) == 0))
            finish();
    }
    if (answer.empty())
        failNow("the Answer text shows the answer at the reveal key");
    check("told: the Answer's value changed", heard(EVENT_OBJECT_VALUECHANGE, "Answer", mark));
    check("the answer is gone from the Answer text after the moment", waitFor(3, [&] { return answerText().empty(); }));

    // Presses the row's animals in order. No further action is needed before the board is read,
    // and only failed presses are printed.
    const auto enter = [&](const std::vector<int> &row) {
        for (int a : row)
            if (!animal(a).press())
                check(std::string("the default action of ") + kAnimals[a - 1], false);
    };
    // Waits for the row to appear scored, then compares its animals in order and its counts with
    // countHere. If the row never comes, the board is printed and the remaining comparisons are
    // skipped.
    const auto checkRow = [&](int n, const std::vector<int> &row) {
        std::vector<int> read;
        int ticks = 0, marks = 0;
        if (!check("row " + std::to_string(n) + " is read from the board",
                   waitFor(5, [&] { return scoredRow(board(), n, &read, &ticks, &marks); }))) {
            std::printf("  board: '%s'\n", board().c_str());
            return;
        }
        check("row " + std::to_string(n) + " reads its animals " + names(read), read == row);
        const auto want = countHere(answer, row);
        check("row " + std::to_string(n) + ": " + std::to_string(ticks) + " ticks, " + std::to_string(marks) +
                  " question marks, counted here " + std::to_string(want.first) + ", " + std::to_string(want.second),
              std::make_pair(ticks, marks) == want);
    };

    // Reversing four different animals leaves none in its place: answer 1 2 3 4 gives 4 3 2 1, so
    // no ticks and four question marks.
    const std::vector<int> row1(answer.rbegin(), answer.rend());
    mark = g_heard.size();
    enter(row1);
    checkRow(1, row1);
    check("told: the board's value changed", heard(EVENT_OBJECT_VALUECHANGE, "Check board", mark));
    // The row has no ticks, so the sentence expected names question marks alone: "Row 1, 4
    // question marks.".
    const std::string row1Said = "Row 1, " + std::to_string(countHere(answer, row1).second) + " question marks.";
    check("told by the status bar, as a live region: ..." + row1Said,
          heard(EVENT_OBJECT_LIVEREGIONCHANGED, [&](const std::string &n) {
              // Only the end of the live region's name is compared, and something must stand
              // before it; what that is goes unchecked.
              return n.size() > row1Said.size() && n.compare(n.size() - row1Said.size(), row1Said.size(), row1Said) == 0;
          }, mark));

    mark = g_heard.size();
    check("Pause takes the focus it is asked to", SUCCEEDED(win.root->accSelect(SELFLAG_TAKEFOCUS, childId(pause().id))));
    check("Pause reads focused", waitFor(3, [&] { return (pause().state() & STATE_SYSTEM_FOCUSED) != 0; }));
    check("told: the focus is on Pause", heard(EVENT_OBJECT_FOCUS, "Pause", mark));

    mark = g_heard.size();
    // Asked before the press, while the box is still unchecked.
    check("Pause's default action is Check", [&] {
        BSTR b = nullptr;
        win.root->get_accDefaultAction(childId(pause().id), &b);
        return take(b) == "Check";
    }());
    pause().press();
    check("paused: Pause reads checked and pressed", waitFor(3, [&] {
              const LONG s = pause().state();
              // A failed call gives -1, which would pass for both bits, so it is ruled out first.
              return s >= 0 && (s & STATE_SYSTEM_CHECKED) && (s & STATE_SYSTEM_PRESSED);
          }));
    check("paused: the board reads Paused", waitFor(3, [&] { return board() == "Paused"; }));
    check("paused: the animals are unavailable", !anyAnimalEnabled());
    check("told: Pause's state changed", heard(EVENT_OBJECT_STATECHANGE, "Pause", mark));
    pause().press();
    std::vector<int> read;
    int t = 0, m = 0;
    check("resumed: the board reads its row again", waitFor(3, [&] { return scoredRow(board(), 1, &read, &t, &m); }));
    check("resumed: Pause is no longer pressed", !(pause().state() & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED)));

    // Four of the six animals are in the answer, so exactly two are left and the indices 0 and 1
    // below exist.
    std::vector<int> outsiders;
    for (int a = 1; a <= 6; ++a)
        if (std::count(answer.begin(), answer.end(), a) == 0)
            outsiders.push_back(a);
    // Answer 1 2 3 4 makes the row 1 5 4 6: the first animal in its place, the fourth moved to the
    // third, so one tick and one question mark.
    const std::vector<int> row2 = {answer[0], outsiders[0], answer[3], outsiders[1]};
    enter(row2);
    checkRow(2, row2);

    enter(answer);
    // The empty text accepts whatever message opens, so that the check below can print what it
    // actually said.
    auto [win1, said1] = messageBox("", 5);
    if (!check("a win message opens", win1 != nullptr))
        finish();
    check("the win message reads '" + said1 + "'", said1.rfind("Congraulation! You Win The Game In ", 0) == 0);
    // Reads the digits right after the fixed opening; the best time is compared with them later.
    const int wonSeconds = std::atoi(said1.c_str() + std::string("Congraulation! You Win The Game In ").size());
    {
        wchar_t caption[32] = {};
        GetWindowTextW(win1, caption, 32);
        check("the win message is captioned Zoravel", utf8(caption) == "Zoravel");
    }
    // The board is read while the message is still open.
    checkRow(3, answer);
    check("OK answers the win message", answerBox(win1));
    // Expects the win to beat the best time stored so far; with a faster one on record this check
    // would not hold.
    auto [win2, said2] = messageBox("Another Congraulation! You have broken the best time record", 5);
    check("the record message follows: '" + said2 + "'", win2 != nullptr);
    if (win2)
        check("OK answers the record message", answerBox(win2));
    check("the answer reads on the strip after the win", waitFor(3, [&] { return answerText() == names(answer); }));
    char best[8];
    // Padded to three digits as the game shows it, so 7 seconds are compared as "007".
    std::snprintf(best, sizeof best, "%03d", wonSeconds);
    check("the best time reads the won time " + std::string(best),
          waitFor(3, [&] { return item(ROLE_SYSTEM_STATICTEXT, "Best time").value() == best; }));
    check("over: Pause is unavailable", !pause().enabled());
    check("over: the animals are unavailable", !anyAnimalEnabled());

    // --- About, a window of the game's own: a dialog that reads its texts, closed by its OK
    mark = g_heard.size();
    check("About's default action is taken", item(ROLE_SYSTEM_PUSHBUTTON, "About Zoravel").press());
    HWND about = nullptr;
    // About has the main window's class and process, so its client size of 291 x 238 times the
    // density picks it out.
    if (check("the About window shows",
              waitFor(5, [&] { return (about = visibleWindowOfGame(L"ZoravelWindow", 291 * k, 238 * k)) != nullptr; }))) {
        Tree box;
        if (check("About answers WM_GETOBJECT", box.open(about))) {
            const Item self{box.root, CHILDID_SELF};
            check("About is a dialog named About Zoravel", self.role() == ROLE_SYSTEM_DIALOG && self.name() == "About Zoravel");
            const std::string reads = self.description();
            check("About's description reads its texts: " + reads,
                  reads.find("Quennick Zoravel.") != std::string::npos && reads.find("Author : Quennick") != std::string::npos);
            // Find may return no object, so acc is tested before the state and before the press.
            const Item ok = box.find(ROLE_SYSTEM_PUSHBUTTON, "OK");
            check("About's OK is its default button", ok.acc && (ok.state() & STATE_SYSTEM_DEFAULT));
            check("told: the focus is on About's OK, after the window's own", lastFocusIn(about, "OK", mark));
            // Set before the press, so the focus events from opening About do not count for what
            // follows.
            mark = g_heard.size();
            check("About's OK closes it", ok.acc && ok.press() && waitFor(5, [&] { return !IsWindowVisible(about); }));
            // Back in the game window, the reader hears where the keyboard is there.
            std::string focused;
            waitFor(3, [&] {
                VARIANT f;
                empty(&f);
                // Child 0 would be the window itself, so only a positive number names a control.
                // The control's name is taken from the game rather than fixed here, then compared
                // with the last focus event told.
                if (SUCCEEDED(win.root->get_accFocus(&f)) && f.vt == VT_I4 && f.lVal > 0)
                    focused = Item{win.root, f.lVal}.name();
                return !focused.empty();
            });
            check("told: the focus is on " + focused + " in the game window again, after the window's own",
                  !focused.empty() && lastFocusIn(game, focused, mark));
        }
    }

    // --- the Exit button's default action ends the game
    check("Exit's default action is taken", item(ROLE_SYSTEM_PUSHBUTTON, "Exit").press());
    // IsWindow turns false only when the window is destroyed, so merely hiding it would not pass.
    check("the game window goes", waitFor(10, [&] { return !IsWindow(game); }));
    finish();
}
