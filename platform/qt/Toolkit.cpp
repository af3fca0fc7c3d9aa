#include "platform/Toolkit.h"
#include <QApplication>
#include <QFontDatabase>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace {
// The fonts' set-up is what the splash's first text waits for: fontconfig parses its
// configuration and reads its caches, then the toolkit lists every font it has. Both are made
// once for the whole process, whichever thread asks first, and both are safe to ask for from
// any thread; so each is begun on a thread of its own as soon as it can be: fontconfig's while
// the application object connects to the display, the list once that object exists.
struct FontConfigReady {
    std::jthread setUp{[] { FcInit(); }};
};
} // namespace

struct TToolkit::State : FontConfigReady, QApplication {
    State(int &argc, char **argv) : QApplication(argc, argv) {}
    // Ends before the application object does.
    std::jthread fontList{[] { QFontDatabase::families(); }};
};

TToolkit::TToolkit(const char *programName) : m_argv{m_name, nullptr}
{
    std::strncpy(m_name, programName && *programName ? programName : "zoravel", sizeof m_name - 1);
    m_name[sizeof m_name - 1] = '\0';
    // Before the application object, which reads it: a desktop at 150 % becomes 2x and one at
    // 125 % 1x. A fractional ratio would spread some picture pixels and frame rings over two
    // device pixels and others over one, and smear the art. Of the two whole ratios round 1.5,
    // 2 is the nearer in proportion.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    m_state = std::make_unique<State>(m_argc, m_argv);
}

TToolkit::~TToolkit() = default;

bool TToolkit::DisplayFound()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
