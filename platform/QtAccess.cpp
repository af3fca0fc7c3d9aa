#include "platform/QtAccess.h"
#include <QPixmap>

QIcon ToQIcon(const TIcon &icon)
{
    QIcon q;
    for (const QImage &image : icon.Images())
        q.addPixmap(QPixmap::fromImage(image));
    return q;
}
