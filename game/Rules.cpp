/*
 * Scores a row, derives a seed from the clock, pads numbers and times the reveal wait. The
 * functions share no state and do not call each other; each works from its arguments, except the
 * seed, which reads the system time.
 */
#include "game/Rules.h"
#include "platform/SystemTime.h"
#include <cmath>

RowScore ScoreRow(const int32_t answer[4], const int32_t row[4])
{
    RowScore s;
    bool flag[7] = {};
    for (int i = 0; i < 4; ++i) {
        // Answer 1 2 3 4 against row 2 1 3 5 gives crosses for 2 and 1, a tick for 3 and nothing
        // for 5.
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

uint32_t SeedFromSystemTime()
{
    const TSystemTime t = GetSystemTime();
    return ((uint32_t(t.Hour) * 60 + t.Minute) * 60 + t.Second) * 1000 + t.Milliseconds;
}

QString FormatThreeDigits(int32_t value)
{
    if (value < 0)
        return QStringLiteral("-") + QString::number(-int64_t(value)).rightJustified(3, QLatin1Char('0'));
    return QString::number(value).rightJustified(3, QLatin1Char('0'));
}

bool RevealWaitOver(uint32_t start, uint32_t now)
{
    // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x00000090 is 160 ms.
    const uint32_t diff = now - start;
    // rint rounds halves to even in the default rounding mode: 1.5 -> 2, 2.5 -> 2.
    return std::rint(double(diff) * 0.01) >= 2.0;
}
