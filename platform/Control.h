#pragma once
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include <QWidget>

class TForm;

using TMouseEvent = std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject *Sender, Word &Key, TShiftState Shift)>;

// A control of a form: placed by Left/Top/Width/Height in its parent's client area, drawn in
// creation (z-) order over the form. A left press marks a click pending, the release inside
// the control clicks, the second press of a double click raises OnDblClick instead.
// The widget beneath is the layer's own: code above the layer sees the control's interface
// alone (tests reach the widget through platform/QtAccess.h).
class TControl : private QWidget, public TComponent {
    Q_OBJECT
    friend class TForm;
    friend class TBevel;
    friend class TButton;
    friend class TCustomControl;
    friend class TImage;
    friend class TLabel;
    friend class TMemo;
    friend class TPaintBox;
    friend class TShape;
    friend QWidget *AsWidget(TControl *control);
    friend const QWidget *AsWidget(const TControl *control);
    friend TControl *ControlOf(QObject *object);

public:
    explicit TControl(TForm *owner);

    TForm *Owner() const { return m_owner; }
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    virtual void SetBounds(int l, int t, int w, int h);
    TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
    TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }

    // Visible and enabled as set, whether or not the form is shown: the widget's own flags.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v);
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool v);
    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // An accelerator character offered by the form; true when the control takes it.
    virtual bool DialogChar(QChar) { return false; }
    // Called once after the form's description has been read.
    virtual void Loaded() {}

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

protected:
    virtual void Paint(TCanvas &) {}
    virtual void EnabledChanged() { update(); }
    virtual void CaptionChanged() { update(); }
    virtual void FontChanged() { update(); }
    virtual void ColorChanged() { update(); }
    // A control without mouse handlers lets the press through to what holds it.
    virtual bool WantsMouse() const { return OnClick || OnDblClick || OnMouseDown || OnMouseUp; }

    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void applyHint();
    TForm *m_owner;
    bool m_showHint = true;
    bool m_clickPending = false;
    QString m_hint;
    QString m_caption;
    TFont m_font;
    TColor m_color = clBtnFace;
};

