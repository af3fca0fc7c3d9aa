// The screen reader's view of the windows, through Qt's accessibility bridge (AT-SPI on Linux).
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/QtAccess.h"
#include "platform/Seams.h"
#include "platform/qt/QtConvert.h"
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>

namespace {

struct Entry {
    TAccessibleDescription description;
    quint64 order = 0; // order of description: the reading order within the window
};

// What a screen reader was last able to read of a control, to tell it what changed.
struct Seen {
    QString name;
    QString text;
    bool pressed = false;
};

QHash<const TControl *, Entry> &entries()
{
    static QHash<const TControl *, Entry> e;
    return e;
}

QHash<const TControl *, Seen> &seen()
{
    static QHash<const TControl *, Seen> s;
    return s;
}

// The widgets of the controls whose changes are still to be told.
QList<QPointer<QWidget>> &pending()
{
    static QList<QPointer<QWidget>> p;
    return p;
}

bool g_flushPosted = false;
quint64 g_nextOrder = 0;

// Entries go with their control: a later control may be built at the same address.
void forgetOnDestruction(TControl *c)
{
    static QSet<const TControl *> watched;
    if (watched.contains(c))
        return;
    watched.insert(c);
    QObject::connect(AsWidget(c), &QObject::destroyed, [c] {
        watched.remove(c);
        entries().remove(c);
        seen().remove(c);
    });
}

// "&Start New" reads "Start New"; "&&" is a plain "&".
QString withoutAccelerator(const QString &caption, QString *key = nullptr)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            if (key && key->isEmpty() && caption.at(i) != QLatin1Char('&'))
                *key = caption.at(i).toUpper();
        }
        out += caption.at(i);
    }
    return out;
}

// The description given to the control, or what its kind reads as without one.
TAccessibleDescription describe(TControl *c)
{
    if (auto it = entries().constFind(c); it != entries().constEnd())
        return it->description;
    TAccessibleDescription d;
    if (auto *label = dynamic_cast<TLabel *>(c)) {
        d.Role = TAccessibleRole::Label;
        d.Name = withoutAccelerator(label->Caption());
        d.Text = [label] { return withoutAccelerator(label->Caption()); };
    } else if (auto *button = dynamic_cast<TButton *>(c)) {
        d.Role = TAccessibleRole::PushButton;
        d.Name = withoutAccelerator(button->Caption(), &d.Shortcut);
        d.Action = [button] { button->Click(); };
    } else if (auto *memo = dynamic_cast<TMemo *>(c)) {
        d.Role = TAccessibleRole::ReadOnlyText;
        d.Text = [memo] { return memo->Text(); };
    }
    return d;
}

Seen snapshot(TControl *c)
{
    const TAccessibleDescription d = describe(c);
    return {d.Name, d.Text ? d.Text() : QString(), d.Pressed && d.Pressed()};
}

// The controls of a window in the order a screen reader meets them.
QList<TControl *> readableControls(const TForm *form)
{
    QList<TControl *> described, others;
    for (TComponent *comp : form->Components()) {
        auto *c = dynamic_cast<TControl *>(comp);
        if (!c || AsWidget(c)->parentWidget() != AsWidget(form))
            continue;
        if (entries().contains(c)) {
            if (entries().value(c).description.Role != TAccessibleRole::None)
                described.append(c);
        } else if (describe(c).Role != TAccessibleRole::None) {
            others.append(c);
        }
    }
    std::stable_sort(described.begin(), described.end(),
                     [](TControl *a, TControl *b) { return entries().value(a).order < entries().value(b).order; });
    return described + others;
}

QString applicationTitle()
{
    return Application ? QString::fromStdString(Application->Title()) : QCoreApplication::applicationName();
}

// Where a window's news is spoken from: a status bar that holds the last messages as
// notifications. A screen reader speaks a notification as it shows, wherever the keyboard is,
// and one in a status bar without naming its role. Nothing of it is drawn or reviewed: neither
// shows, and the notifications are not among the bar's children, so a walk of the window meets
// the bar alone.
class NewsBar : public QObject {
public:
    explicit NewsBar(QWidget *form) : QObject(form) { setObjectName(QStringLiteral("News")); }
    // Each message has its own notification, so that one still unread keeps its words.
    static constexpr int Kept = 4;
    QObject *notes[Kept] = {};
    QString said[Kept];
    int next = 0;
};

