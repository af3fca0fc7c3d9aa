// The application's wait that keeps handling events: it ends at the first check at which its
// rule holds, handles every event meanwhile (nested waits included) and sleeps in between.
#include "platform/Application.h"
#include "platform/TickCount.h"
#include "support/FakeTicks.h"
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

// A wait of `ms` from now under its end rule.
void waitFor(uint32_t ms)
{
    const uint32_t start = GetTickCount();
    Application->WaitProcessingEvents(after(start, ms), start, ms);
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
            [&] { return lastWasOver = after(start, uint32_t(ms), &checks)(); }, start, uint32_t(ms));
        const uint32_t elapsed = TickDiff(GetTickCount(), start);
        QVERIFY(lastWasOver);
        QVERIFY2(elapsed >= uint32_t(ms) && elapsed <= uint32_t(ms) + 100, qPrintable(QString::number(elapsed)));
        QVERIFY2(checks <= 10, qPrintable(QString::number(checks))); // it slept: no check per spin
    }

    void wakesAtTheDueTickExactly_data()
    {
        QTest::addColumn<uint>("start");
        QTest::addColumn<uint>("ms");
        QTest::addColumn<QList<uint>>("events"); // after start, when an event wakes the wait
        QTest::addColumn<QList<uint>>("checks"); // after start, the tick count at each check
        QTest::newRow("reveal, nothing happening") << 1000u << 150u << QList<uint>{} << QList<uint>{0, 150};
        QTest::newRow("splash, nothing happening") << 1000u << 350u << QList<uint>{} << QList<uint>{0, 350};
        QTest::newRow("splash, an event at 349") << 1000u << 350u << QList<uint>{349} << QList<uint>{0, 349, 350};
        QTest::newRow("reveal, events at 20 and 149")
            << 1000u << 150u << QList<uint>{20, 149} << QList<uint>{0, 20, 149, 150};
        QTest::newRow("splash across the wrap") << 0xFFFFFF00u << 350u << QList<uint>{349} << QList<uint>{0, 349, 350};
    }
    void wakesAtTheDueTickExactly()
    {
        // The tick counter is the test's: a sleep takes the time the wait asks for, so a wait
        // that wakes late or checks its rule once too few is seen to the millisecond.
        QFETCH(uint, start);
        QFETCH(uint, ms);
        QFETCH(QList<uint>, events);
        QFETCH(QList<uint>, checks);
        std::vector<uint32_t> at;
        for (uint e : events)
            at.push_back(start + e);
        FakeTicks ticks(start, at);
        QList<uint> seen;
        Application->WaitProcessingEvents(
            [&] {
                seen.append(TickDiff(GetTickCount(), start));
                return seen.size() > 20 || TickDiff(GetTickCount(), start) >= ms;
            },
            start, ms);
        QCOMPARE(seen, checks);
    }

    void alreadyOverReturnsAfterOneRound()
    {
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        QElapsedTimer t;
        t.start();
        int checks = 0;
        Application->WaitProcessingEvents([&] { ++checks; return true; }, GetTickCount(), 500);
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
        waitFor(150);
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
            waitFor(100);
            innerEnd = TickDiff(GetTickCount(), start);
        });
        Application->WaitProcessingEvents(after(start, 50), start, 50);
        const uint32_t outerEnd = TickDiff(GetTickCount(), start);
        QVERIFY2(innerEnd >= 130, qPrintable(QString::number(innerEnd)));
        QVERIFY(outerEnd >= innerEnd);
        QVERIFY2(outerEnd <= innerEnd + 60, qPrintable(QString::number(outerEnd)));
    }

    void sleepsInsteadOfSpinning()
    {
        const double cpu0 = processCpuMs();
        waitFor(300);
        const double cpu = processCpuMs() - cpu0;
        // A spinning wait burns the whole 300 ms; a sleeping one a few milliseconds at most.
        QVERIFY2(cpu < 60, qPrintable(QString::number(cpu)));
    }
};

QTEST_MAIN(TstWait)
#include "tst_wait.moc"
#include "platform/QtAccess.h"
