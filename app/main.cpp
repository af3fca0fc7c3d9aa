#include "app/About.h"
#include "platform/Application.h"
#include "window/Form1.h"
#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("zoravel: no display found (DISPLAY is not set); start it from a desktop session.\n", stderr);
        return 1;
    }
    QApplication qt(argc, argv);
    TApplication app;
    app.SetTitle(QStringLiteral("Zoravel"));
    TForm1 *form = nullptr;
    app.CreateForm(form);
    TAboutBox *about = nullptr;
    app.CreateForm(about);
    app.Run();
    delete about;
    delete form;
    return 0;
}
