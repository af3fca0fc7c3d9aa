// A small client of the Windows port, for its end-to-end test: one frameless window of
// scene::Width x scene::Height whose squares show what the port told it (PortClientScene.h).
#include "platform/core/Canvas.h"
#include "platform/win32/Win32Port.h"
#include "tests/windows/PortClientScene.h"
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Handlers turn each event into state: a click, key or answer becomes a colour in m_click, m_key
// or m_box, and a timer tick raises m_ticks. They then invalidate the window, and Paint draws that
// state as squares, so a screenshot tells what arrived. Start comes before the loop, since it
// makes the windows and the timer that the handlers compare ids with.
class TClient : public core::TPortClient {
public:
    explicit TClient(TWin32Port &port) : m_port(port) {}

    void Start()
    {
        // The main window comes first because the owned window's style carries its id; the other
        // two styles pass 0 there.
        m_window = m_port.CreateWindow(core::TWindowStyle{true, false, true, 0});
        m_port.SetWindowTitle(m_window, scene::Title);
        m_port.SetWindowSize(m_window, scene::Width, scene::Height);
        m_surface = core::TPixelSurface(scene::Width, scene::Height, m_port.Density());
        // The port gets the address of a member, and Paint later draws into that same surface
        // without handing it over again, so the surface must live as long as its window.
        m_port.SetWindowSurface(m_window, &m_surface);
        m_timer = m_port.StartTimer(scene::TimerMs);
        const core::TPixelSurface small(16, 16, 1, true, core::PixelOf(scene::SmallIcon));
        const core::TPixelSurface big(32, 32, 1, true, scene::BigIconPixel);
        m_port.SetApplication(scene::Title, "", {&small, &big});
        // Both extra windows are made here but stay hidden until the keys S and W show them.
        m_splash = other(core::TWindowStyle{true, true, true, 0}, scene::SplashTitle, scene::SplashWidth,
                         scene::SplashHeight, scene::SplashColour, m_splashSurface);
        m_owned = other(core::TWindowStyle{true, false, true, m_window}, scene::OwnedTitle, scene::OwnedWidth,
                        scene::OwnedHeight, scene::OwnedColour, m_ownedSurface);
        m_port.ShowWindow(m_window, true);
    }

