#!/usr/bin/env python3
"""The game in its page, in headless Chromium over the DevTools protocol with real input events:
the splash, then the game window at 1350 ms; a game played with double-clicks and keys to a
scored row and a win with the record message, the answer read off the strip while the reveal
key shows it; the exit image that saves and ends the game, the page then offering a new start;
the record in localStorage with a foreign section kept, read again after a reload; a stored
text that is no settings file, or a huge one; a storage that throws giving the error box, with
the game going on; the About window, the S and P keys, the exit question; the save at pagehide;
the game at 2x and 3x with the dense art; the window's pixels against the Linux build's at 1x,
2x and 3x, outside the text; the message boxes as the Linux desktop draws them (frame, caption,
icon, buttons and their order, the default, the size), centred on the game window and modal;
and on a phone's narrow page the window shrunk whole, taps, double taps and a long press on the
move handle that drags the window, none of them zooming the page.

    test_game_page.py PAGE_DIR ASSETS_DIR LINUX_PIXELS [SHOTS_DIR]

The pictures to find on the board are the game's own art files, decoded by ImageMagick; the
screenshots are the browser's; LINUX_PIXELS is the native program that draws the game window as
the Linux build does (web_game_pixels). With SHOTS_DIR, the screenshots are kept there."""
import base64
import json
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import browser_page, check, outcome  # noqa: E402

PAGE, ASSETS = sys.argv[1], sys.argv[2]
LINUX_PIXELS = sys.argv[3] if len(sys.argv) > 3 else ''
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
VIEW_W, VIEW_H = 800, 600
GAME_W, GAME_H = 447, 315
START, EXIT, BANNER = (70, 200), (33, 288), (50, 20)
ANIMAL_X, ANIMAL_TOPS = 155, [46, 91, 136, 180, 225, 270]
BEST = (359, 14, 29, 19)

# Each canvas's showing and hiding, timed by the page's clock at the port's call (the observer
# would see it only when the program next lets the page run).
WATCH = '''
window.__shown = [];
window.__touches = [];
addEventListener('touchend', e => setTimeout(() => __touches.push(e.defaultPrevented)), true);
const note = (c, value) => {
  const shown = value !== 'none';
  if (c.__shown === shown) return;
  c.__shown = shown;
  __shown.push([Number(c.dataset.window), c.dataset.splash ? 1 : 0, shown, c.width, c.height, performance.now()]);
};
const style = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'style');
Object.defineProperty(HTMLElement.prototype, 'style', {configurable: true, get() {
  const s = style.get.call(this);
  if (this.tagName !== 'CANVAS') return s;
  const c = this;
  return new Proxy(s, {
    get(t, k) { const v = Reflect.get(t, k); return typeof v === 'function' ? v.bind(t) : v; },
    set(t, k, v) { t[k] = v; if (k === 'display') note(c, v); return true; }});
}});
'''


def rgb_of(path, tmp):
    """A picture file's width, height and RGB bytes."""
    out = os.path.join(tmp, 'decoded.rgb')
    size = subprocess.run(['convert', path, '-format', '%w %h', 'info:'], capture_output=True, text=True,
                          check=True).stdout.split()
    subprocess.run(['convert', path, '-depth', '8', f'rgb:{out}'], check=True)
    return int(size[0]), int(size[1]), open(out, 'rb').read()


def ppm(path):
    """A binary PPM's width, height and RGB bytes."""
    data = open(path, 'rb').read()
    magic, w, h, top, rest = data.split(maxsplit=4)
    assert magic == b'P6' and top == b'255', path
    return int(w), int(h), rest


def linux_pixels(k, tmp, window='game', memory=()):
    """The game window at rest, or the About window with the memory figures given, as the Linux
    build draws it at k, with its text and without."""
    game, plain = os.path.join(tmp, f'linux-{window}-{k}.ppm'), os.path.join(tmp, f'linux-{window}-{k}-plain.ppm')
    subprocess.run([LINUX_PIXELS, str(k), window, game, plain, *map(str, memory)], check=True, capture_output=True, timeout=60)
    return ppm(game), ppm(plain)


