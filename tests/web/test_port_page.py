#!/usr/bin/env python3
"""The browser's port in headless Chromium, driven over the DevTools protocol with real input
events: the client's known window against the native pixels at device scale 1, 2 and 1.5 (drawn
at 2, and 3), its text (and drawn again from its kept characters), the page's title and icon,
the mouse with the browser's double click, keys, a repaint, the timer, an owned window, a modal
window whose loop goes on after the answer, the message box, the move by the pointer, the loop's
end, and the settings file kept in localStorage across reloads, with a storage that throws
failing the save.

    test_port_page.py PAGE_DIR NATIVE_PORT_PIXELS

The client says what it is told on the page's console; the protocol's client is the standard
library's (devtools.py)."""
import json
import os
import re
import subprocess
import sys
import time
from datetime import datetime, timezone

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import browser_page, check, outcome  # noqa: E402

PAGE, NATIVE = sys.argv[1], sys.argv[2]
W, H, BAND, HANDLE = 240, 160, 120, 16       # the client's window, its text band and top band
TEXT_CLIP = (4, 124, 120, 156)
SQUARE = (200, 130, 216, 146)
VIEW_W, VIEW_H = 800, 600


def native_pixels(ratio, tmp):
    out = os.path.join(tmp, f'expected-{ratio}.rgb')
    dw, dh = map(int, subprocess.run([NATIVE, str(ratio), out], capture_output=True, text=True, check=True).stdout.split())
    return dw, dh, open(out, 'rb').read()


def load(page, url, scale):
    page.call('Emulation.setDeviceMetricsOverride', width=VIEW_W, height=VIEW_H, deviceScaleFactor=scale, mobile=False)
    start = len(page.lines)
    page.call('Page.navigate', url=url)
    m = page.wait_line(r'ready window (\d+) density (\d+)', start, 30)
    check(m is not None, f'the client is ready at device scale {scale}')
    if not m:
        print('\n'.join(page.lines[start:]) + '\n' + '\n'.join(page.errors), file=sys.stderr)
        raise SystemExit(1)
    return start, int(m.group(2))


def window_pixels(page, scale, density, tmp, label):
    """The window's canvas, placed and drawn at whole device pixels, shows the native pixels."""
    left, top, width, height, _ = page.rect('canvas[data-window="1"]')
    ratio = max(1, round(scale))
    check(abs(width * scale - W * ratio) < 0.01 and abs(height * scale - H * ratio) < 0.01,
          f'{label}: the canvas covers {W * ratio} x {H * ratio} device pixels ({width} x {height} CSS)')
    dl, dt = left * scale, top * scale
    check(abs(dl - round(dl)) < 0.01 and abs(dt - round(dt)) < 0.01 and
          abs(dl - (VIEW_W * scale - W * ratio) / 2) <= 1 and abs(dt - (VIEW_H * scale - H * ratio) / 2) <= 1,
          f'{label}: the canvas is centred at whole device pixels ({dl}, {dt})')
    dw, dh, expected = native_pixels(density, tmp)
    got = page.screenshot_rgb(round(dl), round(dt), dw, dh)
    differ = sum(1 for i in range(0, len(expected), 3) if expected[i:i + 3] != got[i:i + 3])
    check(len(got) == len(expected) and differ == 0,
          f'{label}: the window shows the native pixels at {density}x ({dw} x {dh}; {differ} differ)')
    return round(dl), round(dt), left, top


def band(page, dl, dt, k):
    """The text band in 1x pixels: a function (x, y) -> (r, g, b) of its top-left device pixel."""
    rgb = page.screenshot_rgb(dl, dt + BAND * k, W * k, (H - BAND) * k)
    return lambda x, y: tuple(rgb[3 * ((y - BAND) * k * W * k + x * k):3 * ((y - BAND) * k * W * k + x * k) + 3])


