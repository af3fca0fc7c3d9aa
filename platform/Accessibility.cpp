// The screen reader's view of the windows, handed to the port as lists of nodes.
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/CustomControl.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/PortClient.h"
#include <algorithm>
#include <map>
#include <set>

namespace {

struct Entry {
    TAccessibleDescription description;
    uint64_t order = 0; // order of description: the reading order within the window
};

// What a screen reader was last able to read of a control, to tell it what changed.
struct Seen {
    std::string name;
    std::string text;
    bool pressed = false;
    bool enabled = true, visible = true;
    bool operator==(const Seen &) const = default;
};

// Keyed by raw pointer, as is g_seen: ForgetAccessibility has to run before a control's memory can
// be reused, or a new control at that address would inherit the old description.
std::map<const TControl *, Entry> g_entries;
// The baseline that TellAccessibleChanges compares with; a control without one is passed over
// there.
std::map<const TControl *, Seen> g_seen;
std::vector<TControl *> g_pending;                        // changes still to be told
std::map<const TForm *, std::function<std::string()>> g_news;
std::set<TForm *> g_touched;                              // forms whose list is to be sent again
// Changes known without comparing snapshots, kept as node id and change bits until the next flush.
// AccessibleFocusChanged puts the focus moves here.
std::map<const TForm *, std::vector<std::pair<uint32_t, uint8_t>>> g_changes;
// The stops belong to this map: SetAccessibleStop creates them and ForgetAccessibility deletes
// them with their form.
std::map<const TForm *, std::vector<TCustomControl *>> g_stops;
// True while a flush is waiting, so that many changes in one handler lead to one posted call.
bool g_flushPosted = false;
// The news bar's node: no control's id comes near it.
constexpr uint32_t NewsBarId = 0xFFFFFFFFu;
uint64_t g_nextOrder = 0;

// A stop of Tab for a screen reader's player: draws nothing and lets the mouse through.
class TAccessibleStop : public TCustomControl {
public:
    TAccessibleStop(TForm *form, TControl *after) : TCustomControl(form), After(after) {}
    TControl *const After;
    bool WantsMouse() const override { return false; }
    bool MouseTransparent() const override { return true; }

protected:
    bool Opaque() const override { return false; }
    void PaintInto(core::TPixelCanvas &, const TRect &) override {}
};

bool readerActive()
{
    return PlatformPort().ScreenReaderActive();
}

// Whether the windows' descriptions are kept up to date for the port.
bool described()
{
    return readerActive() || PlatformPort().AccessibleAlways();
}

// "&Start New" reads "Start New"; "&&" is a plain "&".
std::string withoutAccelerator(const std::string &caption, std::string *key = nullptr)
{
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // The character after "&" is copied unexamined, which makes "&&" a single "&". A lone "&"
        // at the very end is kept. Only the first accelerator is stored in key, with a to z raised
        // to capitals.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (key && key->empty() && caption[i] != '&') {
                const char c = caption[i];
                *key = std::string(1, c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
            }
        }
        out += caption[i];
    }
    return out;
}

// The description given to the control, or what its kind reads as without one.
TAccessibleDescription describe(const TControl *c)
{
    // A stored description wins even when its role is None; that is how HideFromAccessibility
    // silences a label or button that would otherwise read as its caption.
    if (auto it = g_entries.find(c); it != g_entries.end())
        return it->second.description;
    TAccessibleDescription d;
    if (auto *label = dynamic_cast<const TLabel *>(c)) {
        d.Role = TAccessibleRole::Label;
        d.Name = withoutAccelerator(label->Caption());
        // The function holds the bare pointer and reads the caption when called, so the
        // description must not outlive its control.
        d.Text = [label] { return withoutAccelerator(label->Caption()); };
    } else if (auto *button = dynamic_cast<const TButton *>(c)) {
        d.Role = TAccessibleRole::PushButton;
        d.Name = withoutAccelerator(button->Caption(), &d.Shortcut);
        auto *b = const_cast<TButton *>(button);
        d.Action = [b] { b->Click(); };
    } else if (auto *memo = dynamic_cast<const TMemo *>(c)) {
        d.Role = TAccessibleRole::ReadOnlyText;
        d.Text = [memo] { return memo->Text(); };
    }
    return d;
}

