#pragma once
#include "platform/Color.h"
#include "platform/core/Brush.h"

using core::TBrush;
using core::TBrushStyle;
using enum core::TBrushStyle;
