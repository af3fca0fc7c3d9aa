// The page's side of the web port: canvases for the windows, the input queued for the program's
// event loop, the sleep that input ends early, the message box, the settings file in
// localStorage and text drawn by a 2D context.
mergeInto(LibraryManager.library, {
  $WebPort__deps: ['$FS', '$MEMFS'],
  $WebPort: {
    windows: {},   // id -> {canvas, w, h, density, moved, shown}
    queue: [],     // events for the program, oldest first
    wakeUp: null,  // ends the program's sleep
    press: null,   // {id} while a button is held on a window
    drag: null,    // {id, dx, dy} while the page moves a window with the pointer
    boxes: {},     // message box -> its answer, 0 until answered
    nextBox: 1,
    boxesOpen: 0,
    closers: {},   // message box -> its close box's answer
    scratch: null, // the canvas text is drawn on
    focusing: false, // while the port moves the focus itself
    ended: false,    // once the program has returned
    lastTap: null, // {at, x, y} of a first tap, which a second one soon after makes a double click
    finger: null,  // {at, x, y} of the finger down now
    longPress: 500, // ms a finger is held on the move handle before it drags the window

    page: function() {
      var page = document.getElementById('zoravel-page');
      if (!page) {
        page = document.createElement('div');
        page.id = 'zoravel-page';
        document.body.appendChild(page);
      }
      return page;
    },
    ratio: function() {
      return Math.max(1, Math.round(window.devicePixelRatio || 1));
    },
    icon: '',      // the application's icon, as a picture's address
    iconAsked: 0,  // the icons asked for so far, the last of which the page shows
    // The look of a window manager's frame and of the desktop's message boxes, as the Linux
    // build shows them: a 1 px rim, a 19 px title bar with the icon, the caption and the
    // frame's buttons; a box of the desktop's light grey with its push buttons.
    styled: false,
    style: function() {
      if (WebPort.styled) return;
      WebPort.styled = true;
      var css = document.createElement('style');
      css.textContent = [
        '.zoravel-frame { position: absolute; box-sizing: border-box; border: 1px solid #585a5d; background: #efefef; }',
        '.zoravel-title { position: relative; height: 19px; box-sizing: border-box; overflow: hidden; cursor: default;',
        '  border-top: 1px solid #add3ff; border-bottom: 1px solid #4e76a8; background: linear-gradient(#98b9e2, #7a9fce);',
        '  font: bold 11px/17px "DejaVu Sans", sans-serif; color: #f4f5f6; text-shadow: 1px 1px #49678b;',
        '  text-align: center; white-space: nowrap; user-select: none; touch-action: none; }',
        '.zoravel-title img { position: absolute; left: 2px; top: 0; width: 16px; height: 16px; image-rendering: pixelated; }',
        '.zoravel-title span[data-frame] { position: absolute; top: 2px; width: 12px; height: 12px; box-sizing: border-box;',
        '  border: 1px solid #49678b; background: linear-gradient(#adc7e9, #7ca4d3); }',
        '.zoravel-title span[data-frame]::after { content: ""; position: absolute; background: #f4f5f6; }',
        '.zoravel-title span[data-frame=close] { right: 4px; }',
        '.zoravel-title span[data-frame=close]::after { left: 2px; top: 2px; width: 6px; height: 6px;',
        '  clip-path: polygon(0 0, 30% 0, 50% 30%, 70% 0, 100% 0, 100% 30%, 70% 50%, 100% 70%, 100% 100%, 70% 100%,',
        '  50% 70%, 30% 100%, 0 100%, 0 70%, 30% 50%, 0 30%); }',
        '.zoravel-title span[data-frame=maximize] { right: 20px; }',
        '.zoravel-title span[data-frame=maximize]::after { left: 2px; top: 2px; width: 6px; height: 6px;',
        '  background: none; border: 1px solid #f4f5f6; border-top-width: 2px; box-sizing: border-box; }',
        '.zoravel-title span[data-frame=minimize] { right: 36px; }',
        '.zoravel-title span[data-frame=minimize]::after { left: 2px; top: 6px; width: 6px; height: 2px; }',
        'dialog.zoravel-box { position: fixed; margin: 0; padding: 0; border: 1px solid #585a5d; background: #efefef;',
        '  color: #000; font: 12px "DejaVu Sans", sans-serif; max-width: none; max-height: none; overflow: visible; }',
        'dialog.zoravel-box::backdrop { background: transparent; }',
        '.zoravel-box-client { display: flex; flex-direction: column; padding: 11px; gap: 8px; }',
        '.zoravel-box-line { display: flex; align-items: flex-start; gap: 19px; }',
        '.zoravel-box-line > span[data-icon] { flex: none; width: 32px; height: 32px; }',
        '.zoravel-box-text { white-space: pre; line-height: 14px; padding: 1px 0 0; }',
        '.zoravel-box-buttons { display: flex; justify-content: flex-end; gap: 6px; }',
        '.zoravel-box button { box-sizing: border-box; width: 80px; height: 24px; margin: 0; padding: 0 4px;',
        '  display: inline-flex; align-items: center; justify-content: center; gap: 4px;',
        '  font: 12px "DejaVu Sans", sans-serif; color: #000; border: 1px solid #ababab; border-radius: 2px;',
        '  background: linear-gradient(#fdfdfd, #e9e9e9); outline: none; }',
        '.zoravel-box button[data-default] { border-color: #26709e; box-shadow: inset 0 0 0 1px #f0f4f6;',
        '  background: linear-gradient(#fcfcfd, #dae3e8); }',
        '.zoravel-box button:focus-visible, .zoravel-box button:focus { border-color: #26709e; }',
        '.zoravel-box button:active { background: linear-gradient(#dde2e6, #eef1f4); }',
        '.zoravel-box button u { text-decoration: underline; text-underline-offset: 2px; }',
        '.zoravel-box button i { flex: none; width: 16px; height: 16px; }'
      ].join('\n');
      document.head.appendChild(css);
    },
    // A frame's title bar: the icon, the caption and the buttons (a dialog's close alone);
    // the close box runs close(), a press elsewhere on the bar starts move(e).
    titleBar: function(caption, dialog, close, move) {
      WebPort.style();
      var bar = document.createElement('div');
      bar.className = 'zoravel-title';
      bar.setAttribute('aria-hidden', 'true');
      var icon = document.createElement('img');
      icon.alt = '';
      if (WebPort.icon) icon.src = WebPort.icon; else icon.style.visibility = 'hidden';
      bar.appendChild(icon);
      var text = document.createElement('span');
      text.dataset.caption = '1';
      text.textContent = caption;
      bar.appendChild(text);
      (dialog ? ['close'] : ['minimize', 'maximize', 'close']).forEach(function(name) {
        var b = document.createElement('span');
        b.dataset.frame = name;
        if (name === 'close') b.addEventListener('click', function(e) { e.stopPropagation(); close(); });
        bar.appendChild(b);
      });
      if (move) {
        bar.addEventListener('mousedown', function(e) {
          if (e.target.dataset.frame) return;
          e.preventDefault();
          move(e);
        });
        bar.addEventListener('touchstart', function(e) {
          if (e.target.dataset.frame) return;
          e.preventDefault();
          var t = e.changedTouches[0];
          if (t) move({clientX: t.clientX, clientY: t.clientY});
        }, {passive: false});
        var follow = function(type) {
          return function(e) {
            e.preventDefault();
            var t = e.changedTouches[0];
            if (t) WebPort.pointer(type, 0, {clientX: t.clientX, clientY: t.clientY, buttons: type === 3 ? 1 : 0});
          };
        };
        bar.addEventListener('touchmove', follow(3), {passive: false});
        bar.addEventListener('touchend', follow(2), {passive: false});
      }
      return bar;
    },
    wake: function() {
      var w = WebPort.wakeUp;
      if (w) w();
    },
    post: function(e) {
      WebPort.queue.push(e);
      WebPort.wake();
    },
    shift: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0);
    },
    buttons: function(b) {
      return ((b & 1) ? 8 : 0) | ((b & 2) ? 16 : 0) | ((b & 4) ? 32 : 0);
    },
    // The pointer in a window's 1x pixels.
    at: function(id, e) {
      var win = WebPort.windows[id];
      var r = win.canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * win.w / (r.width || 1)),
              Math.floor((e.clientY - r.top) * win.h / (r.height || 1))];
    },
    mouse: function(type, id, e) {
      var p = WebPort.at(id, e);
      var button = e.button === 2 ? 1 : e.button === 1 ? 2 : 0;
      var shift = WebPort.shift(e) | WebPort.buttons(e.buttons);
      // The browser's double click: the second press of its click count.
      if (type === 1 && e.detail >= 2 && e.detail % 2 === 0) shift |= 64;
      WebPort.post({type: type, id: id, button: button, x: p[0], y: p[1], shift: shift});
    },
    // Windows virtual-key codes of the keys that name no character of their own.
    named: {
      Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, ShiftLeft: 16, ShiftRight: 16,
      ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18, Pause: 19, CapsLock: 20,
      Escape: 27, Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37,
      ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, PrintScreen: 44, Insert: 45, Delete: 46,
      MetaLeft: 91, MetaRight: 92, ContextMenu: 93, NumpadMultiply: 106, NumpadAdd: 107,
      NumpadSubtract: 109, NumpadDecimal: 110, NumpadDivide: 111, NumLock: 144, ScrollLock: 145,
      Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191, Backquote: 192,
      BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222, IntlBackslash: 226
    },
    // The keypad without Num Lock: its keys are the cursor keys'.
    keypadOff: {
      Numpad0: 45, Numpad1: 35, Numpad2: 40, Numpad3: 34, Numpad4: 37, Numpad5: 12,
      Numpad6: 39, Numpad7: 36, Numpad8: 38, Numpad9: 33, NumpadDecimal: 46
    },
    vk: function(e) {
      var code = e.code || '', key = e.key || '';
      var m = /^Numpad([0-9])$/.exec(code);
      if (m) return /^[0-9]$/.test(key) ? 0x60 + Number(m[1]) : WebPort.keypadOff[code];
      if (code === 'NumpadDecimal' && key !== '.' && key !== ',') return 46;
      // Letters as the layout places them, as Windows gives them; the digit row by position.
      if (/^[a-zA-Z]$/.test(key)) return key.toUpperCase().charCodeAt(0);
      m = /^Key([A-Z])$/.exec(code);
      if (m) return m[1].charCodeAt(0);
      m = /^Digit([0-9])$/.exec(code);
      if (m) return 0x30 + Number(m[1]);
      m = /^F([0-9]{1,2})$/.exec(code);
      if (m && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 0x6F + Number(m[1]);
      if (WebPort.named[code] !== undefined) return WebPort.named[code];
      if (key === ' ') return 32;
      return 255;
    },
    key: function(type, e) {
      if (WebPort.boxesOpen) return; // the message box's own
      var vk = WebPort.vk(e);
      // The browser keeps its own shortcuts (reload, developer tools, full screen, Ctrl+...).
      var browsers = e.ctrlKey || e.metaKey || vk === 116 || vk === 122 || vk === 123;
      if (!browsers) e.preventDefault();
      var text = '';
      if (type === 4 && [...e.key].length === 1) text = e.key;
      WebPort.post({type: type, id: 0, key: vk, shift: WebPort.shift(e), repeat: e.repeat ? 1 : 0, text: text});
    },
    // How much a window is shrunk to fit the page: not at all where it fits.
    fit: function(win) {
      var w = win.w || 1, h = win.h || 1;
      return Math.min(1, window.innerWidth / w, window.innerHeight / h);
    },
    place: function(win) {
      // Centred in the page at whole device pixels, until the player moves it; shrunk whole
      // where the page is narrower than the window, never cut off.
      var dpr = window.devicePixelRatio || 1;
      var c = win.canvas;
      var fit = WebPort.fit(win);
      var cw = win.w * WebPort.ratio(), ch = win.h * WebPort.ratio();
      if (fit < 1) {
        cw = Math.floor(cw * fit);
        ch = Math.floor(ch * fit);
      }
      // Where the ratio is whole, at whole CSS pixels too: Chromium puts a canvas there anyway.
      var snap = function(css) {
        return Number.isInteger(dpr) ? Math.round(css) : Math.round(css * dpr) / dpr;
      };
      // A framed window's client lies 1 px in and 20 px down in its frame; the whole is centred.
      var fl = win.frame ? 1 : 0, ft = win.frame ? 20 : 0;
      if (!win.moved) {
        win.left = snap(Math.max(0, (window.innerWidth - cw / dpr - 2 * fl) / 2) + fl);
        win.top = snap(Math.max(0, (window.innerHeight - ch / dpr - ft - fl) / 2) + ft);
      } else {
        win.left = snap(win.left);
        win.top = snap(win.top);
      }
      c.style.left = win.left + 'px';
      c.style.top = win.top + 'px';
      c.style.width = (cw / dpr) + 'px';
      c.style.height = (ch / dpr) + 'px';
      if (win.frame) {
        var f = win.frame.style;
        f.left = (win.left - fl) + 'px';
        f.top = (win.top - ft) + 'px';
        f.width = (cw / dpr + 2 * fl) + 'px';
        f.height = (ch / dpr + ft + fl) + 'px';
        f.zIndex = c.style.zIndex;
      }
      if (win.ax) {
        var a = win.ax.style;
        a.left = c.style.left;
        a.top = c.style.top;
        a.width = c.style.width;
        a.height = c.style.height;
        a.zIndex = c.style.zIndex;
      }
      // A shrunk window is smoothed, as a whole-pixel enlargement is not.
      c.style.imageRendering = fit < 1 ? 'auto' : 'pixelated';
    },
    // The window's accessibility mirror: elements over its canvas, one a node, that take no
    // pointer and show nothing, but are what the browser's accessibility tree holds.
    mirror: function(id) {
      var win = WebPort.windows[id];
      if (!win) return null;
      if (!win.ax) {
        var ax = document.createElement('div');
        ax.className = 'zoravel-ax';
        ax.dataset.window = id;
        ax.setAttribute('role', 'application');
        ax.setAttribute('aria-label', win.canvas.getAttribute('aria-label') || '');
        ax.style.cssText = 'position: absolute; pointer-events: none; opacity: 0; overflow: hidden;';
        ax.style.display = win.canvas.style.display;
        WebPort.page().appendChild(ax);
        win.ax = ax;
        win.nodes = {};
        // The mirror is what a screen reader reads of the window, not the canvas's pixels.
        win.canvas.setAttribute('aria-hidden', 'true');
        WebPort.place(win);
      }
      return win;
    },
    element: function(win, id, node) {
      var tags = {button: 'button', toggle: 'button', graphic: 'div', label: 'div', text: 'ul', status: 'div'};
      var el = win.nodes[node.id];
      if (el && el.dataset.role === node.role) return el;
      if (el) el.remove();
      el = document.createElement(tags[node.role] || 'div');
      el.dataset.role = node.role;
      el.dataset.node = node.id;
      el.style.position = 'absolute';
      el.style.margin = el.style.padding = '0';
      if (node.role === 'button' || node.role === 'toggle') {
        el.type = 'button';
        el.tabIndex = -1; // the game's own Tab order, not the page's
        el.addEventListener('click', function() {
          WebPort.post({type: 6, id: id, key: node.id});
        });
      } else if (node.role === 'graphic') {
        el.setAttribute('role', 'img');
      } else if (node.role === 'label') {
        el.setAttribute('role', 'group');
      } else if (node.role === 'status') {
        el.setAttribute('role', 'status');
        el.setAttribute('aria-live', 'polite');
      }
      el.addEventListener('focus', function() {
        if (!WebPort.focusing) WebPort.post({type: 7, id: id, key: node.id});
      });
      win.nodes[node.id] = el;
      return el;
    },
    // Touch: a tap is a click, a second tap soon after at the same place a double click; a
    // finger that moves drags as a held button does.
    touch: function(type, id, e) {
      var t = e.changedTouches[0];
      if (!t) return;
      var point = {clientX: t.clientX, clientY: t.clientY, button: 0, buttons: type === 2 ? 0 : 1,
                   shiftKey: false, altKey: false, ctrlKey: false, detail: 1};
      if (type === 1) WebPort.finger = {at: performance.now(), x: t.clientX, y: t.clientY};
      else if (type === 2) WebPort.finger = null;
      if (type === 1) {
        var last = WebPort.lastTap, now = performance.now();
        if (last && now - last.at <= 500 && Math.abs(t.clientX - last.x) <= 24 && Math.abs(t.clientY - last.y) <= 24) {
          point.detail = 2;
          WebPort.lastTap = null;
        } else {
          WebPort.lastTap = {at: now, x: t.clientX, y: t.clientY};
        }
      }
      WebPort.pointer(type, id, point);
    },
    // A press, motion or release at a page position, from the mouse or a finger.
    pointer: function(type, id, e) {
      if (type === 1) {
        if (!WebPort.press) WebPort.press = {id: id};
        WebPort.mouse(1, WebPort.press.id, e);
        return;
      }
      var d = WebPort.drag;
      // A finger on the move handle drags only once held there: one that moves away first
      // moves nothing, one lifted first has clicked.
      if (d && !d.armed) {
        if (type === 3 && Math.hypot(e.clientX - d.x, e.clientY - d.y) > 10) {
          clearTimeout(d.timer);
          WebPort.drag = null;
        } else if (type === 2) {
          clearTimeout(d.timer);
          WebPort.drag = null;
          WebPort.mouse(2, d.id, e);
        }
        return;
      }
      if (d) {
        if (type === 3) {
          var win = WebPort.windows[d.id];
          if (win) {
            // Within the page: a window that fits stays whole in it, a larger one at its top-left.
            var r = win.canvas.getBoundingClientRect();
            var fl = win.frame ? 1 : 0, ft = win.frame ? 20 : 0;
            win.moved = true;
            win.left = Math.max(fl, Math.min(e.clientX - d.dx, window.innerWidth - r.width - fl));
            win.top = Math.max(ft, Math.min(e.clientY - d.dy, window.innerHeight - r.height - fl));
            WebPort.place(win);
          }
        } else if (!e.buttons) {
          WebPort.drag = null;
        }
        return;
      }
      var press = WebPort.press;
      if (type === 2) {
        if (!press || !WebPort.windows[press.id]) return;
        if (!e.buttons) WebPort.press = null;
        WebPort.mouse(2, press.id, e);
        return;
      }
      if (!id && press) id = press.id;
      if (id && WebPort.windows[id]) WebPort.mouse(3, id, e);
    },
    // The settings directory's file is the page's: every replacement of it is stored first,
    // and a store that fails fails the rename, so that the save reports it.
    settings: function(dir, file) {
      var key = file;
      try { FS.mkdirTree(dir); } catch (e) {}
      var node = FS.lookupPath(dir).node;
      var text = null;
      try { text = window.localStorage.getItem(key); } catch (e) {}
      if (text !== null) FS.writeFile(dir + '/' + file, text);
      var ops = Object.assign({}, node.node_ops);
      var rename = node.node_ops.rename;
      ops.rename = function(old, newDir, newName) {
        if (newDir === node && newName === file) {
          var bytes = MEMFS.getFileDataAsTypedArray(old);
          try {
            window.localStorage.setItem(key, new TextDecoder().decode(bytes));
          } catch (e) {
            throw new FS.ErrnoError(e && e.name === 'QuotaExceededError' ? {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EIO') }}});
          }
        }
        rename(old, newDir, newName);
      };
      node.node_ops = ops;
    },
    font: function(family, size, style) {
      return ((style & 2) ? 'italic ' : '') + ((style & 1) ? 'bold ' : '') + size + 'px "' + family + '"';
    },
    context: function() {
      if (!WebPort.scratch) {
        var c = document.createElement('canvas');
        WebPort.scratch = c.getContext('2d', {willReadFrequently: true});
      }
      return WebPort.scratch;
    },
    // Whole pixels: the font's ascent and descent as the browser rounds them, which is as the
    // desktop's font engine does; the advance rounded. The average width is the letters'.
    // Each character's advance rounded to whole pixels, as the desktop's hinted glyphs advance:
    // where the characters go, and so where a line breaks, as on Linux.
    advances: function(ctx, text) {
      var out = [];
      for (var ch of text) out.push(Math.round(ctx.measureText(ch).width));
      return out;
    },
    // What is measured once is kept: a font's lines, and each character's advance in it.
    fonts: null,
    steps: null,
    glyphs: null,
    cacheLimit: 4096,
    kept: function(name, key, make) {
      var map = WebPort[name] || (WebPort[name] = new Map());
      var v = map.get(key);
      if (v === undefined) {
        if (map.size >= WebPort.cacheLimit) map.clear();
        v = make();
        map.set(key, v);
      }
      return v;
    },
    // A character's advance in a font, as advances() gives it.
    step: function(font, ch) {
      return WebPort.kept('steps', font + '\n' + ch, function() {
        var ctx = WebPort.context();
        ctx.font = font;
        return WebPort.advances(ctx, ch)[0];
      });
    },
    metrics: function(family, size, style, text) {
      var font = WebPort.font(family, size, style);
      // The font's ascent and descent are the first available font's, whatever the text.
      var lines = WebPort.kept('fonts', font, function() {
        var ctx = WebPort.context();
        ctx.font = font;
        var m = ctx.measureText('x');
        var ascent = Math.round(m.fontBoundingBoxAscent), descent = Math.round(m.fontBoundingBoxDescent);
        var letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
        var average = Math.round(ctx.measureText(letters).width / letters.length);
        // A text box sets its lines the unrounded height apart, rounded up as a whole: the
        // height read a hundredfold, where the browser's rounding is lost.
        ctx.font = WebPort.font(family, size * 100, style);
        var big = ctx.measureText('x');
        var exact = (big.fontBoundingBoxAscent + big.fontBoundingBoxDescent) / 100;
        var leading = Math.max(0, Math.ceil(exact - 0.001) - ascent - descent);
        return [ascent, descent, average, leading];
      });
      var width = 0;
      for (var ch of text) width += WebPort.step(font, ch);
      return [width, lines[0] + lines[1], lines[0], lines[2], lines[3]];
    },
    // A character's ink as drawn at a whole device pixel: the device pixels it covers at least
    // half, and those it touches at all, around its pen position; null where the ink reaches
    // the edge of the box it is drawn in.
    glyph: function(family, size, style, ratio, ch) {
      var font = WebPort.font(family, size, style);
      return WebPort.kept('glyphs', ratio + '\n' + font + '\n' + ch, function() {
        var em = Math.ceil(size) * ratio;
        var bw = 4 * em, bh = 3 * em, ox = em, oy = 2 * em;
        var ctx = WebPort.context();
        var c = ctx.canvas;
        if (c.width < bw) c.width = bw;
        if (c.height < bh) c.height = bh;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clearRect(0, 0, bw, bh);
        ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
        ctx.font = font;
        ctx.textBaseline = 'alphabetic';
        ctx.fillStyle = '#000';
        ctx.fillText(ch, ox / ratio, oy / ratio);
        var a = ctx.getImageData(0, 0, bw, bh).data;
        var ink = [], touched = [];
        for (var j = 0; j < bh; ++j)
          for (var i = 0; i < bw; ++i) {
            var alpha = a[4 * (j * bw + i) + 3];
            if (!alpha) continue;
            if (i === 0 || j === 0 || i === bw - 1 || j === bh - 1) return null;
            touched.push(i - ox, j - oy);
            if (alpha >= 128) ink.push(i - ox, j - oy);
          }
        return {ink: ink, touched: touched};
      });
    }
  },

  webport_init__deps: ['$WebPort'],
  webport_init: function(dir, file) {
    var page = WebPort.page();
    page.style.position = 'fixed';
    page.style.left = page.style.top = '0';
    page.style.width = page.style.height = '100%';
    page.style.overflow = 'hidden';
    // No zoom, scroll or panning by the fingers over the game: they are the game's.
    page.style.touchAction = 'none';
    window.addEventListener('mousemove', function(e) {
      var id = WebPort.press ? WebPort.press.id : 0;
      if (!id && e.target && e.target.dataset) id = Number(e.target.dataset.window || 0);
      WebPort.pointer(3, id, e);
    });
    window.addEventListener('mouseup', function(e) { WebPort.pointer(2, 0, e); });
    // The game's settings are saved when the page is hidden or left; the program, asleep in its
    // wait, runs the save to its end before the handler returns.
    window.addEventListener('pagehide', function() {
      if (!WebPort.ended && Module['_webport_page_hidden']) Module['_webport_page_hidden']();
    });
    window.addEventListener('keydown', function(e) { WebPort.key(4, e); });
    window.addEventListener('keyup', function(e) { WebPort.key(5, e); });
    window.addEventListener('resize', function() {
      for (var id in WebPort.windows) WebPort.place(WebPort.windows[id]);
    });
    WebPort.settings(UTF8ToString(dir), UTF8ToString(file));
  },

  webport_ratio__deps: ['$WebPort'],
  webport_ratio: function() { return WebPort.ratio(); },

  webport_create__deps: ['$WebPort'],
  webport_create: function(id, splash, hint, framed, dialog) {
    var c = document.createElement('canvas');
    c.dataset.window = id;
    c.width = c.height = 0;
    c.style.position = 'absolute';
    c.style.display = 'none';
    // Device pixels of a density below the page's ratio are enlarged whole, not smoothed.
    c.style.imageRendering = 'pixelated';
    c.style.outline = 'none';
    if (splash) c.dataset.splash = '1';
    // A hint lets the pointer through to what lies beneath, as it takes no input.
    if (hint) c.style.pointerEvents = 'none';
    c.style.touchAction = 'none';
    c.addEventListener('mousedown', function(e) {
      e.preventDefault();
      WebPort.pointer(1, id, e);
    });
    // The browser makes no mouse events of a touch whose start is taken.
    c.addEventListener('touchstart', function(e) { e.preventDefault(); WebPort.touch(1, id, e); }, {passive: false});
    c.addEventListener('touchmove', function(e) { e.preventDefault(); WebPort.touch(3, id, e); }, {passive: false});
    c.addEventListener('touchend', function(e) { e.preventDefault(); WebPort.touch(2, id, e); }, {passive: false});
    c.addEventListener('touchcancel', function(e) { e.preventDefault(); WebPort.touch(2, id, e); }, {passive: false});
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    var win = {canvas: c, w: 0, h: 0, density: 1, moved: false, frame: null};
    // A window with a frame gets the page's: the window manager's title bar and rim.
    if (framed) {
      var frame = document.createElement('div');
      frame.className = 'zoravel-frame';
      frame.dataset.frameOf = id;
      frame.style.display = 'none';
      frame.appendChild(WebPort.titleBar('', dialog, function() {
        WebPort.post({type: 8, id: id});
      }, function(e) {
        WebPort.drag = {id: id, dx: e.clientX - win.left, dy: e.clientY - win.top, armed: true};
        WebPort.press = null;
      }));
      WebPort.page().appendChild(frame);
      win.frame = frame;
    }
    WebPort.page().appendChild(c);
    WebPort.windows[id] = win;
  },

  webport_destroy__deps: ['$WebPort'],
  webport_destroy: function(id) {
    var win = WebPort.windows[id];
    if (!win) return;
    win.canvas.remove();
    if (win.frame) win.frame.remove();
    if (win.ax) win.ax.remove();
    delete WebPort.windows[id];
    if (WebPort.press && WebPort.press.id === id) WebPort.press = null;
    if (WebPort.drag && WebPort.drag.id === id) WebPort.drag = null;
  },

  webport_title__deps: ['$WebPort'],
  webport_title: function(id, title) {
    var win = WebPort.windows[id];
    if (!win) return;
    win.canvas.setAttribute('aria-label', UTF8ToString(title));
    if (win.frame) win.frame.querySelector('[data-caption]').textContent = UTF8ToString(title);
    if (win.ax) win.ax.setAttribute('aria-label', UTF8ToString(title));
  },

  webport_size__deps: ['$WebPort'],
  webport_size: function(id, w, h, density) {
    var win = WebPort.windows[id];
    if (!win) return;
    win.w = w;
    win.h = h;
    win.density = density;
    win.canvas.width = w * density;
    win.canvas.height = h * density;
    WebPort.place(win);
  },

  webport_show__deps: ['$WebPort'],
  webport_show: function(id, shown) {
    var win = WebPort.windows[id];
    if (!win) return;
    if (shown) WebPort.place(win);
    win.canvas.style.display = shown ? 'block' : 'none';
    if (win.frame) win.frame.style.display = win.canvas.style.display;
    if (win.ax) win.ax.style.display = win.canvas.style.display;
    if (!shown && WebPort.press && WebPort.press.id === id) WebPort.press = null;
  },

  webport_z__deps: ['$WebPort'],
  webport_z: function(id, z) {
    var win = WebPort.windows[id];
    if (!win) return;
    win.canvas.style.zIndex = z;
    if (win.frame) win.frame.style.zIndex = z;
    if (win.ax) win.ax.style.zIndex = z;
  },

  webport_put__deps: ['$WebPort'],
  webport_put: function(id, rgba, dx, dy, dw, dh) {
    var win = WebPort.windows[id];
    if (!win) return;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, dw * dh * 4);
    win.canvas.getContext('2d').putImageData(new ImageData(bytes, dw, dh), dx, dy);
  },

  webport_drag__deps: ['$WebPort'],
  webport_drag: function(id, x, y) {
    var win = WebPort.windows[id];
    if (!win) return;
    var r = win.canvas.getBoundingClientRect();
    var d = {id: id, dx: (x + 0.5) * r.width / (win.w || 1), dy: (y + 0.5) * r.height / (win.h || 1), armed: true};
    var finger = WebPort.finger;
    if (finger) {
      // A finger: the drag waits for the long press, counted from the finger's touch.
      d.armed = false;
      d.x = finger.x;
      d.y = finger.y;
      d.timer = setTimeout(function() {
        if (WebPort.drag === d) d.armed = true;
      }, Math.max(0, WebPort.longPress - (performance.now() - finger.at)));
    }
    WebPort.drag = d;
    WebPort.press = null;
  },

  webport_application__deps: ['$WebPort'],
  webport_application: function(title, icon, dw, dh) {
    var t = UTF8ToString(title);
    if (t) document.title = t;
    if (!icon || !dw || !dh) return;
    var c = document.createElement('canvas');
    c.width = dw;
    c.height = dh;
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.slice(icon, icon + dw * dh * 4)), dw, dh), 0, 0);
    // Encoded as a picture while the program goes on (it is set at start-up, before the splash):
    // the same picture as the canvas's toDataURL gives, without the wait for it.
    var asked = ++WebPort.iconAsked;
    c.toBlob(function(png) {
      if (!png) return;
      var reader = new FileReader();
      reader.onload = function() {
        if (asked !== WebPort.iconAsked) return; // a later icon was asked for meanwhile
        var link = document.querySelector('link[rel="icon"]');
        if (!link) {
          link = document.createElement('link');
          link.rel = 'icon';
          document.head.appendChild(link);
        }
        link.href = reader.result;
        WebPort.icon = link.href;
        document.querySelectorAll('.zoravel-title img').forEach(function(img) {
          img.src = WebPort.icon;
          img.style.visibility = '';
        });
      };
      reader.readAsDataURL(png);
    }, 'image/png');
  },

  webport_next_event__deps: ['$WebPort'],
  webport_next_event: function(out) {
    var e = WebPort.queue.shift();
    if (!e) return 0;
    var i = out >> 2;
    HEAP32[i] = e.type;
    HEAP32[i + 1] = e.id;
    HEAP32[i + 2] = e.button || 0;
    HEAP32[i + 3] = e.x || 0;
    HEAP32[i + 4] = e.y || 0;
    HEAP32[i + 5] = e.shift || 0;
    HEAP32[i + 6] = e.key || 0;
    HEAP32[i + 7] = e.repeat || 0;
    stringToUTF8(e.text || '', out + 32, 16);
    return 1;
  },

  webport_pending__deps: ['$WebPort'],
  webport_pending: function() { return WebPort.queue.length > 0 ? 1 : 0; },

  // Until the page has drawn a frame with what the canvases hold: the next animation frame's
  // drawing is done when a task queued from its callback runs. A hidden page draws none, so
  // the timer ends the wait there.
  webport_present__deps: ['$WebPort'],
  webport_present: function() {
    Asyncify.handleSleep(function(wakeUp) {
      var done = false, timer = 0;
      var go = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        wakeUp();
      };
      timer = setTimeout(go, 100);
      requestAnimationFrame(function() { setTimeout(go, 0); });
    });
  },

  webport_wait__deps: ['$WebPort'],
  webport_wait: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var done = function() {
        if (WebPort.wakeUp !== done) return;
        WebPort.wakeUp = null;
        clearTimeout(timer);
        wakeUp();
      };
      WebPort.wakeUp = done;
      timer = setTimeout(done, Math.max(0, ms));
    });
  },

  webport_box_open__deps: ['$WebPort'],
  webport_box_open: function(caption, text, kind, owner) {
    var box = WebPort.nextBox++;
    WebPort.boxes[box] = 0;
    WebPort.style();
    var d = document.createElement('dialog');
    d.className = 'zoravel-box';
    d.setAttribute('role', 'alertdialog');
    var escape = kind === 1 ? 7 : 1;
    var answer = function(value) {
      if (WebPort.boxes[box] !== 0) return;
      WebPort.boxes[box] = value;
      --WebPort.boxesOpen;
      delete WebPort.closers[box];
      d.close();
      d.remove();
      WebPort.wake();
    };
    // Moved by its title bar, as the window manager moves a box.
    var bar = WebPort.titleBar(UTF8ToString(caption), true, function() { answer(escape); }, function(e) {
      var r = d.getBoundingClientRect();
      var dx = e.clientX - r.left, dy = e.clientY - r.top;
      var move = function(m) {
        var t = m.changedTouches ? m.changedTouches[0] : m;
        if (!t) return;
        d.style.left = Math.round(Math.max(0, Math.min(t.clientX - dx, window.innerWidth - r.width))) + 'px';
        d.style.top = Math.round(Math.max(0, Math.min(t.clientY - dy, window.innerHeight - r.height))) + 'px';
      };
      var stop = function() {
        ['mousemove', 'touchmove'].forEach(function(n) { window.removeEventListener(n, move); });
        ['mouseup', 'touchend'].forEach(function(n) { window.removeEventListener(n, stop); });
      };
      ['mousemove', 'touchmove'].forEach(function(n) { window.addEventListener(n, move); });
      ['mouseup', 'touchend'].forEach(function(n) { window.addEventListener(n, stop); });
    });
    var title = bar.querySelector('[data-caption]');
    title.id = 'zoravel-box-caption-' + box;
    d.appendChild(bar);
    var client = document.createElement('div');
    client.className = 'zoravel-box-client';
    var line = document.createElement('div');
    line.className = 'zoravel-box-line';
    var svg = function(body) {
      return 'url("data:image/svg+xml,' + encodeURIComponent(
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">' + body + '</svg>') + '")';
    };
    // The box's icon: the question's speech balloon, the error's stop sign; none for a plain
    // message. A picture, so that it adds nothing to the box's text.
    var icons = {
      1: ['question', svg('<path d="M16 3C8.3 3 3 7.8 3 14c0 4.6 3 8.2 7.6 9.9L9 30l6.4-5.1c.2 0 .4 0 .6 0 ' +
                          '7.7 0 13-4.8 13-11S23.7 3 16 3z" fill="#fff" stroke="#7a7a7a" stroke-width="1.5"/>' +
                          '<text x="16" y="21" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="17" ' +
                          'fill="#1d3cd8" text-anchor="middle">?</text>')],
      2: ['stop', svg('<circle cx="16" cy="16" r="14" fill="#e0222a" stroke="#a4141a" stroke-width="1.5"/>' +
                      '<path d="M10.5 10.5l11 11M21.5 10.5l-11 11" stroke="#fff" stroke-width="4" stroke-linecap="round"/>')]
    };
    var icon = icons[kind];
    if (icon) {
      var sign = document.createElement('span');
      sign.dataset.icon = icon[0];
      sign.setAttribute('aria-hidden', 'true');
      sign.style.background = icon[1] + ' no-repeat';
      line.appendChild(sign);
    }
    var body = document.createElement('div');
    body.className = 'zoravel-box-text';
    body.textContent = UTF8ToString(text).replace(/\r\n/g, '\n');
    body.id = 'zoravel-box-text-' + box;
    line.appendChild(body);
    client.appendChild(line);
    d.setAttribute('aria-labelledby', title.id);
    d.setAttribute('aria-describedby', body.id);
    var ball = function(light, dark) {
      return svg('<defs><radialGradient id="g" cx="40%" cy="35%" r="65%"><stop offset="0" stop-color="' + light +
                 '"/><stop offset="1" stop-color="' + dark + '"/></radialGradient></defs>' +
                 '<circle cx="16" cy="16" r="13" fill="url(#g)" stroke="#6d6d6d" stroke-width="1.5"/>');
    };
    // The desktop's buttons: captions, their keys underlined, and their pictures; the first is
    // the default, which Enter presses and which has the focus first.
    var buttons = kind === 1 ?
      [['Yes', 'Y', 6, ball('#cfe3bd', '#6f9454')], ['No', 'N', 7, ball('#e2c2c2', '#995c5c')]] :
      [['OK', '', 1, svg('<path d="M26 5v13H11" fill="none" stroke="#5e7f3a" stroke-width="5"/>' +
                         '<path d="M3 18l10-9v18z" fill="#6f9a44"/>')]];
    var row = document.createElement('div');
    row.className = 'zoravel-box-buttons';
    var first = null;
    buttons.forEach(function(b, i) {
      var button = document.createElement('button');
      button.type = 'button';
      button.dataset.answer = b[2];
      var pic = document.createElement('i');
      pic.setAttribute('aria-hidden', 'true');
      pic.style.background = b[3] + ' center / 16px 16px no-repeat';
      button.appendChild(pic);
      var label = document.createElement('span');
      if (b[1]) {
        var key = document.createElement('u');
        key.textContent = b[0].slice(0, 1);
        label.appendChild(key);
        label.appendChild(document.createTextNode(b[0].slice(1)));
        button.setAttribute('aria-keyshortcuts', b[1]);
      } else {
        label.textContent = b[0];
      }
      button.appendChild(label);
      button.addEventListener('click', function() { answer(b[2]); });
      if (i === 0) {
        button.dataset.default = '1';
        button.autofocus = true;
        first = button;
      }
      row.appendChild(button);
    });
    client.appendChild(row);
    d.appendChild(client);
    // Esc, and the box's closing otherwise: No for a question, else OK. A button's key, alone or
    // with Alt, presses it.
    d.addEventListener('cancel', function(e) { e.preventDefault(); answer(escape); });
    // A browser that closes the box itself (its close watcher) has it answered as by Esc.
    d.addEventListener('close', function() { answer(escape); });
    // A press beside the buttons (on the game beneath, too) leaves the focus where it is.
    d.addEventListener('mousedown', function(e) {
      if (!e.target.closest('button')) e.preventDefault();
    });
    d.addEventListener('keydown', function(e) {
      // Tab and Shift+Tab go round the buttons, as in the desktop's box, not out to the browser.
      if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        var all = Array.from(row.querySelectorAll('button'));
        var at = all.indexOf(document.activeElement);
        all[(at + (e.shiftKey ? all.length - 1 : 1) + all.length) % all.length].focus();
        return;
      }
      if (e.ctrlKey || e.metaKey || e.repeat) return;
      var k = (e.key || '').toUpperCase();
      var hit = buttons.find(function(b) { return b[1] && b[1] === k; });
      if (hit) {
        e.preventDefault();
        answer(hit[2]);
      }
    });
    WebPort.closers[box] = function() { answer(escape); };
    document.body.appendChild(d);
    ++WebPort.boxesOpen;
    d.showModal();
    if (first) first.focus();
    // Whole pixels across and down, as a window is; centred on the window it belongs to (the
    // game window), within the page.
    var r = d.getBoundingClientRect();
    d.style.boxSizing = 'border-box';
    d.style.width = Math.ceil(r.width) + 'px';
    d.style.height = Math.ceil(r.height) + 'px';
    r = d.getBoundingClientRect();
    var on = WebPort.windows[owner];
    var cx = window.innerWidth / 2, cy = window.innerHeight / 2;
    if (on && on.canvas.style.display !== 'none') {
      var o = on.canvas.getBoundingClientRect();
      cx = o.left + o.width / 2;
      cy = o.top + o.height / 2;
    }
    d.style.left = Math.round(Math.max(0, Math.min(cx - r.width / 2, window.innerWidth - r.width))) + 'px';
    d.style.top = Math.round(Math.max(0, Math.min(cy - r.height / 2, window.innerHeight - r.height))) + 'px';
    return box;
  },

  webport_box_answer__deps: ['$WebPort'],
  webport_box_answer: function(box) {
    var a = WebPort.boxes[box] || 0;
    if (a) delete WebPort.boxes[box];
    return a;
  },

  webport_boxes_close__deps: ['$WebPort'],
  webport_boxes_close: function() {
    Object.keys(WebPort.closers).forEach(function(box) {
      var close = WebPort.closers[box];
      if (close) close();
    });
  },

  webport_place__deps: ['$WebPort'],
  webport_place: function(id, rel, x, y) {
    var win = WebPort.windows[id];
    if (!win) return;
    var to = WebPort.windows[rel];
    var left = 0, top = 0, scale = 1;
    if (to) {
      var r = to.canvas.getBoundingClientRect();
      left = r.left;
      top = r.top;
      scale = r.width / (to.w || 1);
    }
    win.moved = true;
    win.left = left + x * scale;
    win.top = top + y * scale;
    WebPort.place(win);
  },

  // The program has returned: its canvases are gone; the page says so and offers a new start.
  webport_ended__deps: ['$WebPort'],
  webport_ended: function() {
    // Its windows are gone, and with them what a save would read.
    WebPort.ended = true;
    var ended = document.getElementById('zoravel-ended');
    if (!ended) {
      ended = document.createElement('div');
      ended.id = 'zoravel-ended';
      ended.textContent = 'Zoravel has ended.';
      document.body.appendChild(ended);
    }
    // The windows' layer covers the page: it goes with them.
    WebPort.page().style.display = 'none';
    ended.style.display = 'flex';
    var again = ended.querySelector('button');
    if (again) again.focus();
  },

  // All the window's nodes in their order, or (changedOnly) those of them that changed.
  webport_ax_nodes__deps: ['$WebPort'],
  webport_ax_nodes: function(id, json, changedOnly) {
    var win = WebPort.mirror(id);
    if (!win) return;
    var nodes = JSON.parse(UTF8ToString(json));
    var keep = {};
    var w = win.w || 1, h = win.h || 1;
    nodes.forEach(function(node, i) {
      var el = WebPort.element(win, id, node);
      keep[node.id] = true;
      var set = function(name, value) {
        if (!value) el.removeAttribute(name);
        else if (el.getAttribute(name) !== value) el.setAttribute(name, value);
      };
      var b = node.bounds;
      var place = function(name, value) {
        if (el.style[name] !== value) el.style[name] = value;
      };
      place('left', (100 * b[0] / w) + '%');
      place('top', (100 * b[1] / h) + '%');
      place('width', (100 * b[2] / w) + '%');
      place('height', (100 * b[3] / h) + '%');
      // A text hidden on the screen still reads what it holds (a paused board reads Paused).
      var hidden = !(node.states & 2) && node.role !== 'status' && node.role !== 'text';
      if (el.hidden !== hidden) el.hidden = hidden;
      set('aria-description', node.description);
      set('aria-keyshortcuts', node.shortcut);
      if (node.role === 'button' || node.role === 'toggle') {
        if (el.textContent !== node.name) el.textContent = node.name;
        if (el.disabled !== !(node.states & 1)) el.disabled = !(node.states & 1);
        if (node.role === 'toggle') set('aria-pressed', (node.states & 8) ? 'true' : 'false');
      } else if (node.role === 'text') {
        set('aria-label', node.name);
        var lines = node.text ? node.text.split('\n') : [];
        while (el.children.length > lines.length) el.lastChild.remove();
        lines.forEach(function(line, n) {
          var li = el.children[n] || el.appendChild(document.createElement('li'));
          if (li.textContent !== line) li.textContent = line;
        });
      } else if (node.role === 'status') {
        set('aria-label', node.name);
      } else {
        set('aria-label', node.name);
        if (node.role === 'label' && el.textContent !== node.text) el.textContent = node.text;
      }
      if (!changedOnly && win.ax.children[i] !== el) win.ax.insertBefore(el, win.ax.children[i] || null);
    });
    if (changedOnly) return;
    Object.keys(win.nodes).forEach(function(n) {
      if (!keep[n]) {
        win.nodes[n].remove();
        delete win.nodes[n];
      }
    });
  },

  webport_ax_focus__deps: ['$WebPort'],
  webport_ax_focus: function(id, node) {
    var win = WebPort.windows[id];
    var el = win && win.nodes && win.nodes[node];
    if (!el || WebPort.boxesOpen || document.activeElement === el) return;
    if (el.tabIndex < 0 && el.tagName !== 'BUTTON') el.tabIndex = -1;
    WebPort.focusing = true;
    el.focus({preventScroll: true});
    WebPort.focusing = false;
  },

  webport_ax_inert__deps: ['$WebPort'],
  webport_ax_inert: function(id, inert) {
    var win = WebPort.windows[id];
    if (win && win.ax) win.ax.inert = !!inert;
  },

  webport_ax_announce__deps: ['$WebPort'],
  webport_ax_announce: function(id, text) {
    var win = WebPort.windows[id];
    if (!win || !win.nodes) return;
    var bar = Object.values(win.nodes).find(function(el) { return el.dataset.role === 'status'; });
    if (bar) bar.textContent = UTF8ToString(text);
  },

  webport_memory: function() {
    return (navigator.deviceMemory || 0) * 1073741824;
  },

  webport_group_separator: function(out, size) {
    var sep = ',';
    try {
      var part = new Intl.NumberFormat().formatToParts(1234567).find(function(p) { return p.type === 'group'; });
      if (part) sep = part.value;
    } catch (e) {}
    stringToUTF8(sep, out, size);
    return 1;
  },

  webport_measure__deps: ['$WebPort'],
  webport_measure: function(family, size, style, text, out) {
    var m = WebPort.metrics(UTF8ToString(family), size, style, UTF8ToString(text));
    HEAP32.set(m, out >> 2);
  },

  // Text drawn on a scratch canvas at the surface's ratio and put over the surface's pixels:
  // crisp, every device pixel the glyphs cover at least half taken in the colour, as unsmoothed
  // glyphs are.
  webport_text__deps: ['$WebPort'],
  webport_text: function(pixels, dw, dh, ratio, x, y, family, size, style, pixel, text, l, t, r, b) {
    var x0 = Math.max(l * ratio, 0), y0 = Math.max(t * ratio, 0);
    var x1 = Math.min(r * ratio, dw), y1 = Math.min(b * ratio, dh);
    if (x1 <= x0 || y1 <= y0) return;
    var fam = UTF8ToString(family), s = UTF8ToString(text);
    var m = WebPort.metrics(fam, size, style, s);
    var heap = HEAPU32, base = pixels >> 2;
    var w = x1 - x0;
    var font = WebPort.font(fam, size, style);
    // Each character is drawn alone at a whole pixel: where no two of them touch the same
    // pixel, the text's ink is theirs put together. A character's ink is kept once it is drawn
    // a second time (a clock's digits); a text of characters new to the font is drawn whole.
    var known = true, seen = WebPort.seen || (WebPort.seen = new Set());
    if (seen.size >= WebPort.cacheLimit) seen.clear();
    for (var ch of s) {
      var key = ratio + '\n' + font + '\n' + ch;
      if (!seen.has(key)) {
        seen.add(key);
        known = false;
      }
    }
    if (known && !(style & 4)) {
      var marks = new Uint8Array(w * (y1 - y0)), apart = true, at = x, laid = [];
      for (var ch of s) {
        var g = WebPort.glyph(fam, size, style, ratio, ch);
        if (!g) { apart = false; break; }
        var px = at * ratio - x0, py = (y + m[2]) * ratio - y0;
        for (var k = 0; k < g.touched.length && apart; k += 2) {
          var tx = px + g.touched[k], ty = py + g.touched[k + 1];
          if (tx < 0 || ty < 0 || tx >= w || ty >= y1 - y0) continue;
          if (marks[ty * w + tx]) apart = false;
          else marks[ty * w + tx] = 1;
        }
        laid.push(g, px, py);
        at += WebPort.step(font, ch);
      }
      if (apart) {
        for (var n = 0; n < laid.length; n += 3) {
          var ink = laid[n].ink, gx = laid[n + 1], gy = laid[n + 2];
          for (var k = 0; k < ink.length; k += 2) {
            var ix = gx + ink[k], iy = gy + ink[k + 1];
            if (ix >= 0 && iy >= 0 && ix < w && iy < y1 - y0) heap[base + (y0 + iy) * dw + x0 + ix] = pixel;
          }
        }
        return;
      }
    }
    var ctx = WebPort.context();
    var c = ctx.canvas;
    if (c.width < x1 - x0) c.width = x1 - x0;
    if (c.height < y1 - y0) c.height = y1 - y0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, x1 - x0, y1 - y0);
    ctx.setTransform(ratio, 0, 0, ratio, -x0, -y0);
    ctx.font = font;
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#000';
    var at = x, i = 0, steps = WebPort.advances(ctx, s);
    for (var ch of s) {
      ctx.fillText(ch, at, y + m[2]);
      at += steps[i++];
    }
    if (style & 4) {
      var thick = Math.max(1, Math.round(size / 14));
      ctx.fillRect(x, y + m[2] + 1, m[0], thick);
    }
    var ink = ctx.getImageData(0, 0, x1 - x0, y1 - y0).data;
    for (var j = 0; j < y1 - y0; ++j) {
      var row = base + (y0 + j) * dw + x0;
      for (var i = 0; i < w; ++i)
        if (ink[4 * (j * w + i) + 3] >= 128) heap[row + i] = pixel;
    }
  }
});
