#pragma once
#include "platform/Form.h"

// Builds a window from its description through the controls' own setters: creates a control
// owned by `form`, named and placed.
template <class T> T *Place(TForm *form, const char *name, int l, int t, int w, int h)
{
    auto *c = new T(form);
    c->Name = name;
    c->SetBounds(l, t, w, h);
    return c;
}
