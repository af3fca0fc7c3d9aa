// The null port on its own: the virtual clock and its timers, the loop's waits, posted input with
// its double click, scripted message boxes and the box font. Plain C++, no toolkit linked.
#include "tests/support/PlainCheck.h"
#include "platform/null/NullPort.h"
#include <cstdio>
#include <string>
#include <vector>

using namespace core;

namespace {

// A client that writes down what the port tells it.
struct Log : TPortClient {
    // Must be set before the port delivers anything, because MouseDown and Timer read the clock
    // through it; each test sets it before SetClient.
    TNullPort *port = nullptr;
    std::vector<std::string> lines;
    // Zero matches no timer in these tests, whose ids are expected as 1 and 2, so a test that
    // leaves it alone has no timer stopped this way.
    TTimerId stopAfterTwo = 0;
    int fired = 0;
    TTimerId waitsInside = 0; // its handler waits 350 ms in the loop, as a busy wait does
    void Paint(TWindowId w, const TRect &r) override
    {
        lines.push_back("paint " + std::to_string(w) + " " + std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
    }
    void MouseDown(const TMouseInput &m) override
    {
        lines.push_back(std::string("down") + ((m.Shift & ssDouble) ? " double" : "") + " @" + std::to_string(port->TickCount()));
    }
    void MouseUp(const TMouseInput &) override { lines.push_back("up"); }
    void MouseMove(const TMouseInput &) override {}
    void KeyDown(const TKeyInput &k) override { lines.push_back("key " + std::to_string(k.Key) + (k.AutoRepeat ? " repeat" : "")); }
    void KeyUp(const TKeyInput &) override {}
    void CloseRequest(TWindowId w) override { lines.push_back("close " + std::to_string(w)); }
    void ActiveChanged(TWindowId, bool) override {}
    void Timer(TTimerId t) override
    {
        lines.push_back("timer " + std::to_string(t) + " @" + std::to_string(port->TickCount()));
        // The && keeps fired from counting other timers. The stop comes from inside the timer's
        // own handler, so the port must cope with losing the timer it is just firing.
        if (t == stopAfterTwo && ++fired == 2)
            port->StopTimer(t);
        if (t == waitsInside) {
            // Stopping first makes this a one-shot timer; left running, it would fall due again at
            // 2000 and show up in the later expectations.
            port->StopTimer(t);
            const uint32_t start = port->TickCount();
            // WaitEvents returns at each timer, so the rest has to be asked for again: from 1000
            // it comes back at 1200, and the remaining 150 ms end at 1350. The difference of
            // unsigned ticks also holds when the counter wraps.
            while (port->TickCount() - start < 350)
                port->WaitEvents(350 - (port->TickCount() - start));
            lines.push_back("waited @" + std::to_string(port->TickCount()));
        }
    }
    void SessionEnding(const TSessionNotice &) override {}
    void AccessibleAction(TWindowId, uint32_t) override {}
};

void clockAndTimers()
{
    TNullPort port;
    Log log;
    log.port = &port;
    port.SetClient(&log);
    // The ids follow the order of starting, so slow is timer 1 and fast is timer 2 in the lines
    // expected below.
    const TTimerId slow = port.StartTimer(1350), fast = port.StartTimer(150);
    log.stopAfterTwo = fast;
    port.Advance(1400);
    expectEqual(log.lines, std::vector<std::string>{"timer 2 @150", "timer 2 @300", "timer 1 @1350"},
                "timers fire in the order they fall due, a stopped one no more");
    expectEqual(port.TickCount(), 1400u, "the clock stands where it was moved");
    log.lines.clear();
    // A wait with nothing to handle sleeps to the next timer, and no further.
    port.WaitEvents(5000);
    // The next turn is counted from when the timer fell due, not from where Advance left the
    // clock: 1350 + 1350 = 2700, not 1400 + 1350.
    expectEqual(log.lines, std::vector<std::string>{"timer 1 @2700"}, "a wait ends at the next timer");
    port.StopTimer(slow);
    port.WaitEvents(100);
    expectEqual(port.TickCount(), 2800u, "without timers a wait lasts its time");
}

// Time only moves on: a handler that waits in the loop (a busy wait) leaves the clock where its
// wait ended, and a stall without the loop leaves the overdue timers to its next turn.
void nestedWaitsAndStalls()
{
    TNullPort port;
    Log log;
    log.port = &port;
    port.SetClient(&log);
    log.waitsInside = port.StartTimer(1000);
    port.StartTimer(300);
    // The handler of timer 1 carries the clock to 1350, past the 1000 asked for here, and Advance
    // must not set it back.
    port.Advance(1000);
    expectEqual(log.lines, std::vector<std::string>{"timer 2 @300", "timer 2 @600", "timer 2 @900", "timer 1 @1000", "timer 2 @1200", "waited @1350"},
                "the other timer fires inside the wait");
    expectEqual(port.TickCount(), 1350u, "the clock stays where the wait ended");
    log.lines.clear();
    port.WaitEvents(5000);
    expectEqual(log.lines, std::vector<std::string>{"timer 2 @1500"}, "the rhythm goes on");
    log.lines.clear();
    // The clock goes from 1500 to 2500 without the loop, so the turns due at 1800, 2100 and 2400
    // are missed. They come as one call at 2500, and the next falls on the old grid of 300 at
    // 2700.
    port.Stall(1000);
    port.WaitEvents(5000);
    expectEqual(log.lines, std::vector<std::string>{"timer 2 @2500"}, "an overdue timer fires once, at once");
    port.WaitEvents(5000);
    expectEqual(log.lines, std::vector<std::string>{"timer 2 @2500", "timer 2 @2700"}, "then in its rhythm");
}

// Checks the order in which one turn of the loop hands out input and painting, and how presses
// pair up into double clicks. The small invalidated rectangle is absorbed in the paint of the
// whole 40x30 window.
void inputAndWindows()
{
    TNullPort port(2);
    Log log;
    log.port = &port;
    port.SetClient(&log);
    const TWindowId w = port.CreateWindow(TWindowStyle{});
    port.SetWindowSize(w, 40, 30);
    port.SetWindowTitle(w, "Zoravel");
    port.ShowWindow(w, true);
    port.Invalidate(w, Rect(0, 0, 10, 10));
    port.PostMouseDown(w, mbLeft, 5, 5);
    port.PostMouseUp(w, mbLeft, 5, 5);
    // With input pending the wait takes no virtual time: the clock is still 0 afterwards, which is
    // why the next press is logged at 400.
    port.WaitEvents(1000);
    port.Advance(400);
    port.PostMouseDown(w, mbLeft, 7, 6); // within 500 ms and 4 pixels
    port.PostMouseDown(w, mbLeft, 7, 6); // a third press begins anew
    port.PostKeyDown(w, 0x25, 0, true);
    port.PostClose(w);
    port.ProcessPending();
    expectEqual(log.lines,
                std::vector<std::string>{"down @0", "up", "paint 1 40x30", "down double @400", "down @400", "key 37 repeat", "close 1"},
                "input in order, the double click's second press, one paint of the shown window");
    // The window can still be looked up after the close was delivered, because PostClose brings
    // the client a request and this client merely logs it.
    expectEqual(port.FindWindow(w)->Title, std::string("Zoravel"), "the title kept");
    expectEqual(port.Density(), 2, "the density given");
}

void boxesAndText()
{
    TNullPort port;
    // One answer for two boxes: the first box uses it up, and the second falls back to its first
    // button.
    port.Answers = {IDNO};
    expectEqual(port.MessageBox(0, "Zoravel", "Again?", TMessageKind::Question), IDNO, "the scripted answer");
    expectEqual(port.MessageBox(0, "Zoravel", "Again?", TMessageKind::Question), IDYES, "then the first button");
    expectEqual(port.Boxes.size(), size_t(2), "every box written down");
    expectEqual(port.Boxes[0].Text, std::string("Again?"), "with its text");

    TTypeface font{"Arial", 8, 0};
    // The text has five bytes but four code points, so counting bytes would give a width of 20
    // instead of 16. The space after the escape also ends it; a hex digit there would be read as
    // part of it.
    const TTextMetrics m = port.MeasureText(font, "a\xC3\xA9 b"); // four code points
    expectEqual(m.Width, 16, "four advances of half the size");
    expectEqual(m.Height, 10, "a line is the size and a quarter");
    TPixelSurface s(12, 10, 1);
    // At size 8 a character advances 4 pixels and its box fills 3 columns and 8 rows. From 1,1 the
    // first box covers columns 1 to 3 and rows 1 to 8, the space takes 5 to 8, and "b" starts at
    // 9.
    port.DrawText(s, 1, 1, font, RGBColor(255, 0, 0), "a b", Rect(0, 0, 12, 10));
    expectEqual(s.At(1, 1), 0xFFFF0000u, "the first box's top-left corner");
    expectEqual(s.At(3, 8), 0xFFFF0000u, "its bottom-right corner, on the baseline's row");
    expectEqual(s.At(4, 1), 0xFFFFFFFFu, "one pixel short of the advance");
    expectEqual(s.At(3, 9), 0xFFFFFFFFu, "nothing below the baseline");
    expectEqual(s.At(6, 4), 0xFFFFFFFFu, "a space draws nothing");
    expectEqual(s.At(9, 1), 0xFFFF0000u, "the third character's box");
    TPixelSurface cut(12, 10, 1);
    // The clip's right edge is exclusive: column 3 belongs to the uncut box, as checked above, but
    // must stay white here.
    port.DrawText(cut, 1, 1, font, RGBColor(255, 0, 0), "a", Rect(0, 0, 3, 10));
    expectEqual(cut.At(3, 1), 0xFFFFFFFFu, "cut at the clip");
}

} // namespace

int main()
{
    clockAndTimers();
    nestedWaitsAndStalls();
    inputAndWindows();
    boxesAndText();
    return checksResult();
}
