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
      if (!win.moved) {
        win.left = snap(Math.max(0, (window.innerWidth - cw / dpr) / 2));
        win.top = snap(Math.max(0, (window.innerHeight - ch / dpr) / 2));
      } else {
        win.left = snap(win.left);
        win.top = snap(win.top);
      }
      c.style.left = win.left + 'px';
      c.style.top = win.top + 'px';
      c.style.width = (cw / dpr) + 'px';
      c.style.height = (ch / dpr) + 'px';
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
      if (d) {
        if (type === 3) {
          var win = WebPort.windows[d.id];
          if (win) {
            // Within the page: a window that fits stays whole in it, a larger one at its top-left.
            var r = win.canvas.getBoundingClientRect();
            win.moved = true;
            win.left = Math.max(0, Math.min(e.clientX - d.dx, window.innerWidth - r.width));
            win.top = Math.max(0, Math.min(e.clientY - d.dy, window.innerHeight - r.height));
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
    metrics: function(family, size, style, text) {
      var ctx = WebPort.context();
      ctx.font = WebPort.font(family, size, style);
      var m = ctx.measureText(text);
      var ascent = Math.round(m.fontBoundingBoxAscent), descent = Math.round(m.fontBoundingBoxDescent);
      var letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
      var average = Math.round(ctx.measureText(letters).width / letters.length);
      return [Math.round(m.width), ascent + descent, ascent, average];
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
  webport_create: function(id, splash, hint) {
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
    WebPort.page().appendChild(c);
    WebPort.windows[id] = {canvas: c, w: 0, h: 0, density: 1, moved: false};
  },

  webport_destroy__deps: ['$WebPort'],
  webport_destroy: function(id) {
    var win = WebPort.windows[id];
    if (!win) return;
    win.canvas.remove();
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
    if (win.ax) win.ax.style.display = win.canvas.style.display;
    if (!shown && WebPort.press && WebPort.press.id === id) WebPort.press = null;
  },

  webport_z__deps: ['$WebPort'],
  webport_z: function(id, z) {
    var win = WebPort.windows[id];
    if (!win) return;
    win.canvas.style.zIndex = z;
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
    WebPort.drag = {id: id, dx: (x + 0.5) * r.width / (win.w || 1), dy: (y + 0.5) * r.height / (win.h || 1)};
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
    var link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.href = c.toDataURL('image/png');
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
  webport_box_open: function(caption, text, kind) {
    var box = WebPort.nextBox++;
    WebPort.boxes[box] = 0;
    var d = document.createElement('dialog');
    d.className = 'zoravel-box';
    d.setAttribute('role', 'alertdialog');
    d.style.cssText = 'font: 11px Arial, sans-serif; background: #c0c0c0; color: #000; padding: 0;' +
      'border: 2px outset #fff; min-width: 200px; max-width: 480px;';
    var title = document.createElement('div');
    title.style.cssText = 'background: #000080; color: #fff; font-weight: bold; padding: 3px 6px;';
    title.textContent = UTF8ToString(caption);
    title.id = 'zoravel-box-caption-' + box;
    var body = document.createElement('div');
    body.style.cssText = 'padding: 12px 16px; white-space: pre-wrap;';
    body.textContent = UTF8ToString(text).replace(/\r\n/g, '\n');
    body.id = 'zoravel-box-text-' + box;
    d.setAttribute('aria-labelledby', title.id);
    d.setAttribute('aria-describedby', body.id);
    var row = document.createElement('div');
    row.style.cssText = 'text-align: center; padding: 0 12px 12px;';
    var answer = function(value) {
      if (WebPort.boxes[box] !== 0) return;
      WebPort.boxes[box] = value;
      --WebPort.boxesOpen;
      delete WebPort.closers[box];
      d.close();
      d.remove();
      WebPort.wake();
    };
    var buttons = kind === 1 ? [['Yes', 6], ['No', 7]] : [['OK', 1]];
    buttons.forEach(function(b, i) {
      var button = document.createElement('button');
      button.textContent = b[0];
      button.dataset.answer = b[1];
      button.style.cssText = 'font: 11px Arial, sans-serif; min-width: 75px; margin: 0 4px;';
      button.addEventListener('click', function() { answer(b[1]); });
      if (i === 0) button.autofocus = true;
      row.appendChild(button);
    });
    // Esc, and the box's closing otherwise: No for a question, else OK.
    d.addEventListener('cancel', function(e) { e.preventDefault(); answer(kind === 1 ? 7 : 1); });
    WebPort.closers[box] = function() { answer(kind === 1 ? 7 : 1); };
    d.appendChild(title);
    // The box's icon: the question mark of a question, the stop sign of an error; none else.
    // A picture, so that it adds nothing to the box's text.
    var svg = function(fill, glyph) {
      return 'url("data:image/svg+xml,' + encodeURIComponent(
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><circle cx="16" cy="16" r="15" fill="' + fill +
        '"/>' + glyph + '</svg>') + '")';
    };
    var icons = {
      1: ['question', svg('#0000c0', '<text x="16" y="23" font-family="Arial" font-weight="bold" font-size="20" ' +
                                     'fill="#fff" text-anchor="middle">?</text>')],
      2: ['stop', svg('#c00000', '<path d="M10 10L22 22M22 10L10 22" stroke="#fff" stroke-width="4"/>')]
    };
    var icon = icons[kind];
    if (icon) {
      var line = document.createElement('div');
      line.style.cssText = 'display: flex; align-items: center; padding-left: 12px;';
      var sign = document.createElement('span');
      sign.dataset.icon = icon[0];
      sign.setAttribute('aria-hidden', 'true');
      sign.style.cssText = 'flex: none; width: 32px; height: 32px; background: ' + icon[1] + ' no-repeat;';
      line.appendChild(sign);
      line.appendChild(body);
      d.appendChild(line);
    } else {
      d.appendChild(body);
    }
    d.appendChild(row);
    document.body.appendChild(d);
    ++WebPort.boxesOpen;
    d.showModal();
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

  webport_ax_nodes__deps: ['$WebPort'],
  webport_ax_nodes: function(id, json) {
    var win = WebPort.mirror(id);
    if (!win) return;
    var nodes = JSON.parse(UTF8ToString(json));
    var keep = {};
    var w = win.w || 1, h = win.h || 1;
    nodes.forEach(function(node, i) {
      var el = WebPort.element(win, id, node);
      keep[node.id] = true;
      var b = node.bounds;
      el.style.left = (100 * b[0] / w) + '%';
      el.style.top = (100 * b[1] / h) + '%';
      el.style.width = (100 * b[2] / w) + '%';
      el.style.height = (100 * b[3] / h) + '%';
      // A text hidden on the screen still reads what it holds (a paused board reads Paused).
      el.hidden = !(node.states & 2) && node.role !== 'status' && node.role !== 'text';
      var set = function(name, value) {
        if (value) el.setAttribute(name, value); else el.removeAttribute(name);
      };
      set('aria-description', node.description);
      set('aria-keyshortcuts', node.shortcut);
      if (node.role === 'button' || node.role === 'toggle') {
        if (el.textContent !== node.name) el.textContent = node.name;
        el.disabled = !(node.states & 1);
        if (node.role === 'toggle') el.setAttribute('aria-pressed', (node.states & 8) ? 'true' : 'false');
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
      if (win.ax.children[i] !== el) win.ax.insertBefore(el, win.ax.children[i] || null);
    });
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
    var ctx = WebPort.context();
    var c = ctx.canvas;
    if (c.width < x1 - x0) c.width = x1 - x0;
    if (c.height < y1 - y0) c.height = y1 - y0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, x1 - x0, y1 - y0);
    ctx.setTransform(ratio, 0, 0, ratio, -x0, -y0);
    ctx.font = WebPort.font(fam, size, style);
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#000';
    ctx.fillText(s, x, y + m[2]);
    if (style & 4) {
      var thick = Math.max(1, Math.round(size / 14));
      ctx.fillRect(x, y + m[2] + 1, m[0], thick);
    }
    var ink = ctx.getImageData(0, 0, x1 - x0, y1 - y0).data;
    var w = x1 - x0;
    var heap = HEAPU32, base = pixels >> 2;
    for (var j = 0; j < y1 - y0; ++j) {
      var row = base + (y0 + j) * dw + x0;
      for (var i = 0; i < w; ++i)
        if (ink[4 * (j * w + i) + 3] >= 128) heap[row + i] = pixel;
    }
  }
});
