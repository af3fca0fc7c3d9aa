#pragma once
#include "platform/Port.h"
#include <functional>
#include <string>

// The component layer's side of the port: its answers to the port's calls go to the forms of
// the windows and to the timers started through it.
class TTimer;
class TForm;

// The port, with the component layer's client handed to it; at the first call with none set,
// the build's own (BuildPort) is set.
core::TPort &PlatformPort();
// The port of this build (platform/qt/QtPort.cpp, platform/null/NullBuild.cpp).
core::TPort &BuildPort();
// The timer that `id` calls, until it is forgotten.
void WatchTimer(core::TTimerId id, TTimer *timer);
void ForgetTimer(core::TTimerId id);
// The port's id of a form's window (0 while it has none).
core::TWindowId WindowIdOf(TForm *form);
// The application's title, the message boxes' caption (UTF-8).
std::string ApplicationTitle();
// The component layer's answer to the session's end (platform/SessionEnd.cpp).
void EndSession(const core::TSessionNotice &notice);
// Runs `call` at the event loop's next turn, once the current handler has returned.
void PostCall(std::function<void()> call);
// The innermost modal form, which alone takes input while it shows (platform/Modal.cpp).
TForm *ModalForm();
