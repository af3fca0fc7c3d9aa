#include "platform/qt/QtWindow.h"
#include "platform/StartupTrace.h"
#include "platform/qt/QtAccessible.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/ScreenCentre.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace {

enum { Press, Release, Move };

Qt::WindowFlags flagsOf(const core::TWindowStyle &s)
{
    // Never the active window: a screen reader announces the game window alone at start.
    if (s.Splash)
        return Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    // Above the others and never active, as Qt's own tool tips are shown.
    if (s.Hint)
        return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    if (s.Frameless)
        return Qt::Window | Qt::FramelessWindowHint;
    if (s.Dialog)
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    return Qt::Window;
}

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
            return true;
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

// Qt drops the window manager's close request (Alt+F4, a task list's close) to a window beneath
// an application-modal one. Under X it is taken here, before Qt drops it, and told as the
// window's close request.
class CloseUnderModal : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !QApplication::activeModalWidget())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *cm = static_cast<const xcb_client_message_event_t *>(message);
        if (cm->format != 32 || !interned() || cm->type != m_protocols || cm->data.data32[0] != m_delete)
            return false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *window = dynamic_cast<TQtWindow *>(w);
            if (!window || !window->internalWinId() || WId(cm->window) != window->internalWinId())
                continue;
            if (window == QApplication::activeModalWidget())
                return false; // not blocked: Qt hands it on itself
            if (core::TPortClient *client = window->Client())
                client->CloseRequest(window->Id());
            return true;
        }
        return false;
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

// When X reports part of a window uncovered, Qt refills it from its own copy without painting.
// The pixels the window system lost are the core's to paint anew (what was drawn straight to the
// screen is gone there), so that part is asked for as a paint before Qt refills it.
class ExposeAsPaint : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_EXPOSE)
            return false;
        const auto *expose = static_cast<const xcb_expose_event_t *>(message);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *window = dynamic_cast<TQtWindow *>(w);
            if (!window || !window->internalWinId() || WId(expose->window) != window->internalWinId())
                continue;
            if (window->testAttribute(Qt::WA_PaintOnScreen))
                break; // Qt's own expose paints it anew
            const qreal ratio = window->devicePixelRatioF();
            const QRect lost =
                QRectF(expose->x / ratio, expose->y / ratio, expose->width / ratio, expose->height / ratio).toAlignedRect();
            window->update(lost.intersected(window->rect()));
            break;
        }
        return false; // Qt goes on to refill the window, now painting that part anew
    }
};

xcb_connection_t *XConnection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether a visual of the screen is 24-bit RGB of 8 bits a colour, the core's pixel layout.
bool IsRgb24(const xcb_screen_t *screen, xcb_visualid_t visual)
{
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == visual)
                return d.data->depth == 24 && v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                       v.data->blue_mask == 0xFF;
    return false;
}

// Whether the core's pixels can go to the X server as they are: 32-bit pixels of 0xAARRGGBB in
// the client's byte order, for the screen's 24-bit visual of 8 bits a colour.
bool PixelsAsX()
{
    static const bool as = [] {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        xcb_connection_t *c = XConnection();
        const xcb_setup_t *setup = c ? xcb_get_setup(c) : nullptr;
        if (!setup || setup->image_byte_order != (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                                                : XCB_IMAGE_ORDER_MSB_FIRST))
            return false;
        bool bpp32 = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == 24)
                bpp32 = f.data->bits_per_pixel == 32;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
        return bpp32 && screen && screen->root_depth == 24 && IsRgb24(screen, screen->root_visual);
    }();
    return as;
}

// Whether the native window was made with such a visual (Qt may choose another).
bool TakesPixelsAsX(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const xcb_visualid_t visual = a ? a->visual : 0;
    free(a);
    return IsRgb24(xcb_setup_roots_iterator(xcb_get_setup(c)).data, visual);
}

} // namespace