class NewsNote : public QObject {
public:
    NewsNote(NewsBar *bar, int index) : QObject(bar), index(index) {}
    NewsBar *bar() const { return static_cast<NewsBar *>(parent()); }
    const int index;
};

struct News {
    std::function<QString()> ask;
    NewsBar *bar = nullptr;
};

QHash<const TForm *, News> &newsSources()
{
    static QHash<const TForm *, News> n;
    return n;
}

NewsBar *newsBarOf(const TForm *form)
{
    const auto it = newsSources().constFind(form);
    return it == newsSources().constEnd() ? nullptr : it->bar;
}

// A stop of Tab for a screen reader's player (SetAccessibleStop): a child of the window that
// paints nothing, so the window's own drawing shows through, and lets the mouse through.
class AccessibleStop : public QWidget {
public:
    AccessibleStop(TForm *form, TControl *after, TAccessibleDescription d) : QWidget(AsWidget(form)), after(after), description(std::move(d))
    {
        setObjectName(description.Name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        show();
    }
    TControl *const after;
    const TAccessibleDescription description;

protected:
    void paintEvent(QPaintEvent *) override {}
};

QList<AccessibleStop *> stopsOf(const TForm *form)
{
    QList<AccessibleStop *> out;
    for (QObject *o : AsWidget(form)->children())
        if (auto *stop = dynamic_cast<AccessibleStop *>(o))
            out.append(stop);
    return out;
}

bool g_readerActive = false;

// Tab reaches the stops only while a screen reader is active; one that had the focus gives it
// back to the control it follows.
void setReaderActive(bool active)
{
    g_readerActive = active;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *stop = dynamic_cast<AccessibleStop *>(w)) {
            const bool had = stop->window()->focusWidget() == stop;
            stop->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
            if (had && !active) {
                stop->clearFocus();
                if (AsWidget(stop->after)->focusPolicy() & Qt::TabFocus)
                    AsWidget(stop->after)->setFocus(Qt::TabFocusReason);
            }
        }
}

class ReaderObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { setReaderActive(active); }
};

// The window's children that are no controls of its own: its stops while Tab reaches them,
// then its news bar.
QList<QObject *> extraChildren(const TForm *form)
{
    QList<QObject *> out;
    for (AccessibleStop *stop : stopsOf(form))
        if (stop->focusPolicy() != Qt::NoFocus)
            out.append(stop);
    if (QObject *bar = newsBarOf(form))
        out.append(bar);
    return out;
}

class ControlAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ControlAccessible(TControl *c) : QAccessibleWidget(AsWidget(c)) {}
    explicit ControlAccessible(QWidget *w) : QAccessibleWidget(w) {}

    TControl *control() const { return ControlOf(widget()); }
    virtual TAccessibleDescription description() const { return describe(control()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && description().Text)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::Role role() const override
    {
        switch (description().Role) {
        case TAccessibleRole::PushButton: return QAccessible::Button;
        // Qt's bridge has no toggle-button role: as a check box, its checked state is spoken.
        case TAccessibleRole::ToggleButton: return QAccessible::CheckBox;
        case TAccessibleRole::Graphic: return QAccessible::Graphic;
        case TAccessibleRole::Label: return QAccessible::StaticText;
        case TAccessibleRole::ReadOnlyText: return QAccessible::EditableText;
        case TAccessibleRole::None: break;
        }
        return QAccessible::NoRole;
    }

    QString text(QAccessible::Text t) const override
    {
        const TAccessibleDescription d = description();
        switch (t) {
        case QAccessible::Name: return d.Name;
        case QAccessible::Description:
            return d.Description.isEmpty() ? QAccessibleWidget::text(QAccessible::Description) : d.Description;
        case QAccessible::Accelerator: return d.Shortcut;
        case QAccessible::Value: return d.Text ? d.Text() : QString();
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const TAccessibleDescription d = description();
        if (d.Role == TAccessibleRole::ToggleButton) {
            s.checkable = true;
            s.checked = s.pressed = d.Pressed && d.Pressed();
        }
        if (d.Role == TAccessibleRole::ReadOnlyText) {
            s.readOnly = true;
            s.editable = false;
        }
        if (auto *b = dynamic_cast<TButton *>(control()))
            s.defaultButton = b->Default();
        return s;
    }

    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> out;
        const TAccessibleDescription d = description();
        if ((match & QAccessible::Label) && d.LabelFor)
            out.append({QAccessible::queryAccessibleInterface(AsWidget(d.LabelFor)), QAccessible::Label});
        if ((match & QAccessible::Labelled) && control())
            for (auto it = entries().constBegin(); it != entries().constEnd(); ++it)
                if (it->description.LabelFor == control())
                    out.append({QAccessible::queryAccessibleInterface(AsWidget(const_cast<TControl *>(it.key()))), QAccessible::Labelled});
        return out;
    }

    // The inside of a control (a memo's editor) is the control itself here.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        QStringList names;
        const TAccessibleDescription d = description();
        if (d.Action)
            names << (d.Role == TAccessibleRole::ToggleButton ? toggleAction() : pressAction());
        if (widget()->focusPolicy() != Qt::NoFocus)
            names << setFocusAction();
        return names;
    }

    void doAction(const QString &name) override
    {
        const TAccessibleDescription d = description();
        if ((name == pressAction() || name == toggleAction()) && d.Action) {
            if (!widget()->isEnabled())
                return;
            // The request is answered first: the action may open a modal window, and a screen
            // reader waiting for its answer could not read it.
            QPointer<QWidget> c = widget();
            const auto action = d.Action;
            QMetaObject::invokeMethod(
                qApp, [c, action] {
                    if (c && c->isEnabled())
                        Guarded(action);
                },
                Qt::QueuedConnection);
        } else if (name == setFocusAction()) {
            QAccessibleWidget::doAction(name);
        }
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        const TAccessibleDescription d = description();
        if ((name == pressAction() || name == toggleAction()) && !d.Shortcut.isEmpty())
            return {d.Shortcut};
        return {};
    }

    // Text: the whole of it, read-only, without a caret or selection.
    QString currentText() const
    {
        const TAccessibleDescription d = description();
        return d.Text ? d.Text() : QString();
    }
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
        const qsizetype start = offset ? t.lastIndexOf(QLatin1Char('\n'), offset - 1) + 1 : 0;
        qsizetype end = t.indexOf(QLatin1Char('\n'), offset);
        if (end < 0)
            end = t.size();
        const QRect r = lineRect(line, int(t.count(QLatin1Char('\n'))) + 1);
        // The line's characters share its width; its line break is the last one's right edge.
        const qsizetype n = std::max<qsizetype>(end - start, 1);
        const qsizetype i = std::min(offset - start, n - 1);
        const int l = r.left() + int(r.width() * i / n), rr = r.left() + int(r.width() * (i + 1) / n);
        return QRect(QPoint(l, r.top()), QPoint(std::max(l, rr - 1), r.bottom()));
    }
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
        const TAccessibleDescription d = description();
        QRect local;
        if (d.LineRect) {
            local = ToQRect(d.LineRect(line));
        } else {
            const int h = widget()->height();
            local = QRect(0, h * line / lines, widget()->width(), h * (line + 1) / lines - h * line / lines);
        }
        return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }
};

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm *f) : QAccessibleWidget(AsWidget(f), roleOf(f)) {}

    static QAccessible::Role roleOf(TForm *f) { return f->BorderStyle() == bsDialog ? QAccessible::Dialog : QAccessible::Window; }

    TForm *form() const { return FormOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return form()->Caption().isEmpty() ? applicationTitle() : form()->Caption();
        if (t == QAccessible::Description && role() == QAccessible::Dialog)
            return dialogReading();
        return QAccessibleWidget::text(t);
    }

    // What a dialog's controls read, buttons aside: their names, and their texts where those
    // say more, each a phrase of its own.
    QString dialogReading() const
    {
        QStringList parts;
        for (TControl *c : readableControls(form())) {
            const TAccessibleDescription d = describe(c);
            if (d.Role == TAccessibleRole::PushButton || d.Role == TAccessibleRole::ToggleButton || d.Role == TAccessibleRole::Graphic)
                continue;
            QString said = d.Text ? d.Text() : QString();
            said.replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (said.trimmed().isEmpty() || said == d.Name)
                said = d.Name;
            else if (!d.Name.isEmpty())
                said = d.Name + QLatin1Char(' ') + said;
            if (!said.trimmed().isEmpty())
                parts << said.simplified();
        }
        return parts.join(QLatin1Char(' '));
    }

    int childCount() const override { return int(readableControls(form()).size() + extraChildren(form()).size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<TControl *> controls = readableControls(form());
        const QList<QObject *> extra = extraChildren(form());
        if (index >= controls.size() && index < controls.size() + extra.size())
            return QAccessible::queryAccessibleInterface(extra.at(index - controls.size()));
        return index >= 0 && index < controls.size() ? QAccessible::queryAccessibleInterface(AsWidget(controls.at(index))) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        const QList<TControl *> controls = readableControls(form());
        if (const qsizetype i = extraChildren(form()).indexOf(child->object()); i >= 0)
            return int(controls.size() + i);
        return int(controls.indexOf(ControlOf(child->object())));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<TControl *> controls = readableControls(form());
        // The topmost control at the point: later controls lie above earlier ones.
        TControl *hit = nullptr;
        for (TComponent *comp : form()->Components())
            if (auto *c = dynamic_cast<TControl *>(comp); c && controls.contains(c) && AsWidget(c)->isVisible() &&
                                                           QRect(AsWidget(c)->mapToGlobal(QPoint(0, 0)), AsWidget(c)->size()).contains(x, y))
                hit = c;
        return hit ? QAccessible::queryAccessibleInterface(AsWidget(hit)) : nullptr;
    }
};

