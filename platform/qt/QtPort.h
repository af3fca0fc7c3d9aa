#pragma once
#include "platform/Port.h"
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class QTimer;
class TQtWindow;

// The port on Qt 6: one top-level widget per window of the core (platform/qt/QtWindow.h), its
// screen reader's view (QtAccessible.h), the time, the timers, the event loop, the message box
// and the machine's figures. Text is drawn by the canvas.
class TQtPort : public core::TPort {
public:
    TQtPort();
    ~TQtPort() override;

    // The id of a widget's window, made at the first call; the widget of an id, or nothing.
    core::TWindowId WindowOf(QWidget *window);
    QWidget *WidgetOf(core::TWindowId id) const;

    void SetClient(core::TPortClient *client) override { m_client = client; }
    core::TPortClient *Client() const { return m_client; }
    void SetApplication(std::string_view title, std::string_view desktopId,
                        const std::vector<const core::TPixelSurface *> &icons) override;
    core::TWindowId CreateWindow(const core::TWindowStyle &style) override;
    void DestroyWindow(core::TWindowId window) override;
    void SetWindowTitle(core::TWindowId window, std::string_view title) override;
    void SetWindowSize(core::TWindowId window, int width, int height) override;
    void SetWindowModal(core::TWindowId window, bool modal) override;
    void ShowWindow(core::TWindowId window, bool shown) override;
    void SetWindowSurface(core::TWindowId window, const core::TPixelSurface *surface) override;
    void Invalidate(core::TWindowId window, const core::TRect &dirty) override;
    void MoveByPointer(core::TWindowId window, int x, int y) override;
    uint32_t TickCount() override;
    core::TSystemTime SystemTime() override;
    core::TTimerId StartTimer(uint32_t intervalMs) override;
    void StopTimer(core::TTimerId timer) override;
    void ProcessPending() override;
    void WaitEvents(uint32_t maxMs) override;
    void RunLoop() override;
    void EndLoop() override;
    void WatchSessionEnd(core::TSessionEnd what) override; // platform/qt/SessionEnd.cpp
    int MessageBox(core::TWindowId owner, std::string_view caption, std::string_view text,
                   core::TMessageKind kind) override;
    core::TMemoryStatus MemoryStatus() override;
    std::string SettingsDirectory() override;
    std::string NumberGroupSeparator() override;
    int Density() override;
    core::TColor SystemColor(int index) override;
    void SetAccessibleNodes(core::TWindowId window, std::vector<core::TAccessibleNode> nodes) override;
    void AccessibleChanged(core::TWindowId window, uint32_t node, uint8_t changes) override;
    void Announce(core::TWindowId window, std::string_view text) override;
    bool ScreenReaderActive() override;
    void CloseMessageBoxes() override;
    core::TTextMetrics MeasureText(const core::TTypeface &, std::string_view) override { return {}; }
    void DrawText(core::TPixelSurface &, int, int, const core::TTypeface &, core::TColor, std::string_view,
                  const core::TRect &) override {}

    // The core's window of an id, or nothing.
    TQtWindow *Window(core::TWindowId id) const;

private:
    void bury();
    std::vector<QPointer<QWidget>> m_boxes; // the message boxes open, innermost last
    core::TPortClient *m_client = nullptr;
    std::map<core::TTimerId, std::unique_ptr<QTimer>> m_timers;
    std::vector<std::unique_ptr<QTimer>> m_stopped; // deleted once no timer's call is running
    int m_calls = 0;                                // timer calls running, nested in modal loops
    core::TTimerId m_nextTimer = 1;
    std::map<core::TWindowId, QPointer<QWidget>> m_windows;
    core::TWindowId m_nextWindow = 1;
};
