#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/PortClient.h"
#include "platform/QtAccess.h"
#include "platform/Seams.h"
#include "platform/TickCount.h"
#include <QApplication>
#include <algorithm>

TApplication *Application = nullptr;

TApplication::TApplication()
{
    Application = this;
    // The main form's close ends the loop explicitly, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const QString &title)
{
    m_title = title;
    // Only the name: a display name would be appended to every window title that lacks it,
    // and the exit question's caption is "Exit", not "Exit — Zoravel".
    QApplication::setApplicationName(title);
}

void TApplication::SetIcon(const TIcon &icon)
{
    QApplication::setWindowIcon(ToQIcon(icon));
}

void TApplication::SetDesktopEntry(const QString &id)
{
    QGuiApplication::setDesktopFileName(id);
}

void TApplication::Run()
{
    if (m_terminated)
        return;
    m_running = true;
    QApplication::exec();
    m_running = false;
}

void TApplication::ProcessMessages()
{
    PlatformPort().ProcessPending();
}

void TApplication::WaitProcessingEvents(const std::function<bool()> &done, uint32_t start, uint32_t wakeAfterMs)
{
    const uint32_t due = start + wakeAfterMs;
    for (;;) {
        ProcessMessages();
        if (done())
            return;
        // Whole milliseconds to the due tick, at least one: the counter counts whole
        // milliseconds, so the wake-up is never early.
        const int32_t left = int32_t(due - GetTickCount());
        const uint32_t ms = uint32_t(std::max<int32_t>(left, 1));
        if (const auto &sleep = Seams().TickSleep) {
            sleep(ms);
            continue;
        }
        PlatformPort().WaitEvents(ms);
    }
}

void TApplication::Terminate()
{
    m_terminated = true;
    // Not quit(): that asks every visible window to close first, and a form that is closing
    // already (the splash in its close handler) would refuse and keep the loop running. Only
    // while Run's loop runs: before it, Run does not start one.
    if (m_running)
        QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception &e)
{
    const auto *own = dynamic_cast<const Exception *>(&e);
    std::string text = own ? own->Message : std::string(e.what());
    if (text.empty() || text.back() != '.')
        text += '.';
    ShowErrorBox(text);
}
