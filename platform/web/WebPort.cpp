#include "platform/web/WebPort.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <emscripten.h>

// The page's side, in WebPort.js.
extern "C" {
void webport_init(const char *settingsDir, const char *settingsFile);
int webport_ratio();
void webport_create(uint32_t id, int splash, int hint, int framed, int dialog);
void webport_destroy(uint32_t id);
void webport_title(uint32_t id, const char *title);
void webport_size(uint32_t id, int width, int height, int density);
void webport_show(uint32_t id, int shown);
void webport_z(uint32_t id, int z);
void webport_put(uint32_t id, const uint32_t *rgba, int dx, int dy, int dw, int dh);
void webport_drag(uint32_t id, int x, int y);
void webport_place(uint32_t id, uint32_t relativeTo, int x, int y);
void webport_application(const char *title, const uint32_t *icon, int dw, int dh);
int webport_next_event(int32_t *event);
int webport_pending();
void webport_wait(double ms); // returns early when an event comes
void webport_present();       // returns once the page has drawn a frame
int webport_box_open(const char *caption, const char *text, int kind, uint32_t owner);
int webport_box_answer(int box);
void webport_boxes_close();
void webport_ax_nodes(uint32_t id, const char *json, int changedOnly);
void webport_ax_focus(uint32_t id, uint32_t node);
void webport_ax_announce(uint32_t id, const char *text);
void webport_ax_inert(uint32_t id, int inert);
double webport_memory();
int webport_group_separator(char *out, int size);
void webport_measure(const char *family, int size, int style, const char *text, int32_t *metrics);
void webport_text(uint32_t *pixels, int dw, int dh, int ratio, int x, int y, const char *family, int size,
                  int style, uint32_t pixel, const char *text, int l, int t, int r, int b);
}

namespace core {

namespace {

// What the page queues, in the order of the ints webport_next_event writes.
enum EventType { evNone, evMouseDown, evMouseUp, evMouseMove, evKeyDown, evKeyUp, evAccessAction, evAccessFocus, evClose };
struct Event {
    int32_t Type, Window, Button, X, Y, Shift, Key, Repeat;
    char Text[16];
};
static_assert(sizeof(Event) == 48);

constexpr const char *kSettingsDir = "/settings";
// How long the program keeps the page from its turn while it processes without waiting.
constexpr double kYieldMs = 8;

// A NUL-terminated copy for the page's side.
std::string terminated(std::string_view s) { return std::string(s); }

// A JSON string of UTF-8 text.
std::string quoted(std::string_view s)
{
    std::string out = "\"";
    for (const char ch : s) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += ch;
        }
    }
    return out + '"';
}

const char *roleName(TAccessibleRole role)
{
    switch (role) {
    case TAccessibleRole::PushButton: return "button";
    case TAccessibleRole::ToggleButton: return "toggle";
    case TAccessibleRole::Graphic: return "graphic";
    case TAccessibleRole::Label: return "label";
    case TAccessibleRole::ReadOnlyText: return "text";
    case TAccessibleRole::StatusBar: return "status";
    case TAccessibleRole::None: break;
    }
    return "";
}

TRect united(const TRect &a, const TRect &b)
{
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom));
}

TWebPort *g_port = nullptr; // the one whose page's pagehide comes

} // namespace

} // namespace core

// Called by the page's pagehide, while the program sleeps in its wait: it runs to its end at
// once, and waits for nothing (the page may be gone after it).
extern "C" EMSCRIPTEN_KEEPALIVE void webport_page_hidden()
{
    if (core::g_port)
        core::g_port->PageHidden();
}

