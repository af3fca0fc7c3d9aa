#pragma once
#include "platform/core/Canvas.h"
#include "platform/core/Input.h"
#include "platform/core/Surface.h"
#include "platform/core/Values.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Everything a platform supplies to the game, and nothing more. The game, its controls and its
// drawing are the core's own; a port gives them native windows to show their pixels in, the
// input and the time, and the few services below. A port implements TPort, the core implements
// TPortClient, and each is handed the other once at start-up (SetPort). Every call is made on
// the one thread that runs the event loop. Text is UTF-8; coordinates are 1x pixels.
namespace core {

using TWindowId = uint32_t; // 0 is no window
using TTimerId = uint32_t;  // 0 is no timer

// A top-level window as the window system sees it. The port makes one native window per form;
// the form's controls are the core's and are painted into the form's surface.
struct TWindowStyle {
    bool Frameless = false;   // no title bar or border of the window manager's
    bool Splash = false;      // above the others, with no task-list entry of its own
    bool Centred = false;     // centred on the screen at its first showing
    TWindowId Owner = 0;      // kept above its owner, without a task-list entry of its own
    bool Dialog = false;      // a dialog's frame (a title and a close button only), read as a dialog
    bool Hint = false;        // a hint by the pointer: frameless, above the others, never active
};

// Which messages the plain message box shows; its answers are IDOK, IDYES or IDNO.
enum class TMessageKind { Plain, Question, Error };
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// Input, as the core's handlers see it. Keys are Windows virtual-key codes (core/Input.h), with
// VK_UNKNOWN for keys that have none; the port maps its own key codes to them.
struct TMouseInput {
    TWindowId Window = 0;
    TMouseButton Button = mbLeft;
    int X = 0, Y = 0;        // in the window's client area
    TShiftState Shift = 0;   // ssDouble on the second press of the platform's double click
};
struct TKeyInput {
    TWindowId Window = 0;
    uint16_t Key = VK_UNKNOWN;
    TShiftState Shift = 0;
    bool AutoRepeat = false;
    std::string Text;        // the character the key types, if any (accelerators)
};

// Why the session ends without a window's close: a signal (a close request the core answers
// as the main window's close), or the loss of the display (the core saves, touching no window,
// and the process ends when the call returns). A page hidden or left (the browser's pagehide)
// is the display's loss that may come back: the core saves as for that loss, each time, and the
// program runs on if the page is shown again; it is told where DisplayLost is watched.
enum class TSessionEnd { Signal, DisplayLost, PageHidden };
struct TSessionNotice {
    TSessionEnd Why = TSessionEnd::Signal;
    // The signal's number (SIGTERM, SIGINT, SIGHUP), for the core to end the process with by
    // its default action when the close it asks for cannot be waited for.
    int Signal = 0;
};

// What a screen reader is told of one control; the core sends a window's whole list in the
// order the reader meets them, and says what changed. The port answers the reader from it.
// Labels and read-only texts have a text (Text); StatusBar is where Announce speaks from: a
// hidden status bar, whose announcements are its notifications (a window's first one counts).
enum class TAccessibleRole { None, PushButton, ToggleButton, Graphic, Label, ReadOnlyText, StatusBar };
enum TAccessibleState : uint8_t {
    asEnabled = 1, asVisible = 2, asFocused = 4, asPressed = 8, asFocusable = 16,
    asDefault = 32, // the button that Enter presses
};
struct TAccessibleNode {
    uint32_t Id = 0;         // the core's, stable for the control's life
    TAccessibleRole Role = TAccessibleRole::None;
    std::string Name, Description, Shortcut, Text;
    uint8_t States = 0;
    TRect Bounds;            // in the window's client area
    bool HasAction = false;  // the one action (press), run through TPortClient::AccessibleAction
    // Where line n of Text is shown, in the window's client area; each line's characters share
    // its width. Lines beyond the list (all of them, when it is empty) share Bounds' height.
    std::vector<TRect> Lines;
    uint32_t LabelFor = 0;   // the node whose value this label names, if any
};
enum TAccessibleChange : uint8_t { acName = 1, acText = 2, acState = 4, acFocus = 8 };

// What the core answers the port with: the port calls these from its event loop.
class TPortClient {
public:
    virtual ~TPortClient() = default;
    // The window needs its pixels in `dirty`: the core paints there into the window's surface
    // (SetWindowSurface) before returning, and the port then shows them.
    virtual void Paint(TWindowId window, const TRect &dirty) = 0;
    // The same pixels of `dirty` without the window's surface: painted band after band of rows
    // into a surface of at most about `bandPixels` device pixels, each handed to `put` with the
    // part it holds (its top-left pixel is the part's). False where the client keeps to Paint.
    using TBandSink = std::function<void(const TPixelSurface &band, const TRect &part)>;
    virtual bool PaintBands(TWindowId, const TRect &, int, const TBandSink &) { return false; }
    virtual void MouseDown(const TMouseInput &input) = 0;
    virtual void MouseUp(const TMouseInput &input) = 0;
    virtual void MouseMove(const TMouseInput &input) = 0;
    virtual void KeyDown(const TKeyInput &input) = 0;
    virtual void KeyUp(const TKeyInput &input) = 0;
    // The window manager's close request (the title bar's button, Alt+F4, a task list's close).
    virtual void CloseRequest(TWindowId window) = 0;
    virtual void ActiveChanged(TWindowId window, bool active) = 0;
    virtual void Timer(TTimerId timer) = 0;
    // A signal comes in the event loop, once for every batch the port has seen. The loss of the
    // display comes once, from wherever the port learns of it (its event loop, the exit the
    // toolkit takes, or another thread while the event loop's thread waits), and the process
    // ends when the call returns. Only the ends asked for with WatchSessionEnd come.
    virtual void SessionEnding(const TSessionNotice &notice) = 0;
    // A screen reader asked for a control's action: called from the event loop once the
    // reader's request has been answered, and only while the node is enabled.
    virtual void AccessibleAction(TWindowId window, uint32_t node) = 0;
    // A screen reader asked for the keyboard focus to go to a focusable node.
    virtual void AccessibleFocus(TWindowId, uint32_t) {}
    // A screen reader began or stopped listening (TPort::ScreenReaderActive).
    virtual void ScreenReaderChanged(bool) {}
};

// What a platform supplies. Text drawing and measuring come from TTextRenderer: the port
// draws text of a font (family, pixel size, weight) into a pixel surface at its ratio.
class TPort : public TTextRenderer {
public:
    ~TPort() override = default;
    virtual void SetClient(TPortClient *client) = 0;

