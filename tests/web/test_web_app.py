#!/usr/bin/env python3
"""The browser's game as tools/package web delivers it, served from the packaged folder on
127.0.0.1 to headless Chromium over the DevTools protocol: the folder and its zip; at 2x the
denser art fetched, and nothing from any other origin; at 1x no dense file fetched; the web app
manifest found and valid with no installability error, its icons of their sizes; the service
worker active and in control; then, with the server answering nothing and the browser offline,
reloads that still start the game and play it to a win, at 1x and at 2x with the dense art.

    test_web_app.py SOURCE_DIR WEB_BUILD_DIR ASSETS_DIR"""
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
SOURCE, BUILD, ASSETS = sys.argv[1:4]
sys.argv[1:] = [os.path.join(BUILD, 'page'), ASSETS, '', os.environ.get('ZORAVEL_SHOTS', '')]  # the game page test's own arguments
from devtools import Page, check, outcome, start_browser, stop_browser  # noqa: E402
from test_game_page import VIEW_H, VIEW_W, WATCH, Game  # noqa: E402

DENSE = sorted(f for f in os.listdir(ASSETS) if '@2x.' in f or '@3x.' in f)
WANTED = sorted(['index.html', 'zoravel.js', 'zoravel.wasm', 'sw.js', 'manifest.webmanifest', 'zoravel-192.png',
                 'zoravel-512.png'] + ['art/' + f for f in DENSE])


class Host:
    """A static server of `folder` on 127.0.0.1 whose network can be cut: then it keeps its port
    (which nothing else may take meanwhile) but drops every connection unanswered."""

    def __init__(self, folder):
        cut = self.cut = threading.Event()

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm'}

            # Asked at each request: the browser opens connections ahead of its requests.
            def do_GET(self):
                if cut.is_set():
                    self.close_connection = True
                else:
                    super().do_GET()

            def log_message(self, *args):
                pass
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=folder))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = f'http://127.0.0.1:{self.server.server_address[1]}'


def png_size(data):
    return struct.unpack('>II', data[16:24]) if data[:8] == b'\x89PNG\r\n\x1a\n' else None


def package(tmp):
    """Runs tools/package web on the build tree; the folder it wrote."""
    subprocess.run([os.path.join(SOURCE, 'tools', 'package'), 'web', '--build', BUILD, '--out', tmp], check=True,
                   stdout=subprocess.DEVNULL, timeout=600)
    name = next(f for f in os.listdir(tmp) if f.endswith('-web'))
    folder = os.path.join(tmp, name)
    check(name == 'zoravel-1.10-web', f'the folder is named {name}')
    files = sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)
    check(files == WANTED, f'the folder holds the page, the program, the dense art, the manifest, the icons and '
                           f'the worker: {sorted(set(files) ^ set(WANTED))} differ')
    with zipfile.ZipFile(os.path.join(tmp, name + '.zip')) as z:
        same = sorted(z.namelist()) == [f'{name}/{f}' for f in WANTED] and all(
            z.read(f'{name}/{f}') == open(os.path.join(folder, f), 'rb').read() for f in WANTED)
    check(same, 'the zip holds the same folder')
    differ = [f for f in DENSE if open(os.path.join(folder, 'art', f), 'rb').read() != open(os.path.join(ASSETS, f), 'rb').read()]
    check(not differ, f'each file of art/ is the dense picture of assets/: {differ} differ')
    for size in (192, 512):
        check(png_size(open(os.path.join(folder, f'zoravel-{size}.png'), 'rb').read()) == (size, size),
              f'the {size} px icon is {size} by {size}')
    return folder


class Watched(Page):
    """A page that keeps the address of every request it makes."""

    def __init__(self, url):
        super().__init__(url)
        self.requests = []

    def _event(self, m):
        if m.get('method') == 'Network.requestWillBeSent':
            self.requests.append(m['params']['request']['url'])
        super()._event(m)


def at_density(page, game, k, url):
    """Loads the page at k device pixels a pixel; the addresses it requested meanwhile."""
    game.k = k
    page.call('Emulation.setDeviceMetricsOverride', width=VIEW_W, height=VIEW_H, deviceScaleFactor=k, mobile=False)
    page.requests.clear()
    game.load(url)
    page.settle(0.5)
    return list(page.requests)


