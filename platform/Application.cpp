/*
 * Passes the title, icon, menu-entry id and event loop on to the port, and keeps the state that
 * ties them together. Run stays in the port's loop, which Terminate ends, while ProcessMessages
 * and WaitProcessingEvents handle events from inside other code. Errors caught by Guarded arrive
 * in ShowException.
 */
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Icon.h"
#include "platform/PortClient.h"
#include "platform/Seams.h"
#include "platform/TickCount.h"
#include <algorithm>

TApplication *Application = nullptr;

TApplication::TApplication()
{
    Application = this;
}

TApplication::~TApplication()
{
    // A later object may have taken the global over, which must then stay.
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const std::string &title)
{
    m_title = title;
    PlatformPort().SetApplication(m_title, m_desktopEntry, {});
}

void TApplication::SetIcon(const TIcon &icon)
{
    std::vector<const core::TPixelSurface *> images;
    for (const core::TPixelSurface &image : icon.Images())
        images.push_back(&image);
    PlatformPort().SetApplication(m_title, m_desktopEntry, images);
}

void TApplication::SetDesktopEntry(const std::string &id)
{
    m_desktopEntry = id;
    PlatformPort().SetApplication(m_title, m_desktopEntry, {});
}

void TApplication::Run()
{
    // m_terminated is never reset, so a Terminate before Run makes it return at once.
    if (m_terminated)
        return;
    m_running = true;
    PlatformPort().RunLoop();
    m_running = false;
}

void TApplication::ProcessMessages()
{
    PlatformPort().ProcessPending();
}

void TApplication::WaitProcessingEvents(const std::function<bool()> &done, uint32_t start, uint32_t wakeAfterMs)
{
    // The sum may wrap: start 0xFFFFFFF0 plus 32 gives 16, and the signed difference below still
    // counts 32 milliseconds left.
    const uint32_t due = start + wakeAfterMs;
    for (;;) {
        ProcessMessages();
        if (done())
            return;
        // Whole milliseconds to the due tick, at least one: the counter counts whole
        // milliseconds, so the wake-up is never early.
        const int32_t left = int32_t(due - GetTickCount());
        const uint32_t ms = uint32_t(std::max<int32_t>(left, 1));
        if (const auto &sleep = Seams().TickSleep) {
            sleep(ms);
            continue;
        }
        PlatformPort().WaitEvents(ms);
    }
}

void TApplication::Terminate()
{
    m_terminated = true;
    // Only while Run's loop runs: before it, Run does not start one.
    if (m_running)
        PlatformPort().EndLoop();
}

void TApplication::ShowException(const std::exception &e)
{
    const auto *own = dynamic_cast<const Exception *>(&e);
    std::string text = own ? own->Message : std::string(e.what());
    // An empty message becomes a lone full stop.
    if (text.empty() || text.back() != '.')
        text += '.';
    ShowErrorBox(text);
}
