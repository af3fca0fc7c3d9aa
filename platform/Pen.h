#pragma once
#include "platform/Color.h"
#include "platform/core/Pen.h"

using core::TPen;
