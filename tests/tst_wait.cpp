// The application's wait that keeps handling events: it ends at the first check at which its
// rule holds, handles every event meanwhile (nested waits included) and sleeps in between.
#include "platform/Application.h"
#include "platform/TickCount.h"
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <memory>

namespace {

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The end rule of the game's waits: at least `ms` milliseconds of tick count since `start`.
std::function<bool()> after(uint32_t start, uint32_t ms, int *checks = nullptr)
{
    return [=] {
        if (checks)
            ++*checks;
        return TickDiff(GetTickCount(), start) >= ms;
    };
}

} // namespace

class TstWait : public QObject {
    Q_OBJECT
    std::unique_ptr<TApplication> app;

private slots:
    void initTestCase() { app = std::make_unique<TApplication>(); }

    void endsAtTheFirstCheckFromTheThreshold_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("reveal") << 150;
        QTest::newRow("splash") << 350;
        QTest::newRow("short") << 3;
    }
    void endsAtTheFirstCheckFromTheThreshold()
    {
        QFETCH(int, ms);
        const uint32_t start = GetTickCount();
        int checks = 0;
        bool lastWasOver = false;
        Application->WaitProcessingEvents(
            [&] { return lastWasOver = after(start, uint32_t(ms), &checks)(); }, ms);
        const uint32_t elapsed = TickDiff(GetTickCount(), start);
        QVERIFY(lastWasOver);
        QVERIFY2(elapsed >= uint32_t(ms) && elapsed <= uint32_t(ms) + 100, qPrintable(QString::number(elapsed)));
        QVERIFY2(checks <= 10, qPrintable(QString::number(checks))); // it slept: no check per spin
    }

    void alreadyOverReturnsAfterOneRound()
    {
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        QElapsedTimer t;
        t.start();
        int checks = 0;
        Application->WaitProcessingEvents([&] { ++checks; return true; }, 500);
        QVERIFY(t.elapsed() < 100);
        QCOMPARE(checks, 1);
        QVERIFY(handled); // the pending events were handled before the one check
    }

    void handlesEveryEventWhileWaiting()
    {
        int ticks = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        auto *doomed = new QObject;
        bool deleted = false;
        connect(doomed, &QObject::destroyed, [&] { deleted = true; });
        QTimer::singleShot(20, doomed, &QObject::deleteLater);
        Application->WaitProcessingEvents(after(GetTickCount(), 150), 150);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QVERIFY(deleted);
    }

    void waitsNest()
    {
        // A second wait begun by an event inside the first runs to its own end; the first
        // ends at its first check after that.
        const uint32_t start = GetTickCount();
        uint32_t innerEnd = 0;
        QTimer::singleShot(30, [&] {
            Application->WaitProcessingEvents(after(GetTickCount(), 100), 100);
            innerEnd = TickDiff(GetTickCount(), start);
        });
        Application->WaitProcessingEvents(after(start, 50), 50);
        const uint32_t outerEnd = TickDiff(GetTickCount(), start);
        QVERIFY2(innerEnd >= 130, qPrintable(QString::number(innerEnd)));
        QVERIFY(outerEnd >= innerEnd);
        QVERIFY2(outerEnd <= innerEnd + 60, qPrintable(QString::number(outerEnd)));
    }

    void sleepsInsteadOfSpinning()
    {
        const double cpu0 = processCpuMs();
        Application->WaitProcessingEvents(after(GetTickCount(), 300), 300);
        const double cpu = processCpuMs() - cpu0;
        // A spinning wait burns the whole 300 ms; a sleeping one a few milliseconds at most.
        QVERIFY2(cpu < 60, qPrintable(QString::number(cpu)));
    }
};

QTEST_MAIN(TstWait)
#include "tst_wait.moc"
