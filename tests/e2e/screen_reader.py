"""A screen reader's client plays two games of the running game through AT-SPI.

The first game only through what the accessibility tree offers: the Start button's action, the
animals' actions, the board's text, the answer's text during the reveal key's moment, the
message boxes' buttons. The second with the keyboard alone (keys 1 to 6, S, Return, Ctrl+Q),
reading the board's text. Every scored row is checked against a count made here from the
answer. What a screen reader would be told is written to the transcript file as it happens.

Run by test_screen_reader.sh with Debian's /usr/bin/python3 (pyatspi): PID TRANSCRIPT.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

ANIMALS = ["Penguin", "Red bird", "Butterfly", "Snail", "Striped fish", "Rabbit"]
PID = int(sys.argv[1])
TRANSCRIPT = open(sys.argv[2], "w", encoding="utf-8")
failures = 0
heard = []  # (event type, source name, what it carries), as a screen reader is told


def log(*parts):
    print(f"[{time.strftime('%H:%M:%S')}]", *parts, flush=True)


def check(what, ok):
    global failures
    if ok:
        print(f"ok: {what}", flush=True)
    else:
        failures += 1
        print(f"FAIL: {what}", file=sys.stderr, flush=True)
    return ok


def fail_now(what):
    check(what, False)
    finish()


def finish():
    TRANSCRIPT.close()
    print("1 passed, 0 failed" if failures == 0 else f"0 passed, 1 failed ({failures} checks failed)")
    sys.exit(0 if failures == 0 else 1)


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def wait_for(seconds, probe):
    """Polls probe() (events handled between polls) until it gives something true."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        try:
            value = probe()
        except Exception:  # an object that went away while it was read
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(0.03)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "40", *keys], check=True, timeout=10)


# --- reading the tree ---

def role(acc):
    return acc.getRoleName()


def states(acc):
    return set(acc.getState().getStates())


def enabled(acc):
    return pyatspi.STATE_ENABLED in states(acc)


