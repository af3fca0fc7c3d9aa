// A second Windows program for the end-to-end tests: shows a plain top-most window over a screen
// area, keeps it there until it has been painted and the given time has passed, then destroys it,
// as another application's window that comes and goes. Wine, like a composited Windows desktop,
// keeps the pixels of the window beneath, so nothing is exposed; a desktop without composition
// (Windows XP, or the basic theme) invalidates the uncovered part of the window beneath, and this
// program does the same once its window is gone.
// Use: cover.exe X Y WIDTH HEIGHT MILLISECONDS
#include <windows.h>
#include <cstdio>
#include <cstdlib>

static LRESULT CALLBACK coverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)); // nothing of the game has this colour
        FillRect(dc, &ps.rcPaint, magenta);
        DeleteObject(magenta);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT MILLISECONDS\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]), ms = std::atoi(argv[5]);
    WNDCLASSW wc{};
    wc.lpfnWndProc = coverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZoravelTestCover";
    if (!RegisterClassW(&wc))
        return 1;
    // No activation, so the game keeps the focus; top-most, so it lies over the game window.
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP,
                                x, y, w, h, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    const DWORD end = GetTickCount() + DWORD(ms);
    MSG m;
    while (GetTickCount() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
    }
    DestroyWindow(hwnd);
    const RECT area{x, y, x + w, y + h};
    HWND below = WindowFromPoint(POINT{x + w / 2, y + h / 2});
    if (below)
        below = GetAncestor(below, GA_ROOT);
    if (below) {
        RECT r = area;
        MapWindowPoints(HWND_DESKTOP, below, reinterpret_cast<POINT *>(&r), 2);
        RedrawWindow(below, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    // The window beneath repaints before this returns, as the X client's cover waits for.
    Sleep(200);
    return below ? 0 : 1;
}
