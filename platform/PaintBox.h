#pragma once
#include "platform/Control.h"
#include <QImage>
#include <memory>

// An area that draws nothing itself. What is drawn on its canvas is shown at once but not kept:
// the next repaint of its area from any other cause shows what lies beneath again (a repaint of
// part of it wipes that part only). Rendering the window into a picture (QWidget::grab) paints it
// too, so a grab shows the box blank; the screen itself is read with QScreen::grabWindow.
class TPaintBox : public TControl {
    Q_OBJECT
public:
    explicit TPaintBox(TForm *owner);
    TCanvas &Canvas();
    // True while some of what was drawn is still on the screen.
    bool HoldsDrawing() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool overlayEmpty() const;
    QImage m_overlay;
    std::unique_ptr<TCanvas> m_canvas;
    bool m_ownRepaint = false;
    bool m_drawn = false;
};
