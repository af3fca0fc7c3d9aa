#pragma once
#include "platform/Port.h"
#include "platform/win32/Win32Api.h"
#include <oleacc.h>
#include <string>
#include <vector>
// The port's own names, not these macros of <windows.h>.
#undef CreateWindow
#undef DrawText
#undef MessageBox

// One window's client area as Microsoft Active Accessibility meets it: the object that answers
// WM_GETOBJECT (OBJID_CLIENT), with the core's nodes as its simple children (child id n is the
// n-th node of the list, from 1). A reader's action or focus request is posted to the window as
// one of the messages below, so that it runs once the reader's call has been answered.
class TWin32Accessible final : public IAccessible {
public:
    static constexpr UINT ActionMessage = WM_APP + 0x41; // wParam: the node's id
    static constexpr UINT FocusMessage = WM_APP + 0x42;  // wParam: the node's id
    static constexpr UINT TellFocusMessage = WM_APP + 0x43; // the window's focus came: tell the node's

    // Whether the system's accessibility libraries are there (loaded at the first call).
    static bool Available();
    // COM for the thread, in a single-threaded apartment, as readers meet the objects; and its end.
    static bool StartCom();
    static void EndCom();
    TWin32Accessible(HWND hwnd, bool dialog);
    // The answer to WM_GETOBJECT for OBJID_CLIENT: the object, marshalled for the reader.
    LRESULT Answer(WPARAM wParam);
    TWin32Accessible(const TWin32Accessible &) = delete;
    TWin32Accessible &operator=(const TWin32Accessible &) = delete;

    // Nodes of the role None are left out. The ratio is of device pixels to the nodes' pixels.
    void SetNodes(std::vector<core::TAccessibleNode> nodes, int ratio);
    const core::TAccessibleNode *Node(uint32_t id) const;
    // The child id of the node (0: none), for NotifyWinEvent.
    LONG ChildOf(uint32_t id) const;
    // What the status bar says last, spoken as its name; returns the bar's child id (0: none).
    LONG Say(const std::string &text);
    // The window goes: every later call fails, whoever still holds the object.
    void Detach();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; readers call IAccessible's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

private:
    ~TWin32Accessible() = default;
    // The node a child id names, nullptr for CHILDID_SELF; false: no such child.
    bool resolve(const VARIANT &child, const core::TAccessibleNode **node) const;
    RECT screenRect(const core::TRect &r) const;
    std::wstring dialogReading() const;

    ULONG m_refs = 1;
    HWND m_hwnd;
    bool m_dialog;
    int m_ratio = 1;
    std::vector<core::TAccessibleNode> m_nodes;
    std::string m_said; // the status bar's last words
};
