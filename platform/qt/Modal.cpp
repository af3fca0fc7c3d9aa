#include "platform/Modal.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/QtAccess.h"
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Open {
    QPointer<QWidget> window;
    std::function<void()> close;
};

std::vector<Open *> g_open; // innermost last
QPointer<QWidget> g_waiting; // the form whose close waits
bool g_closeWaits = false;

void closeWaiting()
{
    if (!g_open.empty() || !g_closeWaits)
        return; // a modal window opened in the meantime: its end posts this again
    g_closeWaits = false;
    TForm *form = g_waiting ? FormOf(g_waiting.data()) : nullptr;
    g_waiting = nullptr;
    if (form)
        form->Close();
}

// Qt drops the window manager's close request (Alt+F4 on it, a task list's close) to a window
// beneath an application-modal one. Under X it is taken here, before Qt drops it, while a modal
// window is open over the main form.
class WindowManagerClose : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (g_open.empty() || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *cm = static_cast<const xcb_client_message_event_t *>(message);
        TForm *main = Application ? Application->MainForm : nullptr;
        QWidget *w = main ? AsWidget(main) : nullptr;
        if (!w || !w->internalWinId() || WId(cm->window) != w->internalWinId() || cm->format != 32)
            return false;
        if (!interned() || cm->type != m_protocols || cm->data.data32[0] != m_delete)
            return false;
        RequestClose(main);
        return true;
    }

private:
    bool interned()
    {
        if (m_protocols != XCB_ATOM_NONE)
            return true;
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return false;
        xcb_connection_t *c = x11->connection();
        m_protocols = intern(c, "WM_PROTOCOLS");
        m_delete = intern(c, "WM_DELETE_WINDOW");
        return m_protocols != XCB_ATOM_NONE && m_delete != XCB_ATOM_NONE;
    }
    static xcb_atom_t intern(xcb_connection_t *c, const char *name)
    {
        const auto cookie = xcb_intern_atom(c, 1, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, cookie, nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_delete = XCB_ATOM_NONE;
};

void watchWindowManagerClose()
{
    static WindowManagerClose *filter = nullptr;
    if (!filter && qApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        filter = new WindowManagerClose;
        qApp->installNativeEventFilter(filter);
    }
}

} // namespace

ModalWindow::ModalWindow(QWidget *window, std::function<void()> close)
{
    watchWindowManagerClose();
    g_open.push_back(new Open{window, std::move(close)});
}

ModalWindow::~ModalWindow()
{
    delete g_open.back();
    g_open.pop_back();
    // Posted: it runs once the handler that opened the outermost window has finished.
    if (g_open.empty() && g_closeWaits)
        QTimer::singleShot(0, qApp, closeWaiting);
}

bool ModalOpen()
{
    return !g_open.empty();
}

bool CloseWaiting()
{
    return g_closeWaits;
}

void RequestClose(TForm *form)
{
    if (!form || form->Closing() || g_closeWaits)
        return;
    if (g_open.empty()) {
        form->Close();
        return;
    }
    g_closeWaits = true;
    g_waiting = AsWidget(form);
    // Each close only ends its window's loop: the list changes when the loops return.
    const std::vector<Open *> open = g_open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->window && (*it)->close)
            (*it)->close();
}
