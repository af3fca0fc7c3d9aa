// The floor for a clock that shows: timer_only's window and one-second timer, where each tick
// repaints a small box (a plain fill, no text), so the repaint reaches the X server.
#include "platform/StartupTrace.h"
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {
class Box : public QWidget {
public:
    using QWidget::QWidget;
    int n = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), n % 2 ? Qt::darkGreen : Qt::black);
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TraceStartup();
    QWidget w;
    w.resize(243, 167);
    Box box(&w);
    box.setGeometry(10, 10, 29, 19); // the size of the game's clock
    w.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&box] {
        ++box.n;
        box.update();
    });
    timer.start(1000);
    return app.exec();
}