// Calls the description's Text and Pressed functions, so it records what would be read at this
// moment; an unset one counts as empty or not pressed.
Seen snapshot(const TControl *c)
{
    const TAccessibleDescription d = describe(c);
    return {d.Name, d.Text ? d.Text() : std::string(), d.Pressed && d.Pressed(), c->Enabled(), c->Visible()};
}

// The controls of a window in the order a screen reader meets them.
std::vector<TControl *> readableControls(const TForm *form)
{
    std::vector<TControl *> described, others;
    for (TControl *c : form->Controls()) {
        // A control with a stored description of role None ends here and must not fall through to
        // the others.
        if (auto it = g_entries.find(c); it != g_entries.end()) {
            if (it->second.description.Role != TAccessibleRole::None)
                described.push_back(c);
        } else if (describe(c).Role != TAccessibleRole::None) {
            others.push_back(c);
        }
    }
    // Described controls follow the order of their SetAccessibleDescription calls; the others come
    // after them in the form's own order.
    std::stable_sort(described.begin(), described.end(),
                     [](TControl *a, TControl *b) { return g_entries[a].order < g_entries[b].order; });
    described.insert(described.end(), others.begin(), others.end());
    return described;
}

core::TAccessibleNode nodeOf(const TForm *form, TControl *c)
{
    const TAccessibleDescription d = describe(c);
    core::TAccessibleNode n;
    n.Id = c->AccessibleId();
    n.Role = d.Role;
    n.Name = d.Name;
    n.Description = !d.Description.empty() ? d.Description : c->ShowHint() ? c->Hint() : std::string();
    n.Shortcut = d.Shortcut;
    n.Text = d.Text ? d.Text() : std::string();
    const auto *cc = dynamic_cast<const TCustomControl *>(c);
    uint8_t s = 0;
    if (c->Enabled())
        s |= core::asEnabled;
    // A visible control on a hidden form is reported as not visible.
    if (c->Visible() && form->Visible())
        s |= core::asVisible;
    if (cc && cc->TabStop())
        s |= core::asFocusable;
    if (cc && form->ActiveControl() == cc)
        s |= core::asFocused;
    if (d.Role == TAccessibleRole::ToggleButton && d.Pressed && d.Pressed())
        s |= core::asPressed;
    if (auto *b = dynamic_cast<const TButton *>(c); b && b->Default())
        s |= core::asDefault;
    n.States = s;
    n.Bounds = c->BoundsRect();
    n.HasAction = bool(d.Action);
    n.LabelFor = d.LabelFor ? d.LabelFor->AccessibleId() : 0;
    if (d.LineRect && d.Text) {
        // Lines are counted by their breaks, so "a\nb" gives two rectangles and an empty text
        // still gives one.
        const int lines = int(std::count(n.Text.begin(), n.Text.end(), '\n')) + 1;
        for (int i = 0; i < lines; ++i) {
            const TRect r = d.LineRect(i);
            // LineRect answers in the control's coordinates; adding Left and Top puts the line in
            // the same coordinates as the control's bounds.
            n.Lines.push_back(Bounds(r.Left + c->Left(), r.Top + c->Top(), r.Width(), r.Height()));
        }
    }
    return n;
}

void postFlush()
{
    // Posting lets the current handler finish first, so its changes are told together.
    if (!g_flushPosted) {
        g_flushPosted = true;
        PostCall([] { TellAccessibleChanges(); });
    }
}

void sendNodes(TForm *form)
{
    if (form->WindowId())
        core::Port().SetAccessibleNodes(form->WindowId(), AccessibleNodes(form));
}

TAccessibleStop *asStop(const TCustomControl *c)
{
    return dynamic_cast<TAccessibleStop *>(const_cast<TCustomControl *>(c));
}

} // namespace

std::vector<core::TAccessibleNode> AccessibleNodes(const TForm *form)
{
    std::vector<core::TAccessibleNode> nodes;
    for (TControl *c : readableControls(form))
        nodes.push_back(nodeOf(form, c));
    // The stops while Tab reaches them.
    if (readerActive())
        for (TCustomControl *stop : AccessibleStops(form))
            nodes.push_back(nodeOf(form, stop));
    // Where the window's news is spoken from: a hidden status bar of its notifications.
    if (g_news.count(form)) {
        core::TAccessibleNode bar;
        bar.Id = NewsBarId;
        bar.Role = TAccessibleRole::StatusBar;
        bar.Name = "Messages";
        bar.States = core::asEnabled;
        nodes.push_back(bar);
    }
    return nodes;
}

