#pragma once
#include "platform/Port.h"
#include <QWidget>
#include <memory>

class TQtPort;
class TQtWindowAccess;

// One top-level window of the core: shows the core's surface at its ratio, and hands the window
// system's input, close requests and activation to the port's client.
class TQtWindow : public QWidget {
public:
    TQtWindow(TQtPort &port, core::TWindowId id, const core::TWindowStyle &style);
    ~TQtWindow() override;

    core::TWindowId Id() const { return m_id; }
    const core::TWindowStyle &Style() const { return m_style; }
    void SetSurface(const core::TPixelSurface *surface);
    const core::TPixelSurface *Surface() const { return m_surface; }
    void ShowWindow(bool shown);
    void SetModal(bool modal);
    void MoveByPointer(int x, int y);
    // From now on nothing reaches the client: the core has destroyed the window.
    void Detach()
    {
        m_detached = true;
        m_surface = nullptr; // the core's, and going with the window
    }
    TQtWindowAccess &Access() { return *m_access; }
    core::TPortClient *Client() const;

protected:
    QPaintEngine *paintEngine() const override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void mouse(QMouseEvent *e, int kind, core::TShiftState extra);
    bool readyForX();
    void putToX(const QRegion &region);
    void putBandToX(const core::TPixelSurface &band, const core::TRect &part, const QRegion &region);
    static constexpr int PutPixels = 16 * 1024;   // pixels a request, well within the server's limit
    static constexpr int BandPixels = 16 * 1024;  // device pixels the core paints at once
    TQtPort &m_port;
    const core::TWindowId m_id;
    const core::TWindowStyle m_style;
    const core::TPixelSurface *m_surface = nullptr;
    std::unique_ptr<TQtWindowAccess> m_access;
    bool m_detached = false;
    bool m_shownOnce = false;
    bool m_onX = false;   // its pixels go from the surface to the X server, without Qt's copy
    uint32_t m_xgc = 0;   // the graphics context they are put with, made at the first paint
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};

// From now on the window system's close request to a window beneath an application-modal one,
// which Qt drops, is taken first and told to the client (under X).
void WatchCloseUnderModal();

// From now on the parts of a window that X reports uncovered are painted by the client anew.
void WatchExposures();
