/*
 * Crosses between the layer's controls and forms and the Qt widgets they derive from, and builds a
 * QIcon from an icon's images.
 */
#include "platform/QtAccess.h"
#include "platform/qt/QtConvert.h"
#include "platform/Control.h"
#include "platform/Form.h"
#include <QPixmap>

QWidget *AsWidget(TControl *control)
{
    return control;
}

const QWidget *AsWidget(const TControl *control)
{
    return control;
}

QWidget *AsWidget(TForm *form)
{
    return form;
}

const QWidget *AsWidget(const TForm *form)
{
    return form;
}

TControl *ControlOf(QObject *object)
{
    // The class is asked by name first, since static_cast checks nothing; null or an object of
    // another class gives null.
    return object && object->inherits("TControl") ? static_cast<TControl *>(static_cast<QWidget *>(object)) : nullptr;
}

TForm *FormOf(QObject *object)
{
    return object && object->inherits("TForm") ? static_cast<TForm *>(static_cast<QWidget *>(object)) : nullptr;
}

QIcon ToQIcon(const TIcon &icon)
{
    QIcon q;
    for (const core::TPixelSurface &image : icon.Images())
        q.addPixmap(QPixmap::fromImage(ImageOf(image)));
    return q;
}
