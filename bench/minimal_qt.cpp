// The floor for this stack: a Qt Widgets program that shows one empty window. With
// ZORAVEL_TRACE=1 it reports its first paint the way the game does.
#include "platform/StartupTrace.h"
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TraceStartup();
    QWidget w;
    w.resize(243, 167);
    w.show();
    return app.exec();
}
