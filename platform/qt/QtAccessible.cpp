/*
 * Presents a window's nodes to Qt's accessibility as a flat tree: the window is the parent, its
 * nodes are the children, and the status bar's messages are notifications beneath the bar.
 * SetNodes replaces the list but keeps one QObject for a node id that stays. Qt gets an interface
 * to such an object from the factory, and that interface looks its node up again at each question.
 * Changed compares a node with what was last told of it and sends events for the difference. A
 * reader's requests go the other way, queued and then passed to the client.
 */
#include "platform/qt/QtAccessible.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtWindow.h"
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <algorithm>

using core::TAccessibleNode;
using core::TAccessibleRole;

namespace {

// The port whose client hears of a screen reader coming or going. While it is null the reader's
// state is still tracked, but told to nobody.
TQtPort *g_port = nullptr;
bool g_readerActive = false;

std::function<void(QAccessibleEvent *)> &listener()
{
    static std::function<void(QAccessibleEvent *)> l;
    return l;
}

// Lets callers skip events that nobody would hear. An installed listener counts even with no
// reader active.
bool listening() { return QAccessible::isActive() || listener(); }

// The listener gets the event before Qt does. The event is the caller's temporary, so a listener
// must not keep the pointer after it returns.
void send(QAccessibleEvent &&event)
{
    if (listener())
        listener()(&event);
    QAccessible::updateAccessibility(&event);
}

QString qs(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The roles whose text can be read: they alone offer the text interface and a Value, and they
// alone are read out as part of a dialog.
bool hasText(TAccessibleRole r) { return r == TAccessibleRole::Label || r == TAccessibleRole::ReadOnlyText; }

// One node of a window, as Qt's bridge meets it.
class NodeObject : public QObject {
public:
    NodeObject(TQtWindow *window, uint32_t id) : QObject(window), window(window), id(id) {}
    TQtWindow *const window;
    const uint32_t id;
    // Looked up by id at each call, because SetNodes replaces the entries and a kept pointer would
    // dangle. Null once the window no longer lists the node.
    const TAccessibleNode *node() const { return window->Access().Node(id); }
};

// One of the status bar's last messages: each has its own notification, so that one still
// unread keeps its words. They are not among the bar's children: a walk of the window meets the
// bar alone, and neither shows.
class NoteObject : public QObject {
public:
    explicit NoteObject(NodeObject *bar) : QObject(bar) {}
    // The cast holds because the constructor takes only a NodeObject as parent. That parent also
    // owns the note, so a note goes when its bar's object is deleted.
    NodeObject *bar() const { return static_cast<NodeObject *>(parent()); }
    QString said;
};
// The size of the ring Announce goes round: the fifth message reuses the object of the first,
// whose words are then lost.
constexpr int KeptNotes = 4;

// Only the corner is mapped to the screen; the width and height are taken over as they are.
QRect globalRect(const TQtWindow *w, const core::TRect &r)
{
    return QRect(w->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
}

// What a dialog's nodes read, buttons and pictures aside: their names, and their texts where
// those say more, each a phrase of its own.
QString dialogReading(const TQtWindowAccess &access)
{
    QStringList parts;
    for (QObject *o : access.Objects()) {
        const TAccessibleNode *n = static_cast<NodeObject *>(o)->node();
        if (!n || !hasText(n->Role))
            continue;
        const QString name = qs(n->Name);
        QString said = qs(n->Text);
        // Line breaks become spaces before the comparison, so a name "Top score" and a text
        // "Top\nscore" count as the same and are read once. With the name "Score" and the text
        // "12" the phrase is "Score 12"; a blank text leaves the name alone.
        said.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (said.trimmed().isEmpty() || said == name)
            said = name;
        else if (!name.isEmpty())
            said = name + QLatin1Char(' ') + said;
        if (!said.trimmed().isEmpty())
            parts << said.simplified();
    }
    return parts.join(QLatin1Char(' '));
}

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(TQtWindow *w) : QAccessibleWidget(w, w->Style().Dialog ? QAccessible::Dialog : QAccessible::Window) {}
    // Nothing while the window is being destroyed (its last events are told from QWidget's own
    // destructor).
    TQtWindow *win() const { return dynamic_cast<TQtWindow *>(widget()); }
    // Empty while win() is null, so that the child methods below find no nodes in a window that is
    // being destroyed.
    const std::vector<QObject *> &nodes() const
    {
        static const std::vector<QObject *> none;
        return win() ? win()->Access().Objects() : none;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle().isEmpty() ? QCoreApplication::applicationName() : widget()->windowTitle();
        // A dialog's static texts are its description, so a reader can speak them along with its
        // title. Without a TQtWindow behind the widget the base class answers.
        if (t == QAccessible::Description && role() == QAccessible::Dialog && win())
            return dialogReading(win()->Access());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(nodes().size()); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && size_t(index) < nodes().size() ? QAccessible::queryAccessibleInterface(nodes()[size_t(index)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // Children are matched by their QObject, so the index agrees with child(). An interface to
        // an object outside the list gives -1.
        const auto it = std::find(nodes().begin(), nodes().end(), child->object());
        return it == nodes().end() ? -1 : int(it - nodes().begin());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The last of the shown nodes at the point: the core lists a control after what it lies over.
        QObject *hit = nullptr;
        // A later match overwrites an earlier one, so the loop must run to the end. The status bar
        // is left out whatever its bounds, since nothing of it shows. A disabled node can still be
        // hit.
        for (QObject *o : nodes())
            if (const TAccessibleNode *n = static_cast<NodeObject *>(o)->node();
                n && n->Role != TAccessibleRole::StatusBar && (n->States & core::asVisible) &&
                globalRect(static_cast<NodeObject *>(o)->window, n->Bounds).contains(x, y))
                hit = o;
        return hit ? QAccessible::queryAccessibleInterface(hit) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // The core's own focus flag decides here, whether or not the window is active;
        // NodeAccessible::state() also asks for an active window.
        for (QObject *o : nodes())
            if (const TAccessibleNode *n = static_cast<NodeObject *>(o)->node(); n && (n->States & core::asFocused))
                return QAccessible::queryAccessibleInterface(o);
        return nullptr;
    }
};

class NodeAccessible : public QAccessibleObject, public QAccessibleActionInterface, public QAccessibleTextInterface {
public:
    explicit NodeAccessible(NodeObject *o) : QAccessibleObject(o) {}
    NodeObject *nodeObject() const { return static_cast<NodeObject *>(object()); }
    // Returns a copy, so a method works on one consistent node. A node that is gone reads as a
    // default one, which spares the callers a null check.
    TAccessibleNode node() const
    {
        const TAccessibleNode *n = object() ? nodeObject()->node() : nullptr;
        return n ? *n : TAccessibleNode{};
    }

    // The object can outlive its entry for a moment, so both are checked. The base class comes
    // first: nodeObject() may be followed only while the object lives.
    bool isValid() const override { return QAccessibleObject::isValid() && nodeObject()->node(); }
    QWindow *window() const override { return nodeObject()->window->windowHandle(); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(nodeObject()->window); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QRect rect() const override { return globalRect(nodeObject()->window, node().Bounds); }

    // The casts matter: with several base classes each interface sits at its own address inside
    // the object, and the void pointer must be that of the one asked for. A status bar offers no
    // actions, and only roles with text offer the text interface.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        const TAccessibleNode n = node();
        if (t == QAccessible::ActionInterface && n.Role != TAccessibleRole::StatusBar)
            return static_cast<QAccessibleActionInterface *>(this);
        if (t == QAccessible::TextInterface && hasText(n.Role))
            return static_cast<QAccessibleTextInterface *>(this);
        return nullptr;
    }

    QAccessible::Role role() const override
    {
        switch (node().Role) {
        case TAccessibleRole::PushButton: return QAccessible::Button;
        // Qt's bridge has no toggle-button role: as a check box, its checked state is spoken.
        case TAccessibleRole::ToggleButton: return QAccessible::CheckBox;
        case TAccessibleRole::Graphic: return QAccessible::Graphic;
        case TAccessibleRole::Label: return QAccessible::StaticText;
        case TAccessibleRole::ReadOnlyText: return QAccessible::EditableText;
        case TAccessibleRole::StatusBar: return QAccessible::StatusBar;
        case TAccessibleRole::None: break;
        }
        return QAccessible::NoRole;
    }

    QString text(QAccessible::Text t) const override
    {
        const TAccessibleNode n = node();
        switch (t) {
        case QAccessible::Name: return qs(n.Name);
        case QAccessible::Description: return qs(n.Description);
        case QAccessible::Accelerator: return qs(n.Shortcut);
        case QAccessible::Value: return hasText(n.Role) ? qs(n.Text) : QString();
        default: return QString();
        }
    }

    QAccessible::State state() const override
    {
        const TAccessibleNode n = node();
        QAccessible::State s;
        const TQtWindow *w = nodeObject()->window;
        if (n.Role == TAccessibleRole::StatusBar) {
            // Returned at once, so that none of the flags below are set for the bar.
            s.invisible = true; // nothing of it shows
            return s;
        }
        s.disabled = !(n.States & core::asEnabled);
        s.invisible = !(n.States & core::asVisible) || !w->isVisible();
        s.focusable = bool(n.States & core::asFocusable);
        // The core keeps a focused node in an inactive window too; the reader is told of focus
        // only where the keyboard really goes.
        s.focused = (n.States & core::asFocused) && w->isActiveWindow();
        s.defaultButton = bool(n.States & core::asDefault);
        if (n.Role == TAccessibleRole::ToggleButton) {
            s.checkable = true;
            // A toggle's pressed flag serves as its checked state as well. Changed() reports both
            // bits together for the same reason.
            s.checked = s.pressed = bool(n.States & core::asPressed);
        } else if (n.States & core::asPressed) {
            s.pressed = true;
        }
        if (n.Role == TAccessibleRole::ReadOnlyText) {
            s.readOnly = true;
            s.editable = false;
        }
        return s;
    }

    // Both directions come from the one LabelFor field. If node 3 has LabelFor 7, asking node 3
    // for Label gives node 7, and asking node 7 for Labelled gives node 3. A node may have several
    // labels, and each is listed.
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> out;
        const TQtWindowAccess &access = nodeObject()->window->Access();
        const TAccessibleNode n = node();
        if ((match & QAccessible::Label) && n.LabelFor)
            if (QObject *o = access.ObjectOf(n.LabelFor))
                out.append({QAccessible::queryAccessibleInterface(o), QAccessible::Label});
        if (match & QAccessible::Labelled)
            for (QObject *o : access.Objects())
                if (const TAccessibleNode *other = static_cast<NodeObject *>(o)->node(); other && n.Id && other->LabelFor == n.Id)
                    out.append({QAccessible::queryAccessibleInterface(o), QAccessible::Labelled});
        return out;
    }

    // ---- the one action, and the focus for what takes it
    QStringList actionNames() const override
    {
        const TAccessibleNode n = node();
        QStringList names;
        if (n.HasAction)
            names << (n.Role == TAccessibleRole::ToggleButton ? toggleAction() : pressAction());
        if (n.States & core::asFocusable)
            names << setFocusAction();
        return names;
    }
    void doAction(const QString &name) override
    {
        const TAccessibleNode n = node();
        // Either name is taken for the one action, whichever of them actionNames() offered. A
        // disabled node takes neither the action nor the focus.
        const bool press = (name == pressAction() || name == toggleAction()) && n.HasAction;
        const bool focus = name == setFocusAction() && (n.States & core::asFocusable);
        if ((!press && !focus) || !(n.States & core::asEnabled))
            return;
        // The request is answered first: the action may open a modal window, and a screen reader
        // waiting for its answer could not read it.
        QPointer<NodeObject> o = nodeObject();
        // By the time this runs the node may be gone, disabled or without a client, so all of it
        // is checked again. The QPointer turns null if SetNodes has deleted the object meanwhile;
        // a plain pointer would dangle.
        QMetaObject::invokeMethod(
            qApp, [o, press] {
                const TAccessibleNode *now = o ? o->node() : nullptr;
                core::TPortClient *client = o ? o->window->Client() : nullptr;
                if (!now || !client || !(now->States & core::asEnabled))
                    return;
                if (press)
                    client->AccessibleAction(o->window->Id(), o->id);
                else
                    client->AccessibleFocus(o->window->Id(), o->id);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        const TAccessibleNode n = node();
        if ((name == pressAction() || name == toggleAction()) && n.HasAction && !n.Shortcut.empty())
            return {qs(n.Shortcut)};
        return {};
    }

    // ---- text: the whole of it, read-only, without a caret or selection
    QString currentText() const { return qs(node().Text); }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString t = currentText();
        // A negative or too large end means the end of the text, so 2 and -1 on "hello" give
        // "llo". This must come before the clamp, which needs an upper bound of at least 0. A
        // start beyond the end gives an empty string.
        if (endOffset < 0 || endOffset > t.size())
            endOffset = int(t.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return t.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(currentText().size()); }
    QRect characterRect(int offset) const override
    {
        const QString t = currentText();
        if (offset < 0 || offset >= t.size())
            return QRect();
        const int line = int(t.left(offset).count(QLatin1Char('\n')));
        // Offset 0 is kept apart because lastIndexOf reads a start of -1 as the last character and
        // would search the whole text.
        const qsizetype start = offset ? t.lastIndexOf(QLatin1Char('\n'), offset - 1) + 1 : 0;
        qsizetype end = t.indexOf(QLatin1Char('\n'), offset);
        if (end < 0)
            end = t.size();
        const QRect r = lineRect(line, int(t.count(QLatin1Char('\n'))) + 1);
        // The line's characters share its width; its line break is the last one's right edge.
        const qsizetype n = std::max<qsizetype>(end - start, 1);
        // A line break has an offset one past the line's last character, and is given that
        // character's rectangle.
        const qsizetype i = std::min(offset - start, n - 1);
        const int l = r.left() + int(r.width() * i / n), rr = r.left() + int(r.width() * (i + 1) / n);
        // QRect's corner points are inclusive, hence the -1. The max keeps a character at least
        // one pixel wide when the line is narrower than its count of characters.
        return QRect(QPoint(l, r.top()), QPoint(std::max(l, rr - 1), r.bottom()));
    }
    // The first character whose rectangle holds the point, or -1. Each step works out its line
    // afresh, so the cost grows with the square of the text's length.
    int offsetAtPoint(const QPoint &point) const override
    {
        const int n = characterCount();
        for (int i = 0; i < n; ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    // Line `line` of `lines` on the screen.
    QRect lineRect(int line, int lines) const
    {
        const TAccessibleNode n = node();
        core::TRect r;
        if (size_t(line) < n.Lines.size()) {
            r = n.Lines[size_t(line)];
        } else {
            const int h = n.Bounds.Height();
            // Without a measured line the bounds are shared out evenly. Each height is the
            // difference of two rounded edges, so the lines meet without gaps: a height of 10 in 3
            // lines gives tops 0, 3, 6 and heights 3, 3, 4.
            r = core::Bounds(n.Bounds.Left, n.Bounds.Top + h * line / lines, n.Bounds.Width(), h * (line + 1) / lines - h * line / lines);
        }
        return globalRect(nodeObject()->window, r);
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }
};

class NoteAccessible : public QAccessibleObject {
public:
    explicit NoteAccessible(NoteObject *note) : QAccessibleObject(note) {}
    NoteObject *note() const { return static_cast<NoteObject *>(object()); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(note()->bar()); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? note()->said : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
};

// The class name passed in is ignored: the node and note classes declare no Q_OBJECT, so their own
// names never reach Qt, and the casts tell them apart. Qt keeps the interface returned here; null
// leaves the object to other factories.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *n = dynamic_cast<NodeObject *>(object))
        return new NodeAccessible(n);
    if (auto *n = dynamic_cast<NoteObject *>(object))
        return new NoteAccessible(n);
    if (auto *w = dynamic_cast<TQtWindow *>(object))
        return new WindowAccessible(w);
    return nullptr;
}

class ReaderObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active == g_readerActive)
            return;
        // Set before the client is told, so that a client asking QtScreenReaderActive() from its
        // handler gets the new answer.
        g_readerActive = active;
        if (core::TPortClient *client = g_port ? g_port->Client() : nullptr)
            client->ScreenReaderChanged(active);
    }
};

} // namespace

struct TQtWindowAccess::Entry {
    TAccessibleNode now, told; // what the node is, and what the reader was last told of it
    NodeObject *object = nullptr;
    std::vector<NoteObject *> notes; // a status bar's
};

TQtWindowAccess::TQtWindowAccess(TQtWindow *window) : m_window(window) {}
// Defined here, where Entry is a complete type, as destroying the vector of entries needs.
TQtWindowAccess::~TQtWindowAccess() = default; // the objects are the window's children

// The pointer goes into m_entries and holds only until the next SetNodes. The same is true of what
// Node() returns.
TQtWindowAccess::Entry *TQtWindowAccess::find(uint32_t id)
{
    for (Entry &e : m_entries)
        if (e.now.Id == id)
            return &e;
    return nullptr;
}

const TAccessibleNode *TQtWindowAccess::Node(uint32_t id) const
{
    return const_cast<TQtWindowAccess *>(this)->find(id) ? &const_cast<TQtWindowAccess *>(this)->find(id)->now : nullptr;
}

QObject *TQtWindowAccess::ObjectOf(uint32_t id) const
{
    Entry *e = const_cast<TQtWindowAccess *>(this)->find(id);
    return e ? e->object : nullptr;
}

// Takes the whole new list in its order. A node that stays keeps its object, its notes and its
// told copy, so a reader's hold on it survives and Changed() can still find the difference; this
// method announces no changed content itself.
void TQtWindowAccess::SetNodes(std::vector<TAccessibleNode> nodes)
{
    std::vector<Entry> entries;
    for (TAccessibleNode &n : nodes) {
        if (n.Role == TAccessibleRole::None)
            continue;
        Entry e;
        if (Entry *old = find(n.Id)) {
            e = std::move(*old);
            // Marks the old entry as taken over. Entries that still have an object after the loop
            // are the ones that are gone, and only those are deleted below.
            old->object = nullptr;
        } else {
            e.object = new NodeObject(m_window, n.Id);
            e.told = n; // what it reads from the first is nothing to announce
        }
        // Moved last: the lookup and the told copy above still need the node.
        e.now = std::move(n);
        entries.push_back(std::move(e));
    }
    for (Entry &gone : m_entries)
        if (gone.object) {
            // Told before the delete, while the event can still refer to a live object. Deleting a
            // bar's object deletes its notes too.
            if (listening())
                send(QAccessibleEvent(gone.object, QAccessible::ObjectDestroyed));
            delete gone.object;
        }
    m_entries = std::move(entries);
    m_objects.clear();
    for (const Entry &e : m_entries)
        m_objects.push_back(e.object);
}

// Compares only the kinds of change named in `changes`. The told copy is brought up to date even
// when nobody listens, so a reader that starts later is not sent old differences.
void TQtWindowAccess::Changed(uint32_t id, uint8_t changes)
{
    Entry *e = find(id);
    if (!e)
        return;
    const TAccessibleNode &now = e->now;
    TAccessibleNode &told = e->told;
    const bool tell = listening();
    QObject *o = e->object;
    if ((changes & core::acName) && now.Name != told.Name) {
        told.Name = now.Name;
        if (tell)
            send(QAccessibleEvent(o, QAccessible::NameChanged));
    }
    if ((changes & core::acText) && now.Text != told.Text) {
        const QString before = qs(told.Text), after = qs(now.Text);
        told.Text = now.Text;
        // What changed after the part both share, as a removal and an insertion (what every
        // bridge passes on): a new animal on the board is told as ", Rabbit.", not the board.
        qsizetype same = 0;
        // "Score 12" becoming "Score 15" shares 7 characters, so "2" is removed and "5" inserted
        // at 7. Text merely added at the end gives an insertion alone.
        while (same < before.size() && same < after.size() && before[same] == after[same])
            ++same;
        if (tell && same < before.size())
            send(QAccessibleTextRemoveEvent(o, int(same), before.mid(same)));
        if (tell && same < after.size())
            send(QAccessibleTextInsertEvent(o, int(same), after.mid(same)));
    }
    if (changes & core::acState) {
        // Focus is masked out here and its old bit kept in the told copy, since it is reported on
        // its own under acFocus.
        const uint8_t flipped = uint8_t(now.States ^ told.States) & ~core::asFocused;
        told.States = uint8_t((told.States & core::asFocused) | (now.States & ~core::asFocused));
        if (tell && (flipped & core::asVisible))
            send(QAccessibleEvent(o, (now.States & core::asVisible) ? QAccessible::ObjectShow : QAccessible::ObjectHide));
        // Holds which states changed, not their new values; those the reader asks of state(),
        // which reads the current node.
        QAccessible::State changed;
        changed.disabled = bool(flipped & core::asEnabled);
        changed.checked = changed.pressed = bool(flipped & core::asPressed);
        changed.defaultButton = bool(flipped & core::asDefault);
        changed.focusable = bool(flipped & core::asFocusable);
        if (tell && (changed.disabled || changed.pressed || changed.defaultButton || changed.focusable))
            send(QAccessibleStateChangeEvent(o, changed));
    }
    if (changes & core::acFocus) {
        const bool focused = now.States & core::asFocused;
        told.States = uint8_t((told.States & ~core::asFocused) | (now.States & core::asFocused));
        // Not compared with the told copy, so a repeated notice sends the event again. In an
        // inactive window nothing is sent; Activated() makes up for it.
        if (tell && focused && m_window->isActiveWindow())
            send(QAccessibleEvent(o, QAccessible::Focus));
    }
}

void TQtWindowAccess::Announce(const QString &text)
{
    Entry *bar = nullptr;
    for (Entry &e : m_entries)
        if (e.now.Role == TAccessibleRole::StatusBar) {
            bar = &e;
            break;
        }
    if (!bar || text.isEmpty())
        return;
    const size_t i = size_t(m_nextNote);
    m_nextNote = (m_nextNote + 1) % KeptNotes;
    // The ring's position belongs to the window, not the bar, so a new bar may start in the
    // middle: with i at 2 its list grows to 3, and slots 0 and 1 stay null until their turn.
    if (bar->notes.size() <= i)
        bar->notes.resize(i + 1, nullptr);
    if (!bar->notes[i])
        bar->notes[i] = new NoteObject(bar->object);
    // The words must be in place before the event, since the reader asks the note's name in answer
    // to it.
    bar->notes[i]->said = text;
    if (listening())
        send(QAccessibleEvent(bar->notes[i], QAccessible::ObjectShow));
}

// Tells the focus that Changed() held back while the window was inactive. The first focused node
// ends the search.
void TQtWindowAccess::Activated()
{
    if (!listening())
        return;
    for (Entry &e : m_entries)
        if (e.now.States & core::asFocused) {
            e.told.States |= core::asFocused;
            send(QAccessibleEvent(e.object, QAccessible::Focus));
            return;
        }
}

void InstallQtAccessibility(TQtPort &port)
{
    // The latest port takes over at each call, while the factory and the observer are installed
    // only once for the process.
    g_port = &port;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
    // Static because Qt keeps the pointer after this call returns.
    static ReaderObserver observer;
    QAccessible::installActivationObserver(&observer);
    // Only the changes reach the observer, so the state at the start is read here. The client is
    // not told of it and has to ask.
    g_readerActive = QAccessible::isActive();
}

void ForgetQtAccessibility(TQtPort &port)
{
    // Compared first, so that an older port's end does not cut off a newer one that has taken its
    // place.
    if (g_port == &port)
        g_port = nullptr;
}

bool QtScreenReaderActive()
{
    return g_readerActive;
}

// Replaces the listener before it; an empty function removes it, and listening() then depends on
// Qt alone.
void SetAccessibleEventListener(std::function<void(QAccessibleEvent *)> listener_)
{
    listener() = std::move(listener_);
}