namespace core {

TWebPort::TWebPort()
{
    g_port = this;
    webport_init(kSettingsDir, "Zoravel.Ini");
}

TWebPort::~TWebPort()
{
    if (g_port == this)
        g_port = nullptr;
}

void TWebPort::WatchSessionEnd(TSessionEnd what)
{
    if (what == TSessionEnd::DisplayLost)
        m_watchHidden = true;
}

void TWebPort::PageHidden()
{
    if (m_watchHidden && m_client)
        m_client->SessionEnding(TSessionNotice{TSessionEnd::PageHidden, 0});
}

TWebPort::Window *TWebPort::window(TWindowId id)
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

void TWebPort::SetApplication(std::string_view title, std::string_view, const std::vector<const TPixelSurface *> &icons)
{
    // The page's icon: the one nearest 32 pixels across.
    const TPixelSurface *icon = nullptr;
    for (const TPixelSurface *s : icons)
        if (s && !s->Empty() && (!icon || std::abs(s->DeviceWidth() - 32) < std::abs(icon->DeviceWidth() - 32)))
            icon = s;
    std::vector<uint32_t> rgba;
    if (icon) {
        rgba.reserve(icon->Pixels().size());
        for (uint32_t p : icon->Pixels()) {
            // premultiplied AARRGGBB to the canvas's straight RGBA bytes
            const uint32_t a = p >> 24;
            auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            const uint32_t r = icon->HasAlpha() ? un((p >> 16) & 0xFF) : (p >> 16) & 0xFF;
            const uint32_t g = icon->HasAlpha() ? un((p >> 8) & 0xFF) : (p >> 8) & 0xFF;
            const uint32_t b = icon->HasAlpha() ? un(p & 0xFF) : p & 0xFF;
            rgba.push_back((icon->HasAlpha() ? a : 0xFFu) << 24 | b << 16 | g << 8 | r);
        }
    }
    webport_application(terminated(title).c_str(), icon ? rgba.data() : nullptr, icon ? icon->DeviceWidth() : 0,
                        icon ? icon->DeviceHeight() : 0);
}

TWindowId TWebPort::CreateWindow(const TWindowStyle &style)
{
    const TWindowId id = m_nextWindow++;
    m_windows[id].Style = style;
    m_stack.push_back(id);
    const bool framed = !style.Frameless && !style.Splash && !style.Hint;
    webport_create(id, style.Splash, style.Hint, framed, style.Dialog);
    restack();
    return id;
}

void TWebPort::DestroyWindow(TWindowId id)
{
    if (!window(id))
        return;
    const bool wasActive = m_active == id;
    m_windows.erase(id);
    std::erase(m_stack, id);
    if (m_pressed == id)
        m_pressed = 0;
    webport_destroy(id);
    if (wasActive) {
        m_active = 0;
        activateTop();
    }
}

void TWebPort::SetWindowTitle(TWindowId id, std::string_view title)
{
    if (window(id))
        webport_title(id, terminated(title).c_str());
}

void TWebPort::SetWindowSize(TWindowId id, int width, int height)
{
    Window *w = window(id);
    if (!w || (w->Width == width && w->Height == height))
        return;
    w->Width = std::max(width, 0);
    w->Height = std::max(height, 0);
    webport_size(id, w->Width, w->Height, Density());
    // A canvas that changes its size loses its pixels.
    Invalidate(id, Rect(0, 0, w->Width, w->Height));
}

void TWebPort::SetWindowModal(TWindowId id, bool modal)
{
    if (Window *w = window(id)) {
        w->Modal = modal;
        restack();
        if (modal && w->Shown)
            activate(id);
    }
}

void TWebPort::ShowWindow(TWindowId id, bool shown)
{
    Window *w = window(id);
    if (!w || w->Shown == shown)
        return;
    w->Shown = shown;
    if (shown) {
        // Shown on top of the others, with its pixels, and active, as a window manager does.
        raise(id);
        restack();
        w->Dirty = false;
        Invalidate(id, Rect(0, 0, w->Width, w->Height));
        paintDirty();
        webport_show(id, 1);
        const bool splash = w->Style.Splash;
        activate(id);
        // The page shows nothing until the program returns to it: a splash is let through at
        // once, not after the rest of the start-up.
        if (splash) {
            webport_present();
            m_lastYield = emscripten_get_now();
        }
    } else {
        webport_show(id, 0);
        restack();
        if (m_pressed == id)
            m_pressed = 0;
        if (m_active == id) {
            m_active = 0;
            if (m_client)
                m_client->ActiveChanged(id, false);
            activateTop();
        }
    }
}

void TWebPort::SetWindowSurface(TWindowId id, const TPixelSurface *surface)
{
    if (Window *w = window(id))
        w->Surface = surface;
}

void TWebPort::Invalidate(TWindowId id, const TRect &dirty)
{
    Window *w = window(id);
    if (!w || dirty.Width() <= 0 || dirty.Height() <= 0)
        return;
    w->DirtyRect = w->Dirty ? united(w->DirtyRect, dirty) : dirty;
    w->Dirty = true;
}

void TWebPort::PlaceWindow(TWindowId id, TWindowId relativeTo, int x, int y)
{
    if (window(id))
        webport_place(id, window(relativeTo) ? relativeTo : 0, x, y);
}

void TWebPort::MoveByPointer(TWindowId id, int x, int y)
{
    if (window(id)) {
        webport_drag(id, x, y);
        m_pressed = 0; // the release is the page's
    }
}

bool TWebPort::ownedBy(TWindowId id, TWindowId owner) const
{
    for (int depth = 0; id && depth < 64; ++depth) {
        if (id == owner)
            return true;
        const auto it = m_windows.find(id);
        id = it == m_windows.end() ? 0 : it->second.Style.Owner;
    }
    return false;
}

// The modal window shown last: the one that takes the input, with the windows it owns.
TWindowId TWebPort::topModal() const
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        const Window &w = m_windows.at(*it);
        if (w.Shown && w.Modal)
            return *it;
    }
    return 0;
}

