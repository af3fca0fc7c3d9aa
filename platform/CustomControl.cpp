#include "platform/CustomControl.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/qt/QtConvert.h"
#include <QKeyEvent>
#include <QPainter>

TCustomControl::TCustomControl(TForm *owner) : TControl(owner)
{
    setFocusPolicy(Qt::TabFocus);
    if (owner)
        m_tabOrder = owner->NextTabOrder();
}

void TCustomControl::SetTabStop(bool v)
{
    m_tabStop = v;
    setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus);
}

void TCustomControl::SetTabOrder(int v)
{
    m_tabOrder = v;
    if (Owner())
        Owner()->UpdateTabOrder();
}

void TCustomControl::Repaint()
{
    if (isVisible())
        repaint();
}

void TCustomControl::paintEvent(QPaintEvent *)
{
    const TForm *form = Owner();
    core::TPixelSurface surface(width(), height(), WholeRatio(devicePixelRatioF()), false,
                                core::PixelOf(ColorToRGB(form ? form->Color() : clBtnFace)));
    TCanvas canvas(&surface);
    canvas.Font = Font();
    Guarded([&] { Paint(canvas); });
    QPainter p(this);
    PaintSurface(p, surface);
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

void TCustomControl::keyPressEvent(QKeyEvent *e)
{
    if (!e->isAutoRepeat())
        m_keysDown.insert(e->key());
    Word key = VirtualKeyFromQt(e->key(), e->modifiers());
    const Word original = key;
    Guarded([&] { KeyDown(key, ShiftFromQt(e->modifiers())); });
    // Keys the control does not use go on to the form (accelerator characters).
    if (key != 0 && original != VK_SPACE && original != VK_RETURN)
        e->ignore();
}

void TCustomControl::keyReleaseEvent(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    // A release whose press went elsewhere is not ours: Enter that dismissed a message box
    // must not go on to click the button that gets the focus back.
    if (!m_keysDown.remove(e->key())) {
        e->ignore();
        return;
    }
    Word key = VirtualKeyFromQt(e->key(), e->modifiers());
    Guarded([&] { KeyUp(key, ShiftFromQt(e->modifiers())); });
}

void TCustomControl::focusInEvent(QFocusEvent *)
{
    Guarded([&] { DoEnter(); });
}

void TCustomControl::focusOutEvent(QFocusEvent *)
{
    m_keysDown.clear();
    Guarded([&] { DoExit(); });
}