    // The application: its title, its icons (in every size the window system may choose
    // from) and its desktop entry's id, which a Wayland compositor takes as the app id. An
    // empty title, id or list of icons leaves the one set before; the core calls at every change.
    virtual void SetApplication(std::string_view title, std::string_view desktopId,
                                const std::vector<const TPixelSurface *> &icons) = 0;

    // Top-level windows. Sizes are of the client area. A modal window takes the input of every
    // other window of the program until it is hidden; the core runs its loop (WaitEvents).
    virtual TWindowId CreateWindow(const TWindowStyle &style) = 0;
    virtual void DestroyWindow(TWindowId window) = 0;
    virtual void SetWindowTitle(TWindowId window, std::string_view title) = 0;
    virtual void SetWindowSize(TWindowId window, int width, int height) = 0;
    virtual void SetWindowModal(TWindowId window, bool modal) = 0;
    virtual void ShowWindow(TWindowId window, bool shown) = 0;
    // The window's pixels, owned by the core, of the window's size at Density(); the port reads
    // them when it shows the window and after every Paint.
    virtual void SetWindowSurface(TWindowId window, const TPixelSurface *surface) = 0;
    // Asks for Paint of `dirty` soon; requests coalesce until the port paints.
    virtual void Invalidate(TWindowId window, const TRect &dirty) = 0;
    // Puts the window's top-left corner at (x, y) of `relativeTo`'s client area (a hint window
    // by the pointer); a window never placed is placed by the window system, or by Centred.
    virtual void PlaceWindow(TWindowId window, TWindowId relativeTo, int x, int y) = 0;
    // Moves the window with the pointer from a press of the left button at (x, y): handed to the
    // window manager where it takes it, else followed here until the button is released.
    // Returns when the move has been handed over or has ended.
    virtual void MoveByPointer(TWindowId window, int x, int y) = 0;

