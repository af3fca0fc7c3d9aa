/*
 * Answers screen readers' IAccessible calls for one window from a flat list of nodes and a few
 * live queries of the window. The list is replaced whole, and a child id is a position in it, so
 * most methods first turn the id into a node through resolve and then translate its fields into
 * Active Accessibility's constants, strings or screen pixels. Requests that change something are
 * posted to the window under the node's own id. The system functions come from a table filled
 * once, so Available must have been true before an object is used. After Detach the object may
 * live on, but it answers with failures.
 */
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Port.h"
#include <algorithm>
#include <new>

using core::TAccessibleNode;
using core::TAccessibleRole;

namespace {

// oleacc, oleaut32 and COM (ole32), loaded when the first reader asks: a game played without
// one never maps them.
struct Libraries {
    // decltype takes only the type from the headers; the function is not referenced, so the
    // program needs no import of these libraries to start.
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&AccessibleObjectFromWindow) objectFromWindow = nullptr;
    decltype(&SysAllocStringLen) allocString = nullptr;
    decltype(&CoInitializeEx) initialize = nullptr;
    decltype(&CoUninitialize) uninitialize = nullptr;
    decltype(&CoDisconnectObject) disconnect = nullptr;
    // True only when all six functions were found; one missing entry makes the whole table count
    // as absent, so callers test this once instead of each pointer.
    bool loaded = false;
};

// A missing module or a missing export both leave a null pointer, which the check of loaded then
// catches. The cast goes through void pointer because the function types differ.
template <typename F> void symbol(HMODULE module, const char *name, F *out)
{
    *out = module ? reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}

const Libraries &libraries()
{
    // The static is filled on the first call and kept, also when loading failed, so there is no
    // second try. The modules are not freed here, which keeps the pointers valid.
    static Libraries l = [] {
        Libraries out;
        // From the system's folder only, never a file of the same name beside the program.
        const auto load = [](const wchar_t *dll) { return LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32); };
        HMODULE oleacc = load(L"oleacc.dll"), oleaut = load(L"oleaut32.dll"), ole = load(L"ole32.dll");
        symbol(oleacc, "LresultFromObject", &out.lresultFromObject);
        symbol(oleacc, "AccessibleObjectFromWindow", &out.objectFromWindow);
        symbol(oleaut, "SysAllocStringLen", &out.allocString);
        symbol(ole, "CoInitializeEx", &out.initialize);
        symbol(ole, "CoUninitialize", &out.uninitialize);
        symbol(ole, "CoDisconnectObject", &out.disconnect);
        out.loaded = out.lresultFromObject && out.objectFromWindow && out.allocString && out.initialize &&
                     out.uninitialize && out.disconnect;
        return out;
    }();
    return l;
}

bool hasText(TAccessibleRole r) { return r == TAccessibleRole::Label || r == TAccessibleRole::ReadOnlyText; }

