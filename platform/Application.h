#pragma once
#include "platform/Exception.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

class TForm;
class TIcon;

// The application object: title, main form, event loop, pending events and the error box.
class TApplication {
public:
    TApplication();
    ~TApplication();

    const std::string &Title() const { return m_title; } // UTF-8
    void SetTitle(const std::string &title);
    // The application icon, which every window without an icon of its own carries (under X, in
    // its task-list entry).
    void SetIcon(const TIcon &icon);
    // The id of the application's menu entry (its .desktop file without the ending): a Wayland
    // compositor takes it as the windows' application id and finds the entry's name and icon.
    void SetDesktopEntry(const std::string &id);
    TForm *MainForm = nullptr;
    bool Terminated() const { return m_terminated; }

    // Creates a window of class T from `args`; the first one created is the main form.
    template <class T, class... Args> void CreateForm(T *&ref, Args &&...args)
    {
        ref = new T(std::forward<Args>(args)...);
        if (!MainForm)
            MainForm = ref;
    }
    void Run();             // runs the event loop; shows no window by itself
    void ProcessMessages(); // handles every pending event, then returns
    // Handles events as they come until done() holds: done() is asked after every batch of
    // pending events, as in a loop of ProcessMessages, but between batches the thread sleeps
    // in the event loop instead of spinning. It wakes itself when the tick count (GetTickCount)
    // has gone on by wakeAfterMs from start, the moment from which done() must be able to hold,
    // and every millisecond after that until it does. Waits may nest: an event handled inside
    // one may start another.
    void WaitProcessingEvents(const std::function<bool()> &done, uint32_t start, uint32_t wakeAfterMs);
    void Terminate();       // ends the event loop once the current handler has finished
    // Shows the error box: caption = title, stop icon, OK, the message with a full stop. The
    // message of the layer's own Exception, the what() of any other.
    void ShowException(const std::exception &e);

private:
    std::string m_title, m_desktopEntry;
    bool m_terminated = false;
    bool m_running = false; // inside Run's event loop
};

extern TApplication *Application;

// Runs an event handler; an error raised inside it goes to the error box and the
// application goes on with the next event. Not only the layer's own Exception: nothing may
// cross the event loop (std::bad_alloc from the library included).
template <class F> void Guarded(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        if (Application)
            Application->ShowException(e);
    }
}