    // Time. The tick counter is milliseconds from an arbitrary start, wrapping at 32 bits.
    // A timer calls TPortClient::Timer every `intervalMs` from its start until it is stopped;
    // one of 0 ms at every turn of the loop (the core posts a call with it, stopping it there).
    virtual uint32_t TickCount() = 0;
    virtual TSystemTime SystemTime() = 0; // UTC, to the millisecond
    virtual TTimerId StartTimer(uint32_t intervalMs) = 0;
    virtual void StopTimer(TTimerId timer) = 0;

    // The event loop, which the core drives: it runs the program, and every nested modal loop,
    // as `while (!done) WaitEvents(...)`. ProcessPending handles the events there are and
    // returns; WaitEvents does so too, and else sleeps until one comes or `maxMs` have passed.
    virtual void ProcessPending() = 0;
    virtual void WaitEvents(uint32_t maxMs) = 0;
    // The program's own loop: runs until EndLoop, which may come from any handler inside it
    // (and then ends it once that handler has returned). No window's close ends it.
    virtual void RunLoop() = 0;
    virtual void EndLoop() = 0;

    // From now on, tells TPortClient::SessionEnding of this end of the session. For signals:
    // the termination, interrupt and hang-up signals that the process was not started with
    // ignored. For the display: not at an ordinary end, once the event loop's application
    // object is gone.
    virtual void WatchSessionEnd(TSessionEnd what) = 0;

    // The platform's own message box: modal to `owner` (or the program), centred, with OK or
    // Yes and No; returns the button pressed. It runs its loop itself.
    virtual int MessageBox(TWindowId owner, std::string_view caption, std::string_view text,
                           TMessageKind kind) = 0;
    // Closes the message boxes open, as their close boxes would (No, or the one OK): for a close
    // of the program asked for while one is open.
    virtual void CloseMessageBoxes() {}

    // The machine: its memory, the directory where the settings file lives (created on
    // demand by the core), the user's digit grouping separator for numbers (UTF-8), the
    // display's density as a whole ratio of device pixels a pixel, and the colours of the system
    // palette (TColor with clSystemColor). The density may change when the windows move to a
    // screen of another (the port then asks for a paint of each): the core draws them anew at
    // the new ratio, with the pictures of the density it loaded first (PictureDensity).
    virtual TMemoryStatus MemoryStatus() = 0;
    virtual std::string SettingsDirectory() = 0;
    virtual std::string NumberGroupSeparator() = 0;
    virtual int Density() = 0;
    virtual TColor SystemColor(int index) = 0;

    // The accessibility bridge: a window's controls as a screen reader meets them, replaced
    // whole; then what changed, which the port tells the reader as events. Announce speaks a
    // text on its own, as a live region would.
    virtual void SetAccessibleNodes(TWindowId window, std::vector<TAccessibleNode> nodes) = 0;
    virtual void AccessibleChanged(TWindowId window, uint32_t node, uint8_t changes) = 0;
    virtual void Announce(TWindowId window, std::string_view text) = 0;
    // Whether a screen reader listens now (places only it needs, such as a stop of Tab, can
    // follow it); TPortClient::ScreenReaderChanged tells of a change.
    virtual bool ScreenReaderActive() { return false; }
    // Whether the nodes, changes and announcements are wanted even with no screen reader known
    // to listen: where the port cannot tell, and its mirror is always there to be read.
    virtual bool AccessibleAlways() { return false; }
};

// The port the core runs on, set at start-up (a test may set another for a while). SetPort
// returns the port it replaces and hands the new one the client of SetPortClient.
TPort &Port(); // the port set; there must be one
TPort *CurrentPort(); // the port set, or nullptr
TPort *SetPort(TPort *port);
// The core's answer to the port's calls, handed to the port set now and to every later one.
void SetPortClient(TPortClient *client);

} // namespace core
