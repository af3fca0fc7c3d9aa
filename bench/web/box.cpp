// The floor in the browser: an Emscripten program that draws one box on a canvas the splash's
// size; with ?repaint in the address, it repaints the box once a second (the floor for a clock).
#include <emscripten.h>
#include <emscripten/eventloop.h>

namespace {

int g_ticks = 0;

EM_JS(void, draw_box, (int n), {
    const g = document.getElementById('box').getContext('2d');
    g.fillStyle = n % 2 ? '#006400' : '#000000';
    g.fillRect(107, 74, 29, 19);
});

EM_JS(int, wants_repaint, (), { return location.search.indexOf('repaint') >= 0 ? 1 : 0; });

void tick(void *) { draw_box(++g_ticks); }

} // namespace

int main()
{
    draw_box(0);
    if (wants_repaint())
        emscripten_set_interval(tick, 1000, nullptr);
    return 0;
}
