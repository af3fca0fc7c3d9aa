#pragma once
#include "platform/Port.h"

// The component layer's side of the port: timers started through it are called back here.
// The forms are still widgets of their own, so that only the timers go through the port yet.
class TTimer;

// The port, with the component layer's client handed to it; at the first call with none set,
// the build's own (BuildPort) is set.
core::TPort &PlatformPort();
// The port of this build (platform/qt/QtPort.cpp).
core::TPort &BuildPort();
// The timer that `id` calls, until it is forgotten.
void WatchTimer(core::TTimerId id, TTimer *timer);
void ForgetTimer(core::TTimerId id);
// The port's id of a form's window (platform/qt/QtPort.cpp while the forms are widgets).
class TForm;
core::TWindowId WindowIdOf(TForm *form);
// The application's title, the message boxes' caption (UTF-8).
std::string ApplicationTitle();
// The component layer's answer to the session's end (platform/SessionEnd.cpp).
void EndSession(const core::TSessionNotice &notice);
