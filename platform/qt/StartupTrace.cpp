#include "platform/StartupTrace.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <typeinfo>

namespace {

void mark(const std::string &cls, const char *what)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "zoravel-trace %s-%s %lld\n", cls.c_str(), what,
                 (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
}

// Sees every event: the first show of each top-level class, and the first expose or update
// of its native window during which the widget really painted. The event is delivered from
// here, so that the time is taken after the paint and the flush.
class Tracer : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) {
            if (!m_shown.count(cls(o))) {
                m_shown.insert(cls(o));
                mark(cls(o), "shown");
            }
        } else if (t == QEvent::Paint && o == m_painting) {
            m_paintSeen = true;
        } else if ((t == QEvent::Expose || t == QEvent::UpdateRequest) && !m_painting &&
                   o->isWindowType()) {
            QWidget *w = widgetOf(static_cast<QWindow *>(o));
            if (w && !m_painted.count(cls(w))) {
                m_painting = w;
                m_paintSeen = false;
                QCoreApplication::sendEvent(o, e);
                m_painting = nullptr;
                if (m_paintSeen) {
                    m_painted.insert(cls(w));
                    mark(cls(w), "painted");
                }
                return true;
            }
        }
        return false;
    }

private:
    // The object's own class, as the program names it.
    static std::string cls(const QObject *o)
    {
        const char *mangled = typeid(*o).name();
        int status = 0;
        char *name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string result = status == 0 && name ? name : mangled;
        std::free(name);
        return result;
    }
    static QWidget *widgetOf(const QWindow *win)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == win)
                return w;
        return nullptr;
    }
    std::set<std::string> m_shown, m_painted;
    QWidget *m_painting = nullptr;
    bool m_paintSeen = false;
};

} // namespace

void TraceStartup()
{
    const char *v = std::getenv("ZORAVEL_TRACE");
    if (v && std::strcmp(v, "1") == 0)
        qApp->installEventFilter(new Tracer);
}
