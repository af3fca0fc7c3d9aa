#pragma once
// A piece of work run once, `ms` from now, from the event loop: inside whatever wait runs then.
// It lives as long as the object does.
#include "platform/Timer.h"
#include <cstdint>
#include <functional>

struct Later {
    TTimer timer;
    bool ran = false;
    Later(uint32_t ms, std::function<void()> f)
    {
        timer.SetEnabled(false);
        timer.SetInterval(int(ms));
        timer.OnTimer = [this, f = std::move(f)](TObject *) {
            timer.SetEnabled(false);
            ran = true;
            f();
        };
        timer.SetEnabled(true);
    }
    Later(const Later &) = delete;
    Later &operator=(const Later &) = delete;
};
