#!/usr/bin/env python3
"""The game's page beside a minimal Emscripten page that draws one box, in one headless Chromium
run over the DevTools protocol, the pages taking turns: navigation to the first frame with the
splash's (or the box's) pixels; the CPU of the page's renderer over IDLE_S seconds with the
game's clock running, beside the box repainted once a second (and, for context, the box with
its seconds also written as text in the page, the pointer over it); and the transfer size of what a
1x screen loads, each file gzipped.

    bench.py GAME_PAGE_DIR BOX_PAGE_DIR   (REPS=7 IDLE_S=10 by default)"""
import gzip
import os
import re
import shutil
import statistics
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
from devtools import Page, serve, start_browser  # noqa: E402

GAME_DIR, BOX_DIR = sys.argv[1], sys.argv[2]
REPS = int(os.environ.get('REPS', '7'))
IDLE_S = float(os.environ.get('IDLE_S', '10'))
GAME_W, GAME_H = 447, 315
START_NEW = (70, 200)

# In every document: the first animation frame in which the splash's canvas (or the box's) shows
# an opaque pixel at its centre, in ms since the navigation began; then the watch stops. On the
# way: the moment the wasm was compiled and instantiated, and the game's steps from main to its
# loop (ZORAVEL_TRACE=1; its clock is the page's, in ns since the navigation began).
WATCH = '''
window.Module = {preRun: [() => { if (typeof ENV === 'object') ENV.ZORAVEL_TRACE = '1'; }]};  // the game's steps
(() => {
  for (const f of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[f];
    WebAssembly[f] = function(...args) {
      return original.apply(this, args).then(r => { window.__instantiated ??= performance.now(); return r; });
    };
  }
  const look = () => {
    for (const c of document.querySelectorAll('canvas')) {
      if (!(c.dataset.splash || c.id === 'box') || !c.width || getComputedStyle(c).display === 'none') continue;
      const g = c.getContext('2d');
      if (g && g.getImageData(c.width >> 1, c.height >> 1, 1, 1).data[3] === 255) {
        window.__painted = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();
'''


def chromium_processes(root):
    """pid -> whether it is a renderer, for the browser's process and all its descendants."""
    children = {}
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        try:
            stat = open(f'/proc/{pid}/stat').read()
        except OSError:
            continue
        ppid = int(stat[stat.rindex(')') + 2:].split()[1])
        children.setdefault(ppid, []).append(int(pid))
    found, todo = {}, [root]
    while todo:
        pid = todo.pop()
        try:
            args = open(f'/proc/{pid}/cmdline', 'rb').read()
        except OSError:
            continue
        found[pid] = b'--type=renderer' in args  # Chromium rewrites its children's argv as one
        todo.extend(children.get(pid, []))
    return found


