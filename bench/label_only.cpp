// The floor for a window that shows text: minimal_qt's empty window with one label, which
// brings in the font machinery (fontconfig, FreeType, HarfBuzz) that any text needs.
#include "platform/StartupTrace.h"
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TraceStartup();
    QWidget w;
    w.resize(243, 167);
    QLabel label(QStringLiteral("Version 1.10"), &w);
    label.move(17, 128);
    w.show();
    return app.exec();
}
