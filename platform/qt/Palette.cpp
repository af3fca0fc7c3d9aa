#include "platform/Color.h"
#include "platform/qt/QtConvert.h"
#include "platform/core/Canvas.h"
#include <QApplication>
#include <QPalette>

// The system colours from the application's palette, read at each call: a palette set later
// (a theme change, a test's own) is the one used.
TColor QtPaletteColor(int index)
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

void InstallQtPalette()
{
    core::SetSystemColorResolver(QtPaletteColor);
}
