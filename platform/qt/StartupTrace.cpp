#include "platform/StartupTrace.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QVariant>
#include <QWindow>
#include <cxxabi.h>
#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>

namespace {

void mark(const std::string &cls, const char *what)
{
    TraceStep((cls + '-' + what).c_str());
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
    // The class of the game's form shown in the window, or else the object's own class, as
    // the program names it.
    static std::string cls(const QObject *o)
    {
        const char *mangled = typeid(*o).name();
        if (const QVariant id = o->property("coreWindow"); id.isValid())
            if (const char *form = TracedFormClass(id.toUInt()))
                mangled = form;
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
    if (Tracing())
        qApp->installEventFilter(new Tracer);
}