def cpu_ms(pid):
    """The CPU time of a process, its threads' scheduler figures summed (ns resolution)."""
    total = 0
    try:
        for task in os.listdir(f'/proc/{pid}/task'):
            try:
                total += int(open(f'/proc/{pid}/task/{task}/schedstat').read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        pass
    return total / 1e6


def cpu_snapshot(root):
    procs = chromium_processes(root)
    return {pid: (renderer, cpu_ms(pid)) for pid, renderer in procs.items()}


def cpu_between(a, b, renderer_pid):
    """(the page's renderer's CPU, all processes' CPU) in ms between two snapshots; a process
    that was not there before counts from zero."""
    everything = 0.0
    for pid, (renderer, after) in b.items():
        everything += after - a.get(pid, (renderer, 0.0))[1]
    page_renderer = b.get(renderer_pid, (True, 0.0))[1] - a.get(renderer_pid, (True, 0.0))[1]
    return page_renderer, everything


def page_renderer(page, root):
    """The renderer process that runs the page: the one that takes the CPU of a burst of the
    page's script. Each page has its own, the two being on different sites; the others (the
    browser's own pages, a spare, one that keeps an earlier page for going back, the game's
    worker) wake on their own, and are not the page's."""
    a = cpu_snapshot(root)
    page.eval('(() => { const end = performance.now() + 150; while (performance.now() < end); })()')
    b = cpu_snapshot(root)
    gains = {pid: after - a.get(pid, (r, 0.0))[1] for pid, (r, after) in b.items() if r}
    pid = max(gains, key=gains.get)
    if gains[pid] < 100:
        raise RuntimeError(f"no renderer ran the page's script: {gains}")
    return pid


def task_duration_ms(page):
    metrics = page.call('Performance.getMetrics')['metrics']
    return 1000 * next(m['value'] for m in metrics if m['name'] == 'TaskDuration')


def navigate_and_wait_painted(page, url):
    """The moments of the load, in ms since the navigation began: the script and the wasm
    received, the wasm instantiated, the game's steps, the first frame painted."""
    first_line = len(page.lines)
    page.call('Page.navigate', url=url)
    end = time.monotonic() + 20
    while time.monotonic() < end:
        m = page.eval('window.__painted === undefined ? null : {painted: window.__painted, '
                      'instantiated: window.__instantiated, ...Object.fromEntries(performance.getEntriesByType('
                      '"resource").map(e => [e.name.split(".").pop(), e.responseEnd]))}')
        if m is not None:
            page.settle(0.3)  # the steps' lines up to the loop
            for line in page.lines[first_line:]:
                step = re.fullmatch(r'zoravel-trace (\S+) (\d+)', line)
                if step:
                    m.setdefault(step.group(1), int(step.group(2)) / 1e6)
            return m
        page.settle(0.02)
    raise TimeoutError(f'{url}: nothing painted')


def game_window_shown(page):
    return page.eval('[...document.querySelectorAll("canvas")].some(c => !c.dataset.splash && '
                     f'c.width === {GAME_W} && c.height === {GAME_H} && getComputedStyle(c).display !== "none")')


def start_game(page):
    """Start New clicked in the game window, once it shows."""
    end = time.monotonic() + 10
    while not game_window_shown(page):
        if time.monotonic() > end:
            raise TimeoutError('no game window')
        page.settle(0.05)
    r = page.eval('(() => { const c = [...document.querySelectorAll("canvas")].find(c => !c.dataset.splash && '
                  f'c.width === {GAME_W}); const r = c.getBoundingClientRect(); return [r.left, r.top]; }})()')
    page.click(r[0] + START_NEW[0], r[1] + START_NEW[1])


def idle(page, root, settle_s):
    renderer = page_renderer(page, root)
    page.settle(settle_s)
    a, ta = cpu_snapshot(root), task_duration_ms(page)
    page.settle(IDLE_S)
    b, tb = cpu_snapshot(root), task_duration_ms(page)
    renderers, everything = cpu_between(a, b, renderer)
    return renderers, everything, tb - ta


def transfer(page, origin, directory, url):
    """Every file the page fetched from its origin over a load and a game started: name, bytes,
    gzipped bytes (level 9, as a static host serves it precompressed)."""
    requested = []

    def note(m):
        if m.get('method') == 'Network.responseReceived' and m['params']['response']['status'] == 200:
            requested.append(m['params']['response']['url'])
    original = page._event
    page._event = lambda m: (note(m), original(m))
    try:
        navigate_and_wait_painted(page, url)
        start_game(page)
        page.settle(3)
    finally:
        page._event = original
    files = []
    for u in dict.fromkeys(requested):
        if not u.startswith(origin):
            files.append((u, 0, 0))  # another origin: none should be fetched
            continue
        path = urllib.parse.urlparse(u).path.lstrip('/') or 'index.html'
        data = open(os.path.join(directory, path), 'rb').read()
        files.append((path, len(data), len(gzip.compress(data, 9))))
    return files


def main():
    tmp = tempfile.mkdtemp(prefix='zoravel-bench-web.')
    game_server, box_server = serve(GAME_DIR), serve(BOX_DIR)
    game = f'http://127.0.0.1:{game_server.server_address[1]}'
    box = f'http://127.0.0.1:{box_server.server_address[1]}'
    # Idle, the box's page is on another site than the game's: it gets a renderer process of its
    # own, rather than the one the game's page (and its worker) is still letting go of.
    box_idle = f'http://localhost:{box_server.server_address[1]}'
    browser = None
    try:
        browser, ws_url = start_browser(tmp)
        page = Page(ws_url)
        page.call('Page.enable')
        page.call('Runtime.enable')
        page.call('Performance.enable')
        page.call('Network.enable')
        # A first visit each time: nothing from the HTTP cache.
        page.call('Network.setCacheDisabled', cacheDisabled=True)
        page.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)

        files = transfer(page, game, GAME_DIR, f'{game}/zoravel.html')
        page.call('Network.disable')
        # One uncounted load of each, then the pages take turns.
        navigate_and_wait_painted(page, f'{box}/box.html')
        figures = {k: [] for k in ('game_load', 'box_load', 'game_idle', 'box_idle', 'text_idle')}
        for rep in range(REPS):
            print(f'start-up, repetition {rep + 1} of {REPS}', file=sys.stderr, flush=True)
            figures['game_load'].append(navigate_and_wait_painted(page, f'{game}/zoravel.html'))
            figures['box_load'].append(navigate_and_wait_painted(page, f'{box}/box.html'))
        for rep in range(REPS):
            print(f'idle, repetition {rep + 1} of {REPS}', file=sys.stderr, flush=True)
            t0 = time.monotonic()
            navigate_and_wait_painted(page, f'{game}/zoravel.html')
            start_game(page)
            waited = time.monotonic() - t0
            figures['game_idle'].append(idle(page, browser.pid, 1))
            # The box's page waits as long from its navigation before it is measured.
            t0 = time.monotonic()
            navigate_and_wait_painted(page, f'{box_idle}/box.html?repaint')
            figures['box_idle'].append(idle(page, browser.pid, max(0, waited - (time.monotonic() - t0)) + 1))
            # For context: the box with its seconds as text in the page, the pointer over it, as
            # it is over the game once Start New is clicked.
            t0 = time.monotonic()
            navigate_and_wait_painted(page, f'{box_idle}/box.html?repaint&text')
            page.mouse('mouseMoved', 400, 300)
            figures['text_idle'].append(idle(page, browser.pid, max(0, waited - (time.monotonic() - t0)) + 1))
        version = page.call('Browser.getVersion').get('product', 'Chromium')
    finally:
        if browser:
            browser.terminate()
            try:
                browser.wait(10)
            except Exception:
                browser.kill()
        game_server.shutdown()
        box_server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)

    med = statistics.median

    def ratio(a, b):
        return a / b if b else float('nan')

    def verdict(r, limit):
        return 'met' if r <= limit else 'MISSED'
    print()
    print(f'== {version}, headless, 1x, {REPS} repetitions each, medians (machine: {os.cpu_count()} cores) ==')
    print('ms since the navigation began:')
    steps = (('js', 'script received'), ('wasm', 'wasm received'), ('instantiated', 'wasm instantiated'),
             ('main', '  main'), ('toolkit', '  toolkit'), ('signals', '  signals'), ('icon', '  icon'),
             ('game-controls', '  game-controls'), ('splash-created', '  splash-created'),
             ('game-window', '  game-window'), ('about-window', '  about-window'), ('loop', '  loop'),
             ('painted', 'first frame painted'))
    print(f'{"step":<28} {"game (the splash)":>18} {"box":>10}')
    for key, what in steps:
        cells = [[m[key] for m in figures[k] if key in m] for k in ('game_load', 'box_load')]
        print(f'{what:<28} ' + ' '.join(f'{med(c):>{w}.1f}' if c else f'{"-":>{w}}' for c, w in zip(cells, (18, 10))))
    print()
    print(f'== Idle, {IDLE_S:g} s, medians: CPU ms of the page\'s renderer, of all the browser\'s processes, '
          "and the page's main-thread tasks (Performance.getMetrics) ==")
    print(f'{"page":<28} {"renderer":>12} {"all":>12} {"tasks":>12}')
    for name, key in (('game, clock running', 'game_idle'), ('box repainted every 1 s', 'box_idle'),
                      ('box, its seconds as text', 'text_idle')):
        cols = list(zip(*figures[key]))
        print(f'{name:<28} {med(cols[0]):>12.1f} {med(cols[1]):>12.1f} {med(cols[2]):>12.1f}')
    print()
    print('== Transfer for a 1x screen: the files the game\'s page loaded, gzip -9 ==')
    for path, raw, packed in files:
        print(f'{path:<40} {raw:>10} B {packed:>10} B gzipped')
    total = sum(f[2] for f in files)
    print(f'{"total":<40} {sum(f[1] for f in files):>10} B {total:>10} B gzipped ({total / 1024:.1f} KB)')
    print()
    print('== Targets (ratios within this run) ==')
    r = ratio(med([m['painted'] for m in figures['game_load']]), med([m['painted'] for m in figures['box_load']]))
    print(f'{"navigation to splash painted / box page painted (<= 1.3)":<62} {r:6.2f}  {verdict(r, 1.3)}')
    g = [x[0] for x in figures['game_idle']]
    b = [x[0] for x in figures['box_idle']]
    r = ratio(med(g), med(b))
    what = "idle CPU, the page's renderer, clock running / box (<= 1.3)"
    print(f'{what:<62} {r:6.2f}  {verdict(r, 1.3)}')
    kb = total / 1024
    print(f'{"transfer for a 1x screen, gzipped, KB (<= 300)":<62} {kb:6.1f}  {verdict(kb, 300)}')
    others = [f[0] for f in files if f[1] == 0 and f[0].startswith('http')]
    if others:
        print('fetched from another origin: ' + ' '.join(others))
    print()
    print('== For context ==')

    def context(what, over, under, column=0):
        a = med([x[column] for x in figures[over]])
        b = med([x[column] for x in figures[under]])
        print(f'{what:<62} {ratio(a, b):6.2f}')

    context("idle CPU, the page's renderer: game / box with its seconds as text", 'game_idle', 'text_idle')
    context("idle CPU, the page's renderer: box with its seconds as text / box", 'text_idle', 'box_idle')
    context("idle CPU, all the browser's processes: game / box", 'game_idle', 'box_idle', 1)
    context("idle, the page's main-thread tasks: game / box", 'game_idle', 'box_idle', 2)

if __name__ == '__main__':
    main()
