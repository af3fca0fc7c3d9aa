#pragma once
#include <QString>

// The number pattern #,###" KB" with the thousands separator of the current locale (QLocale()).
QString FormatKB(double value);