def play(page, game, what):
    """Wins a game by the number keys; at a dense k, checks its row was drawn with that art."""
    page.settle(0.3)
    game.locate()  # where the page has placed the window by now
    seconds = game.win(lambda a: page.key(str(a), f'Digit{a}', 48 + a, str(a)))
    # The record message may come later than win() waits for it on a loaded machine, and the
    # answer shows once it is answered: each is waited for, within a bound.
    end = time.monotonic() + 10
    while True:
        box = game.box(0.5)
        if box:
            check(box[1].startswith('Another Congraulation! You have broken the best time record'), f'the record: {box}')
            page.key('Enter', 'Enter', 13, '\r')
            game.box_gone()
        img = game.shot(what)
        answer = [game.animal(img, 141 + 20 * i, 13) for i in range(4)]
        if 0 not in answer or time.monotonic() > end:
            break
    check(seconds is not None and 0 not in answer and [game.entry(img, 1, e) for e in range(1, 5)] == answer,
          f'{what}: a game is won ({seconds} s), its scored row and the answer drawn with the {game.k}x animals: {answer}')


def main():
    tmp = tempfile.mkdtemp(prefix='zoravel-webapp.')
    host, browser = None, None
    try:
        host = Host(package(tmp))
        origin = host.origin
        url = origin + '/'
        browser, ws = start_browser(tmp, VIEW_W, VIEW_H)
        page = Watched(ws)
        for domain in ('Runtime', 'Page', 'Network'):
            page.call(f'{domain}.enable')
        page.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
        game = Game(page, tmp)

        # ---- first visit at 2x: the 2x art fetched, nothing else dense, nothing from elsewhere
        seen = at_density(page, game, 2, url)
        art = sorted(u[len(origin) + 5:] for u in seen if u.startswith(origin + '/art/'))
        check(art == [f for f in DENSE if '@2x.' in f], f'at 2x the page fetches the 2x art alone: {art}')
        foreign = [u for u in seen if not u.startswith(origin + '/') and not u.startswith(('data:', 'blob:'))]
        check(not foreign, f'nothing is fetched from any other origin: {foreign}')
        state = page.eval('Promise.race([navigator.serviceWorker.ready.then(r => r.active && r.active.state),'
                          ' new Promise(r => setTimeout(() => r("timeout"), 10000))])')
        check(state in ('activating', 'activated'), f'the service worker is active: {state}')
        cached = None
        end = time.monotonic() + 10
        while time.monotonic() < end:
            cached = page.eval('caches.keys().then(ks => Promise.all(ks.map(k => caches.open(k)'
                               '.then(c => c.keys())))).then(ls => [].concat(...ls).map(r => r.url))')
            if all(f'{origin}/art/{f}' in cached for f in DENSE if '@2x.' in f):
                break
            page.settle(0.2)
        missing = [f for f in DENSE if '@2x.' in f and f'{origin}/art/{f}' not in cached]
        check(not missing, f'the 2x art fetched before the worker took over is cached: {missing} missing')

        # ---- 1x: no dense file; the manifest and installability; the worker in control
        seen = at_density(page, game, 1, url)
        dense = [u for u in seen if '/art/' in u or '@2x' in u or '@3x' in u]
        check(not dense and origin + '/zoravel.wasm' in seen, f'at 1x no dense file is fetched: {dense}')
        manifest = page.call('Page.getAppManifest')
        check(manifest.get('url') == origin + '/manifest.webmanifest' and manifest.get('errors') == [],
              f'the manifest is found and valid: {manifest.get("url")} {manifest.get("errors")}')
        data = json.loads(manifest.get('data') or '{}')
        icons = {i.get('sizes'): i.get('src') for i in data.get('icons', [])}
        check(data.get('name') == 'Zoravel' and data.get('display') == 'standalone' and
              set(icons) == {'192x192', '512x512'}, f'the manifest names Zoravel, standalone, icons {icons}')
        errors = page.call('Page.getInstallabilityErrors').get('installabilityErrors')
        check(errors == [], f'Chromium finds the app installable: {errors}')
        check(page.eval('navigator.serviceWorker.controller !== null'), 'the service worker controls the page')

        # ---- the network cut off: the server answering nothing and the browser offline
        host.cut.set()
        page.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        got = [page.eval(f'fetch("{f}", {{cache: "no-store"}}).then(r => r.status, e => String(e))')
               for f in ('/zoravel.js', '/elsewhere.js')]
        check(got[0] == 200 and not isinstance(got[1], int),
              f'offline, the cache answers for the game and nothing answers for any other file: {got}')
        game.k = 1
        game.load(url)
        play(page, game, 'offline at 1x')
        at_density(page, game, 2, url)
        play(page, game, 'offline at 2x')
        check(not page.errors, f'the page threw nothing: {page.errors[:3]}')
    finally:
        if browser:
            stop_browser(browser)
        if host:
            host.server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)
    return outcome()


if __name__ == '__main__':
    sys.exit(main())
