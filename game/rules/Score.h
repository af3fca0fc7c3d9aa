#pragma once
#include <cstdint>

// The score of a full row against the answer.
struct RowScore {
    int Ticks = 0;   // right animal, right place
    int Crosses = 0; // right animal, other place
    bool operator==(const RowScore &) const = default;
};

// Scores a full row against the answer (positions 1..4 at indices 0..3).
RowScore ScoreRow(const int32_t answer[4], const int32_t row[4]);
