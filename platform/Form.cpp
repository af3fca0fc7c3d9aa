#include "platform/Form.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/CustomControl.h"
#include "platform/Modal.h"
#include "platform/QtAccess.h"
#include "platform/ScreenCentre.h"
#include "platform/qt/QtConvert.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace {

// Moves a window with the pointer while the left button is held: the press offset is kept,
// and the release ends the move.
class PointerMove : public QObject {
public:
    PointerMove(QWidget *window, QPoint pressGlobal) : m_window(window), m_offset(pressGlobal - window->pos()) {}
    void run()
    {
        qApp->installEventFilter(this);
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            m_loop.exec();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(e);
            if (!(me->buttons() & Qt::LeftButton)) {
                m_loop.quit(); // the release went elsewhere
                break;
            }
            if (m_window)
                m_window->move(me->globalPosition().toPoint() - m_offset);
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
                m_loop.quit();
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
            if (!m_window || !m_window->isVisible())
                m_loop.quit();
            break;
        default: break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_offset;
    QEventLoop m_loop;
};

} // namespace

TForm::TForm() : QWidget(nullptr, Qt::Window)
{
    InstallAccessibility();
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    m_owned.clear();
    if (qApp)
        qApp->removeEventFilter(this);
}

void TForm::SetClientSize(int w, int h)
{
    setFixedSize(w, h);
}

void TForm::SetBorderStyle(TFormBorderStyle s)
{
    m_borderStyle = s;
    Qt::WindowFlags f;
    switch (s) {
    case bsNone: f |= Qt::Window | Qt::FramelessWindowHint; break;
    case bsDialog:
        f |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default: f |= Qt::Window; break;
    }
    setWindowFlags(f);
}

void TForm::SetFormKind(TFormKind kind)
{
    // Never the active window: a screen reader announces the game window alone at start.
    if (kind == fkSplash)
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
}

void TForm::SetOwnerForm(TForm *owner)
{
    m_ownerForm = owner;
}

void TForm::DragMove(TControl *handle, int x, int y)
{
    if (QWindow *w = windowHandle(); w && w->startSystemMove())
        return;
    PointerMove move(this, handle ? handle->mapToGlobal(QPoint(x, y)) : QCursor::pos());
    move.run();
}

void TForm::SetColor(TColor c)
{
    m_color = c;
    update();
}

