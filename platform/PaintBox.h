#pragma once
#include "platform/Control.h"
#include <QAbstractNativeEventFilter>
#include "platform/core/Surface.h"
#include <memory>

// An area that draws nothing itself. What is drawn on its canvas is shown at once but not kept:
// the next repaint of its area from any other cause shows what lies beneath again (a repaint of
// part of it wipes that part only). Rendering the window into a picture (QWidget::grab) paints it
// too, so a grab shows the box blank; the screen itself is read with QScreen::grabWindow.
// When the window system reports part of the window uncovered (an X expose), Qt refills it from
// its own copy without painting; the box takes that report as a repaint of the part it touches.
class TPaintBox : public TControl, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TPaintBox(TForm *owner);
    TCanvas &Canvas();
    // True while some of what was drawn is still on the screen.
    bool HoldsDrawing() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    bool overlayEmpty() const;
    core::TPixelSurface m_overlay;
    std::unique_ptr<TCanvas> m_canvas;
    bool m_ownRepaint = false;
    bool m_drawn = false;
};