bool TWebPort::takesInput(TWindowId id) const
{
    const auto it = m_windows.find(id);
    if (it == m_windows.end() || !it->second.Shown || it->second.Style.Hint)
        return false;
    const TWindowId modal = topModal();
    return !modal || ownedBy(id, modal);
}

// The page's order: each window above its owner, modal windows above the rest, splash windows
// above those and hints above everything; otherwise the order in which they were last shown.
void TWebPort::restack()
{
    std::vector<TWindowId> order;
    auto rank = [this](TWindowId id) {
        const Window &w = m_windows.at(id);
        return w.Style.Hint ? 3 : w.Style.Splash ? 2 : w.Modal ? 1 : 0;
    };
    auto isRoot = [this](TWindowId id) {
        const TWindowId owner = m_windows.at(id).Style.Owner;
        return !owner || !m_windows.count(owner);
    };
    std::function<void(TWindowId)> add = [&](TWindowId id) {
        order.push_back(id);
        for (TWindowId other : m_stack)
            if (m_windows.at(other).Style.Owner == id && other != id && rank(other) <= rank(id))
                add(other);
    };
    for (int r = 0; r <= 3; ++r)
        for (TWindowId id : m_stack)
            if (rank(id) == r && (isRoot(id) || rank(m_windows.at(id).Style.Owner) < r) &&
                std::find(order.begin(), order.end(), id) == order.end())
                add(id);
    for (size_t i = 0; i < order.size(); ++i)
        webport_z(order[i], int(i) + 1);
    // A screen reader reaches only the windows that take input, as the player does.
    for (const auto &[id, w] : m_windows)
        webport_ax_inert(id, w.Shown && !takesInput(id));
}

// On top of the windows of its kind, with the windows it owns above it, as a click or a showing
// brings a window up.
void TWebPort::raise(TWindowId id)
{
    if (!m_stack.empty() && m_stack.back() == id)
        return;
    std::erase(m_stack, id);
    m_stack.push_back(id);
    restack();
}

void TWebPort::activate(TWindowId id)
{
    if (id == m_active || !takesInput(id))
        return;
    const TWindowId before = m_active;
    m_active = id;
    if (m_client && before)
        m_client->ActiveChanged(before, false);
    if (m_client)
        m_client->ActiveChanged(id, true);
    // The reader's focus goes with the window's: to its focused node.
    if (const Window *w = window(id))
        for (const TAccessibleNode &n : w->Nodes)
            if (n.States & asFocused)
                webport_ax_focus(id, n.Id);
}

void TWebPort::activateTop()
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if (takesInput(*it)) {
            activate(*it);
            return;
        }
}