void WatchExposures()
{
    static ExposeAsPaint *filter = nullptr;
    if (!filter && qApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        filter = new ExposeAsPaint;
        qApp->installNativeEventFilter(filter);
    }
}

void WatchCloseUnderModal()
{
    static CloseUnderModal *filter = nullptr;
    if (!filter && qApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        filter = new CloseUnderModal;
        qApp->installNativeEventFilter(filter);
    }
}

TQtWindow::TQtWindow(TQtPort &port, core::TWindowId id, const core::TWindowStyle &style)
    : QWidget(nullptr, flagsOf(style)), m_port(port), m_id(id), m_style(style),
      m_access(std::make_unique<TQtWindowAccess>(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Under X the window's pixels are the core's surface alone: Qt keeps no copy of its own
    // (a backing store as large as the window), and what the server loses it exposes again.
    if (PixelsAsX()) {
        m_onX = true;
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // Keys come to the window itself; the focus among its controls is the core's.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // hover moves, for the hints
    if (style.Splash || style.Hint)
        setAttribute(Qt::WA_ShowWithoutActivating);
    WatchCloseUnderModal();
    WatchExposures();
    if (Tracing())
        setProperty("coreWindow", id); // the start-up trace names the window by its form
}

TQtWindow::~TQtWindow()
{
    m_access->SetNodes({}); // while the nodes can still find their window
    if (m_xgc)
        if (xcb_connection_t *c = XConnection())
            xcb_free_gc(c, m_xgc);
}

QPaintEngine *TQtWindow::paintEngine() const
{
    return m_onX ? nullptr : QWidget::paintEngine();
}

core::TPortClient *TQtWindow::Client() const
{
    return m_detached ? nullptr : m_port.Client();
}

void TQtWindow::SetSurface(const core::TPixelSurface *surface)
{
    m_surface = surface;
    update();
}

void TQtWindow::ShowWindow(bool shown)
{
    if (!shown) {
        hide();
        return;
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Kept above its owner by the window manager, without a task-list entry of its own.
        if (QWidget *owner = m_port.WidgetOf(m_style.Owner)) {
            winId();
            owner->winId();
            if (windowHandle() && owner->windowHandle())
                windowHandle()->setTransientParent(owner->windowHandle());
        }
        // Placed by the program itself: without a window manager nothing else would.
        if (m_style.Centred)
            CentreOnScreen(this);
    }
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        if (!m_style.Splash && !m_style.Hint) // they take no focus
            activateWindow();
    }
    // The core takes a window as active until told otherwise; one the window system does not
    // activate (a compositor that gives no window the keyboard) shows as inactive. Activation
    // that comes later is told as it comes.
    if (!isActiveWindow())
        if (core::TPortClient *client = Client())
            client->ActiveChanged(m_id, false);
}

void TQtWindow::SetModal(bool modal)
{
    const Qt::WindowModality want = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() == want)
        return;
    // Qt takes a new modality only at the next showing.
    const bool shown = isVisible();
    if (shown)
        hide();
    setWindowModality(want);
    if (shown)
        show();
}

void TQtWindow::MoveByPointer(int x, int y)
{
    if (QWindow *w = windowHandle(); w && w->startSystemMove())
        return;
    PointerMove move(this, mapToGlobal(QPoint(x, y)));
    move.run();
}

