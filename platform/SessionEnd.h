#pragma once
#include <functional>

// The end of a desktop session, which does not always come as a window's close.

// SIGTERM, SIGINT and SIGHUP become the window system's close request: the main form's close,
// or, while it is hidden, the close of the form that is showing. Open modal windows close
// first, and the form's close follows when they have ended (RequestClose). A signal that comes
// while that close is still open in its error box ends the process at once, by the signal's
// default action. A signal that the process was started with ignored (nohup, a background job)
// stays ignored. Call once, after the application object. The port tells of both ends
// (TPortClient::SessionEnding).
void CloseOnSignals();

// When the display connection is lost, the toolkit ends the process and no window closes: under X with
// exit() from inside the event loop, under Wayland with _exit() after its warning. Then save()
// runs once, before the process ends; it must not touch the display, and whatever it throws is
// dropped. It does not run when the event loop ends and the application object is destroyed,
// as at every ordinary end. In a web page it runs at every pagehide as well.
void SaveOnLostDisplay(std::function<void()> save);
