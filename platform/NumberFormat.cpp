#include "platform/NumberFormat.h"
#include <QLocale>
#include <cmath>

QString FormatKB(double value, const QString &separator)
{
    const long long n = std::llround(value); // halves away from zero
    const bool negative = n < 0;
    const QString digits = QString::number(negative ? -n : n);
    QString grouped;
    const int len = int(digits.size());
    for (int i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            grouped += separator;
        grouped += digits.at(i);
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + QStringLiteral(" KB");
}

QString FormatKB(double value)
{
    return FormatKB(value, QLocale().groupSeparator());
}

QString FormatPercent(int value)
{
    return QString::asprintf("%d %%", value);
}