bool TWebPort::handleEvents()
{
    bool handled = false;
    Event e{};
    while (webport_next_event(reinterpret_cast<int32_t *>(&e))) {
        handled = true;
        if (!m_client)
            continue;
        e.Text[sizeof e.Text - 1] = 0;
        switch (e.Type) {
        case evMouseDown:
        case evMouseUp:
        case evMouseMove: {
            // A button held keeps the pointer's window until its release, as a grab does.
            TWindowId target = TWindowId(e.Window);
            if (m_pressed && window(m_pressed))
                target = m_pressed;
            if (!takesInput(target))
                break;
            if (e.Type == evMouseDown) {
                m_pressed = target;
                raise(target);
                activate(target);
            } else if (e.Type == evMouseUp && !(e.Shift & (ssLeft | ssRight | ssMiddle))) {
                m_pressed = 0;
            }
            const TMouseInput input{target, TMouseButton(e.Button), e.X, e.Y, TShiftState(e.Shift)};
            if (e.Type == evMouseDown)
                m_client->MouseDown(input);
            else if (e.Type == evMouseUp)
                m_client->MouseUp(input);
            else
                m_client->MouseMove(input);
            break;
        }
        case evAccessAction:
        case evAccessFocus: {
            // A screen reader's press or focus of a mirrored node, while its window takes input
            // and the node is enabled.
            const TWindowId target = TWindowId(e.Window);
            const Window *w = window(target);
            if (!w || !takesInput(target))
                break;
            const auto it = std::find_if(w->Nodes.begin(), w->Nodes.end(),
                                         [&](const TAccessibleNode &n) { return n.Id == uint32_t(e.Key); });
            if (it == w->Nodes.end() || !(it->States & asEnabled))
                break;
            if (e.Type == evAccessAction && it->HasAction)
                m_client->AccessibleAction(target, it->Id);
            else if (e.Type == evAccessFocus && (it->States & asFocusable))
                m_client->AccessibleFocus(target, it->Id);
            break;
        }
        case evClose:
            // The frame's close box, as the window manager's.
            if (takesInput(TWindowId(e.Window)))
                m_client->CloseRequest(TWindowId(e.Window));
            break;
        case evKeyDown:
        case evKeyUp: {
            if (!takesInput(m_active))
                activateTop();
            if (!takesInput(m_active))
                break;
            const TKeyInput input{m_active, uint16_t(e.Key), TShiftState(e.Shift), e.Repeat != 0, e.Text};
            if (e.Type == evKeyDown)
                m_client->KeyDown(input);
            else
                m_client->KeyUp(input);
            break;
        }
        default:
            break;
        }
    }
    return handled;
}

uint32_t TWebPort::TickCount() { return uint32_t(uint64_t(emscripten_get_now())); }

TSystemTime TWebPort::SystemTime()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = std::time_t(ms / 1000);
    std::tm t{};
    gmtime_r(&secs, &t);
    return TSystemTime{uint16_t(t.tm_year + 1900), uint16_t(t.tm_mon + 1), uint16_t(t.tm_wday), uint16_t(t.tm_mday),
                       uint16_t(t.tm_hour), uint16_t(t.tm_min), uint16_t(t.tm_sec), uint16_t(ms % 1000)};
}

TTimerId TWebPort::StartTimer(uint32_t intervalMs)
{
    const TTimerId id = m_nextTimer++;
    // One of 0 ms (a posted call) falls due at once, in the same turn of the loop, and then at
    // every millisecond.
    m_timers[id] = Timer{std::max<uint32_t>(intervalMs, 1), emscripten_get_now() + intervalMs};
    return id;
}

void TWebPort::StopTimer(TTimerId timer) { m_timers.erase(timer); }

bool TWebPort::runTimers()
{
    const double now = emscripten_get_now();
    std::vector<TTimerId> due;
    for (auto &[id, t] : m_timers)
        if (t.Due <= now) {
            // Keeps its rhythm; beats missed while the page slept are dropped, not caught up.
            t.Due += t.Interval;
            if (t.Due <= now)
                t.Due = now + t.Interval;
            due.push_back(id);
        }
    for (TTimerId id : due)
        if (m_client && m_timers.count(id)) // an earlier call may have stopped it
            m_client->Timer(id);
    return !due.empty();
}

double TWebPort::nextDue() const
{
    double next = -1;
    for (const auto &[id, t] : m_timers)
        if (next < 0 || t.Due < next)
            next = t.Due;
    return next;
}

