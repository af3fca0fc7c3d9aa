/*
 * Plays the part of a window system without a screen: windows are records in a map, text is drawn
 * as boxes, and time is a millisecond counter that Advance moves. Posted input becomes closures
 * that ProcessPending runs in order before it paints the dirty parts; WaitEvents lets time pass
 * only when no event is queued, and RunLoop repeats it. Results reach the program through
 * m_client, and are dropped while there is none. Calls naming an unknown window do nothing, while
 * message boxes, accessibility changes and announcements are recorded.
 */
#include "platform/null/NullPort.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace core {

namespace {

// The advance of the box font: half the pixel size, one more when bold.
int advance(const TTypeface &font)
{
    // Size 11 gives (11 + 1) / 2 = 6, or 7 in bold. The minimum of 2 leaves a box at least one
    // pixel wide, since DrawText keeps one pixel of the advance as a gap.
    return std::max(2, (std::abs(font.PixelSize) + 1) / 2 + ((font.Style & fsBold) ? 1 : 0));
}

// Code points of UTF-8 text; a stray continuation byte counts as one of its own.
int codePoints(std::string_view s)
{
    return int(std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

} // namespace

// A density below 1 is raised to 1.
TNullPort::TNullPort(int density) : m_density(std::max(density, 1)) {}

// Null for an id that was never created or is already destroyed; the methods below test for it, so
// a late call on a closed window has no effect.
TNullPort::Window *TNullPort::window(TWindowId id)
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

const TNullPort::Window *TNullPort::FindWindow(TWindowId id) const
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

void TNullPort::SetApplication(std::string_view, std::string_view, const std::vector<const TPixelSurface *> &) {}

TWindowId TNullPort::CreateWindow(const TWindowStyle &style)
{
    const TWindowId id = m_nextWindow++;
    // Indexing creates the record, with everything but the style at its default.
    m_windows[id].Style = style;
    return id;
}

void TNullPort::DestroyWindow(TWindowId id) { m_windows.erase(id); }

void TNullPort::SetWindowTitle(TWindowId id, std::string_view title)
{
    if (Window *w = window(id))
        w->Title = title;
}

void TNullPort::SetWindowSize(TWindowId id, int width, int height)
{
    if (Window *w = window(id)) {
        w->Width = width;
        w->Height = height;
    }
}

void TNullPort::SetWindowModal(TWindowId id, bool modal)
{
    if (Window *w = window(id))
        w->Modal = modal;
}

void TNullPort::ShowWindow(TWindowId id, bool shown)
{
    if (Window *w = window(id)) {
        // Only the change from hidden to shown asks for a full paint, at the size the window has
        // at this moment; showing it again adds nothing.
        if (shown && !w->Shown)
            w->Dirty.push_back(Rect(0, 0, w->Width, w->Height));
        w->Shown = shown;
    }
}

void TNullPort::PlaceWindow(TWindowId id, TWindowId relativeTo, int x, int y)
{
    if (Window *w = window(id)) {
        w->Placed = true;
        w->RelativeTo = relativeTo;
        w->X = x;
        w->Y = y;
    }
}

void TNullPort::SetWindowSurface(TWindowId id, const TPixelSurface *surface)
{
    if (Window *w = window(id))
        w->Surface = surface;
}

void TNullPort::Invalidate(TWindowId id, const TRect &dirty)
{
    // Empty rectangles are dropped here, so they cannot cause a paint.
    if (Window *w = window(id); w && dirty.Width() > 0 && dirty.Height() > 0)
        w->Dirty.push_back(dirty);
}

TTimerId TNullPort::StartTimer(uint32_t intervalMs)
{
    // The first due time counts from the virtual clock, so a timer started inside a Timer call is
    // timed from the moment that call stands for.
    const TTimerId id = m_nextTimer++;
    // One of 0 ms falls due at once, and then at every millisecond.
    m_timers[id] = Timer{std::max<uint32_t>(intervalMs, 1), m_clock + intervalMs};
    return id;
}

void TNullPort::StopTimer(TTimerId timer) { m_timers.erase(timer); }

void TNullPort::Advance(uint32_t ms)
{
    // Timers due within the span fire in order of time, each as often as it falls due: with a 10
    // ms timer started at 0, Advance(25) fires it at 10 and 20 and leaves the clock at 25.
    const uint64_t end = m_clock + ms;
    for (;;) {
        // The timer due first (the one started first of two due together) that is due by the end.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.Due <= end && (next == m_timers.end() || it->second.Due < next->second.Due))
                next = it;
        if (next == m_timers.end())
            break;
        // The clock stands at the due time during the call, not at the end of the span, so the
        // client sees the time the timer was set for.
        m_clock = next->second.Due;
        m_now = uint32_t(m_clock);
        // The next due time is set before the call, because the client may stop this very timer
        // and its entry is then gone. The search starts afresh on each turn for the same reason.
        next->second.Due += next->second.Interval;
        if (m_client)
            m_client->Timer(next->first); // may start or stop timers
    }
    m_clock = end;
    m_now = uint32_t(m_clock);
}

bool TNullPort::paintDirty()
{
    bool painted = false;
    for (auto &[id, w] : m_windows) {
        // A hidden window keeps its dirty parts until it is shown.
        if (!w.Shown || w.Dirty.empty())
            continue;
        // Each part asked for, but none that another part holds: a window system's exposed
        // region, not the box around it.
        const std::vector<TRect> dirty = std::exchange(w.Dirty, {});
        // A rectangle also holds an equal one, which is why the loop below needs a tie-break.
        const auto holds = [](const TRect &a, const TRect &b) {
            return a.Left <= b.Left && a.Top <= b.Top && a.Right >= b.Right && a.Bottom >= b.Bottom;
        };
        std::vector<TRect> parts;
        for (size_t i = 0; i < dirty.size(); ++i) {
            bool held = false;
            // Of equal rectangles the first stays: with the same one at 0 and 1, entry 1 is held
            // by 0, but 0 is not held by 1 because 1 < 0 fails. Without that test both would
            // vanish and nothing be painted.
            for (size_t j = 0; j < dirty.size() && !held; ++j)
                held = j != i && holds(dirty[j], dirty[i]) && (!holds(dirty[i], dirty[j]) || j < i);
            if (!held)
                parts.push_back(dirty[i]);
        }
        for (const TRect &r : parts)
            if (m_client)
                m_client->Paint(id, r);
        painted = true;
    }
    return painted;
}

void TNullPort::ProcessPending()
{
    while (!m_events.empty()) {
        // The event leaves the queue before it runs, so it may post others; those are handled in
        // this same call, ahead of painting.
        auto f = std::move(m_events.front());
        m_events.pop_front();
        f();
    }
    paintDirty();
}

void TNullPort::WaitEvents(uint32_t maxMs)
{
    // Queued events are handled without the clock moving.
    if (!m_events.empty()) {
        ProcessPending();
        return;
    }
    // Nothing to handle: time passes to the next timer or to the end of the wait.
    uint64_t until = m_clock + maxMs;
    for (const auto &[id, t] : m_timers)
        until = std::min(until, t.Due);
    // At clock 100 with a wait of 1000 and a timer due at 130, time moves on by 30 and that timer
    // fires; the wait then ends early.
    Advance(uint32_t(until - m_clock));
    ProcessPending();
}

void TNullPort::RunLoop()
{
    while (!m_loopEnds)
        WaitEvents(1000);
    // Cleared on the way out so that a later RunLoop does not end at once.
    m_loopEnds = false;
}

void TNullPort::PostMouseDown(TWindowId w, TMouseButton b, int x, int y, TShiftState shift)
{
    post([=, this] {
        // Double clicks are judged when the event runs, by the virtual clock: same window and
        // button, at most 500 ms after the last press and 4 pixels from it each way.
        const Press &p = m_lastPress;
        const bool dbl = p.Valid && p.Window == w && p.Button == b && m_clock - p.At <= 500 &&
                         std::abs(p.X - x) <= 4 && std::abs(p.Y - y) <= 4;
        // A double click clears the record, so a third quick press counts as single: presses at 0,
        // 200 and 400 ms come out single, double, single.
        m_lastPress = dbl ? Press{} : Press{w, b, x, y, m_clock, true};
        if (m_client)
            m_client->MouseDown(TMouseInput{w, b, x, y, TShiftState(shift | (dbl ? ssDouble : 0))});
    });
}

void TNullPort::PostMouseUp(TWindowId w, TMouseButton b, int x, int y, TShiftState shift)
{
    post([=, this] {
        if (m_client)
            m_client->MouseUp(TMouseInput{w, b, x, y, shift});
    });
}

void TNullPort::PostKeyDown(TWindowId w, uint16_t key, TShiftState shift, bool repeat, std::string text)
{
    post([=, this] {
        if (m_client)
            m_client->KeyDown(TKeyInput{w, key, shift, repeat, text});
    });
}

void TNullPort::PostKeyUp(TWindowId w, uint16_t key, TShiftState shift)
{
    post([=, this] {
        if (m_client)
            m_client->KeyUp(TKeyInput{w, key, shift, false, {}});
    });
}

void TNullPort::PostMouseMove(TWindowId w, int x, int y, TShiftState shift)
{
    post([=, this] {
        // A move has no button of its own; mbLeft merely fills the field.
        if (m_client)
            m_client->MouseMove(TMouseInput{w, mbLeft, x, y, shift});
    });
}

void TNullPort::PostAccessibleAction(TWindowId w, uint32_t node)
{
    post([=, this] {
        if (m_client)
            m_client->AccessibleAction(w, node);
    });
}

void TNullPort::PostAccessibleFocus(TWindowId w, uint32_t node)
{
    post([=, this] {
        if (m_client)
            m_client->AccessibleFocus(w, node);
    });
}

void TNullPort::SetScreenReader(bool active)
{
    // Unlike the posted input, this reaches the client at once, with the new state already stored.
    m_reader = active;
    if (m_client)
        m_client->ScreenReaderChanged(active);
}

void TNullPort::PostClose(TWindowId w)
{
    post([=, this] {
        if (m_client)
            m_client->CloseRequest(w);
    });
}

int TNullPort::MessageBox(TWindowId owner, std::string_view caption, std::string_view text, TMessageKind kind)
{
    // The box is recorded before OnBox runs, and Answers is looked at only afterwards, so the
    // handler can still queue the answer to this very box.
    Boxes.push_back(Box{owner, std::string(caption), std::string(text), kind});
    if (OnBox)
        OnBox(Boxes.back());
    // With no answer queued a question is answered yes and any other box OK.
    if (Answers.empty())
        return kind == TMessageKind::Question ? IDYES : IDOK;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
}

std::string TNullPort::SettingsDirectory()
{
    return Settings.empty() ? std::filesystem::temp_directory_path().string() : Settings;
}

TColor TNullPort::SystemColor(int index)
{
    // An entry in Palette wins over the classic colour of the same index.
    if (const auto it = Palette.find(index); it != Palette.end())
        return it->second;
    return ClassicSystemColor(index);
}

void TNullPort::SetAccessibleNodes(TWindowId id, std::vector<TAccessibleNode> nodes)
{
    if (Window *w = window(id))
        w->Nodes = std::move(nodes);
}

void TNullPort::AccessibleChanged(TWindowId id, uint32_t node, uint8_t changes)
{
    if (Window *w = window(id))
        w->Changes.emplace_back(node, changes);
}

void TNullPort::Announce(TWindowId id, std::string_view text)
{
    if (Window *w = window(id))
        w->Announcements.emplace_back(text);
}

TTextMetrics TNullPort::MeasureText(const TTypeface &font, std::string_view utf8)
{
    const int size = std::max(1, std::abs(font.PixelSize));
    const int adv = advance(font);
    // At size 11 three characters measure 18 wide and 11 + 14 / 4 = 14 high, with the baseline at
    // 11. Leading is left at 0.
    return TTextMetrics{adv * codePoints(utf8), size + (size + 3) / 4, size, adv};
}

void TNullPort::DrawText(TPixelSurface &surface, int x, int y, const TTypeface &font, TColor color,
                         std::string_view utf8, const TRect &clip)
{
    const int k = surface.Ratio();
    const int adv = advance(font), ascent = std::max(1, std::abs(font.PixelSize));
    // The colour must already be resolved: masking a system colour would leave just its index as
    // the colour.
    const uint32_t pixel = PixelOf(color & 0xFFFFFF);
    // The clip is scaled to device pixels and cut to the surface, so the loops below cannot write
    // outside the pixel block.
    const int cx0 = std::max(clip.Left * k, 0), cx1 = std::min(clip.Right * k, surface.DeviceWidth());
    const int cy0 = std::max(clip.Top * k, 0), cy1 = std::min(clip.Bottom * k, surface.DeviceHeight());
    int pen = x;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Continuation bytes neither draw nor move the pen, so a character of several bytes takes
        // one advance, as in MeasureText.
        if ((uint8_t(utf8[i]) & 0xC0) == 0x80)
            continue;
        // A space only moves the pen.
        if (utf8[i] != ' ') {
            // the box: the advance less one pixel wide, from the top to the baseline
            for (int dy = std::max(y * k, cy0); dy < std::min((y + ascent) * k, cy1); ++dy)
                for (int dx = std::max(pen * k, cx0); dx < std::min((pen + adv - 1) * k, cx1); ++dx)
                    surface.Row(dy)[dx] = pixel;
        }
        pen += adv;
    }
}

} // namespace core
