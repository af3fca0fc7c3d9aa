#include "platform/Button.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/qt/QtConvert.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TButton::TButton(TForm *owner) : TCustomControl(owner)
{
    // Unlike the colour button, a push button takes the focus when clicked.
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::Click()
{
    if (ModalResult != 0 && Owner())
        Owner()->SetModalResult(ModalResult);
    TControl::Click();
}

void TButton::setDown(bool v)
{
    if (v == m_down)
        return;
    m_down = v;
    update();
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        m_mouseHeld = true;
        setFocus(Qt::MouseFocusReason);
        setDown(true);
    }
    TControl::MouseDown(button, shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        m_mouseHeld = false;
        setDown(false);
    }
    TControl::MouseUp(button, shift, x, y);
}

void TButton::mouseMoveEvent(QMouseEvent *e)
{
    // Held down, the button looks pressed only while the pointer is over it.
    if (m_mouseHeld)
        setDown(rect().contains(e->position().toPoint()));
}

void TButton::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!e->isAutoRepeat()) {
            m_spaceHeld = true;
            setDown(true);
        }
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Guarded([this] { Click(); });
        return;
    }
    e->ignore(); // Esc, Tab, accelerators: the form's business
}

void TButton::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && m_spaceHeld) {
        m_spaceHeld = false;
        setDown(false);
        Guarded([this] { Click(); });
        return;
    }
    e->ignore();
}

void TButton::focusOutEvent(QFocusEvent *e)
{
    m_spaceHeld = false;
    if (!m_mouseHeld)
        setDown(false);
    TCustomControl::focusOutEvent(e);
}

void TButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Owner() ? Owner()->Color() : clBtnFace));
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.text = Caption();
    const QFont f = Font().ToQFont();
    p.setFont(f);
    opt.fontMetrics = QFontMetrics(f);
    opt.palette.setColor(QPalette::ButtonText, ToQColor(Font().Color));
    if (m_default || hasFocus())
        opt.features |= QStyleOptionButton::DefaultButton;
    opt.state |= m_down ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hasFocus())
        opt.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
}
