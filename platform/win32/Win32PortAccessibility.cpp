// The port's side of the screen readers' bridge: the nodes handed to each window's object,
// WM_GETOBJECT, the readers' requests, and the events told with NotifyWinEvent.
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Port.h"

// A reader that has asked for a window listens from then on; before that, the system's flag
// (which Narrator and NVDA set) says so. The flag is read once, and again when it is changed.
bool TWin32Port::ScreenReaderActive()
{
    if (m_readerAsked)
        return true;
    if (m_readerFlag < 0) {
        BOOL on = FALSE;
        m_readerFlag = SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on ? 1 : 0;
    }
    return m_readerFlag == 1;
}

void TWin32Port::screenReaderFlagChanged()
{
    const bool before = ScreenReaderActive();
    m_readerFlag = -1;
    if (ScreenReaderActive() != before && m_client)
        m_client->ScreenReaderChanged(!before);
}

void TWin32Port::SetAccessibleNodes(core::TWindowId id, std::vector<core::TAccessibleNode> nodes)
{
    Window *w = window(id);
    if (!w)
        return;
    // Child ids are places in the list: a reader that keeps them is told when they move.
    const auto ids = [](const std::vector<core::TAccessibleNode> &list) {
        std::vector<uint32_t> out;
        for (const core::TAccessibleNode &n : list)
            if (n.Role != core::TAccessibleRole::None)
                out.push_back(n.Id);
        return out;
    };
    const bool moved = w->Access && ids(nodes) != ids(w->Nodes);
    w->Nodes = std::move(nodes);
    // The core describes its windows only while a reader listens: each then has its object at
    // once, so that its first events are told before the reader has asked for it.
    if (!w->Access && TWin32Accessible::Available())
        w->Access = new TWin32Accessible(w->Handle, w->Style.Dialog);
    if (w->Access)
        w->Access->SetNodes(w->Nodes, Density());
    if (moved)
        NotifyWinEvent(EVENT_OBJECT_REORDER, w->Handle, OBJID_CLIENT, CHILDID_SELF);
}

void TWin32Port::AccessibleChanged(core::TWindowId id, uint32_t node, uint8_t changes)
{
    Window *w = window(id);
    if (!w || !w->Access)
        return;
    const LONG child = w->Access->ChildOf(node);
    if (!child)
        return;
    if (changes & core::acName)
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, w->Handle, OBJID_CLIENT, child);
    if (changes & core::acText)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, w->Handle, OBJID_CLIENT, child);
    if (changes & core::acState)
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, w->Handle, OBJID_CLIENT, child);
    const core::TAccessibleNode *n = w->Access->Node(node);
    if ((changes & core::acFocus) && n && (n->States & core::asFocused) && GetActiveWindow() == w->Handle)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, w->Handle, OBJID_CLIENT, child);
}

// The status bar's name becomes the words: readers speak a live region's change, and those
// that know no live regions the name change of a status bar.
void TWin32Port::Announce(core::TWindowId id, std::string_view text)
{
    Window *w = window(id);
    if (!w || !w->Access || text.empty())
        return;
    if (const LONG bar = w->Access->Say(std::string(text))) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, w->Handle, OBJID_CLIENT, bar);
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, w->Handle, OBJID_CLIENT, bar);
    }
}

// The first reader's request makes the core describe its windows (it does so only while one
// listens); then the object goes to the reader.
intptr_t TWin32Port::accessibleObject(core::TWindowId id, Window &w, uintptr_t wParam)
{
    if (!m_comReady)
        m_comReady = TWin32Accessible::StartCom();
    if (!m_comReady)
        return 0;
    if (!m_readerAsked) {
        m_readerAsked = true;
        if (m_client)
            m_client->ScreenReaderChanged(true);
    }
    Window *now = window(id); // the core's answer may have changed the windows
    if (!now || now != &w)
        return 0;
    if (!w.Access) {
        w.Access = new TWin32Accessible(w.Handle, w.Style.Dialog);
        w.Access->SetNodes(w.Nodes, Density());
    }
    return intptr_t(w.Access->Answer(WPARAM(wParam)));
}

// A reader's press or focus request, posted by the object: run now, if the node still takes it.
void TWin32Port::accessibleRequest(core::TWindowId id, Window &w, unsigned message, uint32_t node)
{
    const core::TAccessibleNode *n = w.Access ? w.Access->Node(node) : nullptr;
    if (!n || !(n->States & core::asEnabled) || !m_client)
        return;
    if (message == TWin32Accessible::ActionMessage)
        m_client->AccessibleAction(id, node);
    else
        m_client->AccessibleFocus(id, node);
}
