"""A DevTools protocol client of the standard library's for the page tests: a WebSocket of a
few lines, a page's calls, console and input, a static server on 127.0.0.1 and a headless
Chromium of its own profile."""
import base64
import contextlib
import functools
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

failures = []


def check(ok, what):
    print(('ok: ' if ok else 'FAIL: ') + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def outcome():
    """The exit status of the checks made so far."""
    if failures:
        print(f'{len(failures)} failed', file=sys.stderr)
        return 1
    return 0


class WebSocket:
    """A client WebSocket: text frames, masked as a client's must be."""

    def __init__(self, url):
        m = re.match(r'ws://([^/:]+):(\d+)(/.*)', url)
        self.sock = socket.create_connection((m.group(1), int(m.group(2))), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f'GET {m.group(3)} HTTP/1.1\r\nHost: {m.group(1)}:{m.group(2)}\r\n'
                           f'Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n'
                           'Sec-WebSocket-Version: 13\r\n\r\n').encode())
        head = b''
        while b'\r\n\r\n' not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError('no handshake')
            head += chunk
        if b' 101 ' not in head.split(b'\r\n')[0]:
            raise ConnectionError(head.decode(errors='replace'))

    def _exact(self, n):
        data = b''
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError('closed')
            data += chunk
        return data

    def send(self, text):
        payload = text.encode()
        n = len(payload)
        head = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                bytes([0x80 | 126]) + struct.pack('>H', n) if n < 65536 else
                                bytes([0x80 | 127]) + struct.pack('>Q', n))
        mask = os.urandom(4)
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def receive(self, timeout):
        self.sock.settimeout(timeout)
        message = b''
        while True:
            b0, b1 = self._exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack('>H', self._exact(2))[0]
            elif n == 127:
                n = struct.unpack('>Q', self._exact(8))[0]
            payload = self._exact(n)
            if b0 & 0x0F == 0x9:  # ping
                continue
            message += payload
            if b0 & 0x80:
                return message.decode()


class Page:
    def __init__(self, url):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.lines = []       # the console's lines, in order
        self.errors = []      # exceptions the page threw

    def _event(self, m):
        if m.get('method') == 'Runtime.consoleAPICalled':
            text = ' '.join(str(a.get('value', '')) for a in m['params']['args'])
            self.lines.extend(text.split('\n'))
        elif m.get('method') == 'Runtime.exceptionThrown':
            self.errors.append(json.dumps(m['params']['exceptionDetails'])[:400])

    def pump(self, timeout):
        try:
            self._event(json.loads(self.ws.receive(timeout)))
        except socket.timeout:
            pass

    def call(self, method, **params):
        self.next_id += 1
        me = self.next_id
        self.ws.send(json.dumps({'id': me, 'method': method, 'params': params}))
        end = time.monotonic() + 30
        while time.monotonic() < end:
            try:
                m = json.loads(self.ws.receive(max(0.1, end - time.monotonic())))
            except socket.timeout:
                break
            if m.get('id') == me:
                if 'error' in m:
                    raise RuntimeError(f'{method}: {m["error"]}')
                return m.get('result', {})
            self._event(m)
        raise TimeoutError(method)

    def eval(self, expression):
        r = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        return r.get('result', {}).get('value')

    def wait_line(self, pattern, start, timeout=10):
        """The first console line from index `start` on that matches, waiting for it."""
        end = time.monotonic() + timeout
        while True:
            for i in range(start, len(self.lines)):
                m = re.fullmatch(pattern, self.lines[i])
                if m:
                    return m
            if time.monotonic() >= end:
                return None
            self.pump(0.1)

    def settle(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(0.05)

    def mouse(self, kind, x, y, button='left', clicks=1):
        buttons = {'left': 1, 'right': 2, 'middle': 4}[button] if kind == 'mousePressed' else 0
        self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button if kind != 'mouseMoved' else 'none',
                  buttons=buttons, clickCount=clicks)

    def click(self, x, y, button='left', clicks=1):
        self.mouse('mouseMoved', x, y)
        self.mouse('mousePressed', x, y, button, clicks)
        self.mouse('mouseReleased', x, y, button, clicks)

    def key(self, key, code, vk, text='', modifiers=0, repeat=False, location=0):
        common = dict(key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=modifiers,
                      autoRepeat=repeat, location=location)
        if text:
            self.call('Input.dispatchKeyEvent', type='keyDown', text=text, unmodifiedText=text, **common)
        else:
            self.call('Input.dispatchKeyEvent', type='rawKeyDown', **common)
        self.call('Input.dispatchKeyEvent', type='keyUp', **common)

    def rect(self, selector):
        return self.eval(f'(() => {{ const e = document.querySelector({json.dumps(selector)});'
                         'if (!e) return null; const r = e.getBoundingClientRect();'
                         'return [r.left, r.top, r.width, r.height, Number(getComputedStyle(e).zIndex) || 0]; })()')

    def screenshot_rgb(self, x, y, w, h):
        """Device pixels (x, y, w, h) of a screenshot, as RGB bytes."""
        png = base64.b64decode(self.call('Page.captureScreenshot', format='png')['data'])
        return subprocess.run(['convert', 'png:-', '-crop', f'{w}x{h}+{x}+{y}', '+repage', '-depth', '8', 'rgb:-'],
                              input=png, capture_output=True, check=True).stdout


def serve(directory):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm'}

        def log_message(self, *args):
            pass
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Quiet, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(tmp, width=800, height=600):
    profile = os.path.join(tmp, 'profile')
    env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    env.update(HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), XDG_CACHE_HOME=os.path.join(tmp, 'cache'))
    log = open(os.path.join(tmp, 'chromium.log'), 'wb')
    browser = subprocess.Popen(['chromium', '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
                                f'--user-data-dir={profile}', '--remote-debugging-port=0', '--force-color-profile=srgb',
                                '--hide-scrollbars', f'--window-size={width},{height}', 'about:blank'],
                               env=env, stdout=log, stderr=log)
    port_file = os.path.join(profile, 'DevToolsActivePort')
    end = time.monotonic() + 30
    while not (os.path.exists(port_file) and open(port_file).read().count('\n') >= 1):
        if time.monotonic() > end or browser.poll() is not None:
            raise RuntimeError('Chromium did not open its DevTools port:\n' + open(log.name, errors='replace').read())
        time.sleep(0.05)
    port = int(open(port_file).read().split()[0])
    end = time.monotonic() + 30
    while True:
        targets = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list', timeout=10))
        pages = [t for t in targets if t.get('type') == 'page']
        if pages or time.monotonic() > end:
            break
        time.sleep(0.1)
    return browser, pages[0]['webSocketDebuggerUrl']


def stop_browser(browser):
    """Ends the browser start_browser started, by force if it does not go within 10 s."""
    browser.terminate()
    try:
        browser.wait(10)
    except subprocess.TimeoutExpired:
        browser.kill()


@contextlib.contextmanager
def browser_page(directory, prefix, width=800, height=600):
    """A page of a fresh headless Chromium, the origin that serves `directory` and a scratch
    directory; the browser, the server and the scratch directory are gone afterwards."""
    tmp = tempfile.mkdtemp(prefix=prefix)
    server = serve(directory)
    browser = None
    try:
        browser, ws_url = start_browser(tmp, width, height)
        yield Page(ws_url), f'http://127.0.0.1:{server.server_address[1]}', tmp
    finally:
        if browser:
            stop_browser(browser)
        server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)
