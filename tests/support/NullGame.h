#pragma once
// The game and its layer on the headless port, for tests that link no toolkit.
//
//   NullGame game;                      // the null port set, the game window created and shown
//   game.click(game->btnStart);         // input posted at the control's place and handled
//   game.doubleClick(game->Image3);
//   game.key('A');                      // a key pressed and released (virtual-key code)
//   game.run(1000);                     // a second of the port's clock, timers and all
//   game.later(50, [&] { ... });        // runs in whatever loop waits 50 ms from now
//   game.port.Boxes, game.port.Answers  // the message boxes shown, and their answers to come
//   DialogRecorder dialogs;             // or: every box answered before it reaches the port
//   game.pixel(3, 4)                    // the window's pixel as the port would show it
//
// Every helper handles what it posts before it returns, paints included. NullPortScope alone
// sets the port for tests of the layer that make forms of their own (Input works on any form).
#include "assets/AssetData.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/PortClient.h"
#include "platform/Seams.h"
#include "platform/TickCount.h"
#include "platform/core/Decode.h"
#include "platform/Timer.h"
#include "platform/null/NullPort.h"
#include "tests/support/Later.h"
#include "window/Form1.h"
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Records every message box the layer asks for and answers it (OK, or `answer` for questions)
// before it reaches the port.
struct DialogRecorder {
    std::vector<DialogRequest> shown;
    int answer = IDYES;
    std::function<void(const DialogRequest &)> onShow; // runs while the box is "open"
    DialogRecorder()
    {
        Seams().Dialog = [this](const DialogRequest &r) {
            shown.push_back(r);
            if (onShow)
                onShow(r);
            return r.kind == DialogRequest::Question ? answer : int(IDOK);
        };
    }
    ~DialogRecorder() { Seams().Dialog = nullptr; }
    DialogRecorder(const DialogRecorder &) = delete;
    DialogRecorder &operator=(const DialogRecorder &) = delete;
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto &r : shown)
            t.push_back(r.text);
        return t;
    }
};

// Calls run once, `ms` of the port's clock after they were asked for, in whatever loop waits
// then: a modal window's, a busy wait's, or the test's own run(). What has not run by the end
// of the object never runs.
struct LaterCalls {
    void at(uint32_t ms, std::function<void()> f) { calls.push_back(std::make_unique<Later>(std::max<uint32_t>(ms, 1), std::move(f))); }
    void clear() { calls.clear(); }
    std::vector<std::unique_ptr<Later>> calls;
};

// The null port as the port while it lives, with a settings directory of its own (no stored
// best time) that is removed afterwards, or the one given, which is left alone; the
// application object, if there is none.
struct NullPortScope {
    core::TNullPort port;
    core::TPort *before = nullptr;
    std::unique_ptr<TApplication> app;
    std::filesystem::path settings; // the scope's own

