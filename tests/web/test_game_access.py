#!/usr/bin/env python3
"""The game in its page as a screen reader gets it: Chromium's own accessibility tree over the
DevTools protocol (Accessibility.getFullAXTree). Names, roles and states of the buttons, the
animals with their keys, the clock and the best time, the check board as a list, the polite
live region's announcements, the answer while it shows, and a whole game played by pressing
the tree's nodes, to the win and record messages as alert dialogs that take the focus and give
it back.

    test_game_access.py PAGE_DIR ASSETS_DIR"""
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import browser_page, check, outcome  # noqa: E402
from test_game_page import VIEW_H, VIEW_W, WATCH, Game  # noqa: E402

# The six animals in their numbers' order, as the game's description names them.
ANIMALS = ['penguin', 'red bird', 'butterfly', 'snail', 'striped fish', 'rabbit']


class Tree:
    def __init__(self, page):
        self.page = page
        self.nodes = []

    def read(self):
        every = self.page.call('Accessibility.getFullAXTree')['nodes']
        self.nodes = [n for n in every if not n.get('ignored')]
        # A text is read through the plain containers the tree leaves out, as a reader reads it.
        self.by_id = {n['nodeId']: n for n in every}
        return self

    @staticmethod
    def props(n):
        return {p['name']: p['value'].get('value') for p in n.get('properties', [])}

    def find(self, role, name=None):
        return [n for n in self.nodes if n['role']['value'] == role and
                (name is None or (n.get('name', {}).get('value') or '').lower() == name.lower())]

    def one(self, role, name):
        found = self.find(role, name)
        return found[0] if found else None

    def text(self, n):
        """The text of a node's static text beneath it."""
        out = []
        for c in n.get('childIds', []):
            child = self.by_id.get(c)
            if not child:
                continue
            if child['role']['value'] == 'StaticText':
                if not child.get('ignored'):
                    out.append(child.get('name', {}).get('value', ''))
            else:
                out.append(self.text(child))
        return ''.join(out)

    def items(self, name):
        lst = self.one('list', name)
        if not lst:
            return None
        return [self.text(self.by_id[c]) for c in lst.get('childIds', []) if c in self.by_id and
                self.by_id[c]['role']['value'] == 'listitem']

    def status(self):
        bar = self.find('status')
        return self.text(bar[0]) if bar else None

    def press(self, role, name):
        """Clicks the node's element, as a screen reader's press does."""
        n = self.one(role, name)
        if not n:
            return False
        obj = self.page.call('DOM.resolveNode', backendNodeId=n['backendDOMNodeId'])['object']
        self.page.call('Runtime.callFunctionOn', objectId=obj['objectId'], functionDeclaration='function () { this.click(); }')
        return True

    def focused(self):
        return [n for n in self.nodes if self.props(n).get('focused')]


def wait(tree, test, timeout=3):
    """Reads the tree until test(tree) holds; returns the last answer."""
    end = time.monotonic() + timeout
    while True:
        got = test(tree.read())
        if got or time.monotonic() > end:
            return got
        tree.page.pump(0.05)


