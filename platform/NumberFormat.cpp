#include "platform/NumberFormat.h"
#include "game/rules/NumberText.h"
#include <QLocale>

QString FormatKB(double value)
{
    return QString::fromStdString(FormatKB(value, QLocale().groupSeparator().toStdString()));
}
