#pragma once
#include <QString>
#include <cstdint>
#include <functional>

// Base of everything a handler can receive as its sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// A named part of a window, found by name through its owner form.
class TComponent : public TObject {
public:
    QString Name;
    int32_t Tag = 0;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;
