#include "platform/Color.h"
#include "platform/qt/QtConvert.h"
#include <QApplication>
#include <QPalette>

TColor ColorToRGB(TColor color)
{
    if (!(color & clSystemColor))
        return color;
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (color & 0xFF) {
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