class NewsBarAccessible : public QAccessibleObject {
public:
    explicit NewsBarAccessible(NewsBar *bar) : QAccessibleObject(bar) {}
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? QStringLiteral("Messages") : QString(); }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
};

class NewsNoteAccessible : public QAccessibleObject {
public:
    explicit NewsNoteAccessible(NewsNote *note) : QAccessibleObject(note) {}
    NewsNote *note() const { return static_cast<NewsNote *>(object()); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(note()->bar()); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? note()->bar()->said[note()->index] : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
};

void send(QAccessibleEvent &&event);

void announce(NewsBar *bar, const QString &message)
{
    const int i = bar->next;
    bar->next = (i + 1) % NewsBar::Kept;
    bar->said[i] = message;
    if (!bar->notes[i])
        bar->notes[i] = new NewsNote(bar, i);
    QAccessibleInterface *note = QAccessible::queryAccessibleInterface(bar->notes[i]);
    send(QAccessibleEvent(note, QAccessible::ObjectShow));
}

class StopAccessible : public ControlAccessible {
public:
    explicit StopAccessible(AccessibleStop *stop) : ControlAccessible(stop) {}
    TAccessibleDescription description() const override { return static_cast<AccessibleStop *>(widget())->description; }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *stop = dynamic_cast<AccessibleStop *>(object))
        return new StopAccessible(stop);
    if (auto *bar = dynamic_cast<NewsBar *>(object))
        return new NewsBarAccessible(bar);
    if (auto *note = dynamic_cast<NewsNote *>(object))
        return new NewsNoteAccessible(note);
    if (auto *c = ControlOf(object)) {
        forgetOnDestruction(c);
        seen().insert(c, snapshot(c));
        return new ControlAccessible(c);
    }
    if (auto *f = FormOf(object))
        return new FormAccessible(f);
    return nullptr;
}

void send(QAccessibleEvent &&event)
{
    if (const auto &listener = Seams().AccessibleEvent)
        listener(&event);
    QAccessible::updateAccessibility(&event);
}

