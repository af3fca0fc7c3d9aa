#pragma once
#include "platform/Control.h"
#include <QImage>
#include <memory>

// An area that draws nothing itself. What is drawn on its canvas is shown at once but not kept:
// the next repaint of its area from any other cause shows what lies beneath again.
class TPaintBox : public TControl {
    Q_OBJECT
public:
    explicit TPaintBox(TForm *owner);
    TCanvas &Canvas();
    bool HoldsDrawing() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_overlay;
    std::unique_ptr<TCanvas> m_canvas;
    bool m_ownRepaint = false;
    bool m_drawn = false;
};
