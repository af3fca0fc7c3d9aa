/*
 * Receives what the port reports about windows, input, timers and the session's end, and passes it
 * to the form that has the window or the TTimer that has the id. One client object serves the
 * program; PlatformPort hands it to core on first use and picks a port if none is set. Mouse, key
 * and accessible-node calls go through inputForm first; painting, closing and activation do not.
 * PostCall shares the timer path: it queues work and lets a zero-interval port timer bring it back
 * through Timer.
 */
#include "platform/PortClient.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Modal.h"
#include "platform/Timer.h"
#include <map>
#include <vector>

namespace {

// Input goes to the window it came to, unless a modal window shows: then only to that one.
TForm *inputForm(core::TWindowId window)
{
    TForm *form = TForm::OfWindow(window);
    if (!form || !form->Visible() || form->FormKind() == fkHint)
        return nullptr;
    if (ModalOpen() && ModalForm() != form)
        return nullptr;
    return form;
}

class TPlatformClient : public core::TPortClient {
public:
    std::map<core::TTimerId, TTimer *> Timers;
    std::vector<std::function<void()>> Posted;
    core::TTimerId PostTimer = 0;
    core::TPort *PostPort = nullptr; // the port that runs PostTimer

    void Paint(core::TWindowId window, const core::TRect &dirty) override
    {
        if (TForm *f = TForm::OfWindow(window))
            f->PortPaint(dirty);
    }
    bool PaintBands(core::TWindowId window, const core::TRect &dirty, int bandPixels, const TBandSink &put) override
    {
        if (TForm *f = TForm::OfWindow(window))
            f->PortPaintBands(dirty, bandPixels, put);
        return true;
    }
    void MouseDown(const core::TMouseInput &in) override
    {
        if (TForm *f = inputForm(in.Window))
            f->PortMouseDown(in);
    }
    void MouseUp(const core::TMouseInput &in) override
    {
        if (TForm *f = inputForm(in.Window))
            f->PortMouseUp(in);
    }
    void MouseMove(const core::TMouseInput &in) override
    {
        if (TForm *f = inputForm(in.Window))
            f->PortMouseMove(in);
    }
    void KeyDown(const core::TKeyInput &in) override
    {
        if (TForm *f = inputForm(in.Window))
            f->PortKeyDown(in);
    }
    void KeyUp(const core::TKeyInput &in) override
    {
        if (TForm *f = inputForm(in.Window))
            f->PortKeyUp(in);
    }
    // Not passed through inputForm, so a close asked of a window behind a modal one still reaches
    // RequestClose.
    void CloseRequest(core::TWindowId window) override { RequestClose(TForm::OfWindow(window)); }
    void ActiveChanged(core::TWindowId window, bool active) override
    {
        if (TForm *f = TForm::OfWindow(window))
            f->PortActiveChanged(active);
    }
    void Timer(core::TTimerId id) override
    {
        if (id == PostTimer && PostTimer) {
            core::Port().StopTimer(PostTimer);
            // Cleared before the calls run, so that a call which posts again finds no timer
            // pending and starts a new one.
            PostTimer = 0;
            // The queue is moved into a temporary first: a call that posts more appends to Posted
            // while this loop walks its own list.
            for (const auto &call : std::exchange(Posted, {}))
                Guarded(call);
            return;
        }
        // The handler behind Fire may stop its timer and so erase this entry; nothing uses the
        // iterator afterwards.
        const auto it = Timers.find(id);
        if (it != Timers.end() && it->second)
            it->second->Fire();
    }
    void SessionEnding(const core::TSessionNotice &notice) override { EndSession(notice); }
    void AccessibleAction(core::TWindowId window, uint32_t node) override
    {
        if (TForm *f = inputForm(window))
            RunAccessibleAction(f, node);
    }
    void AccessibleFocus(core::TWindowId window, uint32_t node) override
    {
        if (TForm *f = inputForm(window))
            FocusAccessibleNode(f, node);
    }
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    void ScreenReaderChanged(bool active) override { ::ScreenReaderChanged(active); }
};

TPlatformClient &client()
{
    static TPlatformClient c;
    return c;
}

} // namespace

core::TPort &PlatformPort()
{
    // The system colours are the port's palette's, whichever port is set when they are drawn.
    static const bool handed = (core::SetPortClient(&client()), core::SetSystemColorResolver([](int index) {
                                    core::TPort *port = core::CurrentPort();
                                    return port ? port->SystemColor(index) : core::ClassicSystemColor(index);
                                }),
                                true);
    (void)handed;
    if (!core::CurrentPort())
        core::SetPort(&BuildPort());
    return core::Port();
}

void WatchTimer(core::TTimerId id, TTimer *timer)
{
    client().Timers[id] = timer;
}

void ForgetTimer(core::TTimerId id)
{
    client().Timers.erase(id);
}

void PostCall(std::function<void()> call)
{
    TPlatformClient &c = client();
    c.Posted.push_back(std::move(call));
    // Three calls posted in one handler share one timer: the first starts it, the others just join
    // the queue. When the current port has changed, the new port needs a timer of its own to drain
    // the queue.
    if (!c.PostTimer || c.PostPort != core::CurrentPort()) {
        c.PostPort = &PlatformPort();
        c.PostTimer = c.PostPort->StartTimer(0);
        // Entered with no TTimer, which the null test in Timer steps over.
        WatchTimer(c.PostTimer, nullptr);
    }
}

core::TWindowId WindowIdOf(TForm *form)
{
    return form ? form->WindowId() : 0;
}

std::string ApplicationTitle()
{
    return Application ? Application->Title() : std::string();
}
