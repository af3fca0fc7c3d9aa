#pragma once
#include <QString>

// The number pattern #,###" KB": rounded to a whole number with halves away from zero, digits
// grouped by threes with `separator`, then " KB".
QString FormatKB(double value, const QString &separator);
// The same with the thousands separator of the current locale (QLocale()).
QString FormatKB(double value);
// "%d %%": the whole number, a space, a percent sign.
QString FormatPercent(int value);