    // The rectangle to repaint is ignored: the whole scene is drawn anew from the members, even
    // after a tick that invalidated the timer square alone.
    void Paint(core::TWindowId window, const core::TRect &) override
    {
        if (window != m_window)
            return; // the others' surfaces are filled once
        core::TPixelCanvas c(&m_surface, &m_port);
        fill(c, core::Bounds(0, 0, scene::Width, scene::Height), scene::Background);
        fill(c, scene::ClickArea, m_click);
        fill(c, scene::KeyArea, m_key);
        // The low 16 bits of the count, low byte in red and next byte in green: 300 ticks give red
        // 44 and green 1. The colour repeats after 65536 ticks.
        fill(c, scene::TimerArea, core::RGBColor(int(m_ticks & 0xFF), int((m_ticks >> 8) & 0xFF), 0x80));
        fill(c, scene::BoxArea, m_box);
        fill(c, scene::TextArea, core::clWhite);
        fill(c, scene::MoveArea, scene::MoveColour);
        // Text goes on last and with a clear brush, so that the white just filled in stays its
        // background.
        c.Brush.Style = core::bsClear;
        c.Font = scene::TextFont();
        c.FontColor = core::clBlack;
        c.TextOut(scene::TextX, scene::TextY, scene::Text);
    }
    void MouseDown(const core::TMouseInput &in) override
    {
        // A press on either extra window puts it away again. The return keeps its coordinates from
        // being tested against the main window's areas.
        if (in.Window == m_splash || in.Window == m_owned) {
            m_port.ShowWindow(in.Window, false);
            m_port.SetWindowModal(in.Window, false);
            return;
        }
        if (in.Button == core::mbLeft && inside(scene::MoveArea, in.X, in.Y))
            m_port.MoveByPointer(m_window, in.X, in.Y);
        else if (in.Button == core::mbLeft && inside(scene::ClickArea, in.X, in.Y))
            change(m_click, (in.Shift & core::ssDouble) ? scene::ClickDouble : scene::ClickSingle);
    }
    void MouseUp(const core::TMouseInput &) override {}
    void MouseMove(const core::TMouseInput &) override {}
    void KeyDown(const core::TKeyInput &in) override
    {
        // Red is the key code's low byte, green the first byte of its text or 0, blue the shift
        // bits times 16 plus 1 for a repeat. M typed as "m" without shift bits gives 77, 109, 0.
        // This is set before the message box below asks for its answer.
        change(m_key, core::RGBColor(in.Key & 0xFF, in.Text.empty() ? 0 : uint8_t(in.Text[0]),
                                     in.Shift * 16 + (in.AutoRepeat ? 1 : 0)));
        if (in.Key == 'M') {
            const int answer = m_port.MessageBox(m_window, scene::BoxCaption, scene::BoxText, core::TMessageKind::Question);
            // Black means an answer other than yes or no; the white it starts with means that no
            // box has been answered yet.
            change(m_box, answer == core::IDYES ? scene::BoxYes : answer == core::IDNO ? scene::BoxNo : core::clBlack);
        } else if (in.Key == 'I') {
            info();
        } else if (in.Key == 'S') {
            m_port.ShowWindow(m_splash, true);
        } else if (in.Key == 'W') {
            // Modal before it is shown, so that it is never visible without being so.
            m_port.SetWindowModal(m_owned, true);
            m_port.ShowWindow(m_owned, true);
        } else if (in.Key == core::VK_ESCAPE) {
            m_port.EndLoop();
        }
    }
    void KeyUp(const core::TKeyInput &) override {}
    void CloseRequest(core::TWindowId) override { m_port.EndLoop(); }
    void ActiveChanged(core::TWindowId, bool) override {}
    void Timer(core::TTimerId timer) override
    {
        if (timer != m_timer)
            return;
        ++m_ticks;
        m_port.Invalidate(m_window, scene::TimerArea);
    }
    // The log-off's save: a file in the settings directory, and the end.
    void SessionEnding(const core::TSessionNotice &) override
    {
        // The path is built from UTF-16, so a folder name outside the ANSI code page survives. The
        // temporary stream closes at the end of the statement, before the loop is told to end.
        std::ofstream(std::filesystem::path(WideOf(m_port.SettingsDirectory())) / scene::SessionFile, std::ios::binary)
            << "saved\n";
        m_port.EndLoop();
    }
    void AccessibleAction(core::TWindowId, uint32_t) override {}

private:
    // Right and bottom edges are outside: from Left 10 to Right 20, x = 19 is in and x = 20 is
    // not.
    static bool inside(const core::TRect &r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
    static void fill(core::TPixelCanvas &c, const core::TRect &r, core::TColor colour)
    {
        c.Brush.Style = core::bsSolid;
        c.Brush.Color = colour;
        c.FillRect(r);
    }
    void info()
    {
        const core::TSystemTime t = m_port.SystemTime();
        const core::TMemoryStatus m = m_port.MemoryStatus();
        // Index 15 is COLOR_BTNFACE, written below as buttonface.
        const core::TColor face = m_port.SystemColor(15);
        std::ofstream out(std::filesystem::path(WideOf(m_port.SettingsDirectory())) / scene::InfoFile, std::ios::binary);
        // One name=value a line. Date and time parts have no leading zeros: five past nine is 9:5
        // and then the seconds.
        out << "ticks=" << m_port.TickCount() << "\ntime=" << t.Year << '-' << t.Month << '-' << t.Day << ' ' << t.Hour
            << ':' << t.Minute << ':' << t.Second << "\nmemory=" << m.dwTotalPhys << "\nload=" << m.dwMemoryLoad
            << "\nseparator=" << m_port.NumberGroupSeparator() << "\ndensity=" << m_port.Density()
            << "\nbuttonface=" << core::GetRValue(face) << ' ' << core::GetGValue(face) << ' ' << core::GetBValue(face)
            << '\n';
    }
    // The surface is passed by reference because the port is given its address: it has to be a
    // member, not a local. It is filled with its colour once, here, as Paint skips these windows.
    core::TWindowId other(const core::TWindowStyle &style, const char *title, int w, int h, core::TColor colour,
                          core::TPixelSurface &surface)
    {
        const core::TWindowId id = m_port.CreateWindow(style);
        m_port.SetWindowTitle(id, title);
        m_port.SetWindowSize(id, w, h);
        surface = core::TPixelSurface(w, h, m_port.Density(), false, core::PixelOf(colour));
        m_port.SetWindowSurface(id, &surface);
        return id;
    }
    // The one way the click, key and box colours change, so that none changes without a repaint
    // being asked for.
    void change(core::TColor &what, core::TColor to)
    {
        what = to;
        m_port.Invalidate(m_window, core::Bounds(0, 0, scene::Width, scene::Height));
    }

    TWin32Port &m_port;
    core::TWindowId m_window = 0, m_splash = 0, m_owned = 0;
    core::TPixelSurface m_splashSurface, m_ownedSurface;
    core::TTimerId m_timer = 0;
    core::TPixelSurface m_surface;
    core::TColor m_click = scene::ClickNone, m_key = core::clBlack, m_box = core::clWhite;
    uint32_t m_ticks = 0;
};

} // namespace

int main()
{
    TWin32Port port;
    // Declared after the port it refers to, and so destroyed before it.
    TClient client(port);
    core::SetPort(&port);
    // Port and client are both registered before Start creates the first window.
    core::SetPortClient(&client);
    port.WatchSessionEnd(core::TSessionEnd::Signal);
    client.Start();
    port.RunLoop();
    // Runs once EndLoop has ended the loop; both pointers are cleared while the objects still
    // exist, so neither is left pointing at a destroyed local.
    core::SetPortClient(nullptr);
    core::SetPort(nullptr);
    return 0;
}
