#pragma once

// Base of everything a handler can receive as its sender.
class TObject {
public:
    virtual ~TObject() = default;
};
