#pragma once
#include "platform/core/Input.h"

using core::TMouseButton;
using core::TShiftFlag;
using core::TShiftState;
using core::Word;
using enum core::TMouseButton;
using enum core::TShiftFlag;

using core::VK_CONTROL;
using core::VK_ESCAPE;
using core::VK_MENU;
using core::VK_NUMPAD0;
using core::VK_NUMPAD9;
using core::VK_RETURN;
using core::VK_SHIFT;
using core::VK_SPACE;
using core::VK_TAB;
using core::VK_UNKNOWN;
