#pragma once
#include "platform/core/Rect.h"

using core::Bounds;
using core::Rect;
using core::TRect;
