#pragma once
#include "platform/Port.h"
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace core {

// The headless port: windows that are records, pixels in memory, a clock that moves only when
// the loop waits or a test moves it, input posted by the test, message boxes answered from a
// script. Its text is its own box font: every character but the space is a filled box one
// pixel short of its advance, so that text is deterministic on every machine.
class TNullPort : public TPort {
public:
    explicit TNullPort(int density = 1);

    // ---- what a test sets and reads
    struct Window {
        TWindowStyle Style;
        std::string Title;
        int Width = 0, Height = 0;
        bool Shown = false, Modal = false;
        uint32_t ShownAt = 0;     // the tick count at its last showing
        bool Placed = false;      // by PlaceWindow, at X, Y of RelativeTo
        TWindowId RelativeTo = 0;
        int X = 0, Y = 0;
        const TPixelSurface *Surface = nullptr;
        std::vector<TRect> Dirty; // asked for and not yet painted; painted part by part
        std::vector<TAccessibleNode> Nodes;
        std::vector<std::pair<uint32_t, uint8_t>> Changes;
        std::vector<std::string> Announcements;
    };
    struct Box {
        TWindowId Owner;
        std::string Caption, Text;
        TMessageKind Kind;
    };
    const Window *FindWindow(TWindowId id) const;
    // Moves the clock on by `ms`, running every timer that falls due on the way, in order.
    void Advance(uint32_t ms);
    // Moves the clock on by `ms` while no event is handled (a slow start-up): the timers that
    // fell due meanwhile fire once each at the loop's next turn, and keep their rhythm.
    void Stall(uint32_t ms);
    // The next message boxes' answers; a box without one answers its first button (IDOK, IDYES).
    std::deque<int> Answers;
    std::vector<Box> Boxes; // every box shown
    std::function<void(const Box &)> OnBox; // runs while a box shows, before it is answered
    // Every move by the pointer asked for (MoveByPointer): the window and the press's place in
    // it. Nothing moves here; the move has ended when the call returns.
    struct PointerMove {
        TWindowId Window;
        int X, Y;
    };
    std::vector<PointerMove> PointerMoves;
    // Input, handled at the loop's next turn. A second press of a button within 500 ms and
    // 4 pixels of the first is the double click's (ssDouble).
    void PostMouseDown(TWindowId w, TMouseButton b, int x, int y, TShiftState shift = 0);
    void PostMouseUp(TWindowId w, TMouseButton b, int x, int y, TShiftState shift = 0);
    void PostKeyDown(TWindowId w, uint16_t key, TShiftState shift = 0, bool repeat = false, std::string text = {});
    void PostKeyUp(TWindowId w, uint16_t key, TShiftState shift = 0, bool repeat = false);
    // The next press posted begins a click of its own, wherever and whenever it comes (as if the
    // double-click time had passed).
    void ForgetPress() { post([this] { m_lastPress = Press{}; }); }
    void PostMouseMove(TWindowId w, int x, int y, TShiftState shift = 0);
    // A screen reader's requests: a node's action, the focus to a node.
    void PostAccessibleAction(TWindowId w, uint32_t node);
    void PostAccessibleFocus(TWindowId w, uint32_t node);
    // A screen reader listening or not (ScreenReaderActive), told to the client at once.
    void SetScreenReader(bool active);
    void PostClose(TWindowId w);
    // The window system made the window the active one, or another.
    void PostActive(TWindowId w, bool active);
    // The end of the session as the port learns of it (a signal, the display's loss), told at
    // the loop's next turn whether or not WatchSessionEnd asked for it.
    void PostSessionEnding(TSessionNotice notice);
    // Runs as each change is told (AccessibleChanged), after it is recorded: the window's
    // nodes are the ones the reader would read then.
    std::function<void(TWindowId, uint32_t node, uint8_t changes)> OnAccessibleChange;
    TSystemTime Now{2000, 1, 6, 1, 0, 0, 0, 0}; // the system time, which the clock does not move
    TMemoryStatus Memory{512ull << 20, 50};
    std::string Settings;                      // the settings directory; empty: the temporary one
    std::string GroupSeparator = ",";          // the digit grouping separator
    std::map<int, TColor> Palette;             // system colours by index; the classic ones elsewhere
    bool AlwaysDescribed = false; // nodes kept up to date with no screen reader, as a page's mirror
    bool WatchesSignals = false, WatchesDisplay = false; // the ends WatchSessionEnd asked for

    // ---- TPort
    void SetClient(TPortClient *client) override { m_client = client; }
    void SetApplication(std::string_view title, std::string_view desktopId,
                        const std::vector<const TPixelSurface *> &icons) override;
    TWindowId CreateWindow(const TWindowStyle &style) override;
    void DestroyWindow(TWindowId window) override;
    void SetWindowTitle(TWindowId window, std::string_view title) override;
    void SetWindowSize(TWindowId window, int width, int height) override;
    void SetWindowModal(TWindowId window, bool modal) override;
    void ShowWindow(TWindowId window, bool shown) override;
    void SetWindowSurface(TWindowId window, const TPixelSurface *surface) override;
    void Invalidate(TWindowId window, const TRect &dirty) override;
    void PlaceWindow(TWindowId window, TWindowId relativeTo, int x, int y) override;
    void MoveByPointer(TWindowId window, int x, int y) override { PointerMoves.push_back({window, x, y}); }
    uint32_t TickCount() override { return m_now; }
    TSystemTime SystemTime() override { return Now; }
    TTimerId StartTimer(uint32_t intervalMs) override;
    void StopTimer(TTimerId timer) override;
    void ProcessPending() override;
    void WaitEvents(uint32_t maxMs) override;
    // Waits (WaitEvents) until EndLoop; a test that ends it from no handler calls EndLoop first.
    void RunLoop() override;
    void EndLoop() override { m_loopEnds = true; }
    void WatchSessionEnd(TSessionEnd what) override { (what == TSessionEnd::Signal ? WatchesSignals : WatchesDisplay) = true; }
    int MessageBox(TWindowId owner, std::string_view caption, std::string_view text, TMessageKind kind) override;
    // The boxes open (those whose OnBox runs) answer as their close boxes: No, or the one OK.
    void CloseMessageBoxes() override;
    TMemoryStatus MemoryStatus() override { return Memory; }
    std::string SettingsDirectory() override;
    std::string NumberGroupSeparator() override { return GroupSeparator; }
    int Density() override { return m_density; }
    TColor SystemColor(int index) override;
    bool ScreenReaderActive() override { return m_reader; }
    bool AccessibleAlways() override { return AlwaysDescribed; }
    void SetAccessibleNodes(TWindowId window, std::vector<TAccessibleNode> nodes) override;
    void AccessibleChanged(TWindowId window, uint32_t node, uint8_t changes) override;
    void Announce(TWindowId window, std::string_view text) override;
    TTextMetrics MeasureText(const TTypeface &font, std::string_view utf8) override;
    void DrawText(TPixelSurface &surface, int x, int y, const TTypeface &font, TColor color,
                  std::string_view utf8, const TRect &clip) override;

private:
    bool m_loopEnds = false;
    bool m_reader = false;
    std::vector<bool> m_boxesOpen; // innermost last: closed by CloseMessageBoxes
    struct Timer {
        uint32_t Interval;
        uint64_t Due;
    };
    Window *window(TWindowId id);
    bool paintDirty();
    void post(std::function<void()> f) { m_events.push_back(std::move(f)); }
    TPortClient *m_client = nullptr;
    int m_density;
    uint64_t m_clock = 0; // the clock unwrapped; TickCount is its low 32 bits
    uint32_t m_now = 0;
    std::map<TWindowId, Window> m_windows;
    std::map<TTimerId, Timer> m_timers;
    std::deque<std::function<void()>> m_events;
    TWindowId m_nextWindow = 1;
    TTimerId m_nextTimer = 1;
    struct Press {
        TWindowId Window = 0;
        TMouseButton Button = mbLeft;
        int X = 0, Y = 0;
        uint64_t At = 0;
        bool Valid = false;
    } m_lastPress;
};

} // namespace core
