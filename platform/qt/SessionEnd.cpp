#include "platform/qt/QtPort.h"
#include <QApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

// Only what is safe in a signal handler: one byte into the pipe that the event loop watches.
extern "C" void onCloseSignal(int sig)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &b, 1);
    errno = saved;
}

TQtPort *g_port = nullptr; // the port whose client is told

void tell(const core::TSessionNotice &notice)
{
    if (core::TPortClient *client = g_port ? g_port->Client() : nullptr)
        client->SessionEnding(notice);
}

class SignalCloser : public QObject {
public:
    SignalCloser() : QObject(qApp), m_notifier(g_pipe[0], QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { handle(); });
    }

private:
    void handle()
    {
        // Everything written so far is one request; read it all before anything can nest.
        unsigned char buf[32];
        int sig = 0;
        ssize_t n;
        while ((n = read(g_pipe[0], buf, sizeof buf)) > 0)
            sig = buf[n - 1];
        if (sig != 0)
            tell({core::TSessionEnd::Signal, sig});
    }

    QSocketNotifier m_notifier;
};

std::atomic<bool> g_watchLostDisplay{false};

void disarmLostDisplaySave()
{
    g_watchLostDisplay = false;
}

std::once_flag g_lostDisplaySaveOnce;

// Once; a second thread that sees the display lost (Wayland's reader and the main thread may
// both) waits here until the save is done, before it goes on to end the process.
extern "C" void runLostDisplaySave()
{
    std::call_once(g_lostDisplaySaveOnce, [] {
        if (g_watchLostDisplay.exchange(false))
            tell({core::TSessionEnd::DisplayLost, 0});
    });
}

// Qt's Wayland plugin ends the process with _exit(), which runs no atexit handler, right after
// this warning; the warning is the last moment to save.
QtMessageHandler g_previousHandler = nullptr;

void watchForLostWayland(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection")))
        runLostDisplaySave();
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

namespace {

// A signal the game was started with ignored stays ignored, as its starter asked.
void handleUnlessIgnored(int sig, void (*handler)(int))
{
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
        return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

void watchSignals()
{
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    new SignalCloser;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        handleUnlessIgnored(sig, onCloseSignal);
}

// Nothing to do: the write that raised it fails with EPIPE.
extern "C" void onBrokenPipe(int) {}

// A display that stops reading (one dying before its socket closes) makes the next write to it
// raise SIGPIPE, whose default ends the process before the save; handled, the write fails and
// the toolkit takes the broken connection for the display's loss. A handler, not SIG_IGN, so
// that a program started from here does not inherit it; one ignored at start stays so.
void surviveBrokenPipes()
{
    handleUnlessIgnored(SIGPIPE, onBrokenPipe);
}

void watchLostDisplay()
{
    static bool registered = false;
    g_watchLostDisplay = true;
    if (!registered) {
        registered = true;
        surviveBrokenPipes();
        // The application object is destroyed only at an ordinary end: then there is nothing
        // left to save. exit() from inside the loop runs the atexit handler with it still alive.
        qAddPostRoutine(disarmLostDisplaySave);
        std::atexit(runLostDisplaySave);
        g_previousHandler = qInstallMessageHandler(watchForLostWayland);
    }
}

} // namespace

void TQtPort::WatchSessionEnd(core::TSessionEnd what)
{
    g_port = this;
    if (what == core::TSessionEnd::Signal)
        watchSignals();
    else
        watchLostDisplay();
}