    explicit NullPortScope(int density = 1, const std::string &settingsDirectory = {}) : port(density)
    {
        PlatformPort(); // hands the layer's client to every port set from now on
        before = core::SetPort(&port);
        std::random_device random;
        for (int tries = 0; tries < 100 && settings.empty() && settingsDirectory.empty(); ++tries) {
            const auto dir = std::filesystem::temp_directory_path() / ("zoravel-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(dir))
                settings = dir;
        }
        port.Settings = settingsDirectory.empty() ? settings.string() : settingsDirectory;
        if (!Application) {
            app = std::make_unique<TApplication>();
            Application->SetTitle("Zoravel");
        }
    }
    ~NullPortScope()
    {
        m_later.clear();
        app.reset();
        core::SetPort(before);
        std::error_code ignored;
        if (!settings.empty())
            std::filesystem::remove_all(settings, ignored);
    }
    NullPortScope(const NullPortScope &) = delete;
    NullPortScope &operator=(const NullPortScope &) = delete;

    // ---- input at a control's place in its window, handled before the call returns
    // The control's centre, or (x, y) of its own coordinates.
    static core::TPoint at(const TControl *c, int x = -1, int y = -1)
    {
        return core::TPoint{c->Left() + (x < 0 ? c->Width() / 2 : x), c->Top() + (y < 0 ? c->Height() / 2 : y)};
    }
    static core::TWindowId windowOf(const TControl *c) { return c->Owner()->WindowId(); }
    void press(const TControl *c, TMouseButton b = mbLeft, int x = -1, int y = -1, TShiftState shift = 0)
    {
        const core::TPoint p = at(c, x, y);
        port.PostMouseDown(windowOf(c), b, p.X, p.Y, shift);
        settle();
    }
    void release(const TControl *c, TMouseButton b = mbLeft, int x = -1, int y = -1, TShiftState shift = 0)
    {
        const core::TPoint p = at(c, x, y);
        port.PostMouseUp(windowOf(c), b, p.X, p.Y, shift);
        settle();
    }
    // A single click: never the second half of a double click, however soon it follows.
    void click(const TControl *c, TMouseButton b = mbLeft, int x = -1, int y = -1)
    {
        port.ForgetPress();
        press(c, b, x, y);
        release(c, b, x, y);
    }
    // Press, release, press, release at one place at one moment: the second press is the
    // platform's double click (ssDouble).
    void doubleClick(const TControl *c, int x = -1, int y = -1)
    {
        click(c, mbLeft, x, y);
        press(c, mbLeft, x, y);
        release(c, mbLeft, x, y);
    }
    // At (x, y) of a form's client area, whatever is there.
    void clickAt(const TForm *form, int x, int y, TMouseButton b = mbLeft)
    {
        port.ForgetPress();
        port.PostMouseDown(form->WindowId(), b, x, y);
        settle();
        port.PostMouseUp(form->WindowId(), b, x, y);
        settle();
    }
    void doubleClickAt(const TForm *form, int x, int y)
    {
        clickAt(form, x, y);
        port.PostMouseDown(form->WindowId(), mbLeft, x, y);
        settle();
        port.PostMouseUp(form->WindowId(), mbLeft, x, y);
        settle();
    }
    void moveTo(const TForm *form, int x, int y, TShiftState shift = 0)
    {
        port.PostMouseMove(form->WindowId(), x, y, shift);
        settle();
    }
    void moveTo(const TControl *c, int x = -1, int y = -1)
    {
        const core::TPoint p = at(c, x, y);
        moveTo(c->Owner(), p.X, p.Y);
    }
    // A key down (and up) in `form`'s window: its virtual-key code, shift state, and the
    // character it types (accelerators), if any.
    void keyDown(const TForm *form, Word key, TShiftState shift = 0, bool repeat = false, std::string text = {})
    {
        port.PostKeyDown(form->WindowId(), key, shift, repeat, std::move(text));
        settle();
    }
    void keyUp(const TForm *form, Word key, TShiftState shift = 0, bool repeat = false)
    {
        port.PostKeyUp(form->WindowId(), key, shift, repeat);
        settle();
    }
    // Without a text given, letters, digits and Space type their character (without Ctrl or
    // Alt), as a keyboard's keys do.
    void key(const TForm *form, Word key, TShiftState shift = 0, std::string text = {})
    {
        if (text.empty() && !(shift & (ssCtrl | ssAlt))) {
            if (key >= 'A' && key <= 'Z')
                text = std::string(1, char((shift & ssShift) ? key : key - 'A' + 'a'));
            else if ((key >= '0' && key <= '9') || key == VK_SPACE)
                text = std::string(1, char(key));
        }
        keyDown(form, key, shift, false, text);
        keyUp(form, key, shift);
    }

    // ---- a screen reader
    // Runs a control's action as a screen reader asks for it, then what it led to.
    void act(const TControl *c)
    {
        port.PostAccessibleAction(windowOf(c), c->AccessibleId());
        settle();
    }
    // The node of a control in its window's description (nothing when it is not described).
    // The window's description as the port was last handed it (empty while no reader listens).
    const std::vector<core::TAccessibleNode> &nodes(const TForm *form) const
    {
        static const std::vector<core::TAccessibleNode> none;
        const core::TNullPort::Window *w = port.FindWindow(form->WindowId());
        return w ? w->Nodes : none;
    }
    const core::TAccessibleNode *node(const TControl *c) const
    {
        const core::TNullPort::Window *w = port.FindWindow(windowOf(c));
        if (w)
            for (const core::TAccessibleNode &n : w->Nodes)
                if (n.Id == c->AccessibleId())
                    return &n;
        return nullptr;
    }

    // ---- time and the loop
    // Handles what is pending, paints included, and the calls posted for the loop's next turn
    // (a screen reader's action, the changes told after a handler), with no time passing.
    void settle()
    {
        for (int round = 0; round < 4; ++round)
            port.WaitEvents(0);
    }
    // Lets `ms` of the port's clock pass in the event loop: timers fire, posted calls run.
    void run(uint32_t ms)
    {
        const uint32_t start = port.TickCount();
        settle();
        for (uint32_t gone = 0; gone < ms; gone = port.TickCount() - start)
            port.WaitEvents(ms - gone);
        settle();
    }

    // Runs `f` once, `ms` of the port's clock from now, in whatever loop waits then: a modal
    // window's, a busy wait's, or the test's own run(). What has not run by the scope's end
    // never runs.
    void later(uint32_t ms, std::function<void()> f) { m_later.at(ms, std::move(f)); }

    // ---- what the port shows
    const core::TNullPort::Window *window(const TForm *form) const { return port.FindWindow(form->WindowId()); }
    // The colour of the window's pixel (x, y) as last painted: the top-left device pixel of it.
    TColor pixel(const TForm *form, int x, int y)
    {
        settle();
        const core::TPixelSurface &s = form->Surface();
        const int k = s.Ratio();
        if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height())
            return clBlack;
        return core::ColorOf(s.At(x * k, y * k));
    }

private:
    LaterCalls m_later;
};

