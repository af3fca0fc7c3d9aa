#pragma once
#include "platform/Port.h"
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class QTimer;

// The port on Qt 6: the time, the timers, the event loop, the message box and the machine's
// figures. The forms are still widgets of their own, painted and fed by Qt directly: the
// window, surface, input and accessibility calls have nothing to do yet, and text is drawn by
// the canvas.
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
    core::TWindowId CreateWindow(const core::TWindowStyle &) override { return 0; }
    void DestroyWindow(core::TWindowId) override {}
    void SetWindowTitle(core::TWindowId, std::string_view) override {}
    void SetWindowSize(core::TWindowId, int, int) override {}
    void SetWindowModal(core::TWindowId, bool) override {}
    void ShowWindow(core::TWindowId, bool) override {}
    void SetWindowSurface(core::TWindowId, const core::TPixelSurface *) override {}
    void Invalidate(core::TWindowId, const core::TRect &) override {}
    void PlaceWindow(core::TWindowId, core::TWindowId, int, int) override {}
    void MoveByPointer(core::TWindowId, int, int) override {}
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
    void SetAccessibleNodes(core::TWindowId, std::vector<core::TAccessibleNode>) override {}
    void AccessibleChanged(core::TWindowId, uint32_t, uint8_t) override {}
    void Announce(core::TWindowId, std::string_view) override {}
    core::TTextMetrics MeasureText(const core::TTypeface &, std::string_view) override { return {}; }
    void DrawText(core::TPixelSurface &, int, int, const core::TTypeface &, core::TColor, std::string_view,
                  const core::TRect &) override {}

private:
    void bury();
    core::TPortClient *m_client = nullptr;
    std::map<core::TTimerId, std::unique_ptr<QTimer>> m_timers;
    std::vector<std::unique_ptr<QTimer>> m_stopped; // deleted once no timer's call is running
    int m_calls = 0;                                // timer calls running, nested in modal loops
    core::TTimerId m_nextTimer = 1;
    std::map<core::TWindowId, QPointer<QWidget>> m_windows;
    core::TWindowId m_nextWindow = 1;
};