void TellAccessibleChanges()
{
    // Cleared before anything else, and the queues are emptied into locals, because the Text,
    // Pressed and news functions called below may report further changes. Those then go into fresh
    // queues and post another flush instead of altering the lists being walked.
    g_flushPosted = false;
    const bool active = described();
    const std::vector<TControl *> controls = std::exchange(g_pending, {});
    std::map<const TForm *, std::vector<std::pair<uint32_t, uint8_t>>> changes = std::exchange(g_changes, {});
    for (TControl *c : controls) {
        const auto it = g_seen.find(c);
        if (it == g_seen.end())
            continue;
        const Seen now = snapshot(c);
        // The baseline moves on even if nobody is listening now, so that an old change is not told
        // later as a new one.
        const Seen before = std::exchange(it->second, now);
        uint8_t what = 0;
        if (now.name != before.name)
            what |= core::acName;
        if (now.text != before.text)
            what |= core::acText;
        if (now.pressed != before.pressed || now.enabled != before.enabled || now.visible != before.visible)
            what |= core::acState;
        // The form is marked even if the snapshot is equal, since its nodes also carry things that
        // Seen does not compare, such as the bounds and the hint.
        g_touched.insert(c->Owner());
        if (what)
            changes[c->Owner()].emplace_back(c->AccessibleId(), what);
    }
    const std::set<TForm *> touched = std::exchange(g_touched, {});
    if (active)
        for (TForm *f : touched) {
            if (!f->WindowId())
                continue;
            // The new list goes out before the change notices, so the port already holds the new
            // values when it is told which ids changed.
            sendNodes(f);
            for (const auto &[id, what] : changes[f])
                core::Port().AccessibleChanged(f->WindowId(), id, what);
        }
    // Walks a copy, so a news function may call SetAccessibleNews without upsetting the loop. Each
    // function is asked even when its answer will not be spoken, which uses up news that would
    // otherwise be told late.
    for (const auto &[form, ask] : std::map<const TForm *, std::function<std::string()>>(g_news))
        if (ask)
            if (const std::string said = ask(); !said.empty() && active && form->WindowId())
                core::Port().Announce(form->WindowId(), said);
}

void SetAccessibleNews(TForm *form, std::function<std::string()> news)
{
    // Replaces any earlier function of the form. The entry's presence alone also adds the
    // "Messages" bar to AccessibleNodes.
    if (form)
        g_news[form] = std::move(news);
}

void AccessibleNewsDue(TForm *form)
{
    if (!form || !described() || !g_news.count(form))
        return;
    postFlush();
}

void SetAccessibleDescription(TControl *control, TAccessibleDescription description)
{
    if (!control)
        return;
    // Describing a control again gives it a new, higher order, so it moves behind those described
    // before.
    g_entries[control] = Entry{std::move(description), g_nextOrder++};
    // Part of building the window: what it reads from now on is nothing to announce.
    g_seen[control] = snapshot(control);
}

void HideFromAccessibility(TControl *control)
{
    SetAccessibleDescription(control, {});
}

void AccessibleChanged(TControl *control)
{
    if (!control || !control->Owner() || !described())
        return;
    // The blank baseline makes the next flush report whatever the control now reads: a name "OK"
    // differs from the empty one and counts as a name change.
    if (!g_seen.count(control))
        g_seen[control] = Seen{};
    if (std::find(g_pending.begin(), g_pending.end(), control) == g_pending.end())
        g_pending.push_back(control);
    postFlush();
}

void SetAccessibleStop(TForm *form, TControl *after, TRect bounds, TAccessibleDescription description)
{
    if (!form || !after)
        return;
    // The stop is withdrawn from the form and kept in g_stops instead, which is why
    // AccessibleNodes and FocusAccessibleNode go through the stops separately.
    auto *stop = new TAccessibleStop(form, after);
    form->Withdraw(stop);
    g_stops[form].push_back(stop);
    stop->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    stop->SetTabStop(readerActive());
    // Must come before the next statement, which moves the description away.
    stop->Name = description.Name;
    g_entries[stop] = Entry{std::move(description), g_nextOrder++};
}

