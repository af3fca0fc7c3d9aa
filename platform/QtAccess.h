#pragma once
// The Qt objects behind the layer's types, for the layer itself and for tests only: code above
// the layer goes through the types' own interface.
#include "platform/Icon.h"
#include <QIcon>

class QObject;
class QWidget;
class TControl;
class TForm;

QWidget *AsWidget(TControl *control);
const QWidget *AsWidget(const TControl *control);
QWidget *AsWidget(TForm *form);
const QWidget *AsWidget(const TForm *form);
inline QWidget *AsWidget(QWidget *widget) { return widget; }
// The control or form that a widget is, or nothing.
TControl *ControlOf(QObject *object);
TForm *FormOf(QObject *object);

QIcon ToQIcon(const TIcon &icon);

// Whether the widget is one of a window's stops for a screen reader (SetAccessibleStop).
bool IsAccessibleStop(const QWidget *widget);
