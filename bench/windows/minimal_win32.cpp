// The floor under Wine: a Win32 program that shows one window the splash's size and style (a
// frameless, topmost tool window, centred) and paints it once; with --repaint, a one-second
// timer repaints a box the size of the game's clock, the floor for a clock that shows; with
// --text as well, the box shows the seconds in Arial drawn by GDI, as a clock's text is. With
// ZORAVEL_TRACE=1 it marks its steps the way the game does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

const RECT kBox{10, 10, 39, 29};
bool g_repaint = false;
HFONT g_font = nullptr;
int g_ticks = 0;

// On the monotonic clock the game's marks use (the performance counter, in ns).
void trace(const char *step)
{
    static const bool on = [] {
        const char *v = std::getenv("ZORAVEL_TRACE");
        return v && std::strcmp(v, "1") == 0;
    }();
    if (!on)
        return;
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    const long long ns = now.QuadPart / freq.QuadPart * 1000000000LL +
                         now.QuadPart % freq.QuadPart * 1000000000LL / freq.QuadPart;
    std::fprintf(stderr, "zoravel-trace %s %lld\n", step, ns);
    std::fflush(stderr);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all;
        GetClientRect(hwnd, &all);
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        if (g_repaint)
            FillRect(dc, &kBox, HBRUSH(GetStockObject(g_ticks % 2 ? GRAY_BRUSH : BLACK_BRUSH)));
        if (g_font) {
            wchar_t text[16];
            std::swprintf(text, 16, L"%d:%02d", g_ticks / 60, g_ticks % 60);
            HGDIOBJ old = SelectObject(dc, g_font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 255, 0));
            RECT box = kBox;
            DrawTextW(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        ++g_ticks;
        InvalidateRect(hwnd, &kBox, FALSE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR cmdLine, int)
{
    trace("main");
    g_repaint = cmdLine && std::wcsstr(cmdLine, L"--repaint");
    if (g_repaint && std::wcsstr(cmdLine, L"--text"))
        g_font = CreateFontW(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"MinimalWin32";
    RegisterClassExW(&wc);
    trace("user32"); // its first call, which brings up the window system
    const int w = 243, h = 167;
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, L"minimal", WS_POPUP,
                                work.left + (work.right - work.left - w) / 2,
                                work.top + (work.bottom - work.top - h) / 2, w, h, nullptr, nullptr, instance,
                                nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    trace("shown");
    if (g_repaint)
        SetTimer(hwnd, 1, 1000, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
