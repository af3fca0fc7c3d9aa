#pragma once
#include "platform/qt/ScreenCentre.h"