// Shared ending of the string getters: a null out is E_POINTER, an empty text gives a null string
// with S_FALSE, and anything else a new BSTR that the caller must free. The out value is cleared
// first, so no path leaves it undefined.
HRESULT bstr(const std::string &utf8, BSTR *out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (utf8.empty())
        return S_FALSE;
    const std::wstring w = WideOf(utf8);
    *out = libraries().allocString(w.data(), UINT(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The same contract for text that is wide already, such as the window title and the dialog's
// reading.
HRESULT bstr(const std::wstring &w, BSTR *out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (w.empty())
        return S_FALSE;
    *out = libraries().allocString(w.data(), UINT(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// VariantInit's work, without oleaut32 at hand.
void empty(VARIANT *v)
{
    // Only the type is set. What the VARIANT held before is not released, so this is for out
    // parameters, whose old content means nothing.
    v->vt = VT_EMPTY;
}

void setI4(VARIANT *v, LONG value)
{
    empty(v);
    v->vt = VT_I4;
    v->lVal = value;
}

} // namespace

TWin32Accessible::TWin32Accessible(HWND hwnd, bool dialog) : m_hwnd(hwnd), m_dialog(dialog) {}

bool TWin32Accessible::Available()
{
    return libraries().loaded;
}

bool TWin32Accessible::StartCom()
{
    // S_FALSE, COM being initialised on this thread already, also counts as success and needs its
    // own EndCom, so each true result must be paired with one call.
    return Available() && SUCCEEDED(libraries().initialize(nullptr, COINIT_APARTMENTTHREADED));
}

void TWin32Accessible::EndCom()
{
    if (Available())
        libraries().uninitialize();
}

LRESULT TWin32Accessible::Answer(WPARAM wParam)
{
    // wParam must be the one that came with WM_GETOBJECT, and the result goes back as that
    // message's answer. The creator's own reference remains its to release.
    return libraries().lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(this));
}

void TWin32Accessible::SetNodes(std::vector<TAccessibleNode> nodes, int ratio)
{
    const auto none = [](const TAccessibleNode &n) { return n.Role == TAccessibleRole::None; };
    // Positions are counted after this removal: with nodes of ids 7 (None), 8 and 9, child 1 is
    // node 8 and child 2 is node 9. Pointers handed out by Node before this call are no longer
    // valid.
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), none), nodes.end());
    m_nodes = std::move(nodes);
    // At least 1, because accHitTest divides by it.
    m_ratio = std::max(ratio, 1);
}

const TAccessibleNode *TWin32Accessible::Node(uint32_t id) const
{
    for (const TAccessibleNode &n : m_nodes)
        if (n.Id == id)
            return &n;
    return nullptr;
}

// The inverse of resolve, from a node's lasting id to its present position. The 0 for a missing
// node equals CHILDID_SELF, so a caller must tell the two apart before it names a child in an
// event.
LONG TWin32Accessible::ChildOf(uint32_t id) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].Id == id)
            return LONG(i + 1);
    return 0;
}

LONG TWin32Accessible::Say(const std::string &text)
{
    // The text is kept only if the list has a status bar, and it stays when SetNodes replaces the
    // list. get_accName then gives it in place of the node's name.
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].Role == TAccessibleRole::StatusBar) {
            m_said = text;
            return LONG(i + 1);
        }
    return 0;
}

void TWin32Accessible::Detach()
{
    // Cleared before the disconnect, so that a call arriving from here on already finds no window.
    // The caller must still hold its reference during this method and release it afterwards, as
    // disconnecting can drop those held for readers.
    m_hwnd = nullptr;
    m_nodes.clear();
    // Readers in other processes hold proxies: their calls end here rather than at a dead object.
    libraries().disconnect(static_cast<IAccessible *>(this), 0);
}

// The gate for child ids. With three nodes, 0 gives true and a null node (the window itself), 3
// gives the third node, and 4 or -1 gives false; so does any id after Detach, or a VARIANT that is
// not VT_I4. True therefore also means that m_hwnd is set. The pointer is good until the list
// changes.
bool TWin32Accessible::resolve(const VARIANT &child, const TAccessibleNode **node) const
{
    *node = nullptr;
    if (!m_hwnd || child.vt != VT_I4)
        return false;
    if (child.lVal == CHILDID_SELF)
        return true;
    if (child.lVal < 1 || size_t(child.lVal) > m_nodes.size())
        return false;
    *node = &m_nodes[size_t(child.lVal - 1)];
    return true;
}

RECT TWin32Accessible::screenRect(const core::TRect &r) const
{
    // The corner is scaled before it is moved to the screen, as ClientToScreen works in device
    // pixels. At ratio 2, with the client area at x 100, a node from 10 to 40 spans 120 to 180.
    POINT p{r.Left * m_ratio, r.Top * m_ratio};
    ClientToScreen(m_hwnd, &p);
    return RECT{p.x, p.y, p.x + r.Width() * m_ratio, p.y + r.Height() * m_ratio};
}