def unlike_linux(img, k, tmp, window='game', memory=()):
    """How the screenshot's window differs from the Linux build's outside the text: the pixels
    that differ beyond the text's boxes (each run of glyphs less than 4 pixels apart, with two
    pixels around it, as the two renderers place and shape glyphs apart), the first of them, and
    the text's pixel count."""
    (w, h, want), (_, _, plain) = linux_pixels(k, tmp, window, memory)
    got = img[2]
    if (img[0], img[1]) != (w, h):
        return -1, None, 0
    cw, ch = w // k, h // k
    text, count = bytearray(cw * ch), 0
    for y in range(h):
        row = slice(3 * w * y, 3 * w * (y + 1))
        if want[row] != plain[row]:
            for x in range(w):
                i = 3 * (y * w + x)
                if want[i:i + 3] != plain[i:i + 3]:
                    text[(y // k) * cw + x // k] = 1
                    count += 1
    # The runs: text pixels joined across gaps under 4 pixels, their boxes grown by two pixels.
    joined = bytearray(cw * ch)
    for n, t in enumerate(text):
        if t:
            y, x = divmod(n, cw)
            for u in range(x, min(cw, x + 4)):
                joined[y * cw + u] = 1
    boxed, seen = bytearray(cw * ch), bytearray(cw * ch)
    for n in range(cw * ch):
        if not joined[n] or seen[n]:
            continue
        todo, seen[n] = [n], 1
        x0 = x1 = n % cw
        y0 = y1 = n // cw
        while todo:
            m = todo.pop()
            y, x = divmod(m, cw)
            x0, x1, y0, y1 = min(x0, x), max(x1, x), min(y0, y), max(y1, y)
            for v, u in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1)):
                if 0 <= v < ch and 0 <= u < cw and joined[v * cw + u] and not seen[v * cw + u]:
                    seen[v * cw + u] = 1
                    todo.append(v * cw + u)
        for v in range(max(0, y0 - 2), min(ch, y1 + 3)):
            for u in range(max(0, x0 - 2), min(cw, x1 + 3)):
                boxed[v * cw + u] = 1
    off, first = 0, None
    for y in range(h):
        row = slice(3 * w * y, 3 * w * (y + 1))
        if got[row] == want[row]:
            continue
        for x in range(w):
            i = 3 * (y * w + x)
            if got[i:i + 3] != want[i:i + 3] and not boxed[(y // k) * cw + x // k]:
                off += 1
                if first is None:
                    first = (x, y, got[i:i + 3].hex(), want[i:i + 3].hex())
    return off, first, count


def crop(img, x, y, w, h):
    width, _, data = img
    return b''.join(data[3 * ((y + j) * width + x):3 * ((y + j) * width + x + w)] for j in range(h))


BOX_LOOK = (
    '(() => { const d = document.querySelector("dialog[open]"); if (!d) return null;'
    'const r = d.getBoundingClientRect(), g = document.querySelector(\'canvas[data-window="%d"]\').getBoundingClientRect();'
    'const texts = q => [...d.querySelectorAll(q)].map(e => e.textContent);'
    'return {caption: texts(".zoravel-title [data-caption]"),'
    'frame: [...d.querySelectorAll(".zoravel-title [data-frame]")].map(e => e.dataset.frame),'
    'buttons: texts("button"), keys: texts("button u"), default: texts("button[data-default]"),'
    'focused: d.contains(document.activeElement) ? document.activeElement.textContent : null,'
    'rect: [r.left, r.top, r.width, r.height], game: [g.left, g.top, g.width, g.height]}; })()')


class Game:
    def __init__(self, page, tmp):
        self.page, self.tmp = page, tmp
        self.k = 1      # device pixels a pixel, set before a load
        self.art = {}   # k -> (the animal cells, the marks) of the art of that density
        self.shots = 0

    def pictures(self):
        if self.k not in self.art:
            suffix = '' if self.k == 1 else f'@{self.k}x'
            w, h, strip = rgb_of(os.path.join(ASSETS, f'collection{suffix}.bmp'), self.tmp)
            n = 16 * self.k
            cells = {a: crop((w, h, strip), n * (a - 1), 0, n, n) for a in range(1, 7)}
            marks = {name: rgb_of(os.path.join(ASSETS, f'{name}{suffix}.bmp'), self.tmp)[2] for name in ('tick', 'cross')}
            self.art[self.k] = cells, marks
        return self.art[self.k]

    def load(self, url=None, go=None):
        """Navigates (or has `go` do it) and waits for the new document's game window; returns
        the canvases' showings."""
        self.page.eval('window.__old = true')
        if go:
            go()
        else:
            self.page.call('Page.navigate', url=url)
        end = time.monotonic() + 30
        while time.monotonic() < end:
            shown = self.page.eval('window.__old ? [] : window.__shown || []') or []
            game = [s for s in shown if s[2] and s[3] == GAME_W * self.k and s[4] == GAME_H * self.k]
            if game:
                self.id = game[0][0]
                self.locate()
                return shown
            self.page.pump(0.05)
        print('\n'.join(self.page.lines[-20:]) + '\n' + '\n'.join(self.page.errors), file=sys.stderr)
        raise SystemExit('the game window never showed')

    def locate(self):
        """Where the page shows the game window now, and how much it shrinks it."""
        self.left, self.top, width = self.page.rect(f'canvas[data-window="{self.id}"]')[:3]
        self.scale = width / GAME_W

    def at(self, x, y):
        """The page position of the window's pixel (x, y), however the page has sized it."""
        return self.left + (x + 0.5) * self.scale, self.top + (y + 0.5) * self.scale

    def click(self, x, y):
        self.page.click(*self.at(x, y))

    def double_click(self, x, y):
        self.page.click(*self.at(x, y), clicks=1)
        self.page.click(*self.at(x, y), clicks=2)

    def shot(self, name, rect=None):
        """The page's screenshot as the game window's RGB device pixels, or those of the page's
        rectangle [left, top, width, height]."""
        png = base64.b64decode(self.page.call('Page.captureScreenshot', format='png')['data'])
        self.shots += 1
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            open(os.path.join(SHOTS, f'{self.shots:02d}-{name}.png'), 'wb').write(png)
        k = self.k
        left, top, w, h = rect[:4] if rect else (self.left, self.top, GAME_W, GAME_H)
        w, h = round(w * k), round(h * k)
        data = subprocess.run(['convert', 'png:-', '-crop', f'{w}x{h}+{round(left * k)}+{round(top * k)}',
                               '+repage', '-depth', '8', 'rgb:-'], input=png, capture_output=True, check=True).stdout
        return w, h, data

    def animal(self, img, x, y):
        """The animal whose cell is at the window's pixel (x, y) of device pixels img, or 0."""
        k = self.k
        probe = crop(img, x * k, y * k, 16 * k, 16 * k)
        return next((a for a, cell in self.pictures()[0].items() if cell == probe), 0)

    def mark(self, img, x, y):
        k = self.k
        probe = crop(img, x * k, y * k, 18 * k, 18 * k)
        return next((name for name, m in self.pictures()[1].items() if m == probe), 'none')

    def entry(self, img, row, k):
        return self.animal(img, 185 + 24 * (k - 1), 48 + 32 * (row - 1))

    def board_mark(self, img, row, m):
        return self.mark(img, 313 + 32 * (m - 1), 48 + 32 * (row - 1))

    def canvas(self):
        """The game window's device pixels as its canvas holds them now, whatever its size in
        the page."""
        k = self.k
        b64 = self.page.eval(f'(() => {{ const c = document.querySelector(\'canvas[data-window="{self.id}"]\');'
                             f'const d = c.getContext("2d").getImageData(0, 0, {GAME_W * k}, {GAME_H * k}).data; let s = "";'
                             'for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);'
                             'return btoa(s); })()')
        return GAME_W * k, GAME_H * k, base64.b64decode(b64)

    def canvas_strip(self):
        """The answer strip's four cells as the canvas holds them now."""
        img = self.canvas()
        return [self.animal(img, 141 + 20 * i, 13) for i in range(4)]

    def reveal(self):
        """Presses Ctrl+Alt+Z and reads the answer off the strip while it shows."""
        for _ in range(10):
            self.page.key('z', 'KeyZ', 90, '', modifiers=3)
            end = time.monotonic() + 1
            while time.monotonic() < end:
                strip = self.canvas_strip()
                if 0 not in strip:
                    return strip
        return None

    def win(self, enter, start=None):
        """Starts a game (by start(), else a click on Start) and wins it in its first row, each
        animal entered by enter(animal); dismisses the messages and returns the seconds of the
        win message, or None."""
        (start or (lambda: self.click(*START)))()
        self.page.settle(0.2)
        answer = self.reveal()
        if not answer:
            return None
        # The reveal's wait (150 ms) goes on handling input: a row that ends the game within it
        # finds the answer still drawn, so nothing draws it again, and the wait's end clears it.
        # A player reads the answer first; so the strip is let clear before the row.
        end = time.monotonic() + 3
        while time.monotonic() < end and self.canvas_strip() != [0, 0, 0, 0]:
            self.page.pump(0.05)
        for a in answer:
            enter(a)
        box = self.box()
        self.win_look = self.box_look()
        m = re.fullmatch(r'Congraulation! You Win The Game In (\d+) Sec', box[1]) if box else None
        # The win message, and the record message if one comes; no Enter beyond them, which
        # would press the focused button.
        while box:
            self.page.key('Enter', 'Enter', 13, '\r')
            self.box_gone()
            box = self.box(1)
        return int(m.group(1)) if m else None

    def box(self, timeout=5):
        """The open message box's caption and text, waiting for one."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            got = self.page.eval('(() => { const d = document.querySelector("dialog[open]"); if (!d) return null;'
                                 'return [d.querySelector("[id^=zoravel-box-caption]").textContent,'
                                 'd.querySelector("[id^=zoravel-box-text]").textContent, d.getAttribute("aria-labelledby")]; })()')
            if got:
                self.open_box = got[2]
                return got[:2]
            self.page.pump(0.05)
        return None

    def box_look(self):
        """What the open message box shows: its title bar's caption and buttons, its buttons'
        captions in order with their underlined keys, the default one, the focused one, and its
        rectangle in the page with the game window's."""
        return self.page.eval(BOX_LOOK % self.id)

    def box_gone(self, timeout=3):
        """Whether the box that box() found is closed, waiting for it."""
        end = time.monotonic() + timeout
        while self.page.eval(f'document.getElementById({json.dumps(self.open_box)}) !== null'):
            if time.monotonic() > end:
                return False
            self.page.pump(0.05)
        return True


# The Linux build's boxes under its window manager, at 1x: the client's size (the frame adds a
# 1 px rim and a 20 px title bar), the caption, the buttons in order, their keys, the default.
LINUX_BOXES = {
    'question': ((267, 86), ['Exit'], ['Yes', 'No'], ['Y', 'N'], ['Yes']),
    'error': ((253, 84), ['Zoravel'], ['OK'], [], ['OK']),
}


def check_box(look, kind):
    """The box drawn as the Linux build draws its kind: frame, caption, buttons, default and
    focus, size, and centred on the game window."""
    size, caption, buttons, keys, default = LINUX_BOXES[kind]
    if not check(look is not None, f'the {kind} box is open'):
        return
    check(look['caption'] == caption and look['frame'] == ['close'],
          f'the {kind} box has a dialog\'s title bar, captioned {caption}: {look["caption"]}, {look["frame"]}')
    check(look['buttons'] == buttons and look['keys'] == keys and look['default'] == default and look['focused'] == default[0],
          f'the {kind} box\'s buttons, their keys, the default with the focus: {look}')
    client = (look['rect'][2] - 2, look['rect'][3] - 21)
    check(all(abs(a - b) <= 2 for a, b in zip(client, size)), f'the {kind} box is {size} as on Linux: {client}')
    r, g = look['rect'], look['game']
    check(abs(r[0] + r[2] / 2 - g[0] - g[2] / 2) <= 1 and abs(r[1] + r[3] / 2 - g[1] - g[3] / 2) <= 1 and
          all(float(v).is_integer() for v in r), f'the {kind} box is centred on the game window at whole pixels: {r} on {g}')


def main():
    with browser_page(PAGE, 'zoravel-webgame.', VIEW_W, VIEW_H) as (page, origin, tmp):
        page.call('Runtime.enable')
        page.call('Page.enable')
        page.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
        page.call('Emulation.setDeviceMetricsOverride', width=VIEW_W, height=VIEW_H, deviceScaleFactor=1, mobile=False)
        url = f'{origin}/zoravel.html'
        game = Game(page, tmp)

        # ---- the splash, then the game window at 1350 ms, the splash gone with it
        shown = game.load(url)
        splash = [s for s in shown if s[1] and s[2]]
        check(len(splash) == 1, f'the splash shows first: {shown}')
        if splash:
            page.settle(0.3)
            shown = page.eval('window.__shown')
            game_at = next(s[5] for s in shown if s[0] == game.id and s[2])
            gone = [s[5] for s in shown if s[0] == splash[0][0] and not s[2] and s[5] > splash[0][5]]
            delay = game_at - splash[0][5]
            check(game_at >= 1350 and 1300 <= delay <= 1750,
                  f'the game window shows {game_at:.0f} ms after the page\'s start, {delay:.0f} ms after the splash')
            check(len(gone) == 1 and abs(gone[0] - game_at) < 100, f'the splash goes as the game window comes ({gone})')
        r = page.rect(f'canvas[data-window="{game.id}"]')
        check(abs(r[0] - (VIEW_W - GAME_W) / 2) <= 1 and abs(r[1] - (VIEW_H - GAME_H) / 2) <= 1 and r[2:4] == [GAME_W, GAME_H],
              f'the game window is centred in the page at its size: {r[:4]}')
        img = game.shot('start')
        fresh_best = crop(img, *BEST)
        off, first, text = unlike_linux(img, 1, tmp)
        check(off == 0 and text > 1000, f'at 1x the window is the Linux build\'s outside its {text} text pixels: '
              f'{off} differ, the first {first}')

        # A stored text that is no settings file, or a huge one, is read as a bad file: no best
        # time, the default shown; and the game plays.
        for what, text in (('not INI', 'Best=12\r\n[[Time]\x00\ufffd\x01 ]\r\nBest'),
                           ('huge', '[Time]\r\nBest=' + '7' * 100 + '\r\n' + 'x' * 2000000)):
            page.eval(f'localStorage.setItem("Zoravel.Ini", {json.dumps(text)})')
            game.load(url)
            check(crop(game.shot(f'stored-{what.split()[0]}'), *BEST) == fresh_best,
                  f'a stored text {what} gives the default best time')
        page.eval('localStorage.removeItem("Zoravel.Ini")')

        # A foreign section for the game to keep; read at the next start.
        foreign = '[Other]\r\nKeep=\u00e9 \u00fc\r\n'
        page.eval(f'localStorage.setItem("Zoravel.Ini", {json.dumps(foreign)})')
        game.load(url)

        # ---- a game: Start, the answer by the reveal key, a row of double-clicks, a row of keys
        game.click(*START)
        page.settle(0.3)
        img = game.shot('started')
        check(img[2][3 * (150 * GAME_W + 300):3 * (150 * GAME_W + 300) + 3] == b'\xff\xff\xff', 'the check board turns white')
        answer = game.reveal()
        check(answer is not None and len(set(answer)) == 4, f'the reveal key shows the answer: {answer}')
        if not answer:
            raise SystemExit(1)
        page.settle(0.5)
        check(game.canvas_strip() == [0, 0, 0, 0], 'the answer is gone again')

        row1 = answer[::-1]
        for a in row1:
            game.double_click(ANIMAL_X, ANIMAL_TOPS[a - 1] + 16)
            page.settle(0.1)
        page.settle(0.3)
        img = game.shot('row1')
        check([game.entry(img, 1, k) for k in range(1, 5)] == row1, 'row 1 holds the double-clicked animals')
        check([game.board_mark(img, 1, m) for m in range(1, 5)] == ['cross'] * 4,
              'row 1 is scored: four right animals, none in its place')
        check(game.box(0.2) is None, 'no message during play')

        for a in answer:
            page.key(str(a), f'Digit{a}', 48 + a, str(a))
        box = game.box()
        m = re.fullmatch(r'Congraulation! You Win The Game In (\d+) Sec', box[1]) if box else None
        check(box is not None and box[0] == 'Zoravel' and m is not None, f'the win message: {box}')
        check(page.eval('document.querySelectorAll("dialog[open] [data-icon]").length') == 0, 'a plain message, with no icon')
        plain = game.box_look()
        check(plain['caption'] == ['Zoravel'] and plain['buttons'] == ['OK'] and plain['focused'] == 'OK',
              f'captioned Zoravel, with its one OK button, focused: {plain}')
        seconds = int(m.group(1)) if m else -1
        game.shot('win')
        page.key('Enter', 'Enter', 13, '\r')
        check(game.box_gone(), 'Enter dismisses the win message')
        box = game.box()
        check(box == ['Zoravel', f'Another Congraulation! You have broken the best time record\nNow the best is {seconds} Sec'],
              f'the record message: {box}')
        page.key('Enter', 'Enter', 13, '\r')
        check(game.box_gone(), 'Enter dismisses the record message')
        page.settle(0.3)
        img = game.shot('ended')
        check([game.entry(img, 2, k) for k in range(1, 5)] == answer, 'row 2 holds the keyed animals')
        check([game.board_mark(img, 2, m) for m in range(1, 5)] == ['tick'] * 4, 'row 2 has four ticks')
        check([game.animal(img, 141 + 20 * i, 13) for i in range(4)] == answer, 'the strip shows the answer at the end')
        record_best = crop(img, *BEST)
        check(record_best != fresh_best, 'the best time display changed with the record')

        # ---- the About window from the banner: modal over the game, closed by Esc or Enter
        for close in (('Escape', 'Escape', 27, ''), ('Enter', 'Enter', 13, '\r')):
            before = len(page.eval('window.__shown'))
            game.click(*BANNER)
            page.settle(0.5)
            about = [s for s in page.eval('window.__shown')[before:] if s[2] and s[0] != game.id and not s[1]]
            if not check(len(about) == 1, f'the banner opens the About window ({close[0]})'):
                break
            rect = page.rect(f'canvas[data-window="{about[0][0]}"]')
            game_rect = page.rect(f'canvas[data-window="{game.id}"]')
            check(rect[4] > game_rect[4], 'the About window is above the game window')
            if close[0] == 'Escape':
                # Its pixels as the Linux build draws them, with the browser's memory figures.
                memory = (page.eval('(navigator.deviceMemory || 0) * 1073741824'), 0)
                off, first, text = unlike_linux(game.shot('about-window', rect), 1, tmp, 'about', memory)
                check(off == 0 and text > 1000, f'the About window is the Linux build\'s outside its {text} text pixels: '
                      f'{off} differ, the first {first}')
                frame = page.rect(f'[data-frame-of="{about[0][0]}"]')
                check(frame is not None and frame[:4] == [rect[0] - 1, rect[1] - 20, rect[2] + 2, rect[3] + 21] and
                      page.eval(f'document.querySelector(\'[data-frame-of="{about[0][0]}"] [data-caption]\').textContent')
                      == 'About Zoravel', f'it has a frame, captioned About Zoravel, as the window manager\'s: {frame}')
            board = crop(game.shot('about'), 180, 300, 20, 10)
            game.click(*START)
            page.settle(0.3)
            check(crop(game.shot('about-click'), 180, 300, 20, 10) == board, 'a click on Start does nothing under it')
            page.key(*close)
            page.settle(0.3)
            check(page.eval(f'getComputedStyle(document.querySelector(\'canvas[data-window="{about[0][0]}"]\')).display')
                  == 'none', f'{close[0]} closes the About window')

        # ---- the exit image saves and ends the game; the page offers a new start
        game.click(*EXIT)
        end = time.monotonic() + 5
        while not page.eval('getComputedStyle(document.getElementById("zoravel-ended")).display !== "none"'):
            if time.monotonic() > end:
                break
            page.pump(0.05)
        check(page.eval('getComputedStyle(document.getElementById("zoravel-ended")).display') == 'flex' and
              page.eval('document.getElementById("zoravel-ended").innerText').startswith('Zoravel has ended.'),
              'the page says that Zoravel has ended')
        check(page.eval('document.querySelectorAll("canvas[data-window]").length') == 0, 'the windows are gone')
        stored = page.eval('localStorage.getItem("Zoravel.Ini")')
        check(stored is not None and stored.startswith(foreign) and
              re.fullmatch(rf'(\r\n)?\[Time\]\r\nBest={seconds}\r\n', stored[len(foreign):]) is not None,
              f'localStorage holds the record after the foreign section, kept byte for byte: {stored!r}')
        again = page.rect('#zoravel-ended button')
        check(again is not None, f'the page offers a new start: {again}')
        game.load(go=lambda: page.click(again[0] + again[2] / 2, again[1] + again[3] / 2))
        check(page.eval('location.pathname') == '/zoravel.html', 'the button starts the game again')

        # ---- after the reload the record is the game's
        check(crop(game.shot('reloaded'), *BEST) == record_best, 'after a reload the best time display shows the record')
        check(page.eval('localStorage.getItem("Zoravel.Ini")') == stored, 'the stored text is unchanged by the start')

        # ---- a storage that throws: the error box, and the game goes on
        page.eval('Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); }')
        game.click(*EXIT)
        box = game.box()
        check(box == ['Zoravel', 'Unable to write to Zoravel.Ini.'], f'a failed save shows the error box: {box}')
        check(page.eval('[...document.querySelectorAll("dialog[open] [data-icon]")].map(e => e.dataset.icon)') == ['stop'],
              'with the stop icon')
        check_box(game.box_look(), 'error')
        game.shot('error-box')
        page.key('Escape', 'Escape', 27)
        check(game.box_gone(), 'Esc dismisses the error box')
        page.settle(0.3)
        check(page.eval(f'getComputedStyle(document.querySelector(\'canvas[data-window="{game.id}"]\')).display') == 'block'
              and page.eval('getComputedStyle(document.getElementById("zoravel-ended")).display') == 'none',
              'the game window stays open after the failed save')
        check(page.eval('localStorage.getItem("Zoravel.Ini")') == stored, 'the stored text stays as it was')
        game.click(*START)
        page.settle(0.3)
        img = game.shot('after-error')
        check(img[2][3 * (150 * GAME_W + 300):3 * (150 * GAME_W + 300) + 3] == b'\xff\xff\xff',
              'the game takes input after the error box')

        # ---- pagehide saves: a record won, then the page left without the game's close
        game.load(url)
        page.eval(f'localStorage.setItem("Zoravel.Ini", {json.dumps(foreign)})')
        game.load(url)
        # The keys of the buttons: S starts a game, P pauses it (the board hidden) and resumes it.
        page.key('s', 'KeyS', 83, 's')
        page.settle(0.3)
        white = b'\xff\xff\xff'
        check(crop(game.shot('key-s'), 300, 150, 1, 1) == white, 'S starts a game')
        page.key('p', 'KeyP', 80, 'p')
        page.settle(0.3)
        check(crop(game.shot('key-p'), 300, 150, 1, 1) != white, 'P pauses it: the board is hidden')
        page.key('p', 'KeyP', 80, 'p')
        page.settle(0.3)
        check(crop(game.shot('key-p-again'), 300, 150, 1, 1) == white, 'P again resumes it')
        # Leaving a running game asks first; No (here by Esc) goes on with it.
        game.click(*EXIT)
        box = game.box()
        check(box == ['Exit', 'Do you really want to leave?, \nthe game have not finished yet!'], f'the exit question: {box}')
        check(page.eval('[...document.querySelectorAll("dialog[open] [data-icon]")].map(e => e.dataset.icon)') == ['question'],
              'with the question mark')
        check_box(game.box_look(), 'question')
        game.shot('exit-question')
        # Modal: the game beneath takes no double-click meanwhile.
        game.double_click(ANIMAL_X, ANIMAL_TOPS[1] + 8)
        page.settle(0.2)
        focus = []
        for _ in range(3):
            page.key('Tab', 'Tab', 9)
            focus.append(game.box_look()['focused'])
        check(focus == ['No', 'Yes', 'No'], f'Tab goes round the buttons: {focus}')
        page.key(' ', 'Space', 32, ' ')
        check(game.box_gone(), 'Space on No answers the exit question')
        game.double_click(ANIMAL_X, ANIMAL_TOPS[0] + 16)
        page.settle(0.3)
        check(game.entry(game.shot('after-no'), 1, 1) == 1,
              'after No the game goes on and takes an entry, and took none while the question showed')
        seconds = game.win(lambda a: page.key(str(a), f'Digit{a}', 48 + a, str(a)))
        check(seconds is not None, f'a second game won in {seconds} s')
        best = seconds
        check(page.eval('localStorage.getItem("Zoravel.Ini")') == foreign, 'nothing is saved before the page is left')
        game.load(url)
        stored = page.eval('localStorage.getItem("Zoravel.Ini")')
        check(stored is not None and stored.startswith(foreign) and
              re.fullmatch(rf'(\r\n)?\[Time\]\r\nBest={seconds}\r\n', stored[len(foreign):]) is not None,
              f'leaving the page saved the record: {stored!r}')

        # ---- dense screens: the game drawn at 2 and 3 device pixels a pixel with the art of
        # that density
        for k in (2, 3):
            game.k = k
            page.call('Emulation.setDeviceMetricsOverride', width=VIEW_W, height=VIEW_H, deviceScaleFactor=k, mobile=False)
            game.load(url)
            r = page.rect(f'canvas[data-window="{game.id}"]')
            check(r[2:4] == [GAME_W, GAME_H], f'at {k}x the window keeps its size in the page: {r[:4]}')
            off, first, text = unlike_linux(game.shot(f'dense-start-{k}x'), k, tmp)
            check(off == 0 and text > 1000 * k * k, f'at {k}x the window is the Linux build\'s with the {k}x art, outside its '
                  f'{text} text pixels: {off} differ, the first {first}')
            seconds = game.win(lambda a: page.key(str(a), f'Digit{a}', 48 + a, str(a)))
            if seconds is not None:  # a record too, saved when the page is next left
                best = min(best, seconds)
            look = game.win_look
            check(look is not None and all(abs(a - b) <= 0.5 for a, b in zip(look['rect'][2:], plain['rect'][2:])),
                  f'at {k}x the win message is the 1x one at {k} device pixels a pixel: {look and look["rect"]}, {plain["rect"]}')
            img = game.shot(f'dense-{k}x')
            answer = [game.animal(img, 141 + 20 * i, 13) for i in range(4)]
            check(seconds is not None and 0 not in answer and [game.entry(img, 1, e) for e in range(1, 5)] == answer,
                  f'at {k}x a game is won, its row and the answer drawn with the {k}x animals: {answer}')
            check([game.board_mark(img, 1, m) for m in range(1, 5)] == ['tick'] * 4, f'at {k}x the ticks are the {k}x ones')
        game.k = 1

        # ---- a phone's narrow page: the window shrunk whole, fingers for the mouse, no zoom
        page.call('Emulation.setDeviceMetricsOverride', width=360, height=640, deviceScaleFactor=1, mobile=True)
        page.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        game.load(url)
        r = page.rect(f'canvas[data-window="{game.id}"]')
        fit = game.scale
        check(358 <= r[2] <= 360 and abs(r[3] - GAME_H * fit) <= 1 and r[0] >= 0 and r[0] + r[2] <= 360 and
              r[1] >= 0 and r[1] + r[3] <= 640, f'the window is shrunk whole into the 360 px page: {r[:4]}')

        def tap(x, y):
            page.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
            page.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

        def double_tap(a):
            x, y = game.at(ANIMAL_X, ANIMAL_TOPS[a - 1] + 16)
            tap(x, y)
            page.settle(0.08)
            tap(x, y)
            page.settle(0.3)

        seconds = game.win(double_tap, lambda: tap(*game.at(*START)))
        best = min(best, seconds if seconds is not None else best)
        img = game.canvas()
        if SHOTS:
            subprocess.run(['convert', '-size', f'{GAME_W}x{GAME_H}', '-depth', '8', 'rgb:-', os.path.join(SHOTS, 'touch-canvas.png')],
                           input=img[2], check=True)
        marks = [game.board_mark(img, 1, m) for m in range(1, 5)]
        check(seconds is not None and marks == ['tick'] * 4,
              f'a tap starts the game and double taps enter the animals, to a win in {seconds} s: {marks}')
        # Headless Chromium zooms on no double tap, so what would keep a browser from it is
        # checked: the game's taps taken from the browser, and no touch gesture of its own over
        # the page, which a player cannot zoom.
        touches = page.eval('__touches')
        check(len(touches) >= 9 and all(touches), f'the browser gets none of the taps on the game: {touches}')
        check(page.eval('[document.body, document.getElementById("zoravel-page"),'
                        f'document.querySelector(\'canvas[data-window="{game.id}"]\')]'
                        '.map(e => getComputedStyle(e).touchAction)') == ['none'] * 3,
              'the page, its windows\' layer and the canvas take no touch gesture of the browser\'s')
        check('user-scalable=no' in page.eval('document.querySelector("meta[name=viewport]").content').replace(' ', ''),
              'the page is not scalable by the player')
        check(page.eval('[visualViewport.scale, scrollX, scrollY]') == [1, 0, 0], 'the page is neither zoomed nor scrolled')
        # The move handle: a finger that moves at once, a tap and a double tap move nothing;
        # a long press drags the window.
        x, y = game.at(420, 20)

        def slide(hold):
            page.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
            page.settle(hold)
            for i in range(1, 6):
                page.call('Input.dispatchTouchEvent', type='touchMove', touchPoints=[{'x': x, 'y': y + 30 * i}])
            page.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
            page.settle(0.3)
            return page.rect(f'canvas[data-window="{game.id}"]')

        moved = slide(0)
        check(moved[:2] == r[:2], f'a finger that slides off the handle at once moves nothing: {r[:2]} to {moved[:2]}')
        tap(x, y)
        page.settle(0.6)
        tap(x, y)
        page.settle(0.08)
        tap(x, y)
        page.settle(0.3)
        moved = page.rect(f'canvas[data-window="{game.id}"]')
        check(moved[:2] == r[:2], f'taps on the handle move nothing: {r[:2]} to {moved[:2]}')
        moved = slide(0.8)
        check(abs(moved[1] - r[1] - 150) <= 1 and abs(moved[0] - r[0]) <= 1,
              f'a long press on the move handle drags the window down by 150 px: {r[:2]} to {moved[:2]}')
        touches = page.eval('__touches')
        check(all(touches) and page.eval('[visualViewport.scale, scrollX, scrollY]') == [1, 0, 0],
              f'the handle\'s taps are the game\'s, none zooms the page: {touches}')

        # Yes (Enter, the default) to the exit question ends the game with its save.
        # (The game writes the file it read at start, with its best time; what it writes over
        # shows that it wrote.)
        page.eval('localStorage.setItem("Zoravel.Ini", "[Time]\\r\\nBest=998\\r\\n")')
        game.locate()
        tap(*game.at(*START))
        page.settle(0.2)
        tap(*game.at(*EXIT))
        check(game.box() is not None and game.box()[0] == 'Exit', 'the question again')
        page.key('Enter', 'Enter', 13, '\r')
        end = time.monotonic() + 5
        while page.eval('getComputedStyle(document.getElementById("zoravel-ended")).display') == 'none':
            if time.monotonic() > end:
                break
            page.pump(0.05)
        check(page.eval('getComputedStyle(document.getElementById("zoravel-ended")).display') == 'flex',
              'Yes ends the game')
        saved = page.eval('localStorage.getItem("Zoravel.Ini")')
        check(saved is not None and saved.startswith(foreign) and
              re.fullmatch(rf'(\r\n)?\[Time\]\r\nBest={best}\r\n', saved[len(foreign):]) is not None,
              f'and saves the best time, {best} from the games won before: {saved!r}')
        check(not page.errors, 'the page threw nothing: ' + '; '.join(page.errors))
    return outcome()


if __name__ == '__main__':
    sys.exit(main())
