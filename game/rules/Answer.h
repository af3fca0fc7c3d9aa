#pragma once
#include "game/rules/Animals.h"
#include <cstdint>
#include <random>

// Draws four different animals 1..6, slot by slot, drawing again on a repeat.
template <class Rng> void DrawAnswer(int32_t answer[4], Rng &rng)
{
    std::uniform_int_distribution<int32_t> pick(0, AnimalCount - 1);
    for (int slot = 0; slot < 4; ++slot) {
        for (;;) {
            const int32_t a = pick(rng) + 1;
            bool repeat = false;
            for (int j = 0; j < slot; ++j)
                repeat = repeat || answer[j] == a;
            if (!repeat) {
                answer[slot] = a;
                break;
            }
        }
    }
}

// The seed of a new game's answer: the milliseconds since midnight of the given time of day.
constexpr uint32_t SeedFromTime(uint32_t hour, uint32_t minute, uint32_t second, uint32_t milliseconds)
{
    return ((hour * 60 + minute) * 60 + second) * 1000 + milliseconds;
}
