#pragma once
#include "platform/CustomControl.h"

// A system push button. Its ModalResult is handed to the owner form when it is clicked, which
// ends a modal showing; the form presses its Default button on Enter and its Cancel button on Esc.
class TButton : public TCustomControl {
    Q_OBJECT
public:
    explicit TButton(TForm *owner);
    int ModalResult = 0;
    bool Default() const { return m_default; }
    void SetDefault(bool v) { m_default = v; update(); }
    bool Cancel = false;

    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void keyReleaseEvent(QKeyEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;

private:
    void setDown(bool v);
    bool m_default = false;
    bool m_down = false;     // drawn pressed
    bool m_mouseHeld = false;
    bool m_spaceHeld = false;
};
