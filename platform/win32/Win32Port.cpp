#include "platform/win32/Win32Port.h"
#include "platform/core/Blend.h"
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <optional>

namespace {
// The core's answers, named before <windows.h> takes these names for its macros.
constexpr int kOk = core::IDOK, kYes = core::IDYES, kNo = core::IDNO;
} // namespace

#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Shell.h"
#include <windowsx.h>
#undef CreateWindow
#undef DrawText
#undef MessageBox

static_assert(kOk == IDOK && kYes == IDYES && kNo == IDNO, "the core's answers are MessageBoxW's");

namespace {

const wchar_t kWindowClass[] = L"ZoravelWindow";
TWin32Port *g_port = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *cs = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<uintptr_t>(cs->lpCreateParams)));
    }
    const auto id = core::TWindowId(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (g_port && message != WM_NCCREATE)
        return g_port->Message(id, hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The DPI functions of Windows 10, looked up where they are present.
template <typename F> F user32(const char *name)
{
    return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

core::TShiftState keyboardShift()
{
    core::TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= core::ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= core::ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= core::ssAlt;
    return s;
}

core::TShiftState mouseShift(WPARAM keys)
{
    core::TShiftState s = 0;
    if (keys & MK_SHIFT)
        s |= core::ssShift;
    if (keys & MK_CONTROL)
        s |= core::ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= core::ssAlt;
    if (keys & MK_LBUTTON)
        s |= core::ssLeft;
    if (keys & MK_RBUTTON)
        s |= core::ssRight;
    if (keys & MK_MBUTTON)
        s |= core::ssMiddle;
    return s;
}

// Device pixels to 1x ones, rounding towards minus infinity.
int down(int v, int k) { return v >= 0 ? v / k : -((-v + k - 1) / k); }
int up(int v, int k) { return -down(-v, k); }

BITMAPINFO topDown32(int width, int height)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // rows from the top, as the surface keeps them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

} // namespace

int DensityOfDpi(unsigned dpi)
{
    return std::max(1, int(std::lround(double(dpi) / USER_DEFAULT_SCREEN_DPI)));
}

std::wstring WideOf(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8Of(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

HICON IconOf(const core::TPixelSurface &image)
{
    if (image.Empty())
        return nullptr;
    const int w = image.DeviceWidth(), h = image.DeviceHeight();
    BITMAPINFO bi = topDown32(w, h);
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    auto *out = static_cast<uint32_t *>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = image.At(x, y);
            const uint32_t a = p >> 24;
            if (!image.HasAlpha()) {
                p |= 0xFF000000u;
            } else if (a == 0) {
                p = 0;
            } else if (a < 0xFF) {
                const auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                p = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
            }
            out[size_t(y) * size_t(w) + size_t(x)] = p;
        }
    // The mask is ignored where the colours have alpha; all zero, it hides nothing.
    const std::vector<uint8_t> zeros(size_t((w + 15) / 16 * 2) * size_t(h), 0);
    HBITMAP mask = CreateBitmap(w, h, 1, 1, zeros.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

TWin32Port::TWin32Port()
{
    g_port = this;
    // Device pixels are the port's to scale; the manifest may have said so already.
    using SetContext = BOOL(WINAPI *)(DPI_AWARENESS_CONTEXT);
    if (auto set = user32<SetContext>("SetProcessDpiAwarenessContext"))
        set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    else
        SetProcessDPIAware();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS; // the system's double click, with its time and distance
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    m_messages = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    core::SetSystemColorResolver([](int index) { return core::TColor(GetSysColor(index & 0xFF)); });
}

TWin32Port::~TWin32Port()
{
    for (auto &[id, w] : m_windows) {
        if (w.Access) {
            w.Access->Detach();
            w.Access->Release();
        }
        if (w.Handle)
            ::DestroyWindow(w.Handle);
    }
    m_windows.clear();
    if (m_messages)
        ::DestroyWindow(m_messages);
    if (m_comReady)
        TWin32Accessible::EndCom();
    if (m_textFont)
        SelectObject(m_textDc, m_textFontBefore);
    for (auto &[key, f] : m_fonts)
        DeleteObject(f.Handle);
    if (m_textDc)
        DeleteDC(m_textDc);
    if (m_invalidAll)
        DeleteObject(m_invalidAll);
    if (m_invalidPart)
        DeleteObject(m_invalidPart);
    if (m_textBitmap)
        DeleteObject(m_textBitmap);
    if (m_bigIcon)
        DestroyIcon(m_bigIcon);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
    core::SetSystemColorResolver(nullptr);
    if (g_port == this)
        g_port = nullptr;
}

TWin32Port::Window *TWin32Port::window(core::TWindowId id)
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

HWND TWin32Port::WindowHandle(core::TWindowId id) const
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.Handle;
}

// ---------------------------------------------------------------- the application and windows

void TWin32Port::SetApplication(std::string_view, std::string_view,
                                const std::vector<const core::TPixelSurface *> &icons)
{
    if (icons.empty())
        return;
    // Of each size the system draws, the smallest image that is at least as large, else the
    // largest; of images of one size, the last (the one of the most colours).
    const auto pick = [&icons](int want) {
        const core::TPixelSurface *best = nullptr;
        for (const core::TPixelSurface *i : icons) {
            if (!i || i->Empty())
                continue;
            const int s = i->DeviceWidth();
            const int b = best ? best->DeviceWidth() : 0;
            if (!best || (s >= want && (b < want || s <= b)) || (b < want && s >= b))
                best = i;
        }
        return best;
    };
    const core::TPixelSurface *big = pick(GetSystemMetrics(SM_CXICON));
    const core::TPixelSurface *small = pick(GetSystemMetrics(SM_CXSMICON));
    if (!big || !small)
        return;
    HICON oldBig = m_bigIcon, oldSmall = m_smallIcon;
    m_bigIcon = IconOf(*big);
    m_smallIcon = IconOf(*small);
    // The class's icons, which each window made from now on has from its creation: under Wine
    // every WM_SETICON builds the window's icon properties anew.
    SetClassLongPtrW(m_messages, GCLP_HICON, LONG_PTR(m_bigIcon));
    SetClassLongPtrW(m_messages, GCLP_HICONSM, LONG_PTR(m_smallIcon));
    for (auto &[id, w] : m_windows)
        applyIcons(w.Handle);
    if (oldBig)
        DestroyIcon(oldBig);
    if (oldSmall)
        DestroyIcon(oldSmall);
}

void TWin32Port::applyIcons(HWND hwnd)
{
    if (m_bigIcon)
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, LPARAM(m_bigIcon));
    if (m_smallIcon)
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, LPARAM(m_smallIcon));
}

core::TWindowId TWin32Port::CreateWindow(const core::TWindowStyle &style)
{
    const core::TWindowId id = m_nextWindow++;
    DWORD ws = style.Frameless ? WS_POPUP
               : style.Dialog  ? (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU)
                               : (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    DWORD ex = style.Dialog && !style.Frameless ? WS_EX_DLGMODALFRAME : 0;
    // A splash stays above the others and, as a tool window, has no task-bar button; an owned
    // window has none either, and Windows keeps it above its owner. A hint is never activated.
    if (style.Splash)
        ex |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    if (style.Hint)
        ex |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    HWND owner = style.Owner ? WindowHandle(style.Owner) : nullptr;
    Window &w = m_windows[id];
    w.Style = style;
    w.Handle = CreateWindowExW(ex, kWindowClass, L"", ws, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr,
                               GetModuleHandleW(nullptr), reinterpret_cast<void *>(uintptr_t(id)));
    if (!w.Handle) {
        m_windows.erase(id);
        return 0;
    }
    return id;
}

void TWin32Port::DestroyWindow(core::TWindowId id)
{
    Window *w = window(id);
    if (!w)
        return;
    w->Modal = false;
    updateModal(*w);
    HWND h = w->Handle;
    if (w->Access) {
        w->Access->Detach();
        w->Access->Release();
    }
    m_windows.erase(id);
    // Windows that still name it as their disabler are theirs to enable again.
    for (auto &[other, o] : m_windows)
        o.Disabled.erase(std::remove(o.Disabled.begin(), o.Disabled.end(), id), o.Disabled.end());
    if (h)
        ::DestroyWindow(h);
}

void TWin32Port::SetWindowTitle(core::TWindowId id, std::string_view title)
{
    if (Window *w = window(id))
        SetWindowTextW(w->Handle, WideOf(title).c_str());
}

void TWin32Port::SetWindowSize(core::TWindowId id, int width, int height)
{
    Window *w = window(id);
    if (!w)
        return;
    w->Width = std::max(width, 0);
    w->Height = std::max(height, 0);
    const int k = Density();
    const SIZE frame = frameSize(*w, k, m_dpi);
    SetWindowPos(w->Handle, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (w->Placed && w->Style.Centred && !w->Shown)
        w->Placed = false;
}

// The window's outer size for its client area at `ratio`, with the frame that the system draws
// for it: of the window's own dpi (the screen's, which the whole ratio rounds), else `dpi`.
SIZE TWin32Port::frameSize(const Window &w, int ratio, unsigned dpi) const
{
    RECT r{0, 0, w.Width * ratio, w.Height * ratio};
    const auto style = DWORD(GetWindowLongPtrW(w.Handle, GWL_STYLE));
    const auto ex = DWORD(GetWindowLongPtrW(w.Handle, GWL_EXSTYLE));
    using ForWindow = UINT(WINAPI *)(HWND);
    using ForDpi = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto forWindow = user32<ForWindow>("GetDpiForWindow");
    static const auto forDpi = user32<ForDpi>("AdjustWindowRectExForDpi");
    if (const unsigned own = forWindow ? forWindow(w.Handle) : 0)
        dpi = own;
    if (!dpi || !forDpi || !forDpi(&r, style, FALSE, ex, dpi))
        AdjustWindowRectEx(&r, style, FALSE, ex);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The window went to a screen of another density (or the screen's changed): from now on every
// window is laid out and drawn at its whole ratio. The moved one takes the corner of the place
// the system suggests; the others keep theirs. The core draws all anew at the next paint.
void TWin32Port::dpiChanged(HWND hwnd, unsigned dpi, const RECT *suggested)
{
    const int ratio = DensityOfDpi(dpi);
    const bool changes = ratio != Density() || dpi != m_dpi;
    m_density = ratio;
    m_dpi = dpi;
    for (auto &[id, w] : m_windows) {
        const SIZE frame = frameSize(w, ratio, dpi);
        if (w.Handle == hwnd && suggested)
            SetWindowPos(w.Handle, nullptr, suggested->left, suggested->top, frame.cx, frame.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        else if (changes)
            SetWindowPos(w.Handle, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (changes)
            InvalidateRect(w.Handle, nullptr, FALSE);
    }
}

// Centred on the work area (the screen less the task bar) of the owner's monitor, or the primary one.
void TWin32Port::place(Window &w)
{
    if (w.Placed)
        return;
    w.Placed = true;
    RECT frame{};
    GetWindowRect(w.Handle, &frame);
    HWND owner = w.Style.Owner ? WindowHandle(w.Style.Owner) : nullptr;
    HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                             : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!GetMonitorInfoW(monitor, &mi))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
    const int fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    const int x = mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - fw) / 2;
    const int y = mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - fh) / 2;
    SetWindowPos(w.Handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Port::SetWindowModal(core::TWindowId id, bool modal)
{
    if (Window *w = window(id)) {
        w->Modal = modal;
        updateModal(*w);
    }
}

// A modal window that shows disables every other enabled window of the program, its owner
// among them, and enables them again when it hides: before it hides, so that the system
// activates the owner and not another program's window.
void TWin32Port::updateModal(Window &w)
{
    const bool blocking = w.Modal && w.Shown;
    if (blocking && w.Disabled.empty()) {
        for (auto &[id, o] : m_windows)
            if (&o != &w && IsWindowEnabled(o.Handle)) {
                EnableWindow(o.Handle, FALSE);
                w.Disabled.push_back(id);
            }
    } else if (!blocking && !w.Disabled.empty()) {
        const std::vector<core::TWindowId> disabled = std::move(w.Disabled);
        w.Disabled.clear();
        for (core::TWindowId id : disabled)
            if (Window *o = window(id))
                EnableWindow(o->Handle, TRUE);
    }
}

void TWin32Port::ShowWindow(core::TWindowId id, bool shown)
{
    Window *w = window(id);
    if (!w || w->Shown == shown)
        return;
    w->Shown = shown;
    if (shown) {
        if (w->Style.Centred)
            place(*w);
        ::ShowWindow(w->Handle, w->Style.Hint ? SW_SHOWNOACTIVATE : SW_SHOW);
        updateModal(*w);
    } else {
        updateModal(*w);
        ::ShowWindow(w->Handle, SW_HIDE);
    }
}

void TWin32Port::SetWindowSurface(core::TWindowId id, const core::TPixelSurface *surface)
{
    if (Window *w = window(id)) {
        w->Surface = surface;
        InvalidateRect(w->Handle, nullptr, FALSE);
    }
}

void TWin32Port::Invalidate(core::TWindowId id, const core::TRect &dirty)
{
    Window *w = window(id);
    if (!w || dirty.Width() <= 0 || dirty.Height() <= 0)
        return;
    const int k = Density();
    w->Invalid.push_back(core::Rect(dirty.Left * k, dirty.Top * k, dirty.Right * k, dirty.Bottom * k));
    m_invalid = true;
}

// The parts marked while a message was handled are told to the system at once, as one region:
// each InvalidateRect is a call of Wine's server, and a tick marks the clock and the logo. The
// update region is their union either way. Told after each message, and before any wait.
void TWin32Port::flushInvalid()
{
    if (!m_invalid)
        return;
    m_invalid = false;
    for (auto &[id, w] : m_windows) {
        if (w.Invalid.empty())
            continue;
        const core::TRect &a = w.Invalid.front();
        if (w.Invalid.size() == 1) {
            const RECT r{a.Left, a.Top, a.Right, a.Bottom};
            InvalidateRect(w.Handle, &r, FALSE);
        } else {
            // Two regions made once and kept: each GDI object made and deleted is a call more.
            if (!m_invalidAll) {
                m_invalidAll = CreateRectRgn(0, 0, 0, 0);
                m_invalidPart = CreateRectRgn(0, 0, 0, 0);
            }
            SetRectRgn(m_invalidAll, a.Left, a.Top, a.Right, a.Bottom);
            for (size_t i = 1; i < w.Invalid.size(); ++i) {
                const core::TRect &b = w.Invalid[i];
                SetRectRgn(m_invalidPart, b.Left, b.Top, b.Right, b.Bottom);
                CombineRgn(m_invalidAll, m_invalidAll, m_invalidPart, RGN_OR);
            }
            InvalidateRgn(w.Handle, m_invalidAll, FALSE);
        }
        w.Invalid.clear();
    }
}

// The update region is what the window needs: the core paints it into the surface first, and
// only then are the surface's pixels shown there (the paint's clip keeps the rest as it was).
void TWin32Port::paint(core::TWindowId id, Window &w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w.Handle, &ps);
    const int k = Density();
    const core::TRect dirty = core::Rect(down(ps.rcPaint.left, k), down(ps.rcPaint.top, k), up(ps.rcPaint.right, k),
                                         up(ps.rcPaint.bottom, k));
    if (m_client && dirty.Width() > 0 && dirty.Height() > 0)
        m_client->Paint(id, dirty);
    // The handler may have destroyed the window or replaced its surface.
    const Window *now = window(id);
    const core::TPixelSurface *s = now ? now->Surface : nullptr;
    if (s && !s->Empty() && s->Ratio() == k) {
        const BITMAPINFO bi = topDown32(s->DeviceWidth(), s->DeviceHeight());
        SetDIBitsToDevice(dc, 0, 0, DWORD(s->DeviceWidth()), DWORD(s->DeviceHeight()), 0, 0, 0,
                          UINT(s->DeviceHeight()), s->Pixels().data(), &bi, DIB_RGB_COLORS);
    } else if (s && !s->Empty()) {
        // A surface of the density before a change, until its client draws one of the new.
        const BITMAPINFO bi = topDown32(s->DeviceWidth(), s->DeviceHeight());
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, s->Width() * k, s->Height() * k, 0, 0, s->DeviceWidth(), s->DeviceHeight(),
                      s->Pixels().data(), &bi, DIB_RGB_COLORS, SRCCOPY);
    } else {
        FillRect(dc, &ps.rcPaint, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(w.Handle, &ps);
}

void TWin32Port::PlaceWindow(core::TWindowId id, core::TWindowId relativeTo, int x, int y)
{
    Window *w = window(id);
    if (!w)
        return;
    const int k = Density();
    POINT p{x * k, y * k};
    if (HWND base = WindowHandle(relativeTo))
        ClientToScreen(base, &p);
    w->Placed = true;
    SetWindowPos(w->Handle, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Port::MoveByPointer(core::TWindowId id, int x, int y)
{
    Window *w = window(id);
    if (!w)
        return;
    const int k = Density();
    POINT p{x * k, y * k};
    ClientToScreen(w->Handle, &p);
    // The system's own move, as a press on a title bar starts it; it returns once the button is up.
    flushInvalid();
    ReleaseCapture();
    SendMessageW(w->Handle, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
}

// ---------------------------------------------------------------- time

uint32_t TWin32Port::TickCount()
{
    return GetTickCount();
}

core::TSystemTime TWin32Port::SystemTime()
{
    SYSTEMTIME t;
    GetSystemTime(&t);
    return core::TSystemTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

core::TTimerId TWin32Port::StartTimer(uint32_t intervalMs)
{
    const core::TTimerId id = m_nextTimer++;
    if (!SetTimer(m_messages, UINT_PTR(id), std::max<uint32_t>(intervalMs, USER_TIMER_MINIMUM), nullptr))
        return 0;
    m_timers[id] = intervalMs;
    return id;
}

void TWin32Port::StopTimer(core::TTimerId timer)
{
    // A WM_TIMER of it that is on its way is dropped: only live timers are told.
    if (m_timers.erase(timer))
        KillTimer(m_messages, UINT_PTR(timer));
}

// ---------------------------------------------------------------- the event loop

void TWin32Port::ProcessPending()
{
    flushInvalid();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Not the core's to end; a stray one ends no loop.
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TWin32Port::WaitEvents(uint32_t maxMs)
{
    flushInvalid();
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        MsgWaitForMultipleObjectsEx(0, nullptr, maxMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ProcessPending();
}

// A plain message loop: GetMessageW waits and takes the message in one call, where a wait and
// its peeks would ask Wine's server three times for each message.
void TWin32Port::RunLoop()
{
    MSG msg;
    while (!m_loopEnds) {
        flushInvalid();
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1)
            break;
        if (got == 0)
            continue; // a stray WM_QUIT: not the core's to end
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    m_loopEnds = false;
}

void TWin32Port::EndLoop()
{
    m_loopEnds = true;
    PostMessageW(m_messages, WM_NULL, 0, 0); // wakes a wait
}

void TWin32Port::WatchSessionEnd(core::TSessionEnd what)
{
    // There is no display to lose on Windows; the log-off and the shut-down come as window messages.
    if (what == core::TSessionEnd::Signal)
        m_watchSignals = true;
}

// The session ends when WM_ENDSESSION returns: the core is told as of a termination signal, and
// its close and save run here, a bounded while, until it ends its loop.
void TWin32Port::sessionEnds()
{
    if (!m_watchSignals || m_sessionEnded || !m_client)
        return;
    m_sessionEnded = true;
    m_client->SessionEnding(core::TSessionNotice{core::TSessionEnd::Signal, SIGTERM});
    const DWORD start = GetTickCount();
    while (!m_loopEnds && GetTickCount() - start < 4000)
        WaitEvents(50);
}

// ---------------------------------------------------------------- the machine

int TWin32Port::MessageBox(core::TWindowId owner, std::string_view caption, std::string_view text,
                           core::TMessageKind kind)
{
    HWND o = owner ? WindowHandle(owner) : nullptr;
    UINT flags = kind == core::TMessageKind::Question ? (MB_YESNO | MB_ICONQUESTION)
                 : kind == core::TMessageKind::Error  ? (MB_OK | MB_ICONERROR)
                                                      : MB_OK;
    if (!o)
        flags |= MB_TASKMODAL; // modal to every window of the program
    flushInvalid(); // its own loop shows what was marked before
    const int r = MessageBoxW(o, WideOf(text).c_str(), WideOf(caption).c_str(), flags | MB_SETFOREGROUND);
    return r == IDYES ? kYes : r == IDNO ? kNo : kOk;
}

// The boxes of MessageBoxW are dialogs of this thread; each is answered as its close box would.
void TWin32Port::CloseMessageBoxes()
{
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM) -> BOOL {
            wchar_t name[16] = {};
            if (GetClassNameW(hwnd, name, 16) && std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(hwnd))
                PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(GetDlgItem(hwnd, IDNO) ? IDNO : IDOK, BN_CLICKED), 0);
            return TRUE;
        },
        0);
}

core::TMemoryStatus TWin32Port::MemoryStatus()
{
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof(m);
    if (!GlobalMemoryStatusEx(&m))
        return {};
    return core::TMemoryStatus{m.ullTotalPhys, uint32_t(m.dwMemoryLoad)};
}

std::string TWin32Port::SettingsDirectory()
{
    std::string out = Utf8Of(RoamingAppData(true));
    if (out.empty()) {
        wchar_t buf[MAX_PATH];
        const DWORD n = GetEnvironmentVariableW(L"APPDATA", buf, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
            out = Utf8Of(std::wstring_view(buf, n));
    }
    return out;
}

std::string TWin32Port::NumberGroupSeparator()
{
    wchar_t buf[8] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, buf, 8);
    return n > 1 ? Utf8Of(std::wstring_view(buf, size_t(n - 1))) : std::string(",");
}

// The ratio of the first window's monitor, or of the system, at the first call; then that of
// the last WM_DPICHANGED.
int TWin32Port::Density()
{
    if (m_density)
        return m_density;
    unsigned dpi = 0;
    using ForWindow = UINT(WINAPI *)(HWND);
    using ForSystem = UINT(WINAPI *)();
    if (auto forWindow = user32<ForWindow>("GetDpiForWindow"); forWindow && !m_windows.empty())
        dpi = forWindow(m_windows.begin()->second.Handle);
    if (!dpi)
        if (auto forSystem = user32<ForSystem>("GetDpiForSystem"))
            dpi = forSystem();
    if (!dpi) {
        HDC screen = GetDC(nullptr);
        dpi = unsigned(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    m_dpi = dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
    m_density = DensityOfDpi(m_dpi);
    return m_density;
}

core::TColor TWin32Port::SystemColor(int index)
{
    return core::TColor(GetSysColor(index & 0xFF));
}

// ---------------------------------------------------------------- text

const TWin32Port::Font &TWin32Port::font(const core::TTypeface &face, int ratio)
{
    if (m_lastFont && ratio == m_lastRatio && face == m_lastFace)
        return *m_lastFont;
    const int size = std::max(1, std::abs(face.PixelSize)) * ratio;
    const auto key = std::make_tuple(face.Family, size, int(face.Style));
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) {
        m_lastFont = &it->second;
        m_lastFace = face;
        m_lastRatio = ratio;
        return it->second;
    }
    if (!m_textDc)
        m_textDc = CreateCompatibleDC(nullptr);
    Font f;
    // A negative height asks for the character height, as the typeface's pixel size is. The
    // glyphs are crisp, without smoothing, as on Linux: embossed labels are one-pixel offsets.
    f.Handle = CreateFontW(-size, 0, 0, 0, (face.Style & core::fsBold) ? FW_BOLD : FW_NORMAL,
                           (face.Style & core::fsItalic) ? TRUE : FALSE, (face.Style & core::fsUnderline) ? TRUE : FALSE,
                           FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, WideOf(face.Family).c_str());
    f.Underlined = (face.Style & core::fsUnderline) != 0;
    Font &made = m_fonts.emplace(key, f).first->second;
    selectFont(made);
    TEXTMETRICW tm{};
    GetTextMetricsW(m_textDc, &tm);
    made.Ascent = tm.tmAscent;
    made.Height = tm.tmHeight;
    made.AverageCharWidth = tm.tmAveCharWidth;
    return made;
}

void TWin32Port::selectFont(const Font &f)
{
    if (m_textFont == f.Handle)
        return;
    HGDIOBJ before = SelectObject(m_textDc, f.Handle);
    if (!m_textFont)
        m_textFontBefore = HFONT(before);
    m_textFont = f.Handle;
}

// The line's advance in the font's pixels, measured once.
int TWin32Port::textWidth(const Font &f, std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    // A line of glyphs all kept: their advances, as below, without building the key.
    int sum = 0;
    bool kept = !f.Underlined;
    for (size_t i = 0; kept && i < utf8.size(); ++i) {
        const auto c = uint8_t(utf8[i]);
        const Glyph *g = c >= 0x20 && c <= 0x7E ? f.Ascii[c - 0x20] : nullptr;
        kept = g != nullptr;
        sum += g ? g->Advance : 0;
    }
    if (kept)
        return sum;
    auto key = std::make_pair(f.Handle, std::string(utf8));
    if (const auto it = m_widths.find(key); it != m_widths.end())
        return it->second;
    const std::wstring text = WideOf(utf8);
    int width = 0;
    if (const auto *line = glyphs(f, text)) {
        for (const Glyph *g : *line)
            width += g->Advance;
    } else {
        selectFont(f);
        SIZE size{};
        GetTextExtentPoint32W(m_textDc, text.c_str(), int(text.size()), &size);
        width = int(size.cx);
    }
    if (m_widths.size() >= 4096)
        m_widths.clear();
    m_widths.emplace(std::move(key), width);
    return width;
}

// One character's glyph as GDI gives it without smoothing, or nothing where GDI fails.
std::optional<TWin32Port::Glyph> TWin32Port::glyph(const Font &f, wchar_t c, int advance)
{
    selectFont(f);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // Asked with room for any glyph of the game's sizes, so that it is rendered once.
    GLYPHMETRICS gm{};
    std::vector<uint8_t> &bits = m_glyphBits;
    bits.resize(16384);
    DWORD size = GetGlyphOutlineW(m_textDc, c, GGO_BITMAP, &gm, DWORD(bits.size()), bits.data(), &identity);
    if (size == GDI_ERROR) {
        size = GetGlyphOutlineW(m_textDc, c, GGO_BITMAP, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR || size <= bits.size())
            return std::nullopt;
        bits.resize(size);
        if (GetGlyphOutlineW(m_textDc, c, GGO_BITMAP, &gm, size, bits.data(), &identity) == GDI_ERROR)
            return std::nullopt;
    }
    Glyph g;
    g.Advance = advance;
    g.DrawAdvance = gm.gmCellIncX;
    if (size) {
        // Rows of one bit a pixel, the first the top, each padded to a DWORD.
        g.Left = gm.gmptGlyphOrigin.x;
        g.Top = f.Ascent - gm.gmptGlyphOrigin.y;
        g.Width = int(gm.gmBlackBoxX);
        g.Height = int(gm.gmBlackBoxY);
        const size_t stride = (size_t(g.Width) + 31) / 32 * 4;
        g.Ink.resize(size_t(g.Width) * size_t(g.Height));
        for (int y = 0; y < g.Height && size_t(y + 1) * stride <= size; ++y)
            for (int x = 0; x < g.Width; ++x)
                g.Ink[size_t(y) * size_t(g.Width) + size_t(x)] =
                    (bits[size_t(y) * stride + size_t(x) / 8] >> (7 - x % 8)) & 1;
    }
    return g;
}

// The line's glyphs, each asked of GDI once, or null where GDI must draw the line itself: a
// character outside printable ASCII (another font may stand in for it) or an underline. Drawn
// at whole pixels one after another, as TextOutW without kerning draws them, they are its
// pixels, and a tick's caption is drawn without a call of GDI.
const std::vector<const TWin32Port::Glyph *> *TWin32Port::glyphs(const Font &f, const std::wstring &text)
{
    if (f.Underlined)
        return nullptr;
    // The advances GDI measures are hinted for grey levels and the ink for one bit a pixel (its
    // own advance can be a pixel less); FreeType sets up the font's size again each time the
    // two alternate, so every advance is asked at once, before the first glyph's ink.
    if (!f.Advances) {
        auto known = m_advances.find(f.Handle);
        if (known == m_advances.end()) {
            std::vector<int> all(0x7F - 0x20, 0);
            selectFont(f);
            if (!GetCharWidth32W(m_textDc, 0x20, 0x7E, all.data()))
                return nullptr;
            known = m_advances.emplace(f.Handle, std::move(all)).first;
        }
        f.Advances = &known->second;
    }
    const std::vector<int> &advances = *f.Advances;
    const auto keep = [&](wchar_t c, Glyph &&g) {
        return f.Ascii[size_t(c - 0x20)] = &m_glyphs.insert_or_assign(std::make_pair(f.Handle, c), std::move(g)).first->second;
    };
    m_line.clear();
    for (const wchar_t c : text) {
        if (c < 0x20 || c > 0x7E)
            return nullptr;
        const Glyph *known = f.Ascii[size_t(c - 0x20)];
        if (!known) {
            // A number's digits are asked together (the clock shows a new one each second in
            // its first ten): one after another they cost GDI a fraction of what each costs
            // alone after a second's sleep.
            const bool digit = c >= L'0' && c <= L'9';
            for (wchar_t d = digit ? L'0' : c; d <= (digit ? L'9' : c); ++d)
                if (d != c && !f.Ascii[size_t(d - 0x20)])
                    if (auto g = glyph(f, d, advances[size_t(d - 0x20)]))
                        keep(d, std::move(*g));
            auto g = glyph(f, c, advances[size_t(c - 0x20)]);
            if (!g)
                return nullptr;
            known = keep(c, std::move(*g));
        }
        m_line.push_back(known);
    }
    return &m_line;
}

core::TTextMetrics TWin32Port::MeasureText(const core::TTypeface &face, std::string_view utf8)
{
    const Font &f = font(face, 1);
    return core::TTextMetrics{textWidth(f, utf8), f.Height, f.Ascent, f.AverageCharWidth};
}

void TWin32Port::textBitmap(int width, int height)
{
    if (width <= m_textWidth && height <= m_textHeight)
        return;
    width = std::max(width, m_textWidth);
    height = std::max(height, m_textHeight);
    const BITMAPINFO bi = topDown32(width, height);
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(m_textDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return;
    SelectObject(m_textDc, bitmap);
    if (m_textBitmap)
        DeleteObject(m_textBitmap);
    m_textBitmap = bitmap;
    m_textBits = static_cast<uint32_t *>(bits);
    m_textWidth = width;
    m_textHeight = height;
}

// GDI draws the line white on black into the DIB section; its levels are the coverage with
// which the colour is blended into the surface.
void TWin32Port::DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &face, core::TColor color,
                          std::string_view utf8, const core::TRect &clip)
{
    // ASCII, a clock's caption among it, is its own UTF-16.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uint8_t(c) < 0x80; });
    const std::wstring text = ascii ? std::wstring(utf8.begin(), utf8.end()) : WideOf(utf8);
    if (surface.Empty() || text.empty() || clip.Width() <= 0 || clip.Height() <= 0)
        return;
    const int k = surface.Ratio();
    const Font &f = font(face, k);
    const int width = textWidth(f, utf8);
    // Room for what overhangs the advance: italics, and glyphs that start left of the pen.
    const int pad = f.Height / 2 + 2;
    const int left = x * k - pad, top = y * k;
    const int x0 = std::max({left, clip.Left * k, 0});
    const int x1 = std::min({left + width + 2 * pad, clip.Right * k, surface.DeviceWidth()});
    const int y0 = std::max({top, clip.Top * k, 0});
    const int y1 = std::min({top + f.Height, clip.Bottom * k, surface.DeviceHeight()});
    if (x0 >= x1 || y0 >= y1)
        return;
    textBitmap(width + 2 * pad, f.Height);
    if (!m_textBits)
        return;
    const uint32_t rgb = core::PixelOf(color & 0xFFFFFF) & 0x00FFFFFFu;
    if (const auto *line = glyphs(f, text)) {
        // The glyphs' ink set straight into the surface, where the text bitmap would take it:
        // each pixel is whole (one bit a pixel), so blended from there it comes out the colour.
        const uint32_t ink = 0xFF000000u | rgb;
        int pen = pad;
        for (const Glyph *g : *line) {
            for (int gy = 0; gy < g->Height; ++gy) {
                const int ty = g->Top + gy;
                if (ty < 0 || ty >= m_textHeight || top + ty < y0 || top + ty >= y1)
                    continue;
                uint32_t *row = surface.Row(top + ty);
                for (int gx = 0; gx < g->Width; ++gx) {
                    const int tx = pen + g->Left + gx;
                    if (tx >= 0 && tx < m_textWidth && left + tx >= x0 && left + tx < x1 &&
                        g->Ink[size_t(gy) * size_t(g->Width) + size_t(gx)])
                        row[left + tx] = ink;
                }
            }
            pen += g->DrawAdvance;
        }
        return;
    }
    // Only the part read back below is cleared: the bitmap is as wide as the longest line drawn.
    for (int dy = y0; dy < y1; ++dy)
        std::fill(m_textBits + size_t(dy - top) * size_t(m_textWidth) + (x0 - left),
                  m_textBits + size_t(dy - top) * size_t(m_textWidth) + (x1 - left), 0u);
    selectFont(f);
    SetBkMode(m_textDc, TRANSPARENT);
    SetTextColor(m_textDc, RGB(255, 255, 255));
    SetTextAlign(m_textDc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TextOutW(m_textDc, pad, 0, text.c_str(), int(text.size()));
    GdiFlush();
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t *src = m_textBits + size_t(dy - top) * size_t(m_textWidth);
        uint32_t *dst = surface.Row(dy);
        for (int dx = x0; dx < x1; ++dx) {
            const uint32_t g = src[dx - left];
            const uint32_t a = std::max({(g >> 16) & 0xFF, (g >> 8) & 0xFF, g & 0xFF});
            if (a)
                dst[dx] = core::BlendOver(core::Premultiply((a << 24) | rgb), dst[dx]);
        }
    }
}

// ---------------------------------------------------------------- messages

intptr_t TWin32Port::Message(core::TWindowId id, HWND hwnd, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t r = handle(id, hwnd, message, wParam, lParam);
    flushInvalid();
    return r;
}

intptr_t TWin32Port::handle(core::TWindowId id, HWND hwnd, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    if (hwnd == m_messages) {
        if (message == WM_TIMER) {
            const auto timer = core::TTimerId(wParam);
            if (m_timers.count(timer) && m_client)
                m_client->Timer(timer);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    Window *w = window(id);
    if (!w || w->Handle != hwnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const int k = Density();
    const auto mouse = [&](core::TMouseButton button, core::TShiftState extra) {
        return core::TMouseInput{id, button, down(GET_X_LPARAM(lParam), k), down(GET_Y_LPARAM(lParam), k),
                                 core::TShiftState(mouseShift(wParam) | extra)};
    };
    const auto press = [&](core::TMouseButton button, bool dbl) {
        SetCapture(hwnd); // the release comes here wherever the pointer is
        if (m_client)
            m_client->MouseDown(mouse(button, dbl ? core::ssDouble : 0));
        return 0;
    };
    const auto release = [&](core::TMouseButton button) {
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == hwnd)
            ReleaseCapture();
        if (m_client)
            m_client->MouseUp(mouse(button, 0));
        return 0;
    };
    const auto key = [&](bool isDown) {
        core::TKeyInput in{id, uint16_t(wParam ? wParam : core::VK_UNKNOWN), keyboardShift(),
                           isDown && (lParam & (1 << 30)) != 0, {}};
        if (isDown) {
            // The characters that TranslateMessage made of this key wait in the queue.
            std::wstring chars;
            MSG m;
            while (PeekMessageW(&m, hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE))
                if ((m.message == WM_CHAR || m.message == WM_SYSCHAR) && m.wParam >= 0x20 && m.wParam != 0x7F)
                    chars += wchar_t(m.wParam);
            in.Text = Utf8Of(chars);
        }
        if (m_client)
            isDown ? m_client->KeyDown(in) : m_client->KeyUp(in);
    };
    switch (message) {
    case WM_PAINT:
        paint(id, *w);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the surface covers the whole client area
    case WM_LBUTTONDOWN: return press(core::mbLeft, false);
    case WM_LBUTTONDBLCLK: return press(core::mbLeft, true);
    case WM_RBUTTONDOWN: return press(core::mbRight, false);
    case WM_RBUTTONDBLCLK: return press(core::mbRight, true);
    case WM_MBUTTONDOWN: return press(core::mbMiddle, false);
    case WM_MBUTTONDBLCLK: return press(core::mbMiddle, true);
    case WM_LBUTTONUP: return release(core::mbLeft);
    case WM_RBUTTONUP: return release(core::mbRight);
    case WM_MBUTTONUP: return release(core::mbMiddle);
    case WM_MOUSEMOVE:
        if (m_client)
            m_client->MouseMove(mouse(core::mbLeft, 0));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        key(message == WM_KEYDOWN);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Alt's keys go to the core and on to the system's own (Alt+F4, Alt+Space).
        key(message == WM_SYSKEYDOWN);
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0; // taken with their key
    case WM_CLOSE:
        if (m_client)
            m_client->CloseRequest(id);
        return 0; // the core decides; its window is destroyed only by DestroyWindow
    case WM_ACTIVATE:
        if (m_client)
            m_client->ActiveChanged(id, LOWORD(wParam) != WA_INACTIVE);
        break;
    case WM_SETFOCUS:
        // The system tells a reader of the window's focus; the control's is told after that.
        if (w->Access)
            PostMessageW(hwnd, TWin32Accessible::TellFocusMessage, 0, 0);
        break;
    case TWin32Accessible::TellFocusMessage:
        for (const core::TAccessibleNode &n : w->Nodes)
            if (n.States & core::asFocused)
                AccessibleChanged(id, n.Id, core::acFocus);
        return 0;
    case WM_GETOBJECT:
        if (DWORD(lParam) == DWORD(OBJID_CLIENT))
            if (const intptr_t r = accessibleObject(id, *w, wParam))
                return r;
        break;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETSCREENREADER)
            screenReaderFlagChanged();
        break;
    case TWin32Accessible::ActionMessage:
    case TWin32Accessible::FocusMessage:
        accessibleRequest(id, *w, message, uint32_t(wParam));
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            sessionEnds();
        return 0;
    case WM_DPICHANGED:
        dpiChanged(hwnd, LOWORD(wParam), reinterpret_cast<const RECT *>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
