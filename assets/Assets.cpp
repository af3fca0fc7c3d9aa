#include "assets/Assets.h"

namespace {

QString resourcePath(const char *name)
{
    return QStringLiteral(":/assets/") + QString::fromLatin1(name);
}

} // namespace

TPicture AssetPicture(const char *name)
{
    TPicture p;
    p.LoadFromResource(resourcePath(name));
    return p;
}

TIcon AssetIcon(std::initializer_list<const char *> names)
{
    TIcon icon;
    for (const char *name : names)
        icon.AddFromResource(resourcePath(name));
    return icon;
}