void TWebPort::present(TWindowId id, const Window &w, const TRect &r)
{
    const TPixelSurface *s = w.Surface;
    if (!s || s->Empty())
        return;
    const int k = s->Ratio();
    const int x0 = std::max(r.Left * k, 0), y0 = std::max(r.Top * k, 0);
    const int x1 = std::min({r.Right * k, s->DeviceWidth(), w.Width * k});
    const int y1 = std::min({r.Bottom * k, s->DeviceHeight(), w.Height * k});
    if (x1 <= x0 || y1 <= y0)
        return;
    m_rgba.resize(size_t(x1 - x0) * size_t(y1 - y0));
    uint32_t *out = m_rgba.data();
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t *row = s->Row(dy);
        for (int dx = x0; dx < x1; ++dx) {
            // 0xAARRGGBB to the bytes R, G, B, A in memory, opaque
            const uint32_t p = row[dx];
            *out++ = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    webport_put(id, m_rgba.data(), x0, y0, x1 - x0, y1 - y0);
}

bool TWebPort::paintDirty()
{
    bool painted = false;
    // Paint may invalidate again, or change the windows: each is looked up afresh.
    std::vector<TWindowId> ids;
    for (const auto &[id, w] : m_windows)
        if (w.Shown && w.Dirty)
            ids.push_back(id);
    for (TWindowId id : ids) {
        Window *w = window(id);
        if (!w || !w->Dirty)
            continue;
        const TRect r = w->DirtyRect;
        w->Dirty = false;
        if (m_client)
            m_client->Paint(id, r);
        if ((w = window(id)))
            present(id, *w, r);
        painted = true;
    }
    return painted;
}

void TWebPort::ProcessPending()
{
    // A busy wait calls this in a loop: the page gets its turn now and then, to draw what was
    // put on the canvases and to take the input, as a desktop's compositor would meanwhile.
    if (emscripten_get_now() - m_lastYield >= kYieldMs) {
        webport_wait(0);
        m_lastYield = emscripten_get_now();
    }
    handleEvents();
    runTimers();
    paintDirty();
}

void TWebPort::WaitEvents(uint32_t maxMs)
{
    bool dirty = false;
    for (const auto &[id, w] : m_windows)
        dirty = dirty || (w.Shown && w.Dirty);
    const double now = emscripten_get_now();
    const double due = nextDue();
    if (!dirty && !webport_pending() && !(due >= 0 && due <= now) && !m_loopEnds) {
        double until = now + maxMs;
        if (due >= 0)
            until = std::min(until, due);
        webport_wait(until - now);
        m_lastYield = emscripten_get_now();
    }
    ProcessPending();
}

void TWebPort::RunLoop()
{
    while (!m_loopEnds)
        WaitEvents(60000);
    m_loopEnds = false;
}

void TWebPort::EndLoop() { m_loopEnds = true; }

int TWebPort::MessageBox(TWindowId owner, std::string_view caption, std::string_view text, TMessageKind kind)
{
    // The page's dialog takes the keyboard and the pointer until it is answered; the loop runs
    // on meanwhile, timers and painting included.
    // Centred on its owner, or on the main window: the shown one that no other owns.
    TWindowId on = window(owner) ? owner : 0;
    for (TWindowId id : m_stack)
        if (const Window &w = m_windows.at(id); !on && w.Shown && !w.Style.Owner && !w.Style.Splash && !w.Style.Hint)
            on = id;
    const int box = webport_box_open(terminated(caption).c_str(), terminated(text).c_str(), int(kind), on);
    int answer = 0;
    while ((answer = webport_box_answer(box)) == 0)
        WaitEvents(1000);
    return answer;
}

void TWebPort::CloseMessageBoxes() { webport_boxes_close(); }

TMemoryStatus TWebPort::MemoryStatus()
{
    // A page learns only the machine's memory, roughly, and nothing of its load.
    return TMemoryStatus{uint64_t(webport_memory()), 0};
}

std::string TWebPort::SettingsDirectory() { return kSettingsDir; }

std::string TWebPort::NumberGroupSeparator()
{
    char out[16] = {};
    webport_group_separator(out, int(sizeof out));
    return out;
}

int TWebPort::Density()
{
    if (!m_density) {
        // As on the desktop: the page's ratio rounded to a whole one, and the art of the largest
        // density that divides it.
        const int ratio = std::max(1, webport_ratio());
        m_density = ratio % 3 == 0 ? 3 : ratio % 2 == 0 ? 2 : 1;
    }
    return m_density;
}

// The Linux desktop's light palette, which the Linux build's windows are drawn in when no theme
// sets another: a page has no system colours of its own.
TColor TWebPort::SystemColor(int index)
{
    switch (index) {
    case 5: return clWhite;                  // window
    case 8: return clBlack;                  // window text
    case 16: return RGBColor(159, 159, 159); // button shadow
    case 18: return clBlack;                 // button text
    case 20: return clWhite;                 // button highlight
    default: return RGBColor(239, 239, 239); // button face, and the rest
    }
}

void TWebPort::SetAccessibleNodes(TWindowId id, std::vector<TAccessibleNode> nodes)
{
    Window *w = window(id);
    if (!w)
        return;
    // The same nodes in the same order as before: only the ones that changed go to the page,
    // which leaves the others' elements as they are.
    const std::vector<TAccessibleNode> &old = w->Nodes;
    bool sameNodes = w->Mirrored && old.size() == nodes.size();
    for (size_t i = 0; sameNodes && i < nodes.size(); ++i)
        sameNodes = old[i].Id == nodes[i].Id && old[i].Role == nodes[i].Role;
    auto unchanged = [](const TAccessibleNode &a, const TAccessibleNode &b) {
        return a.Name == b.Name && a.Description == b.Description && a.Shortcut == b.Shortcut && a.Text == b.Text &&
               a.States == b.States && a.HasAction == b.HasAction && a.LabelFor == b.LabelFor && a.Bounds == b.Bounds;
    };
    std::string json = "[";
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TAccessibleNode &n = nodes[i];
        if (n.Role == TAccessibleRole::None || (sameNodes && unchanged(old[i], n)))
            continue;
        if (json.size() > 1)
            json += ',';
        json += "{\"id\":" + std::to_string(n.Id) + ",\"role\":" + quoted(roleName(n.Role)) +
                ",\"name\":" + quoted(n.Name) + ",\"description\":" + quoted(n.Description) +
                ",\"shortcut\":" + quoted(n.Shortcut) + ",\"text\":" + quoted(n.Text) +
                ",\"states\":" + std::to_string(n.States) + ",\"action\":" + (n.HasAction ? "true" : "false") +
                ",\"labelFor\":" + std::to_string(n.LabelFor) + ",\"bounds\":[" + std::to_string(n.Bounds.Left) + ',' +
                std::to_string(n.Bounds.Top) + ',' + std::to_string(n.Bounds.Width()) + ',' +
                std::to_string(n.Bounds.Height()) + "]}";
    }
    json += ']';
    const bool any = json.size() > 2;
    w->Nodes = std::move(nodes);
    w->Mirrored = true;
    if (any || !sameNodes)
        webport_ax_nodes(id, json.c_str(), sameNodes);
}

