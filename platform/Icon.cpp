#include "platform/Icon.h"
#include "platform/Picture.h"

void TIcon::AddFromResource(const QString &path)
{
    m_images.push_back(ReadResourceImage(path));
}
