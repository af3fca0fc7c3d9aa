#include "platform/Font.h"
#include "platform/qt/QtConvert.h"
#include <cstdlib>

core::TFontSpec TFont::Spec() const
{
    return core::TFontSpec{Name.toStdString(), std::abs(Height) > 0 ? std::abs(Height) : 11, Style};
}

QFont TFont::ToQFont() const
{
    return ::ToQFont(Spec());
}