void postFlush()
{
    if (!g_flushPosted && qApp) {
        g_flushPosted = true;
        QMetaObject::invokeMethod(qApp, [] { TellAccessibleChanges(); }, Qt::QueuedConnection);
    }
}

} // namespace

void TellAccessibleChanges()
{
    g_flushPosted = false;
    const QList<QPointer<QWidget>> widgets = std::exchange(pending(), {});
    for (const QPointer<QWidget> &w : widgets) {
        TControl *c = ControlOf(w);
        if (!c || !seen().contains(c))
            continue;
        const Seen before = seen().value(c);
        const Seen now = snapshot(c);
        seen().insert(c, now);
        if (now.name != before.name)
            send(QAccessibleEvent(w, QAccessible::NameChanged));
        if (now.text != before.text) {
            // What changed after the part both share, as a removal and an insertion (what every
            // bridge passes on): a new animal on the board is told as ", Rabbit.", not the board.
            qsizetype same = 0;
            while (same < before.text.size() && same < now.text.size() && before.text[same] == now.text[same])
                ++same;
            if (same < before.text.size())
                send(QAccessibleTextRemoveEvent(w, int(same), before.text.mid(same)));
            if (same < now.text.size())
                send(QAccessibleTextInsertEvent(w, int(same), now.text.mid(same)));
        }
        if (now.pressed != before.pressed) {
            QAccessible::State changed;
            changed.checked = true;
            changed.pressed = true;
            send(QAccessibleStateChangeEvent(w, changed));
        }
    }
    for (const News &n : newsSources())
        if (n.ask && n.bar)
            if (const QString said = n.ask(); !said.isEmpty())
                announce(n.bar, said);
}

void SetAccessibleNews(TForm *form, std::function<QString()> news)
{
    if (!form)
        return;
    News &n = newsSources()[form];
    n.ask = std::move(news);
    if (!n.bar) {
        n.bar = new NewsBar(AsWidget(form));
        QObject::connect(n.bar, &QObject::destroyed, [form] { newsSources().remove(form); });
    }
}

void AccessibleNewsDue(TForm *form)
{
    if (!form || !(QAccessible::isActive() || Seams().AccessibleEvent) || !newsSources().contains(form))
        return;
    postFlush();
}

void SetAccessibleDescription(TControl *control, TAccessibleDescription description)
{
    if (!control)
        return;
    forgetOnDestruction(control);
    entries().insert(control, {std::move(description), g_nextOrder++});
    // Part of building the window: what it reads from now on is nothing to announce.
    if (seen().contains(control))
        seen().insert(control, snapshot(control));
}

void HideFromAccessibility(TControl *control)
{
    SetAccessibleDescription(control, {});
}

void AccessibleChanged(TControl *control)
{
    if (!control || !(QAccessible::isActive() || Seams().AccessibleEvent))
        return;
    // Only what a screen reader has already read can have changed for it; the window's news is
    // asked all the same.
    if (seen().contains(control) && !pending().contains(AsWidget(control)))
        pending().append(AsWidget(control));
    postFlush();
}

void InstallAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        static ReaderObserver observer;
        QAccessible::installActivationObserver(&observer);
        g_readerActive = QAccessible::isActive();
        installed = true;
    }
}

void SetAccessibleStop(TForm *form, TControl *after, TRect bounds, TAccessibleDescription description)
{
    if (!form || !after)
        return;
    auto *stop = new AccessibleStop(form, after, std::move(description));
    stop->setGeometry(ToQRect(bounds));
    stop->setFocusPolicy(g_readerActive ? Qt::TabFocus : Qt::NoFocus);
    PlaceAccessibleStops(form);
}

bool IsAccessibleStop(const QWidget *widget)
{
    return dynamic_cast<const AccessibleStop *>(widget);
}

void PlaceAccessibleStops(TForm *form)
{
    // Qt orders only what takes the focus: a stop takes its place while Tab passes it by too.
    for (AccessibleStop *stop : stopsOf(form)) {
        const Qt::FocusPolicy policy = stop->focusPolicy();
        stop->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(AsWidget(stop->after), stop);
        stop->setFocusPolicy(policy);
    }
}
