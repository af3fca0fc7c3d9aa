#pragma once
// Shared start of the in-process benchmarks: the game on its Qt port, offscreen, the
// application object, and settings in a directory of their own. No benchmark opens a dialog.
#include "platform/Application.h"
#include "platform/PortClient.h"
#include "platform/qt/QtPort.h"
#include "window/Form1.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// One game window for all benchmarks of a program, shown offscreen, without its splash; it
// goes before the application object does.
inline std::unique_ptr<TForm1> &GameWindowHolder()
{
    static std::unique_ptr<TForm1> form;
    return form;
}
inline TForm1 *GameWindow()
{
    auto &form = GameWindowHolder();
    if (!form) {
        form = std::make_unique<TForm1>();
        form->Show();
        QApplication::processEvents();
    }
    return form.get();
}
// The native window that shows a form.
inline QWidget *WidgetOf(TForm *form)
{
    QWidget *w = static_cast<TQtPort &>(PlatformPort()).WidgetOf(form->WindowId());
    if (!w)
        qFatal("the form has no window");
    return w;
}

#define ZORAVEL_BENCH_MAIN()                                                                    \
    int main(int argc, char **argv)                                                             \
    {                                                                                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                     \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                            \
        QTemporaryDir config;                                                                   \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                                \
        benchmark::Initialize(&argc, argv);                                                     \
        QApplication qt(argc, argv);                                                            \
        TApplication app;                                                                       \
        app.SetTitle("Zoravel");                                                                \
        benchmark::RunSpecifiedBenchmarks();                                                    \
        benchmark::Shutdown();                                                                  \
        GameWindowHolder().reset();                                                             \
        return 0;                                                                               \
    }
