#pragma once
#include "platform/CustomControl.h"

// A classic push button: a raised face with the caption centred, sunk while pressed, a focus
// rectangle and a black rim when it is the default. Its ModalResult is handed to the owner
// form when it is clicked, which ends a modal showing; the form presses its Default button on
// Enter and its Cancel button on Esc.
class TButton : public TCustomControl {
public:
    explicit TButton(TForm *owner);
    int ModalResult = 0;
    bool Default() const { return m_default; }
    void SetDefault(bool v) { m_default = v; Invalidate(); }
    bool Cancel = false;
    bool Down() const { return m_down; } // drawn pressed

    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

protected:
    void Paint(TCanvas &canvas) override;
    bool HandleKeyDown(Word key, TShiftState shift, bool repeat) override;
    void HandleKeyUp(Word key, TShiftState shift) override;
    void FocusChanged(bool in) override;

private:
    void setDown(bool v);
    bool m_default = false;
    bool m_down = false;
    bool m_mouseHeld = false;
    bool m_spaceHeld = false;
};
