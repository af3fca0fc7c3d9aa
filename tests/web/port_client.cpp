// A small client of the port interface, for the browser's port: one known window, what it is
// told written out as lines (the page's console), and a few keys that make it ask the port for
// more: M a modal window whose loop waits for a click on it, O an owned window shown or hidden,
// B a message box, S a save of the settings file, C a repaint of one square, W one of the text
// band, T a timer of five beats, Q the end of the loop. A press on the window's top band moves it by the pointer. Built natively, it writes the known window's pixels instead:
// `web_port_pixels RATIO FILE` writes the rows above the text band as raw RGB and prints the
// device width and height.
#include "platform/core/Canvas.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#ifdef __EMSCRIPTEN__
#include "platform/AtomicFile.h"
#include "platform/web/WebPort.h"
#include <memory>
#endif

using namespace core;

namespace {

constexpr int kWidth = 240, kHeight = 160;
constexpr int kBand = 120;                // the text band's top: pixels above it are compared
constexpr int kHandle = 16;               // the top band that moves the window
constexpr TRect kSquare = {200, 130, 216, 146};
constexpr TRect kTextClip = {4, 124, 120, 156};

// Everything but the text band: frames, boxes, lines and single pixels of known colours.
void drawPattern(TPixelCanvas &c)
{
    c.Brush.Color = RGBColor(0, 0, 128);
    c.FillRect(Rect(0, 0, kWidth, kHandle));
    c.Brush.Color = RGBColor(192, 192, 192);
    c.FillRect(Rect(0, kHandle, kWidth, kBand));
    TRect r = Rect(0, kHandle, kWidth, kBand);
    c.Frame3D(r, clWhite, RGBColor(128, 128, 128), 2);
    TRect inner = Rect(10, 26, 110, 110);
    c.Frame3D(inner, RGBColor(128, 128, 128), clWhite, 1);
    c.Brush.Color = RGBColor(255, 0, 0);
    c.FillRect(Rect(20, 36, 50, 66));
    c.Brush.Color = RGBColor(0, 160, 0);
    c.FillRect(Rect(50, 36, 80, 66));
    c.Pen.Color = RGBColor(255, 255, 0);
    c.Pen.Width = 3;
    c.Brush.Color = RGBColor(0, 0, 255);
    c.Rectangle(20, 70, 100, 104);
    c.Pen.Width = 1;
    const TColor colours[] = {RGBColor(255, 0, 255), RGBColor(0, 128, 128), clBlack};
    for (int i = 0; i < 3; ++i) {
        c.Pen.Color = colours[i];
        c.MoveTo(120 + 10 * i, 28);
        c.LineTo(228 - 10 * i, 108);
    }
    for (int x = 120; x < 230; x += 3)
        c.SetPixel(x, 112, x % 2 ? clWhite : clBlack);
    c.DrawFocusRect(Rect(150, 40, 220, 70));
}

#ifdef __EMSCRIPTEN__

std::string escaped(const std::string &s)
{
    std::string out;
    for (char ch : s)
        out += ch == '\r' ? std::string("\\r") : ch == '\n' ? std::string("\\n") : std::string(1, ch);
    return out;
}

// The settings file's [Test] section holds Saves=N, one more at every save; every other line
// is kept as it was.
std::string countSave(const std::string &old)
{
    const std::string head = "[Test]\r\n", key = "Saves=";
    const size_t at = old.find(head);
    if (at == std::string::npos)
        return old + (old.empty() || old.ends_with("\n") ? "" : "\r\n") + head + key + "1\r\n";
    const size_t line = at + head.size();
    if (old.compare(line, key.size(), key) != 0)
        return old.substr(0, line) + key + "1\r\n" + old.substr(line);
    const size_t end = old.find("\r\n", line);
    const int n = std::atoi(old.substr(line + key.size(), end - line - key.size()).c_str());
    return old.substr(0, line) + key + std::to_string(n + 1) + (end == std::string::npos ? "" : old.substr(end));
}

class TClient : public TPortClient {
public:
    explicit TClient(TWebPort &port) : m_port(port) {}