void TWebPort::AccessibleChanged(TWindowId id, uint32_t node, uint8_t changes)
{
    // The nodes came just before with their new names, texts and states; the focus is moved.
    if (window(id) && (changes & acFocus))
        webport_ax_focus(id, node);
}

void TWebPort::Announce(TWindowId id, std::string_view text)
{
    if (window(id))
        webport_ax_announce(id, terminated(text).c_str());
}

TTextMetrics TWebPort::MeasureText(const TTypeface &font, std::string_view utf8)
{
    int32_t m[5] = {};
    webport_measure(font.Family.c_str(), font.PixelSize > 0 ? font.PixelSize : 11, font.Style, terminated(utf8).c_str(), m);
    return TTextMetrics{m[0], m[1], m[2], m[3], m[4]};
}

void TWebPort::DrawText(TPixelSurface &surface, int x, int y, const TTypeface &font, TColor color,
                        std::string_view utf8, const TRect &clip)
{
    if (surface.Empty() || clip.Width() <= 0 || clip.Height() <= 0 || utf8.empty())
        return;
    webport_text(surface.Row(0), surface.DeviceWidth(), surface.DeviceHeight(), surface.Ratio(), x, y,
                 font.Family.c_str(), font.PixelSize > 0 ? font.PixelSize : 11, font.Style,
                 PixelOf(ColorToRGB(color)), terminated(utf8).c_str(), clip.Left, clip.Top, clip.Right, clip.Bottom);
}

} // namespace core