// The game window on the null port, without its splash; shown unless told otherwise; its
// settings file in the scope's own directory unless one is given; with a screen reader
// listening from before the window is made, when asked.
struct NullGame : NullPortScope {
    std::unique_ptr<TForm1> form;
    explicit NullGame(bool show = true, int density = 1, const std::string &settingsDirectory = {},
                      bool screenReader = false)
        : NullPortScope(density, settingsDirectory)
    {
        if (screenReader)
            port.SetScreenReader(true);
        form = std::make_unique<TForm1>();
        if (show) {
            form->Show();
            settle();
        }
    }
    ~NullGame() { form.reset(); }
    TForm1 *operator->() const { return form.get(); }
    TForm1 *get() const { return form.get(); }

    using NullPortScope::key;
    using NullPortScope::keyDown;
    using NullPortScope::keyUp;
    using NullPortScope::moveTo;
    using NullPortScope::pixel;
    // Keys and pixels of the game window.
    void key(Word vk, TShiftState shift = 0, std::string text = {}) { key(form.get(), vk, shift, std::move(text)); }
    void keyDown(Word vk, TShiftState shift = 0, bool repeat = false, std::string text = {})
    {
        keyDown(form.get(), vk, shift, repeat, std::move(text));
    }
    void keyUp(Word vk, TShiftState shift = 0, bool repeat = false) { keyUp(form.get(), vk, shift, repeat); }
    TColor pixel(int x, int y) { return pixel(form.get(), x, y); }

    // The hidden answer (positions 1..4) of the game in progress.
    void setAnswer(const std::array<int, 4> &a)
    {
        for (int i = 0; i < 4; ++i)
            form->Answer[i] = a[i];
    }
    // A row of animals entered by double clicks.
    void enterRow(const std::array<int, 4> &row)
    {
        for (int a : row)
            doubleClick(form->AnimalImage(a));
    }
};

// A picture file of the program's own as it was drawn for `density` ("tick.bmp" at 2 is the
// file tick@2x.bmp), decoded straight from its bytes: what the window must show of it. Empty
// when there is no such file.
inline core::TPixelSurface artFile(std::string name, int density = 1)
{
    if (density > 1)
        name.insert(name.rfind('.'), "@" + std::to_string(density) + "x");
    const TAssetFile *f = FindAssetFile(name);
    auto pixels = f ? core::DecodePicture(f->Data, f->Size, density) : std::nullopt;
    return pixels ? std::move(*pixels) : core::TPixelSurface();
}

// The game's four states as the settings of its four controls.
enum class GameState { Idle, Running, Paused, Over, Inconsistent };

inline bool animalsEnabled(const TForm1 *f, bool enabled)
{
    for (int n = 1; n <= 6; ++n)
        if (f->AnimalImage(n)->Enabled() != enabled)
            return false;
    return true;
}

inline GameState gameState(const TForm1 *f, bool started)
{
    const bool timer = f->Timer1->Enabled();
    const bool board = f->Paintbox1->Visible();
    const bool pause = f->BtnPause->Enabled();
    const TButtonBevel bevel = f->BtnPause->BevelStyle();
    if (timer && animalsEnabled(f, true) && board && pause && bevel == bbRaised)
        return GameState::Running;
    if (!timer && animalsEnabled(f, false) && !board && pause && bevel == bbLowered)
        return GameState::Paused;
    if (!timer && animalsEnabled(f, false) && board && !pause && bevel == bbRaised)
        return started ? GameState::Over : GameState::Idle;
    return GameState::Inconsistent;
}

inline std::string stateName(GameState s)
{
    switch (s) {
    case GameState::Idle: return "idle";
    case GameState::Running: return "running";
    case GameState::Paused: return "paused";
    case GameState::Over: return "over";
    default: return "inconsistent";
    }
}
