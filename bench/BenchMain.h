#pragma once
// Shared start of the in-process benchmarks: Qt offscreen, the application object, settings
// in a directory of their own, and every dialog answered without a person.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/QtAccess.h"
#include "platform/Seams.h"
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
        app.SetTitle("Zoravel");                                                \
        Seams().Dialog = [](const DialogRequest &r) {                                       \
            return r.kind == DialogRequest::Question ? int(IDNO) : int(IDOK);                   \
        };                                                                                      \
        benchmark::RunSpecifiedBenchmarks();                                                    \
        benchmark::Shutdown();                                                                  \
        GameWindowHolder().reset();                                                             \
        return 0;                                                                               \
    }