def text(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def descendants(acc):
    for c in children(acc):
        if c is None:
            continue
        yield c
        yield from descendants(c)


def find(root, role_name, name):
    for d in descendants(root):
        if role(d) == role_name and d.name == name:
            return d
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def game_window():
    app = application()
    if not app:
        return None
    for w in children(app):
        if w is not None and role(w) == "frame" and w.name == "Zoravel" and \
                pyatspi.STATE_SHOWING in states(w) and find(w, "push button", "Start New"):
            return w
    return None


def open_dialogs():
    app = application()
    return [w for w in children(app) if w is not None and role(w) in ("dialog", "alert")
            and pyatspi.STATE_SHOWING in states(w)] if app else []


def spoken(acc):
    """One line as a screen reader says an object: name, role, text, states, shortcut."""
    parts = [acc.name or "(no name)", role(acc)]
    try:
        t = text(acc)
        if t and t != acc.name:
            parts.append(repr(t))
    except NotImplementedError:
        pass
    st = states(acc)
    if pyatspi.STATE_ENABLED not in st and role(acc) not in ("label", "image", "frame", "dialog"):
        parts.append("unavailable")
    if pyatspi.STATE_PRESSED in st:
        parts.append("pressed")
    if pyatspi.STATE_FOCUSED in st:
        parts.append("focused")
    try:
        action = acc.queryAction()
        if action.nActions and action.getKeyBinding(0):
            parts.append("shortcut " + action.getKeyBinding(0))
    except NotImplementedError:
        pass
    return ", ".join(parts)


def dump(title, root):
    TRANSCRIPT.write(f"\n== {title} ==\n{spoken(root)}\n")
    for c in descendants(root):
        TRANSCRIPT.write("  " + spoken(c) + "\n")
    TRANSCRIPT.flush()


def on_event(event):
    src = event.source
    try:
        who = f"{src.name or '(no name)'} ({role(src)})"
    except Exception:
        who = "(gone)"
    detail = ""
    if event.type.startswith("object:text-changed"):
        detail = event.any_data
    elif event.type.startswith("object:state-changed"):
        detail = event.detail1
    heard.append((event.type, who, detail))
    TRANSCRIPT.write(f"{time.strftime('%H:%M:%S')} {event.type} {who} {detail!r}\n")
    TRANSCRIPT.flush()


# --- the game ---

def independent_count(answer, row):
    """Ticks: same animal, same place. Question marks: answer animals elsewhere."""
    ticks = sum(1 for a, r in zip(answer, row) if a == r)
    return ticks, len(set(answer) & set(row)) - ticks


SCORED = re.compile(r"^Row (\d+): ([^.]+)\. (.+)$")


def parse_marks(said):
    if said == "No marks.":
        return 0, 0
    m = re.fullmatch(r"(?:(\d+) ticks?)?(?:, )?(?:(\d+) question marks?)?\.", said)
    if not m or not said[:-1]:
        return None
    return int(m.group(1) or 0), int(m.group(2) or 0)


def board_lines(board):
    t = text(board)
    return t.split("\n") if t else []


def scored_row(board, n):
    """(animals, ticks, question marks) of row n once it is scored, or None."""
    lines = board_lines(board)
    if len(lines) < n:
        return None
    m = SCORED.match(lines[n - 1])
    if not m or int(m.group(1)) != n:
        return None
    marks = parse_marks(m.group(3))
    return (m.group(2).split(", "), *marks) if marks else None


def check_row(board, n, answer, row):
    got = wait_for(5, lambda: scored_row(board, n))
    if not check(f"row {n} is read from the board", got is not None):
        log("board:", repr(text(board)))
        return
    names, ticks, marks = got
    check(f"row {n} reads its animals {names}", names == [ANIMALS[a - 1] for a in row])
    want = independent_count(answer, row)
    check(f"row {n}: {ticks} ticks, {marks} question marks, counted here {want}", (ticks, marks) == want)


def read_answer(answer_text):
    """The reveal key's moment, read from the Answer text; pressed again if it was missed."""
    for _ in range(10):
        key("ctrl+alt+z")
        shown = wait_for(1.0, lambda: text(answer_text))
        if shown:
            names = shown.split(", ")
            if check("the answer reads four animals", len(names) == 4 and all(n in ANIMALS for n in names)):
                return [ANIMALS.index(n) + 1 for n in names]
    fail_now("the Answer text never showed the answer")


def message(saying="", timeout=5):
    """The open message box whose text begins so: (dialog, its text, its first button)."""
    def probe():
        for dlg in open_dialogs():
            labels = [d.name for d in descendants(dlg) if role(d) == "label" and d.name]
            buttons = [d for d in descendants(dlg) if role(d) == "push button"]
            if labels and labels[0].startswith(saying):
                return dlg, labels[0], (buttons[0] if buttons else None)
        return None
    return wait_for(timeout, probe) or (None, None, None)


def press(acc):
    acc.queryAction().doAction(0)


def was_told(kind, who, carrying=lambda d: True):
    return wait_for(3, lambda: any(k == kind and w == who and carrying(d) for k, w, d in heard))


def main():
    for kind in ("object:text-changed", "object:state-changed:pressed", "object:state-changed:checked",
                 "object:state-changed:enabled", "object:state-changed:focused", "window:activate",
                 "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(on_event, kind)

    win = wait_for(15, game_window)
    if not win:
        fail_now("the game window is not in the accessibility tree")
    dump("the game window before the first game", win)

    table = [("push button", "Start New"), ("check box", "Pause"), ("push button", "About Zoravel"),
             ("push button", "Exit"), ("image", "Move handle"), ("label", "Time"), ("label", "Best time"),
             ("text", "Check board"), ("text", "Answer"),
             ("label", "The animal is right but not its position."),
             ("label", "All Correct both position and animal kind.")] + \
            [("push button", a) for a in ANIMALS]
    found = {t: find(win, *t) for t in table}
    for t, acc in found.items():
        check(f"{t[0]} {t[1]!r} is in the tree", acc is not None)
    if None in found.values():
        finish()
    legends = [d.name for d in descendants(win) if role(d) == "label" and d.name.startswith(("The animal", "All Correct"))]
    check("each legend is read once", len(legends) == 2)
    check("nothing unnamed in the window", all(d.name for d in descendants(win)))

    start = found[("push button", "Start New")]
    pause = found[("check box", "Pause")]
    board = found[("text", "Check board")]
    answer_text = found[("text", "Answer")]
    clock = found[("label", "Time")]
    best = found[("label", "Best time")]
    animal = {n + 1: found[("push button", a)] for n, a in enumerate(ANIMALS)}

    check("the board is empty before the first game", text(board) == "")
    check("Pause is unavailable before the first game", not enabled(pause))
    check("the animals are unavailable before the first game", not any(enabled(a) for a in animal.values()))
    check("Start New's description is its hint", start.description == "Click here to start a new game.")

    # --- first game, through the actions ---
    log("first game: Start New's action")
    press(start)
    check("the animals become available", wait_for(5, lambda: all(enabled(a) for a in animal.values())))
    check("Pause becomes available", enabled(pause))
    check("told: Penguin became available",
          was_told("object:state-changed:enabled", "Penguin (push button)", lambda d: d == 1))
    answer = read_answer(answer_text)
    log("answer read during the reveal:", answer)
    check("told: the answer appeared", was_told("object:text-changed:insert", "Answer (text)",
                                                lambda d: d == ", ".join(ANIMALS[a - 1] for a in answer)))
    check("the answer is gone from the Answer text after the moment", wait_for(3, lambda: text(answer_text) == ""))

    def enter(row):
        for a in row:
            press(animal[a])

    row1 = answer[::-1]
    enter(row1)
    check_row(board, 1, answer, row1)
    check("told: the row's marks, as they are added to the board",
          was_told("object:text-changed:insert", "Check board (text)",
                   lambda d: d.endswith(f"{ANIMALS[row1[3] - 1]}. 4 question marks.") and "Row" not in d))

    press(pause)
    check("paused: Pause reads pressed", wait_for(3, lambda: pyatspi.STATE_PRESSED in states(pause)))
    check("paused: the board reads Paused", wait_for(3, lambda: text(board) == "Paused"))
    check("paused: the animals are unavailable", not any(enabled(a) for a in animal.values()))
    check("told: Pause is checked", was_told("object:state-changed:checked", "Pause (check box)", lambda d: d == 1))
    dump("paused", win)
    press(pause)
    check("resumed: the board reads its row again", wait_for(3, lambda: scored_row(board, 1)))
    check("resumed: Pause is no longer pressed", pyatspi.STATE_PRESSED not in states(pause))

    outsiders = [a for a in range(1, 7) if a not in answer]
    row2 = [answer[0], outsiders[0], answer[3], outsiders[1]]
    enter(row2[:2])
    check("the row in progress reads its two animals",
          wait_for(3, lambda: board_lines(board)[-1:] == [f"Row 2: {ANIMALS[row2[0] - 1]}, {ANIMALS[row2[1] - 1]}."]))
    enter(row2[2:])
    check_row(board, 2, answer, row2)

    log("row 3: the answer")
    enter(answer)
    dlg, said, ok = message()
    if not check("a win message opens", dlg is not None and ok is not None):
        finish()
    check(f"the win message reads {said!r}", said.startswith("Congraulation! You Win The Game In "))
    won_seconds = int(re.search(r"In (\d+) Sec", said).group(1))
    check("the win message is captioned Zoravel", dlg.name == "Zoravel")
    check_row(board, 3, answer, answer)
    dump("the win message", dlg)
    press(ok)
    dlg2, said2, ok2 = message("Another Congraulation! You have broken the best time record")
    if check(f"the record message follows: {said2!r}", ok2 is not None):
        press(ok2)
    check("the messages are gone", wait_for(5, lambda: not open_dialogs()))
    check("the answer reads on the strip after the win",
          wait_for(3, lambda: text(answer_text) == ", ".join(ANIMALS[a - 1] for a in answer)))
    check("the best time reads the won time", text(best) == f"{won_seconds:03d}")
    check("over: Pause is unavailable", not enabled(pause))
    check("over: the animals are unavailable", not any(enabled(a) for a in animal.values()))
    log("won in", won_seconds, "s; the clock reads", text(clock))
    dump("after the first game", win)

    # --- second game, with the keyboard alone ---
    log("second game: the keyboard alone")
    key("s")
    check("S starts a game: the board is empty again", wait_for(5, lambda: text(board) == "" and enabled(animal[1])))
    answer = read_answer(answer_text)
    log("answer read during the reveal:", answer)
    wrong = [r for r in ([1, 2, 3, 4], [2, 3, 4, 5], [3, 4, 5, 6], [4, 5, 6, 1], [5, 6, 1, 2], [6, 1, 2, 3],
                         [1, 3, 5, 2], [2, 4, 6, 1], [6, 5, 4, 3]) if r != answer][:8]
    for n, row in enumerate(wrong, start=1):
        # Rows 3 and 6 on the keypad, the others on the main row.
        keys = [("KP_%d" if n in (3, 6) else "%d") % a for a in row]
        key(*keys)
        if n < 8:
            check_row(board, n, answer, row)
    dlg, said, _ = message()
    check("after the eighth row the loss message reads",
          dlg is not None and said == "You lost! There is no free step left")
    check_row(board, 8, answer, wrong[7])
    key("Return")
    check("Return dismisses it", wait_for(5, lambda: not open_dialogs()))
    check("the answer reads on the strip after the loss",
          wait_for(3, lambda: text(answer_text) == ", ".join(ANIMALS[a - 1] for a in answer)))
    check("eight rows on the board", len(board_lines(board)) == 8)
    dump("after the second game", win)
    log("Ctrl+Q leaves")
    key("ctrl+q")
    finish()


if __name__ == "__main__":
    main()
