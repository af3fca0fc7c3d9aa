// The Qt port's event loop: the signals that end a session, written to its pipe by their
// handler, are told to the core from the loop; a signal ignored at start stays ignored; a write
// to a reader that has gone fails instead of ending the process once the display's loss is
// watched; and the application's wait sleeps in the loop instead of spinning, handling the
// timers meanwhile.
#include "PortRecorder.h"
#include "platform/Application.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace core;

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

QString notice(int sig) { return QStringLiteral("session %1 %2").arg(int(TSessionEnd::Signal)).arg(sig); }

} // namespace

class TestQtPortLoop : public QObject {
    Q_OBJECT

    // One for the whole run: the signals' handler stays with the port that watched them.
    std::unique_ptr<PortFixture> f;

private slots:
    void initTestCase()
    {
        std::signal(SIGHUP, SIG_IGN); // as nohup starts a program
        f = std::make_unique<PortFixture>();
        f->port.WatchSessionEnd(TSessionEnd::Signal);
    }
    void cleanupTestCase() { f.reset(); }
    void init() { f->client.log.clear(); }

    // Told from the loop, not from inside the handler.
    void aSignalIsToldAsTheSessionsEnd_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void aSignalIsToldAsTheSessionsEnd()
    {
        QFETCH(int, sig);
        std::raise(sig);
        QCOMPARE(f->client.log, QStringList{});
        QTRY_COMPARE_WITH_TIMEOUT(f->client.log, QStringList{notice(sig)}, 3000);
        QTest::qWait(100);
        QCOMPARE(f->client.log, QStringList{notice(sig)}); // once
    }

    // Signals that come before the loop has read any are one request, the last one's.
    void signalsTogetherAreOneNotice()
    {
        std::raise(SIGINT);
        std::raise(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(f->client.log, QStringList{notice(SIGTERM)}, 3000);
        QTest::qWait(100);
        QCOMPARE(f->client.log, QStringList{notice(SIGTERM)});
    }

    void aSignalIgnoredAtStartStaysIgnored()
    {
        struct sigaction now {};
        QCOMPARE(sigaction(SIGHUP, nullptr, &now), 0);
        QVERIFY(now.sa_handler == SIG_IGN);
        std::raise(SIGHUP);
        QTest::qWait(200);
        QCOMPARE(f->client.log, QStringList{});
        // The others are still watched.
        std::raise(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(f->client.log, QStringList{notice(SIGTERM)}, 3000);
    }

    // A display that stops reading makes the next write fail: that must come back as an error
    // the toolkit takes for the display's loss (and saves), not end the process by SIGPIPE
    // first. A program started from here still has SIGPIPE's default.
    void aWriteToAGoneReaderFails()
    {
        f->port.WatchSessionEnd(TSessionEnd::DisplayLost);
        int ends[2];
        QCOMPARE(pipe(ends), 0);
        close(ends[0]);
        const char byte = 0;
        errno = 0;
        const ssize_t n = write(ends[1], &byte, 1);
        const int error = errno;
        close(ends[1]);
        QCOMPARE(n, ssize_t(-1));
        QCOMPARE(error, EPIPE);
        const int status = std::system("kill -s PIPE $$");
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE, qPrintable(QString::number(status)));
        QCOMPARE(f->client.log, QStringList{});
    }

    // A spinning wait burns the whole 300 ms; a sleeping one a few milliseconds. The timers
    // still tick meanwhile.
    void theWaitSleeps()
    {
        TApplication app;
        int ticks = 0;
        TTimer timer;
        timer.SetInterval(50);
        timer.OnTimer = [&](TObject *) { ++ticks; };
        const double cpu0 = processCpuMs();
        const uint32_t start = GetTickCount();
        app.WaitProcessingEvents([&] { return TickDiff(GetTickCount(), start) >= 300; }, start, 300);
        const uint32_t took = TickDiff(GetTickCount(), start);
        const double cpu = processCpuMs() - cpu0;
        QVERIFY2(cpu < 60, qPrintable(QStringLiteral("%1 ms of CPU time").arg(cpu)));
        QVERIFY2(took >= 300 && took < 1000, qPrintable(QStringLiteral("%1 ms").arg(took)));
        // Six periods; one sleep of the whole wait would see one late tick at most.
        QVERIFY2(ticks >= 3 && ticks <= 7, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
    }
};

QTEST_MAIN(TestQtPortLoop)
#include "tst_qtport_loop.moc"
