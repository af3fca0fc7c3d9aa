/*
 * Starts the Qt application with a program name as its sole argument, and tells from the
 * environment whether a display is named.
 */
#include "platform/Toolkit.h"
#include "platform/Density.h"
#include <QApplication>
#include <cstring>

TToolkit::TToolkit(const char *programName) : m_argv{m_name, nullptr}
{
    std::strncpy(m_name, programName && *programName ? programName : "zoravel", sizeof m_name - 1);
    // strncpy leaves no terminator when the name has 255 characters or more.
    m_name[sizeof m_name - 1] = '\0';
    ChooseDensityRounding(); // before the application object, which reads it
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
}

TToolkit::~TToolkit() = default;

bool TToolkit::DisplayFound()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
