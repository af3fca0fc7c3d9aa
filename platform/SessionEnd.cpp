#include "platform/SessionEnd.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Modal.h"
#include "platform/PortClient.h"
#include <csignal>

namespace {

// At namespace scope: it outlives the exit handler that the port may run it from.
std::function<void()> g_lostDisplaySave;

// The form that a window manager's close would go to: the main form, or while it is hidden the
// form that shows (the splash).
TForm *closeTarget()
{
    TForm *main = Application ? Application->MainForm : nullptr;
    if (main && main->Visible())
        return main;
    const std::vector<TForm *> shown = ShownForms();
    return shown.empty() ? main : shown.front();
}

void closeOnSignal(int sig)
{
    TForm *form = closeTarget();
    if (!form) {
        if (Application)
            Application->Terminate();
        return;
    }
    if (form->Closing()) {
        // The first close is still showing its error box: this one is not to be stopped.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    RequestClose(form);
}

} // namespace

void CloseOnSignals()
{
    PlatformPort().WatchSessionEnd(core::TSessionEnd::Signal);
}

void SaveOnLostDisplay(std::function<void()> save)
{
    g_lostDisplaySave = std::move(save);
    PlatformPort().WatchSessionEnd(core::TSessionEnd::DisplayLost);
}

void EndSession(const core::TSessionNotice &notice)
{
    if (notice.Why == core::TSessionEnd::Signal) {
        closeOnSignal(notice.Signal);
        return;
    }
    // A hidden page may be shown again, and hidden again: its save stays for the next time.
    std::function<void()> save = g_lostDisplaySave;
    if (notice.Why != core::TSessionEnd::PageHidden)
        g_lostDisplaySave = nullptr;
    if (!save)
        return;
    try {
        save();
    } catch (...) {
        // No message box: there is no display to show it on.
    }
}
