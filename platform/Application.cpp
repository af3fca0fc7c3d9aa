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
    if (!m_terminated)
        QApplication::exec();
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
    QCoreApplication::quit();
}

void TApplication::ShowException(const std::exception &e)
{
    const auto *own = dynamic_cast<const Exception *>(&e);
    QString text = own ? own->Message : QString::fromUtf8(e.what());
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    ShowErrorBox(text);
}
