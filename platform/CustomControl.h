#pragma once
#include "platform/Control.h"
#include <set>

// A windowed, custom-drawn control: takes the keyboard focus (Tab, not the mouse), keeps the
// mouse while the left button is held, is erased with its form's colour before each paint.
class TCustomControl : public TControl {
    friend class TForm;

public:
    explicit TCustomControl(TForm *owner);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool v) { m_tabStop = v; }
    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int v);
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // Paints now (erase, then Paint) when the form shows; otherwise nothing.
    void Repaint();
    bool Focused() const;
    // Takes the focus in its form, as a click on a control that takes it by the mouse does.
    void SetFocus();
    bool WantsMouse() const override { return true; }

protected:
    virtual void KeyDown(Word &key, TShiftState shift);
    virtual void KeyUp(Word &key, TShiftState shift);
    virtual void DoEnter();
    virtual void DoExit();
    // A press that gives the control the focus (a push button), or not (the colour button).
    virtual bool FocusOnClick() const { return false; }
    bool Opaque() const override { return true; }
    // A key the focused control is given: true when it keeps it, false when the form is to see
    // it (Esc, accelerators). By default it keeps what KeyDown did not set to 0, and Space
    // and Enter.
    virtual bool HandleKeyDown(Word key, TShiftState shift, bool repeat);
    virtual void HandleKeyUp(Word key, TShiftState shift);
    virtual void FocusChanged(bool in);

private:
    bool m_tabStop = true;
    int m_tabOrder = 0;
    std::set<Word> m_keysDown; // keys whose press this control saw
};