// What a dialog reads, its buttons and pictures aside: each text node's name, and its text
// where that says more.
std::wstring TWin32Accessible::dialogReading() const
{
    std::string out;
    for (const TAccessibleNode &n : m_nodes) {
        if (!hasText(n.Role))
            continue;
        std::string said = n.Text;
        // Line breaks become spaces before the comparison with the name, so a wrapped text that
        // repeats its name is not read twice. A name "Score" with the text "10\n20" reads as
        // "Score 10 20".
        std::replace(said.begin(), said.end(), '\n', ' ');
        if (said.find_first_not_of(' ') == std::string::npos || said == n.Name)
            said = n.Name;
        else if (!n.Name.empty())
            said = n.Name + " " + said;
        // Nodes with neither name nor text are passed over, so they leave no doubled spaces in the
        // joined reading.
        if (said.find_first_not_of(' ') == std::string::npos)
            continue;
        if (!out.empty())
            out += ' ';
        out += said;
    }
    return WideOf(out);
}

// ---------------------------------------------------------------- IUnknown and IDispatch

HRESULT TWin32Accessible::QueryInterface(REFIID riid, void **out)
{
    if (!out)
        return E_POINTER;
    // One pointer serves all three interfaces, since IAccessible derives from IDispatch and that
    // from IUnknown. The reference added here is the caller's to release.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, __uuidof(IAccessible))) {
        *out = static_cast<IAccessible *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG TWin32Accessible::AddRef()
{
    // A plain counter without interlocking, so AddRef and Release must run on one thread; the
    // apartment that StartCom sets up brings readers' calls there. It starts at 1 for the creator.
    return ++m_refs;
}

ULONG TWin32Accessible::Release()
{
    // The count is taken into a local because the member is gone once the object has deleted
    // itself.
    const ULONG left = --m_refs;
    if (!left)
        delete this;
    return left;
}

HRESULT TWin32Accessible::GetTypeInfoCount(UINT *count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT TWin32Accessible::GetTypeInfo(UINT, LCID, ITypeInfo **info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT TWin32Accessible::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) { return E_NOTIMPL; }

HRESULT TWin32Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *)
{
    return E_NOTIMPL;
}

// ---------------------------------------------------------------- IAccessible

HRESULT TWin32Accessible::get_accParent(IDispatch **parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!m_hwnd)
        return E_FAIL;
    // The window's own object, with its frame, is the system's.
    return libraries().objectFromWindow(m_hwnd, DWORD(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void **>(parent));
}

HRESULT TWin32Accessible::get_accChildCount(LONG *count)
{
    if (!count)
        return E_POINTER;
    *count = m_hwnd ? LONG(m_nodes.size()) : 0;
    return m_hwnd ? S_OK : E_FAIL;
}

HRESULT TWin32Accessible::get_accChild(VARIANT child, IDispatch **out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const TAccessibleNode *n;
    // The window's own id is refused here along with ids out of range, because it names this
    // object and not a child.
    if (!resolve(child, &n) || !n)
        return E_INVALIDARG;
    return S_FALSE; // a simple element, read through this object with its child id
}

HRESULT TWin32Accessible::get_accName(VARIANT child, BSTR *name)
{
    const TAccessibleNode *n;
    if (!resolve(child, &n)) {
        // bstr is not reached on this path, so the out value has to be cleared here; the other
        // string getters do the same.
        if (name)
            *name = nullptr;
        return E_INVALIDARG;
    }
    if (!n) {
        // The buffer has one place more for the terminator and is then cut to what was copied: a
        // title of 4 characters takes 5 places and ends as 4. A failed read leaves it empty, and
        // the fixed title stands in.
        const int len = GetWindowTextLengthW(m_hwnd);
        std::wstring title(size_t(std::max(len, 0)) + 1, L'\0');
        title.resize(size_t(std::max(GetWindowTextW(m_hwnd, title.data(), len + 1), 0)));
        return bstr(title.empty() ? std::wstring(L"Zoravel") : title, name);
    }
    if (n->Role == TAccessibleRole::StatusBar && !m_said.empty())
        return bstr(m_said, name);
    return bstr(n->Name, name);
}

HRESULT TWin32Accessible::get_accValue(VARIANT child, BSTR *value)
{
    const TAccessibleNode *n;
    if (!resolve(child, &n)) {
        if (value)
            *value = nullptr;
        return E_INVALIDARG;
    }
    // Only labels and read-only texts have a value; for the window and other roles the property is
    // reported as not supported, which differs from an empty one.
    if (!n || !hasText(n->Role)) {
        if (value)
            *value = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    const HRESULT hr = bstr(n->Text, value);
    if (hr == S_FALSE && value) // an empty text is a value all the same
        *value = libraries().allocString(L"", 0);
    return hr == S_FALSE ? S_OK : hr;
}

HRESULT TWin32Accessible::get_accDescription(VARIANT child, BSTR *description)
{
    const TAccessibleNode *n;
    if (!resolve(child, &n)) {
        if (description)
            *description = nullptr;
        return E_INVALIDARG;
    }
    // A dialog's description is its whole text, so a reader can speak it as the window opens.
    // Other windows give a null string with S_FALSE.
    if (!n)
        return m_dialog ? bstr(dialogReading(), description) : bstr(std::string(), description);
    return bstr(n->Description, description);
}

HRESULT TWin32Accessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (!role)
        return E_POINTER;
    empty(role);
    const TAccessibleNode *n;
    if (!resolve(child, &n))
        return E_INVALIDARG;
    // The role of the window itself; a node's role replaces it below.
    LONG r = m_dialog ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT;
    if (n)
        switch (n->Role) {
        case TAccessibleRole::PushButton: r = ROLE_SYSTEM_PUSHBUTTON; break;
        // Reported as a check button so that its on and off can be told through the checked state;
        // get_accState and get_accDefaultAction follow the same choice.
        case TAccessibleRole::ToggleButton: r = ROLE_SYSTEM_CHECKBUTTON; break;
        case TAccessibleRole::Graphic: r = ROLE_SYSTEM_GRAPHIC; break;
        case TAccessibleRole::Label: r = ROLE_SYSTEM_STATICTEXT; break;
        case TAccessibleRole::ReadOnlyText: r = ROLE_SYSTEM_TEXT; break;
        case TAccessibleRole::StatusBar: r = ROLE_SYSTEM_STATUSBAR; break;
        // SetNodes removes these nodes, so this case only completes the switch.
        case TAccessibleRole::None: r = ROLE_SYSTEM_CLIENT; break;
        }
    setI4(role, r);
    return S_OK;
}

HRESULT TWin32Accessible::get_accState(VARIANT child, VARIANT *state)
{
    if (!state)
        return E_POINTER;
    empty(state);
    const TAccessibleNode *n;
    if (!resolve(child, &n))
        return E_INVALIDARG;
    const bool shown = IsWindowVisible(m_hwnd);
    // GetActiveWindow knows only the calling thread's windows, so this must run on the window's
    // own thread.
    const bool active = GetActiveWindow() == m_hwnd;
    LONG s = 0;
    if (!n) {
        s = STATE_SYSTEM_FOCUSABLE;
        if (!shown)
            s |= STATE_SYSTEM_INVISIBLE;
        if (active)
            s |= STATE_SYSTEM_FOCUSED;
        if (!IsWindowEnabled(m_hwnd))
            s |= STATE_SYSTEM_UNAVAILABLE;
    } else if (n->Role == TAccessibleRole::StatusBar) {
        s = STATE_SYSTEM_INVISIBLE; // nothing of it shows
    } else {
        if (!(n->States & core::asEnabled))
            s |= STATE_SYSTEM_UNAVAILABLE;
        // A node's flag does not know whether the window is hidden, so both are asked.
        if (!(n->States & core::asVisible) || !shown)
            s |= STATE_SYSTEM_INVISIBLE;
        if (n->States & core::asFocusable)
            s |= STATE_SYSTEM_FOCUSABLE;
        // A node keeps its focused flag while another window is active; without the second test
        // two windows could each claim the focus.
        if ((n->States & core::asFocused) && active)
            s |= STATE_SYSTEM_FOCUSED;
        if (n->States & core::asDefault)
            s |= STATE_SYSTEM_DEFAULT;
        // A toggle button that is down is both checked and pressed, a push button only pressed.
        if (n->States & core::asPressed)
            s |= n->Role == TAccessibleRole::ToggleButton ? (STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED)
                                                          : STATE_SYSTEM_PRESSED;
        if (n->Role == TAccessibleRole::ReadOnlyText)
            s |= STATE_SYSTEM_READONLY;
    }
    setI4(state, s);
    return S_OK;
}

HRESULT TWin32Accessible::get_accHelp(VARIANT, BSTR *help)
{
    if (help)
        *help = nullptr;
    return S_FALSE;
}

HRESULT TWin32Accessible::get_accHelpTopic(BSTR *file, VARIANT, LONG *topic)
{
    if (file)
        *file = nullptr;
    if (topic)
        *topic = 0;
    return S_FALSE;
}

HRESULT TWin32Accessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    const TAccessibleNode *n;
    if (!resolve(child, &n)) {
        if (shortcut)
            *shortcut = nullptr;
        return E_INVALIDARG;
    }
    // A shortcut is told only for a node that can be acted on; otherwise the result is S_FALSE
    // with a null string.
    return bstr(n && n->HasAction ? n->Shortcut : std::string(), shortcut);
}

