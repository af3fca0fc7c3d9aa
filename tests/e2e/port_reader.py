"""A screen reader's client reads the Qt port's small client through AT-SPI.

Run by test_port_screen_reader.sh with Debian's /usr/bin/python3 (pyatspi): PID WINDOW LOG, the
client's process, its main window's X id (focused) and the file where the client prints.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID, WINDOW, LOG = int(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = 0
heard = []  # (event type, source role, source name, detail, data)


def check(what, ok):
    global failures
    print(f"ok: {what}" if ok else f"FAIL: {what}", file=sys.stdout if ok else sys.stderr, flush=True)
    failures += 0 if ok else 1
    return ok


def wait_for(seconds, probe):
    deadline = time.monotonic() + seconds
    while True:
        ctx = GLib.MainContext.default()
        while ctx.pending():
            ctx.iteration(False)
        try:
            value = probe()
        except Exception:
            value = None
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.03)


def on_event(event):
    try:
        heard.append((event.type, event.source.getRoleName(), event.source.name, event.detail1, event.any_data))
    except Exception:
        pass


def window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            for w in app:
                if w is not None and w.name == "Port client" and pyatspi.STATE_SHOWING in w.getState().getStates():
                    return w
    return None


def key(k):
    subprocess.run(["xdotool", "key", "--window", WINDOW, k], check=True, timeout=10)


def said(line):
    return wait_for(3, lambda: line in open(LOG, encoding="utf-8").read().splitlines())


def main():
    for kind in ("object:text-changed", "object:state-changed:checked", "object:state-changed:showing"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    win = wait_for(15, window)
    if not check("the main window is in the tree", win is not None):
        return
    check("it is a frame", win.getRoleName() == "frame")
    nodes = list(win)
    check("its nodes in order", [(n.getRoleName(), n.name) for n in nodes] ==
          [("push button", "Start New"), ("check box", "Pause"), ("text", "Check board"), ("status bar", "Messages")])
    start, pause, board, bar = nodes
    check("each knows its parent", all(n.parent == win and n.getIndexInParent() == i for i, n in enumerate(nodes)))
    st = lambda n: set(n.getState().getStates())
    check("Start New is enabled and focusable", {pyatspi.STATE_ENABLED, pyatspi.STATE_FOCUSABLE} <= st(start))
    check("Start New's shortcut", start.queryAction().getKeyBinding(0) == "S")
    check("Pause is not checked at first", pyatspi.STATE_CHECKED not in st(pause))
    check("the board has the focus", wait_for(3, lambda: pyatspi.STATE_FOCUSED in st(board)))
    check("the board is not editable", pyatspi.STATE_EDITABLE not in st(board))
    check("the status bar does not show", pyatspi.STATE_SHOWING not in st(bar))
    text = board.queryText()
    check("the board's text", text.getText(0, -1) == "Row 1: Penguin.")
    x, y = [int(v) for v in subprocess.run(["xdotool", "getwindowgeometry", WINDOW], capture_output=True, text=True,
                                           check=True).stdout.split("Position: ")[1].split()[0].split(",")]
    ext = text.getCharacterExtents(1, pyatspi.DESKTOP_COORDS)
    check(f"a character's place on the screen {tuple(ext)}", tuple(ext) == (x + 12 + 120 // 15, y + 72, 120 // 15, 18))
    check("the line's place", tuple(text.getRangeExtents(0, 15, pyatspi.DESKTOP_COORDS)) == (x + 12, y + 72, 120, 18))

    start.queryAction().doAction(0)
    check("the action reaches the client", said("action 1"))
    key("t")
    check("the new line is told as an insertion",
          wait_for(3, lambda: any(e[0] == "object:text-changed:insert" and e[2] == "Check board" and e[4] == "\nRow 2: Snail."
                                  for e in heard)))
    key("p")
    check("Pause is told checked", wait_for(3, lambda: any(e[0] == "object:state-changed:checked" and e[2] == "Pause"
                                                          and e[3] == 1 for e in heard)))
    check("and reads checked", pyatspi.STATE_CHECKED in st(pause))
    key("a")
    check("the announcement shows as a notification",
          wait_for(3, lambda: any(e[0] == "object:state-changed:showing" and e[1] == "notification" and e[2] == "Penguin, 1."
                                  for e in heard)))


main()
print("1 passed, 0 failed" if failures == 0 else f"0 passed, 1 failed ({failures} checks failed)")
sys.exit(0 if failures == 0 else 1)