    void Start()
    {
        const TSystemTime t = m_port.SystemTime();
        std::printf("time %04u-%02u-%02u %02u:%02u:%02u\n", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
        const auto text = AtomicFile::Read(m_port.SettingsDirectory() + "/Zoravel.Ini", 1 << 20);
        std::printf("settings %s\n", text ? escaped(*text).c_str() : "(none)");
        const TTextMetrics m = m_port.MeasureText(m_font, "Zoravel");
        std::printf("text width %d height %d ascent %d\n", m.Width, m.Height, m.Ascent);
        // Half-transparent red, premultiplied.
        const TPixelSurface icon(16, 16, 1, true, 0x80800000u);
        m_port.SetApplication("Port client", "example.port", {&icon});

        m_main = m_port.CreateWindow(TWindowStyle{true, false, true, 0});
        m_port.SetWindowTitle(m_main, "Port test");
        m_port.SetWindowSize(m_main, kWidth, kHeight);
        m_surface = std::make_unique<TPixelSurface>(kWidth, kHeight, m_port.Density());
        m_port.SetWindowSurface(m_main, m_surface.get());
        m_port.ShowWindow(m_main, true);
        std::printf("ready window %u density %d\n", m_main, m_port.Density());
        std::fflush(stdout);
        m_port.RunLoop();
        std::printf("loop ended\n");
        std::fflush(stdout);
    }

    void Paint(TWindowId window, const TRect &) override
    {
        if (window == m_modal || window == m_owned) {
            TPixelCanvas c((window == m_modal ? m_modalSurface : m_ownedSurface).get(), &m_port);
            c.Brush.Color = window == m_modal ? RGBColor(0, 128, 0) : RGBColor(128, 0, 128);
            c.FillRect(Rect(0, 0, 120, 60));
            return;
        }
        if (window != m_main)
            return;
        TPixelCanvas c(m_surface.get(), &m_port);
        drawPattern(c);
        c.Brush.Color = clWhite;
        c.FillRect(Rect(0, kBand, kWidth, kHeight));
        c.Font = m_font;
        c.FontColor = clBlack;
        c.TextRect(kTextClip, "Zoravel", tfLeft);
        c.Brush.Color = m_squareRed ? RGBColor(255, 0, 0) : RGBColor(0, 0, 255);
        c.FillRect(kSquare);
    }

    void MouseDown(const TMouseInput &in) override
    {
        std::printf("down window %u button %d at %d %d shift %d\n", in.Window, int(in.Button), in.X, in.Y, in.Shift);
        std::fflush(stdout);
        if (in.Window == m_modal) {
            m_answered = true;
        } else if (in.Window == m_main && in.Button == mbLeft && in.Y < kHandle && !(in.Shift & ssDouble)) {
            m_port.MoveByPointer(m_main, in.X, in.Y);
            std::printf("moving\n");
        }
    }
    void MouseUp(const TMouseInput &in) override
    {
        std::printf("up window %u button %d at %d %d shift %d\n", in.Window, int(in.Button), in.X, in.Y, in.Shift);
    }
    void MouseMove(const TMouseInput &) override {}

    void KeyDown(const TKeyInput &in) override
    {
        std::printf("key down %d shift %d repeat %d text [%s] window %u\n", in.Key, in.Shift, in.AutoRepeat ? 1 : 0,
                    in.Text.c_str(), in.Window);
        std::fflush(stdout);
        if (in.AutoRepeat || in.Window == m_modal)
            return;
        if (in.Key == 'M')
            runModal();
        else if (in.Key == 'O')
            toggleOwned();
        else if (in.Key == 'Q')
            m_port.EndLoop();
        else if (in.Key == 'B')
            std::printf("box answer %d\n", m_port.MessageBox(m_main, "Zoravel", "Go on?", TMessageKind::Question));
        else if (in.Key == 'S')
            std::printf("save %s\n", AtomicFile::Edit(m_port.SettingsDirectory() + "/Zoravel.Ini", 1 << 20, countSave)
                                         ? "ok" : "failed");
        else if (in.Key == 'C') {
            m_squareRed = true;
            m_port.Invalidate(m_main, kSquare);
        } else if (in.Key == 'W') {
            m_port.Invalidate(m_main, Rect(0, kBand, kWidth, kHeight));
        } else if (in.Key == 'T' && !m_timer) {
            m_beats = 0;
            m_timerStart = m_port.TickCount();
            m_timer = m_port.StartTimer(100);
        }
        std::fflush(stdout);
    }
    void KeyUp(const TKeyInput &in) override { std::printf("key up %d shift %d\n", in.Key, in.Shift); }
    void CloseRequest(TWindowId) override {}
    void ActiveChanged(TWindowId window, bool active) override
    {
        std::printf("active window %u %d\n", window, active ? 1 : 0);
    }
    void Timer(TTimerId timer) override
    {
        if (timer != m_timer)
            return;
        std::printf("beat %d at %u\n", ++m_beats, m_port.TickCount() - m_timerStart);
        std::fflush(stdout);
        if (m_beats == 5) {
            m_port.StopTimer(m_timer);
            m_timer = 0;
        }
    }
    void SessionEnding(const TSessionNotice &) override {}
    void AccessibleAction(TWindowId, uint32_t) override {}

private:
    // A window kept above the main one, which takes its own input beside it.
    void toggleOwned()
    {
        if (!m_owned) {
            m_owned = m_port.CreateWindow(TWindowStyle{true, false, true, m_main});
            m_port.SetWindowSize(m_owned, 100, 40);
            m_ownedSurface = std::make_unique<TPixelSurface>(100, 40, m_port.Density());
            m_port.SetWindowSurface(m_owned, m_ownedSurface.get());
        }
        m_ownedShown = !m_ownedShown;
        m_port.ShowWindow(m_owned, m_ownedShown);
        std::printf("owned %s %u\n", m_ownedShown ? "shown" : "hidden", m_owned);
    }

    // A modal window over the main one, and its own loop until a click on it answers.
    void runModal()
    {
        m_modal = m_port.CreateWindow(TWindowStyle{true, false, true, m_main});
        m_port.SetWindowSize(m_modal, 120, 60);
        m_modalSurface = std::make_unique<TPixelSurface>(120, 60, m_port.Density());
        m_port.SetWindowSurface(m_modal, m_modalSurface.get());
        m_port.SetWindowModal(m_modal, true);
        m_port.ShowWindow(m_modal, true);
        std::printf("modal shown %u\n", m_modal);
        std::fflush(stdout);
        m_answered = false;
        while (!m_answered)
            m_port.WaitEvents(1000);
        m_port.DestroyWindow(m_modal);
        m_modal = 0;
        std::printf("after modal\n");
        std::fflush(stdout);
    }

    TWebPort &m_port;
    TTypeface m_font{"Arial", 16, fsBold};
    TWindowId m_main = 0, m_modal = 0, m_owned = 0;
    std::unique_ptr<TPixelSurface> m_surface, m_modalSurface, m_ownedSurface;
    bool m_answered = false, m_squareRed = false, m_ownedShown = false;
    TTimerId m_timer = 0;
    int m_beats = 0;
    uint32_t m_timerStart = 0;
};

#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef __EMSCRIPTEN__
    (void)argc;
    (void)argv;
    TWebPort port;
    TClient client(port);
    SetPort(&port);
    SetPortClient(&client);
    client.Start();
#else
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RATIO FILE\n", argv[0]);
        return 2;
    }
    const int ratio = std::atoi(argv[1]);
    if (ratio < 1 || ratio > 3) {
        std::fprintf(stderr, "ratio 1, 2 or 3\n");
        return 2;
    }
    TPixelSurface s(kWidth, kHeight, ratio);
    TPixelCanvas c(&s);
    drawPattern(c);
    std::FILE *f = std::fopen(argv[2], "wb");
    if (!f)
        return 1;
    for (int dy = 0; dy < kBand * ratio; ++dy)
        for (int dx = 0; dx < s.DeviceWidth(); ++dx) {
            const uint32_t p = s.At(dx, dy);
            const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            std::fwrite(rgb, 1, 3, f);
        }
    if (std::fclose(f) != 0)
        return 1;
    std::printf("%d %d\n", s.DeviceWidth(), kBand * ratio);
#endif
    return 0;
}
