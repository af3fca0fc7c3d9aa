// A second X client for the end-to-end tests: maps a plain window over a screen area, keeps it
// there until it has been drawn and the given time has passed, then takes it away.
// Use: e2e_cover X Y WIDTH HEIGHT MILLISECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT MILLISECONDS\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const unsigned w = unsigned(std::atoi(argv[3])), h = unsigned(std::atoi(argv[4]));
    const int ms = std::atoi(argv[5]);
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    XSetWindowAttributes a{};
    a.override_redirect = True; // placed exactly where asked, with or without a window manager
    a.background_pixel = 0xFF00FF; // magenta: nothing of the game has this colour
    a.event_mask = ExposureMask;
    const Window win = XCreateWindow(d, RootWindow(d, screen), x, y, w, h, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XMapRaised(d, win);
    // Mapped and drawn once the server reports it exposed.
    XEvent e;
    do
        XNextEvent(d, &e);
    while (e.type != Expose);
    XSync(d, False);
    poll(nullptr, 0, ms);
    XUnmapWindow(d, win);
    XDestroyWindow(d, win);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
