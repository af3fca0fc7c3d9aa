#include "platform/Control.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/qt/QtConvert.h"
#include <QMouseEvent>
#include <QPainter>

TControl::TControl(TForm *owner) : QWidget(owner), m_owner(owner)
{
    if (owner) {
        m_font = owner->Font();
        owner->RegisterComponent(this);
        m_showHint = owner->ShowHint();
    }
    setAttribute(Qt::WA_NoSystemBackground);
    applyHint();
    show(); // visible within its parent unless told otherwise
}

void TControl::SetBounds(int l, int t, int w, int h)
{
    setGeometry(l, t, std::max(w, 0), std::max(h, 0));
}

void TControl::SetVisible(bool v)
{
    QWidget::setVisible(v);
    AccessibleChanged(this);
}

void TControl::SetEnabled(bool v)
{
    if (v == Enabled())
        return;
    QWidget::setEnabled(v);
    EnabledChanged();
}

void TControl::SetHint(const QString &hint)
{
    m_hint = hint;
    applyHint();
}

void TControl::SetShowHint(bool show)
{
    m_showHint = show;
    applyHint();
}

void TControl::applyHint()
{
    setToolTip(m_showHint ? m_hint : QString());
}

void TControl::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    CaptionChanged();
    AccessibleChanged(this);
}

void TControl::SetFont(const TFont &font)
{
    m_font = font;
    FontChanged();
}

void TControl::SetColor(TColor color)
{
    m_color = color;
    ColorChanged();
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::paintEvent(QPaintEvent *)
{
    // Painted into pixels of its own, clear where it draws nothing, and laid over what lies beneath.
    core::TPixelSurface surface(width(), height(), WholeRatio(devicePixelRatioF()), true, 0);
    TCanvas canvas(&surface);
    canvas.Font = m_font;
    Guarded([&] { Paint(canvas); });
    QPainter p(this);
    PaintSurface(p, surface);
}

void TControl::mousePressEvent(QMouseEvent *e)
{
    if (!WantsMouse()) {
        e->ignore();
        return;
    }
    const auto button = MouseButtonFromQt(e->button());
    if (!button)
        return;
    const TMouseButton b = *button;
    if (b == mbLeft)
        m_clickPending = true;
    const QPoint pos = e->position().toPoint();
    Guarded([&] { MouseDown(b, ShiftFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y()); });
}

void TControl::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!WantsMouse()) {
        e->ignore();
        return;
    }
    const auto button = MouseButtonFromQt(e->button());
    if (!button)
        return;
    const TMouseButton b = *button;
    const QPoint pos = e->position().toPoint();
    if (b == mbLeft) {
        m_clickPending = false;
        Guarded([&] { DblClick(); });
    }
    Guarded([&] { MouseDown(b, ShiftFromQt(e->modifiers(), e->buttons()) | ssDouble, pos.x(), pos.y()); });
}

void TControl::mouseReleaseEvent(QMouseEvent *e)
{
    if (!WantsMouse()) {
        e->ignore();
        return;
    }
    const auto button = MouseButtonFromQt(e->button());
    if (!button)
        return;
    const TMouseButton b = *button;
    const QPoint pos = e->position().toPoint();
    if (b == mbLeft && m_clickPending) {
        m_clickPending = false;
        if (rect().contains(pos))
            Guarded([&] { Click(); });
    }
    Guarded([&] { MouseUp(b, ShiftFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y()); });
}