HRESULT TWin32Accessible::get_accFocus(VARIANT *child)
{
    if (!child)
        return E_POINTER;
    empty(child);
    if (!m_hwnd)
        return E_FAIL;
    if (GetActiveWindow() != m_hwnd)
        return S_FALSE;
    // The first node with the focus flag wins; if there is none, the active window itself has the
    // focus.
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].States & core::asFocused) {
            setI4(child, LONG(i + 1));
            return S_OK;
        }
    setI4(child, CHILDID_SELF);
    return S_OK;
}

HRESULT TWin32Accessible::get_accSelection(VARIANT *children)
{
    if (!children)
        return E_POINTER;
    empty(children);
    return S_FALSE;
}

HRESULT TWin32Accessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    const TAccessibleNode *n;
    if (!resolve(child, &n)) {
        if (action)
            *action = nullptr;
        return E_INVALIDARG;
    }
    if (!n || !n->HasAction)
        return bstr(std::string(), action);
    // The action is named by what it would do next, so a pressed button offers to uncheck.
    if (n->Role == TAccessibleRole::ToggleButton)
        return bstr(std::string((n->States & core::asPressed) ? "Uncheck" : "Check"), action);
    return bstr(std::string("Press"), action);
}

HRESULT TWin32Accessible::accSelect(LONG flags, VARIANT child)
{
    const TAccessibleNode *n;
    if (!resolve(child, &n))
        return E_INVALIDARG;
    // The flag must be exactly SELFLAG_TAKEFOCUS; combined with others, or for a node that is
    // disabled or takes no focus, the answer is S_FALSE. The window itself is refused as an
    // argument.
    if (!n || flags != SELFLAG_TAKEFOCUS || !(n->States & core::asFocusable) || !(n->States & core::asEnabled))
        return n ? S_FALSE : E_INVALIDARG;
    // The node's id is sent and not its position, because the list may be replaced before the
    // message is handled.
    PostMessageW(m_hwnd, FocusMessage, WPARAM(n->Id), 0);
    return S_OK;
}

