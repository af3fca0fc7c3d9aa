#include "platform/Toolkit.h"
#include <QApplication>
#include <cstring>

struct TToolkit::State : QApplication {
    using QApplication::QApplication;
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
