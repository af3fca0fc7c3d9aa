// A small client of the Qt port for the end-to-end tests: a frameless, centred main window with a
// move handle in its top-right corner, a splash above it and a dialog it owns. It prints what the
// port tells it, one line each: presses, keys, close requests. Key M opens a modal window owned by
// the main window; the main window's nodes are a screen reader's: T adds a line to the board's
// text, P toggles Pause, A announces.
#include "platform/qt/QtPort.h"
#include <QApplication>
#include <cstdio>

namespace {

using namespace core;

// Each window gets one solid surface in make, and the port's calls then either print a line or
// change that state. The accessible nodes live in m_nodes, are filled once by describe, and are
// handed to the port again after every change. The ids must be set and describe called before the
// loop runs, because the key handlers index m_nodes directly.
class Client : public TPortClient {
public:
    explicit Client(TQtPort &port) : m_port(port) {}

    TWindowId make(const TWindowStyle &style, const char *title, int w, int h, uint32_t colour)
    {
        const TWindowId id = m_port.CreateWindow(style);
        m_port.SetWindowTitle(id, title);
        m_port.SetWindowSize(id, w, h);
        // The port is given a pointer to the surface inside this entry. A std::map never moves its
        // entries, so the pointer holds while later windows are added.
        Window &win = m_windows[id];
        win.title = title;
        win.colour = colour;
        win.surface = TPixelSurface(w, h, m_port.Density(), false, colour);
        m_port.SetWindowSurface(id, &win.surface);
        return id;
    }
    // Zero until main() stores what make returns, so a paint before that matches no window and
    // draws nothing.
    TWindowId main = 0, dialog = 0, modal = 0;

    void Paint(TWindowId id, const TRect &) override
    {
        Window &w = m_windows.at(id);
        // The other windows keep the plain fill they were made with.
        if (id != main)
            return;
        // The handle: 20 x 20, red.
        const int k = w.surface.Ratio();
        // Loops in device pixels: at ratio 2 the handle is 40 x 40 of them.
        for (int y = 0; y < 20 * k; ++y)
            for (int x = w.surface.DeviceWidth() - 20 * k; x < w.surface.DeviceWidth(); ++x)
                w.surface.Row(y)[x] = 0xFFCC3333u;
    }
    void MouseDown(const TMouseInput &m) override
    {
        say("down %d %d,%d%s", int(m.Button), m.X, m.Y, (m.Shift & ssDouble) ? " double" : "");
        // The press is tested in 1x units against the painted handle: the window is 200 wide, so
        // its last 20 columns start at 180. This must change along with the size given in main().
        if (m.Window == main && m.Button == mbLeft && m.X >= 180 && m.Y < 20) {
            m_port.MoveByPointer(main, m.X, m.Y);
            say("moved");
        }
    }
    void MouseUp(const TMouseInput &m) override { say("up %d %d,%d", int(m.Button), m.X, m.Y); }
    void MouseMove(const TMouseInput &) override {}
    void describe()
    {
        const auto node = [](uint32_t id, TAccessibleRole role, const char *name, uint8_t states, TRect bounds) {
            TAccessibleNode n;
            n.Id = id;
            n.Role = role;
            n.Name = name;
            n.States = states;
            n.Bounds = bounds;
            return n;
        };
        constexpr uint8_t shown = asEnabled | asVisible | asFocusable;
        // A node's id is its index plus one: Pause is id 2 at m_nodes[1], the board id 3 at
        // m_nodes[2]. The handlers rely on this order.
        m_nodes = {node(1, TAccessibleRole::PushButton, "Start New", shown | asDefault, Bounds(10, 10, 60, 20)),
                   node(2, TAccessibleRole::ToggleButton, "Pause", shown, Bounds(10, 40, 60, 20)),
                   node(3, TAccessibleRole::ReadOnlyText, "Check board", shown | asFocused, Bounds(10, 70, 150, 60)),
                   node(4, TAccessibleRole::StatusBar, "Messages", 0, Bounds(0, 0, 0, 0))};
        m_nodes[0].Shortcut = "S";
        m_nodes[0].HasAction = m_nodes[1].HasAction = true;
        m_nodes[2].Text = "Row 1: Penguin.";
        // The second box is there from the start, though the text has one line until T adds
        // another.
        m_nodes[2].Lines = {Bounds(12, 72, 120, 18), Bounds(12, 104, 120, 18)};
        m_port.SetAccessibleNodes(main, m_nodes);
    }
    void togglePause()
    {
        // Flips the bit, so P and a screen reader's action share one state. The new nodes go to
        // the port before the change is told, so that whoever reads them on the notice finds the
        // new state.
        m_nodes[1].States ^= asPressed;
        m_port.SetAccessibleNodes(main, m_nodes);
        m_port.AccessibleChanged(main, 2, acState);
    }
    void KeyDown(const TKeyInput &k) override
    {
        say("key %d %s", int(k.Key), k.AutoRepeat ? "repeat" : "first");
        // A held key still prints each repeat but acts once; otherwise holding P would flip Pause
        // back and forth.
        if (k.Key == 'T' && !k.AutoRepeat) {
            m_nodes[2].Text += "\nRow 2: Snail.";
            m_port.SetAccessibleNodes(main, m_nodes);
            m_port.AccessibleChanged(main, 3, acText);
        }
        if (k.Key == 'P' && !k.AutoRepeat)
            togglePause();
        if (k.Key == 'A' && !k.AutoRepeat)
            m_port.Announce(main, "Penguin, 1.");
        if (k.Key == 'M' && !k.AutoRepeat) {
            // Set before showing, since Qt applies a change of modality only when a window is next
            // shown.
            m_port.SetWindowModal(modal, true);
            m_port.ShowWindow(modal, true);
            say("modal");
        }
    }
    void KeyUp(const TKeyInput &) override {}
    // Only prints: the window stays and the loop goes on.
    void CloseRequest(TWindowId id) override { say("close %s", m_windows.at(id).title.c_str()); }
    void ActiveChanged(TWindowId, bool) override {}
    void Timer(TTimerId) override {}
    void SessionEnding(const TSessionNotice &) override {}
    void AccessibleAction(TWindowId, uint32_t node) override
    {
        say("action %d", int(node));
        if (node == 2)
            togglePause();
    }

private:
    template <class... A> static void say(const char *format, A... a)
    {
        std::printf(format, a...);
        std::printf("\n");
        // Stdout into a pipe is buffered in blocks, so without the flush a reading test could wait
        // for a line already printed.
        std::fflush(stdout);
    }
    struct Window {
        std::string title;
        uint32_t colour = 0;
        TPixelSurface surface;
    };
    TQtPort &m_port;
    std::map<TWindowId, Window> m_windows;
    std::vector<TAccessibleNode> m_nodes;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TQtPort port;
    Client client(port);
    port.SetClient(&client);
    port.SetApplication("Port client", {}, {});
    const TWindowId splash = client.make({false, true, true, 0, false}, "Splash", 120, 60, 0xFF33CC66u);
    client.main = client.make({true, false, true, 0, false}, "Port client", 200, 150, 0xFF3366CCu);
    // The main window's id is passed as the owner, so that window has to be made first.
    client.dialog = client.make({false, false, true, client.main, true}, "Owned", 160, 100, 0xFFCCCC33u);
    client.modal = client.make({false, false, true, client.main, true}, "Modal", 100, 50, 0xFF999999u);
    client.describe();
    // The modal window is made but not shown here; it waits for M.
    port.ShowWindow(client.main, true);
    port.ShowWindow(client.dialog, true);
    port.ShowWindow(splash, true);
    port.RunLoop();
    return 0;
}
