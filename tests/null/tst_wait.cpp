// The application's wait that keeps handling events: it ends at the first check at which its
// rule holds, handles every event meanwhile (nested waits included) and sleeps in between.
#include "platform/Application.h"
#include "platform/PortClient.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include "tests/support/FakeTicks.h"
#include "tests/support/Later.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <vector>

namespace {

// Checks beyond these end a wait that never sleeps, which on the port's clock would never end.
constexpr int kSpinning = 1000;

// The end rule of the game's waits: at least `ms` milliseconds of tick count since `start`.
std::function<bool()> after(uint32_t start, uint32_t ms, int *checks = nullptr)
{
    return [=] {
        if (checks && ++*checks > kSpinning)
            return true;
        return TickDiff(GetTickCount(), start) >= ms;
    };
}

// A wait of `ms` from now under its end rule.
void waitFor(uint32_t ms)
{
    const uint32_t start = GetTickCount();
    int checks = 0;
    Application->WaitProcessingEvents(after(start, ms, &checks), start, ms);
    expectTrue(checks <= kSpinning, "the wait of " + std::to_string(ms) + " ms slept");
}

// The null port, telling how long each wait of its event loop may sleep.
struct SleepsPort : core::TNullPort {
    std::vector<uint32_t> waits;
    void WaitEvents(uint32_t maxMs) override
    {
        waits.push_back(maxMs);
        TNullPort::WaitEvents(maxMs);
    }
};

void endsAtTheFirstCheckFromTheThreshold()
{
    struct Case {
        const char *name;
        uint32_t ms;
    };
    for (const Case &c : {Case{"reveal", 150}, Case{"splash", 350}, Case{"short", 3}}) {
        checkContext = std::string("endsAtTheFirstCheckFromTheThreshold, ") + c.name;
        NullPortScope scope;
        const uint32_t start = GetTickCount();
        int checks = 0;
        bool lastWasOver = false;
        Application->WaitProcessingEvents([&] { return lastWasOver = after(start, c.ms, &checks)(); }, start, c.ms);
        const uint32_t elapsed = TickDiff(GetTickCount(), start);
        expectTrue(lastWasOver, "ended by its rule");
        // The port's clock wakes the wait exactly when it asks.
        expectEqual(elapsed, c.ms, "ended at the threshold");
        expectTrue(checks <= 10, "it slept, no check per spin: " + std::to_string(checks) + " checks");
    }
}

void wakesAtTheDueTickExactly()
{
    // The tick counter is the test's: a sleep takes the time the wait asks for, so a wait
    // that wakes late or checks its rule once too few is seen to the millisecond.
    struct Case {
        const char *name;
        uint32_t start, ms;
        std::vector<uint32_t> events; // after start, when an event wakes the wait
        std::vector<uint32_t> checks; // after start, the tick count at each check
    };
    const Case cases[] = {
        {"reveal, nothing happening", 1000u, 150u, {}, {0, 150}},
        {"splash, nothing happening", 1000u, 350u, {}, {0, 350}},
        {"splash, an event at 349", 1000u, 350u, {349}, {0, 349, 350}},
        {"reveal, events at 20 and 149", 1000u, 150u, {20, 149}, {0, 20, 149, 150}},
        {"splash across the wrap", 0xFFFFFF00u, 350u, {349}, {0, 349, 350}},
    };
    for (const Case &c : cases) {
        checkContext = std::string("wakesAtTheDueTickExactly, ") + c.name;
        NullPortScope scope;
        std::vector<uint32_t> at;
        for (uint32_t e : c.events)
            at.push_back(c.start + e);
        FakeTicks ticks(c.start, at);
        std::vector<uint32_t> seen;
        Application->WaitProcessingEvents(
            [&] {
                seen.push_back(TickDiff(GetTickCount(), c.start));
                return seen.size() > 20 || TickDiff(GetTickCount(), c.start) >= c.ms;
            },
            c.start, c.ms);
        expectTrue(seen == c.checks, "the checks");
    }
}

void alreadyOverReturnsAfterOneRound()
{
    NullPortScope scope;
    bool handled = false;
    PostCall([&] { handled = true; });
    const uint32_t start = GetTickCount();
    int checks = 0;
    Application->WaitProcessingEvents([&] { ++checks; return true; }, start, 500);
    expectTrue(TickDiff(GetTickCount(), start) < 100, "no wait");
    expectEqual(checks, 1, "one check");
    expectTrue(handled, "the pending events were handled before the one check");
}

void handlesEveryEventWhileWaiting()
{
    NullPortScope scope;
    int ticks = 0;
    TTimer timer;
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject *) { ++ticks; };
    bool postedRan = false;
    // A call posted by an event inside the wait, for the loop's next turn.
    Later poster(20, [&] { PostCall([&] { postedRan = true; }); });
    waitFor(150);
    expectTrue(ticks >= 10, "the timer's ticks: " + std::to_string(ticks));
    expectTrue(poster.ran && postedRan, "the posted call ran");
}

void waitsNest()
{
    // A second wait begun by an event inside the first runs to its own end; the first
    // ends at its first check after that.
    NullPortScope scope;
    const uint32_t start = GetTickCount();
    uint32_t innerEnd = 0;
    Later inner(30, [&] {
        waitFor(100);
        innerEnd = TickDiff(GetTickCount(), start);
    });
    int checks = 0;
    Application->WaitProcessingEvents(after(start, 50, &checks), start, 50);
    const uint32_t outerEnd = TickDiff(GetTickCount(), start);
    expectTrue(inner.ran, "the inner wait ran");
    expectEqual(innerEnd, 130u, "the inner wait's end");
    expectEqual(outerEnd, innerEnd, "the outer wait's end: its first check after the inner one");
}

void sleepsInsteadOfSpinning()
{
    // Between checks the wait sleeps in the port's event loop until its rule can hold: with
    // nothing happening, one sleep of the whole wait.
    NullPortScope scope;
    SleepsPort port;
    core::TPort *before = core::SetPort(&port);
    const uint32_t start = GetTickCount();
    int checks = 0;
    Application->WaitProcessingEvents(after(start, 300, &checks), start, 300);
    expectEqual(TickDiff(GetTickCount(), start), 300u, "the wait's length");
    expectTrue(port.waits == std::vector<uint32_t>{300}, "one sleep of 300 ms, in " + std::to_string(port.waits.size()) + " waits");
    expectEqual(checks, 2, "checks at the start and at the end");
    core::SetPort(before);
}

} // namespace

int main()
{
    runTest("endsAtTheFirstCheckFromTheThreshold", endsAtTheFirstCheckFromTheThreshold);
    runTest("wakesAtTheDueTickExactly", wakesAtTheDueTickExactly);
    runTest("alreadyOverReturnsAfterOneRound", alreadyOverReturnsAfterOneRound);
    runTest("handlesEveryEventWhileWaiting", handlesEveryEventWhileWaiting);
    runTest("waitsNest", waitsNest);
    runTest("sleepsInsteadOfSpinning", sleepsInsteadOfSpinning);
    return checksResult();
}
