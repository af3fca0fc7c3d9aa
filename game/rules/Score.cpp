/*
 * Compares a row with the answer place by place; flag is indexed by animal number, so the answer's
 * values must stay within 0 to 6.
 */
#include "game/rules/Score.h"

RowScore ScoreRow(const int32_t answer[4], const int32_t row[4])
{
    RowScore s;
    bool flag[7] = {};
    for (int i = 0; i < 4; ++i) {
        if (answer[i] == row[i] && !flag[answer[i]]) {
            ++s.Ticks;
            flag[answer[i]] = true;
        } else {
            for (int j = 0; j < 4; ++j)
                if (j != i && row[i] == answer[j] && !flag[answer[j]])
                    ++s.Crosses;
        }
    }
    return s;
}
