/*
 * Turns a font into the port's typeface, unsigned height, zero becoming 11.
 */
#include "platform/Font.h"
#include <cstdlib>

core::TTypeface TFont::Typeface() const
{
    return core::TTypeface{Name, std::abs(Height) > 0 ? std::abs(Height) : 11, Style};
}
