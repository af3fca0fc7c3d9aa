#pragma once
#include "platform/Port.h"
#include <map>
#include <string>
#include <vector>

namespace core {

// The port in a web page, built with Emscripten: every window is a canvas placed in the page
// (WebPort.js), input is queued by the page's listeners and handled in the event loop, which
// sleeps with Asyncify, so that a handler that waits (a modal window, a message box) returns to
// the browser and goes on after the answer. The settings directory lives in the program's
// memory, its "Zoravel.Ini" in the page's localStorage. Text is the browser's, drawn with a
// canvas 2D context.
class TWebPort : public TPort {
public:
    TWebPort();
    ~TWebPort() override;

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
    // At (x, y) of the other window's canvas, in the page's pixels as that window scales them;
    // the window is then the player's to move, as a moved one is.
    void PlaceWindow(TWindowId window, TWindowId relativeTo, int x, int y) override;
    // The page follows the pointer itself, as a window manager would, until the button is
    // released; the move's motion and release do not reach the client.
    void MoveByPointer(TWindowId window, int x, int y) override;
    uint32_t TickCount() override;
    TSystemTime SystemTime() override;
    TTimerId StartTimer(uint32_t intervalMs) override;
    void StopTimer(TTimerId timer) override;
    void ProcessPending() override;
    void WaitEvents(uint32_t maxMs) override;
    void RunLoop() override;
    void EndLoop() override;
    // A page has no signals; its display is lost when the page is hidden or left (pagehide),
    // told as PageHidden where DisplayLost is watched, from the page's own handler.
    void WatchSessionEnd(TSessionEnd what) override;
    void PageHidden();
    // A dialog of the page's own, modal to the whole page.
    int MessageBox(TWindowId owner, std::string_view caption, std::string_view text, TMessageKind kind) override;
    void CloseMessageBoxes() override;
    TMemoryStatus MemoryStatus() override;
    std::string SettingsDirectory() override;
    std::string NumberGroupSeparator() override;
    int Density() override;
    TColor SystemColor(int index) override;
    // The nodes mirrored as elements laid over the window's canvas, which is what the
    // browser's accessibility tree, and so a screen reader, reads; Announce speaks from the
    // status bar's polite live region. A page cannot tell whether a screen reader listens: the
    // mirror is always kept, while Tab goes as a sighted player has it (no stop that draws
    // nothing); the clock and the best time are in the mirror as labelled text all the same.
    void SetAccessibleNodes(TWindowId window, std::vector<TAccessibleNode> nodes) override;
    void AccessibleChanged(TWindowId window, uint32_t node, uint8_t changes) override;
    void Announce(TWindowId window, std::string_view text) override;
    bool AccessibleAlways() override { return true; }
    TTextMetrics MeasureText(const TTypeface &font, std::string_view utf8) override;
    void DrawText(TPixelSurface &surface, int x, int y, const TTypeface &font, TColor color,
                  std::string_view utf8, const TRect &clip) override;

private:
    struct Window {
        TWindowStyle Style;
        int Width = 0, Height = 0;
        bool Shown = false, Modal = false;
        const TPixelSurface *Surface = nullptr;
        bool Dirty = false;
        TRect DirtyRect;
        std::vector<TAccessibleNode> Nodes;
        bool Mirrored = false; // the page has had its nodes
    };
    struct Timer {
        uint32_t Interval;
        double Due;
    };
    Window *window(TWindowId id);
    bool ownedBy(TWindowId window, TWindowId owner) const;
    TWindowId topModal() const;
    bool takesInput(TWindowId window) const;
    void restack();
    void raise(TWindowId window);
    void activate(TWindowId window);
    void activateTop();
    bool handleEvents();
    bool runTimers();
    bool paintDirty();
    void present(TWindowId id, const Window &w, const TRect &r);
    double nextDue() const;

    TPortClient *m_client = nullptr;
    std::map<TWindowId, Window> m_windows;
    std::vector<TWindowId> m_stack; // bottom first
    TWindowId m_nextWindow = 1, m_active = 0, m_pressed = 0;
    std::map<TTimerId, Timer> m_timers;
    TTimerId m_nextTimer = 1;
    bool m_loopEnds = false;
    bool m_watchHidden = false;
    double m_lastYield = 0;
    int m_density = 0;
    std::vector<uint32_t> m_rgba; // a dirty rectangle's pixels in the canvas's byte order
};

} // namespace core
