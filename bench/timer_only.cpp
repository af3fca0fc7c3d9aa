// The idle floor: the empty window of minimal_qt with a one-second timer that does nothing.
#include "platform/StartupTrace.h"
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TraceStartup();
    QWidget w;
    w.resize(243, 167);
    w.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer); // as the game's timers
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(1000);
    return app.exec();
}