bool IsAccessibleStop(const TCustomControl *control)
{
    return control && asStop(control);
}

TControl *AccessibleStopAfter(const TCustomControl *stop)
{
    const TAccessibleStop *s = asStop(stop);
    return s ? s->After : nullptr;
}

// Also takes the control out of g_pending, where a flush already posted would otherwise use the
// dangling pointer.
void ForgetAccessibility(const TControl *control)
{
    g_entries.erase(control);
    g_seen.erase(control);
    std::erase(g_pending, control);
}

std::vector<TCustomControl *> AccessibleStops(const TForm *form)
{
    const auto it = g_stops.find(form);
    return it == g_stops.end() ? std::vector<TCustomControl *>{} : it->second;
}

void ForgetAccessibility(const TForm *form)
{
    if (const auto it = g_stops.find(form); it != g_stops.end()) {
        // The list is taken out of the map before the deletions, so that code reached from a
        // stop's destructor finds no list rather than one with deleted stops in it.
        const std::vector<TCustomControl *> stops = std::move(it->second);
        g_stops.erase(it);
        for (TCustomControl *stop : stops)
            delete stop;
    }
    g_news.erase(form);
    g_changes.erase(form);
    std::erase_if(g_touched, [form](TForm *f) { return f == form; });
}

void AccessibleFormShown(TForm *form)
{
    // Controls without a baseline get one now, so that their first readings are not announced as
    // changes. This is done even with no reader listening; existing baselines are kept.
    for (TControl *c : form->Controls())
        if (!g_seen.count(c))
            g_seen[c] = snapshot(c);
    if (described())
        sendNodes(form);
}

void AccessibleFormChanged(TForm *form)
{
    if (!described() || !form->WindowId())
        return;
    g_touched.insert(form);
    postFlush();
}

void AccessibleFocusChanged(TForm *form, TCustomControl *, TCustomControl *to)
{
    if (!described() || !form->WindowId())
        return;
    // The list is sent again even when the focus goes to no control, because the focused state is
    // part of the nodes.
    g_touched.insert(form);
    if (to)
        g_changes[form].emplace_back(to->AccessibleId(), core::acFocus);
    postFlush();
}

void FocusAccessibleNode(TForm *form, uint32_t node)
{
    if (!form)
        return;
    for (TControl *c : form->Controls())
        if (auto *cc = dynamic_cast<TCustomControl *>(c); cc && cc->AccessibleId() == node) {
            // A matching control that cannot take the focus ends the search all the same.
            if (cc->TabStop() && cc->Enabled() && cc->Visible())
                cc->SetFocus();
            return;
        }
    for (TCustomControl *stop : AccessibleStops(form))
        if (stop->AccessibleId() == node && stop->TabStop())
            stop->SetFocus();
}

void RunAccessibleAction(TForm *form, uint32_t node)
{
    // The request is answered first: the action may open a modal window, and a screen
    // reader waiting for its answer could not read it.
    const core::TWindowId window = form ? form->WindowId() : 0;
    // The window's id is captured rather than the form, which may be gone by the time the call
    // runs; OfWindow then finds none and nothing happens.
    PostCall([window, node] {
        TForm *f = TForm::OfWindow(window);
        if (!f)
            return;
        for (TControl *c : f->Controls())
            if (c->AccessibleId() == node) {
                // Looked up afresh when the call runs, so a control that was disabled or given
                // another description since the request is treated as it is now.
                const TAccessibleDescription d = describe(c);
                if (d.Action && c->Enabled())
                    Guarded(d.Action);
                return;
            }
    });
}

void ScreenReaderChanged(bool active)
{
    // Tab reaches the stops only while a screen reader is active; one that had the focus gives
    // it back to the control it follows.
    for (const auto &[form, stops] : g_stops)
        for (TCustomControl *c : stops) {
            TAccessibleStop *stop = asStop(c);
            stop->SetTabStop(active);
            if (!active && form->ActiveControl() == stop) {
                if (auto *after = dynamic_cast<TCustomControl *>(stop->After); after && after->TabStop())
                    after->SetFocus();
            }
        }
    // The stops have just entered or left the node lists, so every shown form's list is sent
    // again.
    if (described())
        for (TForm *f : ShownForms())
            sendNodes(f);
}
