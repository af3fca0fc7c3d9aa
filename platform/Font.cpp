#include "platform/Font.h"
#include "platform/qt/QtConvert.h"
#include <cstdlib>

core::TTypeface TFont::Typeface() const
{
    return core::TTypeface{Name.toStdString(), std::abs(Height) > 0 ? std::abs(Height) : 11, Style};
}

QFont TFont::ToQFont() const
{
    return ::ToQFont(Typeface());
}
