#pragma once
// The Qt objects behind the layer's types, for the layer itself and for tests only: code above
// the layer goes through the types' own interface.
#include "platform/Icon.h"
#include <QIcon>

QIcon ToQIcon(const TIcon &icon);