def main():
    with browser_page(PAGE, 'zoravel-webport.', VIEW_W, VIEW_H) as (page, origin, tmp):
        page.call('Runtime.enable')
        page.call('Page.enable')
        url = f'{origin}/port.html'

        # ---- at 1x: pixels, text, input, the loop's waits
        start, density = load(page, url, 1)
        check(density == 1, 'density 1 at device scale 1')
        check(page.wait_line(r'settings \(none\)', start, 1) is not None, 'a fresh page has no settings file')
        m = page.wait_line(r'time (\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+)', start, 1)
        if check(m is not None, 'the client read the system time'):
            told = datetime(*map(int, m.groups()), tzinfo=timezone.utc)
            check(abs((datetime.now(timezone.utc) - told).total_seconds()) < 30, f'the system time is UTC now ({told})')
        dl, dt, left, top = window_pixels(page, 1, 1, tmp, '1x')
        check(page.eval('document.title') == 'Port client', 'the application\'s title is the page\'s')
        icon = page.eval('new Promise(done => { const i = new Image(); i.onload = () => {'
                         'const c = document.createElement("canvas"); c.width = c.height = 16;'
                         'const x = c.getContext("2d"); x.drawImage(i, 0, 0);'
                         'done([i.width, i.height, ...x.getImageData(5, 5, 1, 1).data]); };'
                         'i.onerror = () => done(null); i.src = document.querySelector("link[rel=icon]")?.href; })')
        check(icon is not None and icon[:2] == [16, 16] and icon[2:4] == [255, 0] and icon[4] == 0 and
              abs(icon[5] - 128) <= 1, f'the application\'s icon is the page\'s, its alpha straight: {icon}')

        m = page.wait_line(r'text width (\d+) height (\d+) ascent (\d+)', start, 1)
        px = band(page, dl, dt, 1)
        text_box = (dl + TEXT_CLIP[0], dt + TEXT_CLIP[1], TEXT_CLIP[2] - TEXT_CLIP[0], TEXT_CLIP[3] - TEXT_CLIP[1])
        whole = page.screenshot_rgb(*text_box)  # its first drawing: the characters drawn together
        ink = [(x, y) for y in range(BAND, H) for x in range(W)
               if not (SQUARE[0] <= x < SQUARE[2] and SQUARE[1] <= y < SQUARE[3]) and sum(px(x, y)) < 3 * 128]
        outside = [p for p in ink if not (TEXT_CLIP[0] <= p[0] < TEXT_CLIP[2] and TEXT_CLIP[1] <= p[1] < TEXT_CLIP[3])]
        check(len(ink) > 50 and not outside, f'the text is drawn inside its box ({len(ink)} pixels inked, {len(outside)} outside)')
        if m and ink:
            width, height = int(m.group(1)), int(m.group(2))
            xs, ys = [p[0] for p in ink], [p[1] for p in ink]
            check(abs((max(xs) + 1 - min(xs)) - width) <= 3 and min(xs) - TEXT_CLIP[0] <= 2,
                  f'the measured width {width} is the drawn one ({min(xs)}..{max(xs)})')
            check(max(ys) < TEXT_CLIP[1] + height, f'the text lies within its measured height {height}')
            grey = [p for p in ink if px(*p) != (0, 0, 0)]
            check(not grey, f'the text is crisp, in its colour only ({len(grey)} other pixels)')

        # Mouse: presses and releases at their pixels, the button in the shift state, the
        # browser's double click on the second press.
        def at(x, y):
            return left + x + 0.5, top + y + 0.5
        for name, button, clicks, expect in [
                ('left press', 'left', [1], [(0, 8)]),
                ('right press', 'right', [1], [(1, 16)]),
                ('double click', 'left', [1, 2], [(0, 8), (0, 72)])]:
            start = len(page.lines)
            for n in clicks:
                page.click(*at(60, 50), button=button, clicks=n)
            page.settle(0.3)
            downs = [(int(m[1]), int(m[2])) for m in (re.fullmatch(r'down window 1 button (\d) at 60 50 shift (\d+)', l)
                                                      for l in page.lines[start:]) if m]
            ups = [l for l in page.lines[start:] if re.fullmatch(r'up window 1 button \d at 60 50 shift 0', l)]
            check(downs == expect and len(ups) == len(clicks), f'{name}: {downs} and {len(ups)} releases, want {expect}')

        # Keys: Windows virtual-key codes, the shift state, the repeat, the text.
        for key, code, vk, text, mods, repeat, location, want in [
                ('a', 'KeyA', 65, 'a', 0, False, 0, 'key down 65 shift 0 repeat 0 text [a]'),
                ('A', 'KeyA', 65, 'A', 8, False, 0, 'key down 65 shift 1 repeat 0 text [A]'),
                ('5', 'Numpad5', 101, '5', 0, False, 3, 'key down 101 shift 0 repeat 0 text [5]'),
                ('Escape', 'Escape', 27, '', 0, False, 0, 'key down 27 shift 0 repeat 0 text []'),
                ('ArrowLeft', 'ArrowLeft', 37, '', 2, True, 0, 'key down 37 shift 4 repeat 1 text []'),
                ('Enter', 'Enter', 13, '\r', 1, False, 0, 'key down 13 shift 2 repeat 0 text []')]:
            start = len(page.lines)
            page.key(key, code, vk, text, mods, repeat, location)
            check(page.wait_line(re.escape(want) + r' window 1', start, 3) is not None, f'{code} (modifiers {mods}): {want}')

        # A repaint asked for reaches the canvas.
        page.key('c', 'KeyC', 67, 'c')
        page.settle(0.3)
        check(band(page, dl, dt, 1)(208, 138) == (255, 0, 0), 'an invalidated square is painted anew')
        # The text drawn again, its characters known to the page by now, is put together from
        # their ink as first drawn: the pixels of its first drawing, which drew it whole.
        page.key('w', 'KeyW', 87, 'w')
        page.settle(0.3)
        again = page.screenshot_rgb(*text_box)
        kept = page.eval('WebPort.glyphs ? WebPort.glyphs.size : 0')
        check(kept >= 7 and again == whole and sum(1 for i in range(0, len(again), 3) if again[i] < 128) > 50,
              f'the text drawn again from {kept} kept characters has the pixels it had '
              f'({sum(1 for a, b in zip(again, whole) if a != b)} bytes differ)')

        # The timer: five beats 100 ms apart by the tick counter, then no more.
        start = len(page.lines)
        page.key('t', 'KeyT', 84, 't')
        page.wait_line(r'beat 5 at \d+', start, 5)
        page.settle(0.4)
        beats = [(int(m[1]), int(m[2])) for m in (re.fullmatch(r'beat (\d+) at (\d+)', l) for l in page.lines[start:]) if m]
        times = [t for _, t in beats]
        # The timer keeps its rhythm: a beat is never early, a late one is followed by one on time
        # rather than by a whole interval, and no two beats come together.
        check([n for n, _ in beats] == [1, 2, 3, 4, 5] and
              all(t >= 100 * n - 5 for n, t in beats) and
              all(50 <= b - a <= 250 for a, b in zip([0] + times, times)) and times[-1] <= 5 * 100 + 250,
              f'five timer beats 100 ms apart, then none: {beats}')

        # An owned window stays above its owner, which a click raises; both take their input.
        start = len(page.lines)
        page.key('o', 'KeyO', 79, 'o')
        m = page.wait_line(r'owned shown (\d+)', start, 3)
        if check(m is not None, 'the owned window shows'):
            page.click(*at(20, 20))
            owned = page.rect(f'canvas[data-window="{m[1]}"]')
            check(owned[4] > page.rect('canvas[data-window="1"]')[4], 'the owned window stays above its owner')
            page.click(owned[0] + 10.5, owned[1] + 5.5)
            check(page.wait_line(r'down window 1 button 0 at 20 20 shift 8', start, 3) is not None and
                  page.wait_line(rf'down window {m[1]} button 0 at 10 5 shift 8', start, 3) is not None,
                  'the owner and the owned window take their own clicks')
            start = len(page.lines)
            page.key('o', 'KeyO', 79, 'o')
            check(page.wait_line(rf'key down 79 .* window {m[1]}', start, 3) is not None and
                  page.wait_line(r'owned hidden \d+', start, 3) is not None and
                  page.eval(f'getComputedStyle(document.querySelector(\'canvas[data-window="{m[1]}"]\')).display') == 'none',
                  'the keys go to the window clicked last, here the owned one, which hides')

        # A modal window: the others take no input while it shows; its loop goes on after the click.
        start = len(page.lines)
        page.key('m', 'KeyM', 77, 'm')
        m = page.wait_line(r'modal shown (\d+)', start, 3)
        if check(m is not None, 'the modal window shows'):
            modal = page.rect(f'canvas[data-window="{m[1]}"]')
            main_rect = page.rect('canvas[data-window="1"]')
            check(modal[4] > main_rect[4], f'the modal window is above its owner (z {modal[4]} > {main_rect[4]})')
            start = len(page.lines)
            page.click(*at(20, 20))  # beside the modal window, which is centred over it
            page.key('a', 'KeyA', 65, 'a')
            page.settle(0.3)
            check(page.wait_line(rf'key down 65 .* window {m[1]}', start, 0) is not None,
                  'the modal window takes the keys')
            check(page.wait_line(r'(down|key down).* window 1', start, 0) is None,
                  'the owner takes no mouse or key while the modal window shows')
            check(page.wait_line(r'after modal', start, 0) is None, 'the modal loop waits for its answer')
            page.click(modal[0] + 30, modal[1] + 20)
            check(page.wait_line(rf'down window {m[1]} button 0 at 30 20 shift 8', start, 3) is not None,
                  'the modal window takes the click')
            check(page.wait_line(r'after modal', start, 3) is not None, 'the handler goes on after the modal loop')
            start = len(page.lines)
            page.click(*at(60, 50))
            check(page.wait_line(r'down window 1 button 0 at 60 50 shift 8', start, 3) is not None,
                  'the owner takes input again')

        # The message box: a page dialog that takes the keys; Esc answers No, Enter the default
        # button (Yes), Tab then Space the next (No), a click on Yes Yes.
        for how, answer in [('escape', 7), ('enter', 6), ('tab space', 7), ('yes', 6)]:
            start = len(page.lines)
            page.key('b', 'KeyB', 66, 'b')
            end = time.monotonic() + 3
            while page.rect('dialog[open]') is None and time.monotonic() < end:
                page.pump(0.05)
            check(page.eval('document.querySelector("dialog[open]")?.textContent') == 'ZoravelGo on?YesNo',
                  f'the message box shows its caption, text and buttons ({how})')
            page.key('a', 'KeyA', 65, 'a')
            page.settle(0.2)
            check(page.wait_line(r'key down 65 .*', start, 0) is None, 'the window takes no key while the box shows')
            if how == 'escape':
                page.key('Escape', 'Escape', 27)
            elif how == 'enter':
                page.key('Enter', 'Enter', 13, '\r')
            elif how == 'tab space':
                page.key('Tab', 'Tab', 9)
                page.key(' ', 'Space', 32, ' ')
            else:
                r = page.rect('dialog[open] button[data-answer="6"]')
                page.click(r[0] + r[2] / 2, r[1] + r[3] / 2)
            check(page.wait_line(rf'box answer {answer}', start, 3) is not None, f'the box answers {answer} ({how})')

        # The move by the pointer: the page follows it; the client sees the press only.
        start = len(page.lines)
        x0, y0 = at(100, 8)
        page.mouse('mouseMoved', x0, y0)
        page.mouse('mousePressed', x0, y0)
        for i in range(1, 6):
            page.call('Input.dispatchMouseEvent', type='mouseMoved', x=x0 + 10 * i, y=y0 + 6 * i, button='left', buttons=1)
        page.mouse('mouseReleased', x0 + 50, y0 + 30)
        page.settle(0.3)
        moved = page.rect('canvas[data-window="1"]')
        check(page.wait_line('moving', start, 0) is not None and abs(moved[0] - left - 50) < 1 and abs(moved[1] - top - 30) < 1,
              f'the window moved with the pointer to {moved[:2]} from {(left, top)}')
        check(page.wait_line(r'up window 1 .*', start, 0) is None, 'the move\'s release is the page\'s')
        start = len(page.lines)
        page.click(moved[0] + 60.5, moved[1] + 50.5)
        check(page.wait_line(r'down window 1 button 0 at 60 50 shift 8', start, 3) is not None,
              'a click on the moved window is at its pixel')
        x0, y0 = moved[0] + 100.5, moved[1] + 8.5
        page.mouse('mouseMoved', x0, y0)
        page.mouse('mousePressed', x0, y0)
        page.call('Input.dispatchMouseEvent', type='mouseMoved', x=x0 + 2000, y=y0 + 2000, button='left', buttons=1)
        page.mouse('mouseReleased', x0 + 2000, y0 + 2000)
        page.settle(0.2)
        r = page.rect('canvas[data-window="1"]')
        check(abs(r[0] + r[2] - VIEW_W) < 1 and abs(r[1] + r[3] - VIEW_H) < 1, f'the move stops at the page\'s edge: {r[:4]}')

        # The loop's end: RunLoop returns, and input goes nowhere after it.
        start = len(page.lines)
        page.key('q', 'KeyQ', 81, 'q')
        check(page.wait_line('loop ended', start, 3) is not None, 'EndLoop ends the program\'s loop')
        page.key('a', 'KeyA', 65, 'a')
        page.settle(0.2)
        check(page.wait_line(r'key down 65 .*', start, 0) is None, 'no key is handled after the loop\'s end')

        # ---- the settings file in localStorage: kept across reloads, foreign text kept
        foreign = '[Other]\r\nKeep=\u00e9 \u00fc\r\n'
        page.eval(f'localStorage.setItem("Zoravel.Ini", {json.dumps(foreign)})')
        start, _ = load(page, url, 1)
        esc = lambda s: s.replace('\r', '\\r').replace('\n', '\\n')
        check(page.wait_line(re.escape('settings ' + esc(foreign)), start, 1) is not None,
              'the stored text is the settings file at start')
        for saves in (1, 2):
            start = len(page.lines)
            page.key('s', 'KeyS', 83, 's')
            check(page.wait_line('save ok', start, 3) is not None, f'save {saves} succeeds')
            stored = page.eval('localStorage.getItem("Zoravel.Ini")')
            want = foreign + f'[Test]\r\nSaves={saves}\r\n'
            check(stored == want, f'localStorage holds the saved file: {stored!r}')
            if saves == 1:
                start, _ = load(page, url, 1)
                check(page.wait_line(re.escape('settings ' + esc(want)), start, 1) is not None,
                      'the saved text is read again after a reload')
        page.eval('Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); }')
        start = len(page.lines)
        page.key('s', 'KeyS', 83, 's')
        check(page.wait_line('save failed', start, 3) is not None, 'a storage that throws fails the save')
        check(page.eval('localStorage.getItem("Zoravel.Ini")') == foreign + '[Test]\r\nSaves=2\r\n',
              'the stored text stays as it was')

        # ---- dense screens: 2x, 1.5 rounded to 2, and 3x
        for scale, want in ((2, 2), (1.5, 2), (3, 3)):
            _, density = load(page, url, scale)
            check(density == want, f'density {want} at device scale {scale}')
            window_pixels(page, scale, density, tmp, f'device scale {scale}')
        check(not page.errors, 'the page threw nothing: ' + '; '.join(page.errors))
    return outcome()


if __name__ == '__main__':
    sys.exit(main())