HRESULT TWin32Accessible::accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    const TAccessibleNode *n;
    if (!resolve(child, &n))
        return E_INVALIDARG;
    RECT r{};
    if (n) {
        r = screenRect(n->Bounds);
    } else {
        // The client rectangle is in device pixels already, so unlike a node's bounds it is only
        // moved, not scaled.
        GetClientRect(m_hwnd, &r);
        MapWindowPoints(m_hwnd, nullptr, reinterpret_cast<POINT *>(&r), 2);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT TWin32Accessible::accNavigate(LONG direction, VARIANT start, VARIANT *end)
{
    if (!end)
        return E_POINTER;
    empty(end);
    const TAccessibleNode *n;
    if (!resolve(start, &n))
        return E_INVALIDARG;
    const LONG count = LONG(m_nodes.size());
    LONG to = 0;
    // From the window only first and last child lead anywhere, and from a child only next and
    // previous. The directions up, down, left and right end in S_FALSE.
    if (!n) {
        if (direction == NAVDIR_FIRSTCHILD)
            to = count ? 1 : 0;
        else if (direction == NAVDIR_LASTCHILD)
            to = count;
    } else if (direction == NAVDIR_NEXT) {
        // The order is the list's, without wrapping: of three nodes, 2 leads to 3, and 3 leads to
        // 0, which means no move. The status bar is reached too, although a hit test passes over
        // it.
        to = start.lVal < count ? start.lVal + 1 : 0;
    } else if (direction == NAVDIR_PREVIOUS) {
        to = start.lVal > 1 ? start.lVal - 1 : 0;
    }
    if (!to)
        return S_FALSE;
    setI4(end, to);
    return S_OK;
}

HRESULT TWin32Accessible::accHitTest(LONG x, LONG y, VARIANT *child)
{
    if (!child)
        return E_POINTER;
    empty(child);
    if (!m_hwnd)
        return E_FAIL;
    POINT p{x, y};
    ScreenToClient(m_hwnd, &p);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Past this test the point is not negative, so the divisions below round down as needed.
    if (!PtInRect(&client, p))
        return S_FALSE;
    // The last of the shown nodes there: a control is listed after what it lies over.
    LONG hit = CHILDID_SELF;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const TAccessibleNode &nd = m_nodes[i];
        const core::TRect &b = nd.Bounds;
        const int px = p.x / m_ratio, py = p.y / m_ratio;
        // Right and bottom edges are outside, so adjoining nodes do not share a pixel. At ratio 2
        // a point at 41 becomes 20, which misses a node from 10 to 20 and meets one from 20 to 30.
        // Where no node matches, the window itself is the answer.
        if (nd.Role != TAccessibleRole::StatusBar && (nd.States & core::asVisible) && px >= b.Left && px < b.Right &&
            py >= b.Top && py < b.Bottom)
            hit = LONG(i + 1);
    }
    setI4(child, hit);
    return S_OK;
}

HRESULT TWin32Accessible::accDoDefaultAction(VARIANT child)
{
    const TAccessibleNode *n;
    // The window itself has no default action, so its id is refused like an unknown one.
    if (!resolve(child, &n) || !n)
        return E_INVALIDARG;
    if (!n->HasAction)
        return DISP_E_MEMBERNOTFOUND;
    // Tested at the time of the request; the action itself runs later, when the window handles the
    // posted message.
    if (!(n->States & core::asEnabled))
        return E_FAIL;
    // Answered first: the action may open a modal window, which the reader must be free to read.
    PostMessageW(m_hwnd, ActionMessage, WPARAM(n->Id), 0);
    return S_OK;
}

// Names and values are read-only for readers: both setters report the property as not supported.
HRESULT TWin32Accessible::put_accName(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }
HRESULT TWin32Accessible::put_accValue(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }
