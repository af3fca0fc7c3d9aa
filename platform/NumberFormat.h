#pragma once
#include <string>

// The number pattern #,###" KB" with the digit grouping separator of the user's locale (the
// port's, Port().NumberGroupSeparator()). UTF-8.
std::string FormatKB(double value);
