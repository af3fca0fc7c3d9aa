#include "platform/qt/ScreenCentre.h"
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

QMargins g_lastFrame; // the frame of the last framed window shown

bool framed(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return !(w->windowFlags() & Qt::FramelessWindowHint) && type != Qt::SplashScreen && type != Qt::Popup &&
           type != Qt::ToolTip;
}

QPoint centredFrame(QSize frame)
{
    QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return {};
    const QRect g = s->geometry();
    return {g.x() + std::max(0, (g.width() - frame.width()) / 2), g.y() + std::max(0, (g.height() - frame.height()) / 2)};
}

QSize grown(QSize size, QMargins m)
{
    return {size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom()};
}

// Waits, bounded, for the window manager's frame around a shown window, then centres that.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget *window) : QObject(window), m_window(window)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
        m_timer.start();
    }

private:
    void check()
    {
        if (!m_window || (m_seen && !m_window->isVisible()) || m_ticks > 200) {
            deleteLater(); // gone, hidden again, or no frame came in a second: nothing to do
            m_timer.stop();
            return;
        }
        if (!m_window->isVisible() || !m_window->windowHandle())
            return; // not shown yet
        m_seen = true;
        ++m_ticks;
        const QMargins m = m_window->windowHandle()->frameMargins();
        if (m.isNull())
            return;
        g_lastFrame = m;
        const QPoint want = centredFrame(grown(m_window->size(), m));
        const QPoint client = want + QPoint(m.left(), m.top());
        if (m_window->geometry().topLeft() != client)
            m_window->setGeometry(QRect(client, m_window->size()));
        m_timer.stop();
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QTimer m_timer;
    bool m_seen = false;
    int m_ticks = 0;
};

} // namespace

void CentreOnScreen(QWidget *window)
{
    const QMargins m = framed(window) ? g_lastFrame : QMargins();
    const QPoint frame = centredFrame(grown(window->size(), m));
    // The client area's place: a window manager puts its frame around it.
    window->setGeometry(frame.x() + m.left(), frame.y() + m.top(), window->width(), window->height());
    if (framed(window))
        new FrameWatch(window);
}