TComponent *TForm::FindComponent(const std::string &name) const
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (TComponent *c : m_components)
        if (std::equal(c->Name.begin(), c->Name.end(), name.begin(), name.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return c;
    return nullptr;
}

void TForm::UpdateTabOrder()
{
    std::vector<TCustomControl *> order;
    for (TComponent *c : m_components)
        if (auto *cc = dynamic_cast<TCustomControl *>(c))
            order.push_back(cc);
    std::stable_sort(order.begin(), order.end(),
                     [](auto *a, auto *b) { return a->TabOrder() < b->TabOrder(); });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    PlaceAccessibleStops(this);
}

void TForm::FinishCreate()
{
    UpdateTabOrder();
    for (TComponent *c : m_components)
        if (auto *ctl = dynamic_cast<TControl *>(c))
            ctl->Loaded();
    if (OnCreate)
        Guarded([this] { OnCreate(this); });
}

void TForm::placeOnFirstShow()
{
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (Position != poScreenCenter)
        return;
    // Placed by the game itself: without a window manager nothing else would.
    CentreOnScreen(this);
}

void TForm::Show()
{
    placeOnFirstShow();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

void TForm::showEvent(QShowEvent *e)
{
    if (m_ownerForm && windowHandle() && m_ownerForm->windowHandle())
        windowHandle()->setTransientParent(m_ownerForm->windowHandle());
    placeOnFirstShow();
    QWidget::showEvent(e);
    // The first control in tab order that can take the focus gets it, as on activation; a
    // screen reader's stop is passed over.
    if (!focusWidget())
        focusNextChild();
    if (IsAccessibleStop(focusWidget()))
        focusNextChild();
}

bool TForm::runClose()
{
    TCloseAction action = caHide;
    bool ok = true;
    try {
        if (OnClose)
            OnClose(this, action);
    } catch (const std::exception &e) { // any error, as in every other handler
        ok = false;
        if (Application)
            Application->ShowException(e);
    }
    return ok && action != caNone;
}

bool TForm::Close()
{
    if (m_closing)
        return false;
    m_closing = true;
    const bool ok = runClose();
    m_closing = false;
    if (!ok)
        return false;
    hide();
    if (m_modalLoop && ModalResult == mrNone)
        SetModalResult(mrCancel);
    if (Application && Application->MainForm == this)
        Application->Terminate();
    return true;
}

void TForm::closeEvent(QCloseEvent *e)
{
    // The window system's close request (Alt+F4, the task list) goes through Close().
    e->ignore();
    Close();
}

void TForm::SetModalResult(int r)
{
    ModalResult = r;
    if (r != mrNone && m_modalLoop)
        m_modalLoop->quit();
}

int TForm::ShowModal()
{
    ModalResult = mrNone;
    // A close of the game window waits for the modal windows to end: this one does not open.
    if (CloseWaiting())
        return ModalResult = mrCancel;
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    m_modalLoop = &loop;
    TellAccessibleChanges();
    if (ModalResult == mrNone) {
        const ModalWindow open(this, [this] {
            if (!Close())
                SetModalResult(mrCancel);
        });
        loop.exec(QEventLoop::DialogExec);
    }
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return ModalResult;
}

void TForm::paintEvent(QPaintEvent *)
{
    core::TPixelSurface surface(width(), height(), WholeRatio(devicePixelRatioF()), false,
                                core::PixelOf(ColorToRGB(m_color)));
    TCanvas canvas(&surface);
    canvas.Font = m_font;
    m_canvas = &canvas;
    if (OnPaint)
        Guarded([this] { OnPaint(this); });
    m_canvas = nullptr;
    QPainter p(this);
    PaintSurface(p, surface);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_releaseTarget = nullptr;
        else if (event->type() == QEvent::MouseButtonRelease && routeRelease(w, static_cast<QMouseEvent *>(event)))
            return true;
    }
    // X repeats a held key as a release and a press at the same moment; Qt marks the pair only
    // when the press is already there as it reads the release, so the moment tells the rest.
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        auto *ke = static_cast<QKeyEvent *>(event);
        m_releasedKey = ke->key();
        m_releasedAt = ke->timestamp();
    }
    // Key preview: the form sees a key before the control it is meant for, once, at its
    // first delivery (to the form's focus widget, or to the form itself when nothing has
    // focus). The form's own focus widget, not the application's: keys can arrive while no
    // window counts as active yet, as right after a message box.
    if (event->type() == QEvent::KeyPress && KeyPreview && OnKeyDown && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        const bool first = w == (focusWidget() ? focusWidget() : this);
        if (first && w->window() == this) {
            auto *ke = static_cast<QKeyEvent *>(event);
            Word key = VirtualKeyFromQt(ke->key(), ke->modifiers());
            const bool outer = m_keyAutoRepeat; // a handler's wait may preview further keys
            // A key event made up by a program has no moment (0).
            m_keyAutoRepeat = ke->isAutoRepeat() ||
                              (ke->timestamp() != 0 && ke->key() == m_releasedKey && ke->timestamp() == m_releasedAt);
            Guarded([&] { OnKeyDown(this, key, ShiftFromQt(ke->modifiers())); });
            m_keyAutoRepeat = outer;
            if (key == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm::routeRelease(QWidget *receiver, QMouseEvent *e)
{
    // Qt hands a release to the widget the press went to. Only the left button holds the mouse
    // there; a right or middle release belongs to what is under the pointer (if it is in this
    // window at all), unless the left button is still down and holds the mouse.
    if (m_routingRelease || (e->button() != Qt::RightButton && e->button() != Qt::MiddleButton) ||
        (e->buttons() & Qt::LeftButton))
        return false;
    const QPointF global = e->globalPosition();
    const QPoint at = mapFromGlobal(global.toPoint());
    QWidget *target = nullptr;
    if (rect().contains(at)) {
        target = childAt(at);
        if (!target)
            target = this;
    }
    if (target == receiver) {
        m_releaseTarget = target;
        return false;
    }
    if (target && target == m_releaseTarget && receiver->isAncestorOf(target))
        return false; // passed on to its parents by the target, which did not take it
    if (target) {
        QMouseEvent moved(e->type(), target->mapFromGlobal(global), QPointF(at), global, e->button(), e->buttons(),
                          e->modifiers(), e->pointingDevice());
        m_routingRelease = true;
        QApplication::sendEvent(target, &moved);
        m_routingRelease = false;
    }
    return true;
}

bool TForm::offerDialogChar(QChar ch)
{
    for (TComponent *c : m_components)
        if (auto *ctl = dynamic_cast<TControl *>(c))
            if (ctl->DialogChar(ch))
                return true;
    return false;
}

bool TForm::pressDialogButton(bool cancel)
{
    for (TComponent *c : m_components)
        if (auto *b = dynamic_cast<TButton *>(c))
            if ((cancel ? b->Cancel : b->Default()) && b->isVisible() && b->isEnabled()) {
                Guarded([b] { b->Click(); });
                return true;
            }
    return false;
}

void TForm::keyPressEvent(QKeyEvent *e)
{
    // Enter presses the default button, Esc the cancel button, wherever the focus is.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && pressDialogButton(false))
        return;
    if (plain && e->key() == Qt::Key_Escape && pressDialogButton(true))
        return;
    // Reached when the focused control takes no characters (or nothing has focus): the typed
    // character is offered to the controls in turn. Space is never an accelerator.
    const QString text = e->text();
    QChar ch = text.size() == 1 ? text.at(0) : QChar();
    if ((e->modifiers() & Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z && (ch.isNull() || !ch.isPrint()))
        ch = QChar(e->key()).toLower();
    if (!ch.isNull() && ch.isPrint() && ch != QLatin1Char(' ') && !(e->modifiers() & Qt::ControlModifier)) {
        bool taken = false;
        Guarded([&] { taken = offerDialogChar(ch); });
        if (taken)
            return;
    }
    QWidget::keyPressEvent(e);
}

bool TForm::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Alt+letter must reach keyPressEvent rather than a shortcut map.
        auto *ke = static_cast<QKeyEvent *>(e);
        if (ke->modifiers() & Qt::AltModifier) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

std::vector<TForm *> ShownForms()
{
    std::vector<TForm *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (TForm *f = FormOf(w); f && f->Visible())
            shown.push_back(f);
    return shown;
}
