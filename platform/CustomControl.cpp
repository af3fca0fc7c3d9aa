#include "platform/CustomControl.h"
#include "platform/Application.h"
#include "platform/Form.h"

TCustomControl::TCustomControl(TForm *owner) : TControl(owner)
{
    if (owner)
        m_tabOrder = owner->NextTabOrder();
}

void TCustomControl::SetTabOrder(int v)
{
    m_tabOrder = v;
}

void TCustomControl::Repaint()
{
    // Painted with the window's next paint, which the port gives before its next input.
    Invalidate();
}

bool TCustomControl::Focused() const
{
    return Owner() && Owner()->ActiveControl() == this;
}

void TCustomControl::SetFocus()
{
    if (Owner())
        Owner()->focusControl(this);
}

void TCustomControl::KeyDown(Word &key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TCustomControl::KeyUp(Word &key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TCustomControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TCustomControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

bool TCustomControl::HandleKeyDown(Word key, TShiftState shift, bool repeat)
{
    if (!repeat)
        m_keysDown.insert(key);
    const Word original = key;
    Guarded([&] { KeyDown(key, shift); });
    // Keys the control does not use go on to the form (accelerator characters).
    return key == 0 || original == VK_SPACE || original == VK_RETURN;
}

void TCustomControl::HandleKeyUp(Word key, TShiftState shift)
{
    // A release whose press went elsewhere is not ours: Enter that dismissed a message box
    // must not go on to click the button that gets the focus back.
    if (!m_keysDown.erase(key))
        return;
    Guarded([&] { KeyUp(key, shift); });
}

void TCustomControl::FocusChanged(bool in)
{
    if (!in)
        m_keysDown.clear();
    Guarded([&] {
        if (in)
            DoEnter();
        else
            DoExit();
    });
}
