#include "platform/Color.h"
#include "platform/qt/QtConvert.h"
#include "platform/core/Canvas.h"
#include <QApplication>
#include <QPalette>

namespace {

// The system colours from the application's palette, read at each call: a palette set later
// (a theme change, a test's own) is the one used.
TColor paletteColor(int index)
{
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (index) {
    case 5: c = pal.color(QPalette::Base); break;          // window
    case 8: c = pal.color(QPalette::WindowText); break;    // window text
    case 15: c = pal.color(QPalette::Button); break;       // button face
    case 16: c = pal.color(QPalette::Dark); break;         // button shadow
    case 18: c = pal.color(QPalette::ButtonText); break;   // button text
    case 20: c = pal.color(QPalette::Light); break;        // button highlight
    default: c = pal.color(QPalette::Window); break;
    }
    return FromQColor(c);
}

// Installed before main: every use of the platform's colours links this file, through
// ColorToRGB, so the core's canvas resolves them from the palette too.
const bool installed = (InstallQtPalette(), true);

} // namespace

void InstallQtPalette()
{
    core::SetSystemColorResolver(paletteColor);
}

TColor ColorToRGB(TColor color)
{
    (void)installed;
    return core::ColorToRGB(color);
}
