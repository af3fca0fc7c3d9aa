#pragma once
#include "platform/Control.h"
#include <QSet>

// A windowed, custom-drawn control: takes the keyboard focus (Tab, not the mouse), keeps the
// mouse while the left button is held, is erased with its parent's colour before each paint.
class TCustomControl : public TControl {
    Q_OBJECT
public:
    explicit TCustomControl(TForm *owner);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool v);
    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int v);
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // Paints now (erase, then Paint) when the control has a window; otherwise nothing.
    void Repaint();

protected:
    virtual void KeyDown(Word &key, TShiftState shift);
    virtual void KeyUp(Word &key, TShiftState shift);
    virtual void DoEnter();
    virtual void DoExit();
    bool WantsMouse() const override { return true; }

    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void keyReleaseEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    bool m_tabStop = true;
    int m_tabOrder = 0;
    QSet<int> m_keysDown; // keys whose press this control saw
};
