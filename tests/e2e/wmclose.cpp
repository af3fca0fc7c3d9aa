// Sends a window the close request that a window manager sends for Alt+F4 or a task list's
// close command (WM_PROTOCOLS / WM_DELETE_WINDOW), for the end-to-end tests. With --task-list,
// asks the window manager to close it, as a task list does (_NET_CLOSE_WINDOW to the root).
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    const bool taskList = argc == 3 && std::strcmp(argv[1], "--task-list") == 0;
    if (argc != 2 && !taskList) {
        std::fprintf(stderr, "usage: %s [--task-list] WINDOW-ID\n", argv[0]);
        return 2;
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    const Window w = Window(std::strtoul(argv[argc - 1], nullptr, 0));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.format = 32;
    Status s;
    if (taskList) {
        e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2; // from a pager or task list
        s = XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        s = XSendEvent(d, w, False, NoEventMask, &e);
    }
    XSync(d, False);
    XCloseDisplay(d);
    return s ? 0 : 1;
}
