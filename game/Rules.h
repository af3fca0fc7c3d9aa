#pragma once
#include <cstdint>
#include <random>

// The game's pure rules, free of any window.

struct RowScore {
    int Ticks = 0;   // right animal, right place
    int Crosses = 0; // right animal, other place
    bool operator==(const RowScore &) const = default;
};

// Scores a full row against the answer (positions 1..4 at indices 0..3).
RowScore ScoreRow(const int32_t answer[4], const int32_t row[4]);

// Draws four different animals 1..6, slot by slot, drawing again on a repeat.
template <class Rng> void DrawAnswer(int32_t answer[4], Rng &rng)
{
    std::uniform_int_distribution<int32_t> pick(0, 5);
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

// The seed taken from the system time at each new game: milliseconds since midnight (UTC).
uint32_t SeedFromSystemTime();

// The "000" number format: at least three digits, leading zeros (7 -> 007, 1234 -> 1234).
#include <QString>
QString FormatThreeDigits(int32_t value);

// The reveal key's wait is over once the 32-bit wrap-around difference of two tick counts,
// times 0.01 and rounded halves to even, reaches 2: at 150 ms, not 200.
bool RevealWaitOver(uint32_t start, uint32_t now);
