// The floor in the browser: an Emscripten program that draws one box on a canvas the splash's
// size; with ?repaint in the address, it repaints the box once a second (the floor for a clock),
// and with ?repaint&text it also writes the count of seconds as labelled text in the page, in an
// element that shows nothing, as a clock a screen reader can read must.
#include <emscripten.h>
#include <emscripten/eventloop.h>

namespace {

int g_ticks = 0;

EM_JS(void, draw_box, (int n), {
    const g = document.getElementById('box').getContext('2d');
    g.fillStyle = n % 2 ? '#006400' : '#000000';
    g.fillRect(107, 74, 29, 19);
    const t = document.getElementById('seconds');
    if (t) t.textContent = String(n).padStart(3, '0');
});

EM_JS(int, wants_repaint, (), { return location.search.indexOf('repaint') >= 0 ? 1 : 0; });

void tick(void *) { draw_box(++g_ticks); }

EM_JS(void, add_text, (), {
    if (location.search.indexOf('text') < 0) return;
    const t = document.createElement('div');
    t.id = 'seconds';
    t.setAttribute('role', 'group');
    t.setAttribute('aria-label', 'Time');
    t.style.cssText = 'position: absolute; left: 10px; top: 10px; width: 40px; height: 20px; opacity: 0; pointer-events: none';
    document.body.appendChild(t);
});

} // namespace

int main()
{
    add_text();
    draw_box(0);
    if (wants_repaint())
        emscripten_set_interval(tick, 1000, nullptr);
    return 0;
}
