#pragma once
#include "platform/Font.h"
#include "platform/Form.h"
#include "platform/Picture.h"

// Small helpers for building a window from its description through the controls' own setters.

inline TFont Arial(int pixels, TColor color, uint8_t style = 0)
{
    TFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = -pixels;
    f.Color = color;
    f.Style = style;
    return f;
}

// Creates a control owned by `form`, named and placed.
template <class T> T *Place(TForm *form, const char *name, int l, int t, int w, int h)
{
    auto *c = new T(form);
    c->Name = QString::fromLatin1(name);
    c->SetBounds(l, t, w, h);
    return c;
}

// A picture embedded in the program under ":/assets/".
inline TPicture AssetPicture(const char *name)
{
    TPicture p;
    p.LoadFromResource(QStringLiteral(":/assets/") + QString::fromLatin1(name));
    return p;
}
