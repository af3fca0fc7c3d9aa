#pragma once
#include "platform/Color.h"
#include <QFont>
#include <QString>

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// A font by face name and character height in pixels (Height is negative, as in window descriptions).
class TFont {
public:
    QString Name = QStringLiteral("Arial");
    int Height = -11;
    TColor Color = clWindowText;
    uint8_t Style = 0;

    QFont ToQFont() const;
    bool operator==(const TFont &) const = default;
};
