#pragma once
#include "platform/Object.h"
#include <cstdint>
#include <functional>
#include <string>

// A named part of a window, found by name through its owner form.
class TComponent : public TObject {
public:
    std::string Name; // ASCII, found without regard to case
    int32_t Tag = 0;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;