void TQtWindow::paintEvent(QPaintEvent *e)
{
    const QRect r = e->rect();
    const core::TRect dirty = core::Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    core::TPortClient *client = Client();
    if (m_onX && !redirected(nullptr)) { // a grab paints through Qt
        if (!readyForX())
            return;
        // Band after band straight to the server: no copy of the window is kept at all.
        if (client && std::abs(devicePixelRatioF() - m_port.Density()) < 0.01 &&
            client->PaintBands(m_id, dirty, BandPixels,
                               [&](const core::TPixelSurface &band, const core::TRect &part) {
                                   putBandToX(band, part, e->region());
                               })) {
            xcb_flush(XConnection());
            return;
        }
        if (client)
            client->Paint(m_id, dirty);
        putToX(e->region());
        return;
    }
    if (client)
        client->Paint(m_id, dirty);
    QPainter p(this);
    if (!m_surface || m_surface->Empty()) {
        p.fillRect(r, Qt::black);
        return;
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    PaintSurface(p, *m_surface, e->region());
}

bool TQtWindow::readyForX()
{
    xcb_connection_t *c = XConnection();
    const xcb_window_t window = xcb_window_t(winId());
    if (!c || !window)
        return false;
    if (!m_xgc) {
        if (!TakesPixelsAsX(c, window)) {
            // Through Qt after all, with a backing store of its own.
            m_onX = false;
            setAttribute(Qt::WA_PaintOnScreen, false);
            update();
            return false;
        }
        m_xgc = xcb_generate_id(c);
        const uint32_t noExposures = 0;
        xcb_create_gc(c, m_xgc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    return true;
}

void TQtWindow::putBandToX(const core::TPixelSurface &band, const core::TRect &part, const QRegion &region)
{
    xcb_connection_t *c = XConnection();
    const xcb_window_t window = xcb_window_t(winId());
    const int k = band.Ratio();
    std::vector<uint32_t> rows;
    for (const QRect &r : region) {
        // This band's share of the part of the region, in device pixels of the band.
        const int l = std::max(r.left(), part.Left), t = std::max(r.top(), part.Top);
        const int w = (std::min(r.right() + 1, part.Right) - l) * k, h = (std::min(r.bottom() + 1, part.Bottom) - t) * k;
        if (w <= 0 || h <= 0)
            continue;
        const int bx = (l - part.Left) * k, by = (t - part.Top) * k;
        const int step = std::max(1, PutPixels / w);
        for (int y = 0; y < h; y += step) {
            const int n = std::min(step, h - y);
            const uint32_t *data = band.Row(by + y) + bx;
            if (w != band.DeviceWidth()) { // rows that do not lie one after another
                rows.resize(size_t(w) * size_t(n));
                for (int row = 0; row < n; ++row)
                    std::copy_n(band.Row(by + y + row) + bx, w, rows.data() + size_t(row) * size_t(w));
                data = rows.data();
            }
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, m_xgc, uint16_t(w), uint16_t(n), int16_t(l * k),
                          int16_t(t * k + y), 0, 24, uint32_t(w) * uint32_t(n) * 4, reinterpret_cast<const uint8_t *>(data));
        }
    }
}

void TQtWindow::putToX(const QRegion &region)
{
    xcb_connection_t *c = XConnection();
    const xcb_window_t window = xcb_window_t(winId());
    // The surface in device pixels of the window; one of another ratio (the window moved to a
    // screen of another density) is scaled as Qt would draw it.
    QImage image;
    if (m_surface && !m_surface->Empty())
        image = QImage(reinterpret_cast<const uchar *>(m_surface->Row(0)), m_surface->DeviceWidth(),
                       m_surface->DeviceHeight(), qsizetype(m_surface->DeviceWidth()) * 4, QImage::Format_RGB32);
    const qreal ratio = devicePixelRatioF();
    const int k = m_surface ? m_surface->Ratio() : 1;
    if (!image.isNull() && std::abs(ratio - k) > 0.01)
        image = image.scaled((QSizeF(m_surface->Width(), m_surface->Height()) * ratio).toSize());
    // Each part in bands of rows, each request well within the server's limit: rows that span
    // the whole image go as they lie, others through a small buffer (black outside the image).
    constexpr int Chunk = PutPixels;
    std::vector<uint32_t> rows;
    for (const QRect &r : region) {
        const QRect d = QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
        const QRect in = d.intersected(image.rect());
        const int w = d.width();
        if (w <= 0)
            continue;
        const int band = std::max(1, Chunk / w);
        for (int y = d.top(); y <= d.bottom(); y += band) {
            const int h = std::min(band, d.bottom() + 1 - y);
            const uchar *data;
            if (in == d && w == image.width() && image.format() == QImage::Format_RGB32) {
                data = image.constScanLine(y);
            } else {
                rows.assign(size_t(w) * size_t(h), 0xFF000000u);
                for (int row = std::max(y, in.top()); row < std::min(y + h, in.bottom() + 1); ++row)
                    std::copy_n(reinterpret_cast<const uint32_t *>(image.constScanLine(row)) + in.left(), in.width(),
                                rows.data() + size_t(row - y) * size_t(w) + (in.left() - d.left()));
                data = reinterpret_cast<const uchar *>(rows.data());
            }
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, m_xgc, uint16_t(w), uint16_t(h), int16_t(d.left()),
                          int16_t(y), 0, 24, uint32_t(w) * uint32_t(h) * 4, data);
        }
    }
    xcb_flush(c);
}

void TQtWindow::mouse(QMouseEvent *e, int kind, core::TShiftState extra)
{
    core::TPortClient *client = Client();
    const auto button = MouseButtonFromQt(e->button());
    if (!client || (kind != Move && !button))
        return;
    const QPoint at = e->position().toPoint();
    const core::TMouseInput input{m_id, button.value_or(core::mbLeft), at.x(), at.y(),
                                  core::TShiftState(ShiftFromQt(e->modifiers(), e->buttons()) | extra)};
    if (kind == Press)
        client->MouseDown(input);
    else if (kind == Release)
        client->MouseUp(input);
    else
        client->MouseMove(input);
}

void TQtWindow::mousePressEvent(QMouseEvent *e) { mouse(e, Press, 0); }
// Qt's double click comes as press, release, double click, release: the double click is the
// second press.
void TQtWindow::mouseDoubleClickEvent(QMouseEvent *e) { mouse(e, Press, core::ssDouble); }
void TQtWindow::mouseReleaseEvent(QMouseEvent *e) { mouse(e, Release, 0); }
void TQtWindow::mouseMoveEvent(QMouseEvent *e) { mouse(e, Move, 0); }

void TQtWindow::keyPressEvent(QKeyEvent *e)
{
    core::TPortClient *client = Client();
    if (!client)
        return;
    // X repeats a held key as a release and a press at the same moment; Qt marks the pair only
    // when the press is already there as it reads the release, so the moment tells the rest.
    // A key event made up by a program has no moment (0).
    const bool repeat = e->isAutoRepeat() ||
                        (e->timestamp() != 0 && e->key() == m_releasedKey && e->timestamp() == m_releasedAt);
    core::TKeyInput input{m_id, VirtualKeyFromQt(e->key(), e->modifiers()), ShiftFromQt(e->modifiers()), repeat,
                          e->text().toStdString()};
    client->KeyDown(input);
}

void TQtWindow::keyReleaseEvent(QKeyEvent *e)
{
    m_releasedKey = e->key();
    m_releasedAt = e->timestamp();
    if (core::TPortClient *client = Client())
        client->KeyUp(core::TKeyInput{m_id, VirtualKeyFromQt(e->key(), e->modifiers()), ShiftFromQt(e->modifiers()),
                                      e->isAutoRepeat(), e->text().toStdString()});
}

void TQtWindow::closeEvent(QCloseEvent *e)
{
    // Whether and when the window closes is the core's answer.
    e->ignore();
    if (core::TPortClient *client = Client())
        client->CloseRequest(m_id);
}

void TQtWindow::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        if (active)
            m_access->Activated();
        if (core::TPortClient *client = Client())
            client->ActiveChanged(m_id, active);
    }
    QWidget::changeEvent(e);
}

bool TQtWindow::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Every key is the core's: none goes to a shortcut map.
        e->accept();
        return true;
    case QEvent::KeyPress:
        // Tab too: the window has no children of Qt's to move the focus among.
        keyPressEvent(static_cast<QKeyEvent *>(e));
        return true;
    default: return QWidget::event(e);
    }
}
