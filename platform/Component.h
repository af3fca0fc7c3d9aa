#pragma once
#include "platform/Object.h"
#include <QString>
#include <cstdint>
#include <functional>

// A named part of a window, found by name through its owner form.
class TComponent : public TObject {
public:
    QString Name;
    int32_t Tag = 0;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;
