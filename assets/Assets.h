#pragma once
#include "platform/Icon.h"
#include "platform/Picture.h"
#include <initializer_list>

// The pictures and icons embedded in the program, by file name.

// The picture `name` (".bmp" a bitmap, anything else an icon).
TPicture AssetPicture(const char *name);
// An icon of the images `names`, in that order.
TIcon AssetIcon(std::initializer_list<const char *> names);
