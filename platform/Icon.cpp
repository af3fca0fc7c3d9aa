/*
 * Loads a resource picture and appends its pixels as an icon image.
 */
#include "platform/Icon.h"
#include "platform/Picture.h"
#include "platform/qt/QtConvert.h"

void TIcon::AddFromResource(const QString &path)
{
    Add(SurfaceOf(ReadResourceImage(path), true));
}
