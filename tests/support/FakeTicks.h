#pragma once
// A tick counter run by the test: it stands still until a wait sleeps, and a sleep moves it on
// by exactly what the wait asked for, so that the waits' end rules are checked to the
// millisecond without real time.
#include "platform/TickCount.h"
#include <algorithm>
#include <vector>

struct FakeTicks {
    uint32_t now;
    // Moments at which an event wakes a sleeping wait early (each once, in order).
    std::vector<uint32_t> events;
    // Where each sleep ended, in the order of the sleeps.
    std::vector<uint32_t> woke;
    std::function<void()> onSleep; // runs at the start of every sleep

    explicit FakeTicks(uint32_t start, std::vector<uint32_t> eventsAt = {}) : now(start), events(std::move(eventsAt))
    {
        Seams().TickNow = [this] { return now; };
        Seams().TickSleep = [this](uint32_t ms) {
            if (onSleep)
                onSleep();
            // Time always passes, so that even a faulty wait ends.
            uint32_t to = now + std::max(ms, 1u);
            if (!events.empty() && TickDiff(events.front(), now) < ms) {
                to = events.front();
                events.erase(events.begin());
            }
            now = to;
            woke.push_back(now);
        };
    }
    ~FakeTicks()
    {
        Seams().TickNow = nullptr;
        Seams().TickSleep = nullptr;
    }
    FakeTicks(const FakeTicks &) = delete;
    FakeTicks &operator=(const FakeTicks &) = delete;
};
