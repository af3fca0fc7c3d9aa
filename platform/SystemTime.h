#pragma once
#include "platform/Seams.h"
#include "platform/core/Values.h"
#include <cstdint>

using core::TSystemTime;

// The current UTC time, to the millisecond: the port's (Port().SystemTime()).
TSystemTime GetSystemTime();
