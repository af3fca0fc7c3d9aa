#include "platform/Font.h"
#include <cstdlib>

QFont TFont::ToQFont() const
{
    QFont f(Name);
    // fontconfig maps "Arial" to its metric twin, Liberation Sans.
    f.setPixelSize(std::abs(Height) > 0 ? std::abs(Height) : 11);
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    // Crisp, unsmoothed glyphs: the embossed labels are built from one-pixel offsets.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}
