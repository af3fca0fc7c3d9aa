#include "platform/Application.h"
#include "platform/Dialogs.h"
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>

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
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::WaitProcessingEvents(const std::function<bool()> &done, int wakeAfterMs)
{
    using namespace std::chrono;
    // Due when the tick count (whole milliseconds of this clock) has gone on by wakeAfterMs.
    const auto due = floor<milliseconds>(steady_clock::now()) + milliseconds(std::max(wakeAfterMs, 0));
    QTimer wake; // only there to end the sleep at the due moment
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        ProcessMessages();
        if (done())
            return;
        // Whole milliseconds, rounded up, so that the wake-up is never early.
        const auto left = ceil<milliseconds>(due - steady_clock::now()).count();
        wake.start(int(std::max<decltype(left)>(1, left)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake.stop();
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

void TApplication::ShowException(const Exception &e)
{
    QString text = e.Message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    ShowErrorBox(text);
}