def main():
    with browser_page(sys.argv[1], 'zoravel-webaccess.', VIEW_W, VIEW_H) as (page, origin, tmp):
        for domain in ('Runtime', 'Page', 'DOM', 'Accessibility'):
            page.call(f'{domain}.enable')
        page.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
        page.call('Emulation.setDeviceMetricsOverride', width=VIEW_W, height=VIEW_H, deviceScaleFactor=1, mobile=False)
        game = Game(page, tmp)
        game.load(f'{origin}/zoravel.html')
        tree = Tree(page).read()

        # ---- the window at rest
        start = tree.one('button', 'Start New')
        check(start is not None and Tree.props(start).get('keyshortcuts') == 'S' and not Tree.props(start).get('disabled'),
              'Start New is a button with its key S')
        pause = tree.one('button', 'Pause')
        check(pause is not None and Tree.props(pause).get('pressed') == 'false' and Tree.props(pause).get('disabled') is True
              and Tree.props(pause).get('keyshortcuts') == 'P', 'Pause is a toggle button, not pressed, disabled, key P')
        for k, name in enumerate(ANIMALS, 1):
            n = tree.one('button', name)
            check(n is not None and Tree.props(n).get('keyshortcuts') == str(k) and Tree.props(n).get('disabled') is True,
                  f'the animal {name} is a button with its key {k}, disabled before a game')
        for name, want in (('Time', '000'), ('Best time', '999')):
            n = tree.one('group', name)
            check(n is not None and tree.text(n) == want, f'{name} is labelled text: {tree.text(n) if n else None}')
        check(tree.items('Check board') == [], f'the check board is an empty list: {tree.items("Check board")}')
        bar = tree.find('status')
        check(len(bar) == 1 and Tree.props(bar[0]).get('live') == 'polite', 'the news is a polite live region')
        check(not tree.find('Canvas'), 'the canvases are not read, their mirror is')
        check(any(n for n in tree.focused() if n.get('name', {}).get('value') == 'Start New'),
              'the focus is on Start New, as on the window')

        # ---- the About window from the banner's node: the focus in it, the game out of reach
        tree.press('button', 'About Zoravel')
        ok = wait(tree, lambda t: [n for n in t.focused() if n['role']['value'] == 'button' and
                                   n.get('name', {}).get('value') == 'OK'])
        check(bool(ok), 'the About window opens with the focus on its OK button')
        check(tree.one('button', 'Start New') is None and tree.one('button', 'Penguin') is None,
              'the game window is out of the reader\'s reach while the About window shows')
        tree.press('button', 'OK')
        check(wait(tree, lambda t: t.one('button', 'OK') is None and t.one('button', 'Start New') is not None),
              'OK closes it, and the game window is back')

        # ---- a game through the tree's nodes
        tree.press('button', 'Start New')
        said = wait(tree, lambda t: t.status() if t.status() else None)
        check(said == 'New game, eight rows, 999 seconds.', f'the new game is announced: {said!r}')
        tree.read()
        check(not Tree.props(tree.one('button', 'Pause')).get('disabled') and
              not Tree.props(tree.one('button', 'Penguin')).get('disabled'), 'Pause and the animals are enabled')
        # The page cannot tell a screen reader's player from a sighted one: Tab goes between
        # the two buttons only, and the focus a reader follows goes with it.
        def focused_names(t):
            return [n.get('name', {}).get('value') for n in t.focused() if n['role']['value'] != 'RootWebArea']

        stops, before = [], focused_names(tree.read())
        for _ in range(3):
            page.key('Tab', 'Tab', 9)
            before = wait(tree, lambda t: focused_names(t) if focused_names(t) != before else None)
            stops.append(before)
        check(stops == [['Pause'], ['Start New'], ['Pause']], f'Tab from Start New: Pause, Start New, Pause: {stops}')
        page.key('z', 'KeyZ', 90, '', modifiers=3)
        shown = wait(tree, lambda t: (t.items('Answer') or [None])[0])
        names = [a.strip().lower() for a in shown.split(',')] if shown else []
        answer = [ANIMALS.index(a) + 1 for a in names if a in ANIMALS]
        check(len(set(answer)) == 4, f'the answer is read while it shows: {shown!r}')
        if len(answer) != 4:
            raise SystemExit(1)
        check(wait(tree, lambda t: t.items('Answer') == []), 'and is gone from the tree with the strip')

        row1 = answer[::-1]
        for k, a in enumerate(row1, 1):
            tree.read().press('button', ANIMALS[a - 1])
            want = f'{ANIMALS[a - 1]}, {k}.'
            said = wait(tree, lambda t: (t.status() or '').lower().startswith(want) and t.status())
            check(bool(said), f'entry {k} is announced: {said or tree.status()!r}')
        check(said and said.endswith('Row 1, 4 question marks.'), f'the scored row is announced: {said!r}')
        board = wait(tree, lambda t: t.items('Check board'))
        names = ', '.join(ANIMALS[a - 1] for a in row1)
        check(board is not None and len(board) == 1 and board[0].lower() == f'row 1: {names}. 4 question marks.',
              f'the board lists the row: {board}')

        tree.press('button', 'Pause')
        check(wait(tree, lambda t: Tree.props(t.one('button', 'Pause')).get('pressed') == 'true'), 'Pause is pressed')
        check(tree.items('Check board') == ['Paused'] and tree.status() == 'Paused.',
              f'the board reads Paused, and it is announced: {tree.items("Check board")}, {tree.status()!r}')
        tree.press('button', 'Pause')
        check(wait(tree, lambda t: Tree.props(t.one('button', 'Pause')).get('pressed') == 'false'), 'Pause is released')

        for a in answer:
            tree.read().press('button', ANIMALS[a - 1])
            page.settle(0.1)
        dialog = wait(tree, lambda t: t.find('alertdialog'), 5)
        check(bool(dialog) and dialog[0].get('name', {}).get('value') == 'Zoravel', 'the win message is an alert dialog')
        focus = tree.focused()
        check(any(n['role']['value'] == 'button' and n.get('name', {}).get('value') == 'OK' for n in focus),
              f'the focus is in the message, on OK: {[n.get("name", {}).get("value") for n in focus]}')
        check(bool(re.search(r'Congraulation! You Win The Game In \d+ Sec', tree.text(dialog[0]) if dialog else '')),
              'the dialog reads the win message')
        page.key('Enter', 'Enter', 13, '\r')
        game.box()
        dialog = wait(tree, lambda t: [d for d in t.find('alertdialog') if 'Another' in t.text(d)], 5)
        check(bool(dialog), 'the record message is an alert dialog')
        page.key('Enter', 'Enter', 13, '\r')
        check(wait(tree, lambda t: not t.find('alertdialog')), 'the messages are gone')
        back = page.eval('document.activeElement.closest(".zoravel-ax") !== null')
        check(back, 'the focus is back in the game window')
        board = tree.items('Check board')
        check(board is not None and len(board) == 2 and board[1].endswith('4 ticks.'), f'the board lists the win: {board}')
        check(wait(tree, lambda t: t.items('Answer') and t.items('Answer')[0].lower() == ', '.join(ANIMALS[a - 1] for a in answer)),
              f'the answer shows at the game\'s end: {tree.items("Answer")}')
        best = tree.one('group', 'Best time')
        check(best is not None and re.fullmatch(r'\d{3}', tree.text(best)) and tree.text(best) != '999',
              f'the best time reads the record: {tree.text(best) if best else None}')
        check(not page.errors, 'the page threw nothing: ' + '; '.join(page.errors))
    return outcome()


if __name__ == '__main__':
    sys.exit(main())
