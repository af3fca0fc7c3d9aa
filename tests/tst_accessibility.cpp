// Keyboard play and a screen reader's view of the game, read through Qt's accessibility
// interfaces as a screen reader's bridge reads them.
#include "app/About.h"
#include "app/Splash.h"
#include "game/rules/Wait.h"
#include "platform/Accessibility.h"
#include "platform/Seams.h"
#include "support/GameFixture.h"
#include <QAccessible>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QAccessibleInterface *acc(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

QString textOf(QObject *o)
{
    QAccessibleTextInterface *t = acc(o)->textInterface();
    return t ? t->text(0, t->characterCount()) : QStringLiteral("<no text>");
}

QAccessible::State stateOf(QObject *o)
{
    return acc(o)->state();
}

// Lets what is due after the current handler happen: an action asked for, then the events
// telling what it changed (posted while the first ran, so handled in a second round).
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Runs the control's action as a screen reader asks for it.
void act(QObject *o, const QString &action = QAccessibleActionInterface::pressAction())
{
    QAccessibleActionInterface *a = acc(o)->actionInterface();
    QVERIFY(a);
    QVERIFY2(a->actionNames().contains(action), qPrintable(a->actionNames().join(QLatin1Char(','))));
    a->doAction(action);
    settle();
}

QString roleName(QAccessible::Role r)
{
    switch (r) {
    case QAccessible::Window: return QStringLiteral("window");
    case QAccessible::Dialog: return QStringLiteral("dialog");
    case QAccessible::Button: return QStringLiteral("push button");
    case QAccessible::Graphic: return QStringLiteral("graphic");
    case QAccessible::StaticText: return QStringLiteral("label");
    case QAccessible::EditableText: return QStringLiteral("text");
    case QAccessible::CheckBox: return QStringLiteral("check box");
    case QAccessible::StatusBar: return QStringLiteral("status bar");
    default: return QStringLiteral("role %1").arg(int(r));
    }
}

// "role: name" for every child of a window, in the order a screen reader walks them.
QStringList tree(QObject *window)
{
    QStringList out;
    QAccessibleInterface *w = acc(window);
    for (int i = 0; i < w->childCount(); ++i) {
        QAccessibleInterface *c = w->child(i);
        out << roleName(c->role()) + QStringLiteral(": ") + c->text(QAccessible::Name);
    }
    return out;
}

// Depth first, the first interface below `root` that `match` accepts.
QAccessibleInterface *findBelow(QAccessibleInterface *root, const std::function<bool(QAccessibleInterface *)> &match)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *c = root->child(i);
        if (!c)
            continue;
        if (match(c))
            return c;
        if (QAccessibleInterface *below = findBelow(c, match))
            return below;
    }
    return nullptr;
}

// Every event told to the bridge, with what it carries.
struct EventLog {
    struct Event {
        QObject *object;
        QAccessible::Event type;
        QString text;
        QAccessible::State changed;
    };
    static std::vector<Event> &events()
    {
        static std::vector<Event> e;
        return e;
    }
    EventLog()
    {
        events().clear();
        Seams().AccessibleEvent = [](QAccessibleEvent *e) {
            Event ev{e->object(), e->type(), {}, {}};
            if (e->type() == QAccessible::TextInserted)
                ev.text = static_cast<QAccessibleTextInsertEvent *>(e)->textInserted();
            if (e->type() == QAccessible::TextRemoved)
                ev.text = static_cast<QAccessibleTextRemoveEvent *>(e)->textRemoved();
            if (e->type() == QAccessible::StateChanged)
                ev.changed = static_cast<QAccessibleStateChangeEvent *>(e)->changedStates();
            events().push_back(ev);
        };
    }
    ~EventLog() { Seams().AccessibleEvent = nullptr; }
    // The texts inserted into (or removed from) the object, oldest first.
    QStringList texts(QObject *o, QAccessible::Event type) const
    {
        QStringList t;
        for (const Event &e : events())
            if (e.object == o && e.type == type)
                t << e.text;
        return t;
    }
    QStringList inserted(QObject *o) const { return texts(o, QAccessible::TextInserted); }
    QStringList removed(QObject *o) const { return texts(o, QAccessible::TextRemoved); }
    int count(QObject *o, QAccessible::Event type) const
    {
        int n = 0;
        for (const Event &e : events())
            n += e.object == o && e.type == type;
        return n;
    }
    bool stateChanged(QObject *o, const std::function<bool(const QAccessible::State &)> &which) const
    {
        for (const Event &e : events())
            if (e.object == o && e.type == QAccessible::StateChanged && which(e.changed))
                return true;
        return false;
    }
};

// A key pressed where the keyboard is: the focused control, or the window.
void pressKey(TForm1 *f, Qt::Key k, Qt::KeyboardModifiers mods = {})
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : AsWidget(f);
    QTest::keyClick(target, k, mods);
}

// A clock that does not tick during the test: the times in the messages are known.
void startWithQuietClock(TForm1 *f)
{
    act(AsWidget(f->btnStart));
    f->Timer1->SetInterval(1000 * 1000);
}

// What a key did to a game in progress (no entry yet, a quiet clock standing at 42 s): the
// entries of the rows, the new game, the pause, the questions asked, the answer's showings.
QString effectOf(TForm1 *f, const DialogRecorder &dialogs, const EventLog &log)
{
    QStringList e;
    for (const TForm1::ScoredRow &r : f->ScoredRows)
        e << QStringLiteral("row %1%2%3%4").arg(r.Entries[0]).arg(r.Entries[1]).arg(r.Entries[2]).arg(r.Entries[3]);
    for (int i = 1; i < f->EntryNo; ++i)
        e << QStringLiteral("entered %1").arg(f->RowEntries[i - 1]);
    if (f->Seconds != 42)
        e << QStringLiteral("new game");
    if (!f->Timer1->Enabled())
        e << QStringLiteral("paused");
    for (const DialogRequest &r : dialogs.shown)
        e << QStringLiteral("asked ") + QString::fromStdString(r.caption);
    for (int i = 0; i < log.inserted(AsWidget(f->PaintBox2)).size(); ++i)
        e << QStringLiteral("answer shown");
    if (!AsWidget(f)->isVisible())
        e << QStringLiteral("closed");
    return e.isEmpty() ? QStringLiteral("nothing") : e.join(QStringLiteral(", "));
}

// A key held down where the keyboard is: its press, `repeats` auto-repeated presses, each after
// a release at the same moment, and its release. Qt marks a repeat as such only when X's press
// has arrived as it reads the release: every second pair here comes unmarked. Letters and
// digits carry their character, as a keyboard's do.
void holdKey(TForm1 *f, Qt::Key k, Qt::KeyboardModifiers mods, int repeats)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : AsWidget(f);
    QString text;
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        text = QChar(k).toLower();
    const auto send = [&](QEvent::Type type, bool repeat, quint64 at) {
        QKeyEvent e(type, k, mods, text, repeat);
        e.setTimestamp(at);
        QApplication::sendEvent(target, &e);
        settle(); // the loop runs between a key's events
    };
    quint64 at = 1000;
    send(QEvent::KeyPress, false, at);
    at += 250;
    for (int i = 0; i < repeats; ++i, at += 33) {
        send(QEvent::KeyRelease, i % 2 == 0, at);
        send(QEvent::KeyPress, i % 2 == 0, at);
    }
    send(QEvent::KeyRelease, false, at + 5);
}

bool checked(const QAccessible::State &s)
{
    return s.checked;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config;

private slots:
    void init()
    {
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    }

    void theWindowAsAScreenReaderWalksIt()
    {
        GameWindow w;
        QCOMPARE(acc(AsWidget(w.form.get()))->role(), QAccessible::Window);
        QCOMPARE(acc(AsWidget(w.form.get()))->text(QAccessible::Name), QStringLiteral("Zoravel"));
        const QStringList expected = {
            "push button: About Zoravel",
            "label: Time",
            "label: Best time",
            "text: Answer",
            "graphic: Question mark",
            "label: The animal is right but not its position.",
            "graphic: Tick",
            "label: All Correct both position and animal kind.",
            "push button: Start New",
            "check box: Pause",
            "push button: Penguin",
            "push button: Red bird",
            "push button: Butterfly",
            "push button: Snail",
            "push button: Striped fish",
            "push button: Rabbit",
            "text: Check board",
            "push button: Exit",
            "graphic: Move handle",
            "status bar: Messages",
        };
        QCOMPARE(tree(AsWidget(w.form.get())), expected);
        // Each child knows its place; the shapes, the picture holders, the logo and the
        // legends' other copies are not met at all.
        QAccessibleInterface *win = acc(AsWidget(w.form.get()));
        for (int i = 0; i < win->childCount(); ++i) {
            QCOMPARE(win->child(i)->parent(), win);
            QCOMPARE(win->indexOfChild(win->child(i)), i);
        }
        for (QObject *left : std::initializer_list<QObject *>{AsWidget(w->Shape1), AsWidget(w->Shape2), AsWidget(w->Shape3), AsWidget(w->Label2), AsWidget(w->Label3), AsWidget(w->Label6),
                                                              AsWidget(w->Label7), AsWidget(w->Collection), AsWidget(w->Logo), AsWidget(w->Image11), AsWidget(w->Image8)})
            QCOMPARE(win->indexOfChild(acc(left)), -1);
    }

    void descriptionsShortcutsAndActions()
    {
        GameWindow w;
        QCOMPARE(acc(AsWidget(w->btnStart))->text(QAccessible::Description), QStringLiteral("Click here to start a new game."));
        const auto bindings = [](QObject *o) {
            QAccessibleActionInterface *a = acc(o)->actionInterface();
            return a->keyBindingsForAction(a->actionNames().value(0));
        };
        QCOMPARE(bindings(AsWidget(w->btnStart)), QStringList{"S"});
        QCOMPARE(bindings(AsWidget(w->BtnPause)), QStringList{"P"});
        for (int n = 1; n <= 6; ++n) {
            QCOMPARE(acc(AsWidget(w->AnimalImage(n)))->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
            QCOMPARE(bindings(AsWidget(w->AnimalImage(n))), QStringList{QString::number(n)});
        }
        QCOMPARE(acc(AsWidget(w->BtnPause))->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
        for (QObject *o : std::initializer_list<QObject *>{AsWidget(w->Quennick), AsWidget(w->Image10)})
            QCOMPARE(acc(o)->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QVERIFY(acc(AsWidget(w->Image9))->actionInterface()->actionNames().isEmpty());
    }

    // One game read as a screen reader reads it: before, during, paused and after.
    void aGameReadThroughItsActions()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        const auto animalsUnavailable = [f](bool unavailable) {
            for (int n = 1; n <= 6; ++n)
                if (bool(stateOf(AsWidget(f->AnimalImage(n))).disabled) != unavailable)
                    return false;
            return true;
        };

        // Before the first game.
        QCOMPARE(textOf(AsWidget(f->Paintbox1)), QString());
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QString());
        QCOMPARE(textOf(AsWidget(f->Label1)), QStringLiteral("000"));
        QCOMPARE(textOf(AsWidget(f->lblBestTime)), QStringLiteral("999"));
        QVERIFY(animalsUnavailable(true));
        QVERIFY(stateOf(AsWidget(f->BtnPause)).disabled);
        QVERIFY(!stateOf(AsWidget(f->BtnPause)).checked);
        act(AsWidget(f->AnimalImage(1))); // refused, as a double-click on a disabled image
        QCOMPARE(f->EntryNo, 0);

        startWithQuietClock(f);
        QVERIFY(f->Timer1->Enabled());
        setAnswer(f, {6, 4, 1, 5}); // Rabbit, Snail, Penguin, Striped fish
        QVERIFY(animalsUnavailable(false));
        QVERIFY(!stateOf(AsWidget(f->BtnPause)).disabled);
        QVERIFY(!stateOf(AsWidget(f->BtnPause)).pressed);
        QCOMPARE(textOf(AsWidget(f->Paintbox1)), QString());

        act(AsWidget(f->AnimalImage(1)));
        act(AsWidget(f->AnimalImage(2)));
        act(AsWidget(f->AnimalImage(1))); // twice in a row: refused
        QCOMPARE(textOf(AsWidget(f->Paintbox1)), QStringLiteral("Row 1: Penguin, Red bird."));
        act(AsWidget(f->AnimalImage(3)));
        act(AsWidget(f->AnimalImage(4)));
        // Worked out by hand against Rabbit, Snail, Penguin, Striped fish: Penguin and Snail are
        // answer animals in other places.
        QCOMPARE(textOf(AsWidget(f->Paintbox1)), QStringLiteral("Row 1: Penguin, Red bird, Butterfly, Snail. 2 question marks."));

        act(AsWidget(f->BtnPause), QAccessibleActionInterface::toggleAction());
        QCOMPARE(textOf(AsWidget(f->Paintbox1)), QStringLiteral("Paused"));
        QVERIFY(stateOf(AsWidget(f->BtnPause)).pressed);
        QVERIFY(stateOf(AsWidget(f->BtnPause)).checked);
        QVERIFY(animalsUnavailable(true));
        act(AsWidget(f->AnimalImage(6))); // refused while paused
        act(AsWidget(f->BtnPause), QAccessibleActionInterface::toggleAction());
        QVERIFY(!stateOf(AsWidget(f->BtnPause)).pressed);
        QVERIFY(animalsUnavailable(false));

        for (int a : {6, 4, 5, 2}) // two in place, one elsewhere
            act(AsWidget(f->AnimalImage(a)));
        act(AsWidget(f->AnimalImage(3)));
        QCOMPARE(textOf(AsWidget(f->Paintbox1)), QStringLiteral("Row 1: Penguin, Red bird, Butterfly, Snail. 2 question marks.\n"
                                                      "Row 2: Rabbit, Snail, Striped fish, Red bird. 2 ticks, 1 question mark.\n"
                                                      "Row 3: Butterfly."));
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QString()); // the strip is blank during play

        for (int a : {4, 1, 5})
            act(AsWidget(f->AnimalImage(a)));
        QVERIFY(dialogs.shown.empty());
        QVERIFY(textOf(AsWidget(f->Paintbox1)).endsWith(QLatin1String("\nRow 3: Butterfly, Snail, Penguin, Striped fish. 3 ticks.")));
        // The fourth row wins.
        for (int a : {6, 4, 1, 5})
            act(AsWidget(f->AnimalImage(a)));
        QCOMPARE(dialogs.texts().value(0), QStringLiteral("Congraulation! You Win The Game In 0 Sec"));
        QVERIFY(textOf(AsWidget(f->Paintbox1)).endsWith(QLatin1String("\nRow 4: Rabbit, Snail, Penguin, Striped fish. 4 ticks.")));
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QStringLiteral("Rabbit, Snail, Penguin, Striped fish"));
        QCOMPARE(textOf(AsWidget(f->lblBestTime)), QStringLiteral("000"));
        QVERIFY(animalsUnavailable(true));
        QVERIFY(stateOf(AsWidget(f->BtnPause)).disabled);
        QVERIFY(!stateOf(AsWidget(f->BtnPause)).pressed);

        // A new game clears both.
        act(AsWidget(f->btnStart));
        QCOMPARE(textOf(AsWidget(f->Paintbox1)), QString());
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QString());
    }

    // What a screen reader is told at once, wherever the focus is: the notifications of the
    // window's status bar, as they show.
    void newsIsSpokenAsItHappens()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        QStringList heard;
        Seams().AccessibleEvent = [&](QAccessibleEvent *e) {
            if (e->type() == QAccessible::ObjectShow && e->accessibleInterface()->role() == QAccessible::Notification) {
                QCOMPARE(e->accessibleInterface()->parent()->role(), QAccessible::StatusBar);
                heard << e->accessibleInterface()->text(QAccessible::Name);
            }
        };
        const auto said = [&](const std::function<void()> &what) {
            heard.clear();
            what();
            settle();
            return heard;
        };
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) { return said([&] { pressKey(f, k, m); }); };
        QCOMPARE(key(Qt::Key_S), QStringList{"New game, eight rows, 999 seconds."});
        f->Timer1->SetInterval(1000 * 1000);
        setAnswer(f, {6, 4, 1, 5}); // Rabbit, Snail, Penguin, Striped fish
        QCOMPARE(key(Qt::Key_1), QStringList{"Penguin, 1."});
        QCOMPARE(key(Qt::Key_1), QStringList{"Penguin already in this row."});
        QCOMPARE(key(Qt::Key_1), QStringList{"Penguin already in this row."}); // again: told again
        QCOMPARE(key(Qt::Key_2), QStringList{"Red bird, 2."});
        QCOMPARE(key(Qt::Key_3), QStringList{"Butterfly, 3."});
        QCOMPARE(key(Qt::Key_4), QStringList{"Snail, 4. Row 1, 2 question marks."});
        QCOMPARE(key(Qt::Key_P), QStringList{"Paused."});
        QCOMPARE(key(Qt::Key_P), QStringList{"Running."});
        QCOMPARE(key(Qt::Key_T), QStringList{"Time 000. Best time 999."});
        // The reveal key's moment is told while it lasts; the message keeps its words after.
        QStringList during = said([&] { pressKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier); });
        QCOMPARE(during, QStringList{"The answer is Rabbit, Snail, Penguin, Striped fish."});
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QString());
        // The clock running low: once at 900 and once at 990, not every second.
        QStringList low;
        for (int s = 0; s < 995; ++s)
            low += said([&] { f->Timer1Timer(f->Timer1); });
        QCOMPARE(low, (QStringList{"99 seconds left.", "9 seconds left."}));
        // The winning row, heard before the message opens; then the answer on the strip.
        QStringList beforeMessage;
        dialogs.onShow = [&](const DialogRequest &) { beforeMessage = heard; };
        const QStringList after = said([&] {
            for (Qt::Key k : {Qt::Key_6, Qt::Key_4, Qt::Key_1, Qt::Key_5})
                pressKey(f, k);
        });
        QCOMPARE(beforeMessage.join(QLatin1Char(' ')),
                 QStringLiteral("Rabbit, 1. Snail, 2. Penguin, 3. Striped fish, 4. Row 2, 4 ticks."));
        QCOMPARE(after.last(), QStringLiteral("The answer is Rabbit, Snail, Penguin, Striped fish."));
        QCOMPARE(key(Qt::Key_S), QStringList{"New game, eight rows, 999 seconds."});
        Seams().AccessibleEvent = nullptr;
    }

    // Review by position: each text's characters lie where it is shown.
    void textsHaveTheirPlaces()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        startWithQuietClock(f);
        setAnswer(f, {6, 4, 1, 5}); // a random answer of 1, 2, 3, 4 would end the game at row 1
        for (int a : {1, 2, 3, 4, 5})
            act(AsWidget(f->AnimalImage(a)));
        QAccessibleTextInterface *board = acc(AsWidget(f->Paintbox1))->textInterface();
        const QPoint origin = AsWidget(f->Paintbox1)->mapToGlobal(QPoint(0, 0));
        const QString t = board->text(0, board->characterCount());
        const int second = int(t.indexOf(QLatin1Char('\n'))) + 1;
        // Row 1 on the first drawn row, row 2 on the second, 32 pixels lower; left to right.
        QCOMPARE(board->characterRect(0).top(), origin.y() + 2);
        QCOMPARE(board->characterRect(second).top(), origin.y() + 34);
        QVERIFY(board->characterRect(0).left() >= origin.x() + 5);
        QVERIFY(board->characterRect(1).left() > board->characterRect(0).left());
        QCOMPARE(board->offsetAtPoint(board->characterRect(second + 3).center()), second + 3);
        for (QObject *o : std::initializer_list<QObject *>{AsWidget(f->Label1), AsWidget(f->lblBestTime)}) {
            QAccessibleTextInterface *text = acc(o)->textInterface();
            const QRect r = text->characterRect(0);
            QVERIFY2(!r.isEmpty(), qPrintable(o->objectName()));
            QVERIFY(QRect(AsWidget(static_cast<QWidget *>(o))->mapToGlobal(QPoint(0, 0)), static_cast<QWidget *>(o)->size()).contains(r));
        }
    }

    // Tab goes between Pause and Start New, as a sighted player has it; while a screen reader is
    // active it passes the clock's place between them, which reads both times whole and is told
    // nothing of the clock's ticks.
    void tabReachesTheClockOnlyForAScreenReader()
    {
        struct ReaderOff {
            ~ReaderOff() { QAccessible::setActive(false); }
        } off;
        GameWindow w;
        TForm1 *f = w.form.get();
        startWithQuietClock(f);
        QWidget *pause = AsWidget(f->BtnPause), *start = AsWidget(f->btnStart);
        const auto tabFrom = [f](QWidget *from, Qt::Key k) {
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, k);
            return AsWidget(f)->focusWidget();
        };
        const auto tabs = [&] {
            return QList<QWidget *>{tabFrom(pause, Qt::Key_Tab), tabFrom(start, Qt::Key_Tab), tabFrom(start, Qt::Key_Backtab),
                                    tabFrom(pause, Qt::Key_Backtab)};
        };
        QCOMPARE(tabs(), (QList<QWidget *>{start, pause, pause, start}));
        QVERIFY(!tree(AsWidget(f)).contains(QStringLiteral("text: Clock")));

        QAccessible::setActive(true);
        QWidget *place = tabFrom(pause, Qt::Key_Tab);
        QVERIFY(place && place != start && place != pause && place->window() == AsWidget(f));
        QCOMPARE(tabFrom(place, Qt::Key_Tab), start);
        QCOMPARE(tabFrom(start, Qt::Key_Backtab), place);
        QCOMPARE(tabFrom(place, Qt::Key_Backtab), pause);
        {
            GameWindow opened; // a window opens on Start New all the same
            QCOMPARE(AsWidget(opened.form.get())->focusWidget(), AsWidget(opened->btnStart));
        }
        QCOMPARE(acc(place)->role(), QAccessible::EditableText);
        QCOMPARE(acc(place)->text(QAccessible::Name), QStringLiteral("Clock"));
        QVERIFY(stateOf(place).readOnly && stateOf(place).focusable);
        QCOMPARE(textOf(place), QStringLiteral("Time 000. Best time 999."));
        const QStringList walked = tree(AsWidget(f));
        QCOMPARE(walked.mid(walked.size() - 3), (QStringList{"graphic: Move handle", "text: Clock", "status bar: Messages"}));
        QCOMPARE(acc(AsWidget(f))->indexOfChild(acc(place)), walked.size() - 2);

        // Focused there: the clock ticks, its display tells it, the place tells nothing; T still
        // says both, and the place reads the new time when asked.
        place->setFocus(Qt::TabFocusReason);
        EventLog log;
        f->Timer1Timer(f);
        settle();
        QCOMPARE(log.inserted(AsWidget(f->Label1)), QStringList{"1"});
        QVERIFY(std::none_of(log.events().begin(), log.events().end(), [place](const EventLog::Event &e) { return e.object == place; }));
        QCOMPARE(textOf(place), QStringLiteral("Time 001. Best time 999."));
        QTest::keyClick(place, Qt::Key_T);
        QCOMPARE(f->AskedToHear.TimeRequests, 1);
        // It draws nothing: the window looks as with the focus nowhere.
        const QImage focusedThere = AsWidget(f)->grab().toImage();
        place->clearFocus();
        QCOMPARE(focusedThere, AsWidget(f)->grab().toImage());

        // The screen reader gone, Tab is as before; a place that had the focus gives it back.
        place->setFocus(Qt::TabFocusReason);
        QAccessible::setActive(false);
        QCOMPARE(AsWidget(f)->focusWidget(), pause);
        QCOMPARE(tabs(), (QList<QWidget *>{start, pause, pause, start}));
        QVERIFY(!tree(AsWidget(f)).contains(QStringLiteral("text: Clock")));
    }

    void marksAreCountedInWords_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("crosses");
        QTest::addColumn<QString>("said");
        QTest::newRow("none") << 0 << 0 << "No marks.";
        QTest::newRow("one tick") << 1 << 0 << "1 tick.";
        QTest::newRow("one each") << 1 << 1 << "1 tick, 1 question mark.";
        QTest::newRow("plurals") << 2 << 2 << "2 ticks, 2 question marks.";
        QTest::newRow("question marks alone") << 0 << 3 << "3 question marks.";
    }
    void marksAreCountedInWords()
    {
        QFETCH(int, ticks);
        QFETCH(int, crosses);
        QFETCH(QString, said);
        GameWindow w(false);
        w->Startup();
        w->ScoredRows.push_back({{5, 3, 2, 6}, ticks, crosses});
        w->RowNo = 2;
        QCOMPARE(textOf(AsWidget(w->Paintbox1)), QStringLiteral("Row 1: Striped fish, Butterfly, Red bird, Rabbit. ") + said);
    }

    void theAnswerReadsOnlyWhileItIsDrawn()
    {
        GameWindow w;
        TForm1 *f = w.form.get();
        f->Startup();
        setAnswer(f, {2, 3, 4, 5});
        std::optional<QString> during;
        // The reveal key's moment: read while its wait goes on.
        QTimer::singleShot(50, [&] { during = textOf(AsWidget(f->PaintBox2)); });
        pressKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(during.has_value());
        QCOMPARE(*during, QStringLiteral("Red bird, Butterfly, Snail, Striped fish"));
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QString());
        // Drawn at the end of a game, then blanked by a repaint of its area.
        f->Finished();
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QStringLiteral("Red bird, Butterfly, Snail, Striped fish"));
        AsWidget(f->PaintBox2)->repaint();
        QCOMPARE(textOf(AsWidget(f->PaintBox2)), QString());
    }

    void changesAreToldAsEvents()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        for (QObject *o : std::initializer_list<QObject *>{AsWidget(f->Paintbox1), AsWidget(f->PaintBox2), AsWidget(f->Label1), AsWidget(f->BtnPause), AsWidget(f->Image1)})
            acc(o); // read once, as a screen reader reads the window first
        EventLog log;
        startWithQuietClock(f);
        setAnswer(f, {1, 2, 3, 4});

        act(AsWidget(f->Image5));
        QCOMPARE(log.inserted(AsWidget(f->Paintbox1)), QStringList{"Row 1: Striped fish."});
        QCOMPARE(log.count(AsWidget(f->Paintbox1), QAccessible::TextRemoved), 0); // the board was empty
        // What is new is told, after what the board already said.
        act(AsWidget(f->Image6));
        QCOMPARE(log.removed(AsWidget(f->Paintbox1)), QStringList{"."});
        QCOMPARE(log.inserted(AsWidget(f->Paintbox1)).value(1), QStringLiteral(", Rabbit."));

        f->Timer1Timer(f->Timer1);
        settle();
        QCOMPARE(log.removed(AsWidget(f->Label1)), QStringList{"0"});
        QCOMPARE(log.inserted(AsWidget(f->Label1)), QStringList{"1"});

        act(AsWidget(f->BtnPause), QAccessibleActionInterface::toggleAction());
        QVERIFY(log.stateChanged(AsWidget(f->BtnPause), checked));
        QCOMPARE(log.removed(AsWidget(f->Paintbox1)).last(), QStringLiteral("Row 1: Striped fish, Rabbit."));
        QCOMPARE(log.inserted(AsWidget(f->Paintbox1)).last(), QStringLiteral("Paused"));

        act(AsWidget(f->btnStart));
        setAnswer(f, {1, 2, 3, 4});
        QString boardToldWhenTheMessageOpened;
        dialogs.onShow = [&](const DialogRequest &) {
            if (log.inserted(AsWidget(f->Paintbox1)).size())
                boardToldWhenTheMessageOpened = log.inserted(AsWidget(f->Paintbox1)).last();
        };
        for (int a : {1, 2, 3, 4})
            act(AsWidget(f->AnimalImage(a)));
        QCOMPARE(log.inserted(AsWidget(f->PaintBox2)), QStringList{"Penguin, Red bird, Butterfly, Snail"});
        QCOMPARE(boardToldWhenTheMessageOpened, QStringLiteral(", Snail. 4 ticks."));
        // A change nobody can hear is not told: the same text again sends nothing.
        const size_t before = EventLog::events().size();
        AccessibleChanged(f->Paintbox1);
        settle();
        QCOMPARE(EventLog::events().size(), before);
    }

    void keysEnterTheAnimals_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("animal"); // 0: nothing entered
        QTest::newRow("1") << int(Qt::Key_1) << 0 << 1;
        QTest::newRow("6") << int(Qt::Key_6) << 0 << 6;
        QTest::newRow("keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier) << 3;
        QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 5;
        QTest::newRow("7") << int(Qt::Key_7) << 0 << 0;
        QTest::newRow("0") << int(Qt::Key_0) << 0 << 0;
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Alt+2") << int(Qt::Key_2) << int(Qt::AltModifier) << 0;
        QTest::newRow("Shift with keypad 4") << int(Qt::Key_4) << int(Qt::ShiftModifier | Qt::KeypadModifier) << 4;
    }
    void keysEnterTheAnimals()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, animal);
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        pressKey(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); // before a game: refused
        QCOMPARE(f->EntryNo, 0);
        pressKey(f, Qt::Key_S);
        QCOMPARE(f->EntryNo, 1);
        pressKey(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f->EntryNo, animal ? 2 : 1);
        if (animal) {
            QCOMPARE(f->RowEntries[0], animal);
            pressKey(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); // once per row
            QCOMPARE(f->EntryNo, 2);
        }
    }

    // Each key the game knows acts; every other key does nothing, whatever is held with it.
    // Qt's codes cut to 16 bits made F2 to F7 the animals, Ctrl+F34 Ctrl+Q and the Camera key
    // Space on the focused button.
    void whatEachKeyDoes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier, keypad = Qt::KeypadModifier;
        for (int n = 1; n <= 6; ++n) {
            const QString entered = QStringLiteral("entered %1").arg(n);
            QTest::addRow("%d", n) << int(Qt::Key_0) + n << 0 << entered;
            QTest::addRow("keypad %d", n) << int(Qt::Key_0) + n << int(keypad) << entered;
        }
        QTest::newRow("S") << int(Qt::Key_S) << 0 << "new game";
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(alt) << "new game";
        QTest::newRow("P") << int(Qt::Key_P) << 0 << "paused";
        QTest::newRow("Alt+P") << int(Qt::Key_P) << int(alt) << "paused";
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(ctrl) << "asked Exit";
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(ctrl | alt) << "answer shown";
        std::vector<std::pair<QByteArray, int>> unknown;
        for (int n = 1; n <= 12; ++n)
            unknown.push_back({"F" + QByteArray::number(n), Qt::Key_F1 + n - 1});
        unknown.insert(unknown.end(), {{"F33", Qt::Key_F33}, {"F34", Qt::Key_F34}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
                    {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
                    {"Page Up", Qt::Key_PageUp}, {"Page Down", Qt::Key_PageDown}, {"Insert", Qt::Key_Insert},
                    {"Delete", Qt::Key_Delete}, {"Print", Qt::Key_Print}, {"Super", Qt::Key_Super_L},
                    {"Volume Up", Qt::Key_VolumeUp}, {"Media Play", Qt::Key_MediaPlay}, {"Camera", Qt::Key_Camera}});
        for (const auto &[name, key] : unknown) {
            QTest::newRow(name) << key << 0 << "nothing";
            QTest::newRow("Ctrl+" + name) << key << int(ctrl) << "nothing";
            QTest::newRow("Ctrl+Alt+" + name) << key << int(ctrl | alt) << "nothing";
        }
        QTest::newRow("keypad End") << int(Qt::Key_End) << int(keypad) << "nothing";
        QTest::newRow("keypad Left") << int(Qt::Key_Left) << int(keypad) << "nothing";
    }
    void whatEachKeyDoes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        DialogRecorder dialogs;
        dialogs.answer = IDNO;
        EventLog log;
        GameWindow w;
        TForm1 *f = w.form.get();
        startWithQuietClock(f);
        f->Seconds = 42; // a new game sets it back to 0
        holdKey(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers), 0);
        settle();
        QCOMPARE(effectOf(f, dialogs, log), effect);
    }

    // A held key repeats its press; a double-click never does. A held fourth animal ends the
    // row once and leaves the next row empty; a held Ctrl+Q asks once. The reveal key still
    // takes every repeat.
    void heldKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        QTest::newRow("6") << int(Qt::Key_6) << 0 << "row 1236";
        QTest::newRow("keypad 6") << int(Qt::Key_6) << int(Qt::KeypadModifier) << "row 1236";
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier)
                                << "entered 1, entered 2, entered 3, asked Exit";
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << "entered 1, entered 2, entered 3, answer shown, answer shown, answer shown, answer shown, answer shown";
    }
    void heldKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        DialogRecorder dialogs;
        dialogs.answer = IDNO;
        EventLog log;
        GameWindow w;
        TForm1 *f = w.form.get();
        startWithQuietClock(f);
        f->Seconds = 42;
        setAnswer(f, {4, 5, 6, 1}); // 1, 2, 3, 6 does not win
        for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
            pressKey(f, k);
        holdKey(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers), 4);
        settle();
        QCOMPARE(effectOf(f, dialogs, log), effect);
    }

    void aWinningRowByKeys()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        pressKey(f, Qt::Key_S);
        f->Timer1->SetInterval(1000 * 1000);
        setAnswer(f, {3, 1, 6, 2});
        for (Qt::Key k : {Qt::Key_3, Qt::Key_1, Qt::Key_6, Qt::Key_2})
            pressKey(f, k);
        QCOMPARE(dialogs.texts().value(0), QStringLiteral("Congraulation! You Win The Game In 0 Sec"));
        QCOMPARE(stateName(gameState(f, true)), "over");
        pressKey(f, Qt::Key_4); // over: the animals refuse
        QCOMPARE(f->ScoredRows.size(), size_t(1));
    }

    // After two message boxes in a row the window system can hand the keys to the game window
    // before the application counts it as active again: they still go to its focused control,
    // and the window must see them first.
    void keysReachTheGameWhileNoWindowCountsAsActive()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        pressKey(f, Qt::Key_S);
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::focusWidget());
        QVERIFY(AsWidget(f)->focusWidget());
        QTest::keyClick(AsWidget(f)->focusWidget(), Qt::Key_2);
        QCOMPARE(f->EntryNo, 2);
        QCOMPARE(f->RowEntries[0], 2);
    }

    void ctrlQLeavesAsTheExitImage()
    {
        DialogRecorder dialogs;
        dialogs.answer = IDNO;
        GameWindow w;
        TForm1 *f = w.form.get();
        pressKey(f, Qt::Key_S);
        pressKey(f, Qt::Key_Q); // without Ctrl: nothing
        QVERIFY(dialogs.shown.empty());
        pressKey(f, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(dialogs.shown.empty());
        pressKey(f, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(dialogs.shown[0].caption), QStringLiteral("Exit"));
        QVERIFY(AsWidget(f)->isVisible());
        QVERIFY(f->Timer1->Enabled()); // No: the game goes on
        dialogs.answer = IDYES;
        pressKey(f, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!AsWidget(f)->isVisible());
        QVERIFY(Application->Terminated());
        QVERIFY(QFile::exists(config->path() + QStringLiteral("/Zoravel.Ini")));
    }

    void theAboutWindowAndTheSplashRead()
    {
        GameWindow w(false);
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QCOMPARE(acc(AsWidget(&about))->role(), QAccessible::Dialog);
        QCOMPARE(acc(AsWidget(&about))->text(QAccessible::Name), QStringLiteral("About Zoravel"));
        const QStringList t = tree(AsWidget(&about));
        QCOMPARE(t.count(QStringLiteral("label: Quennick Zoravel.")), 1); // the shadow is not read
        QVERIFY(t.contains(QStringLiteral("label: Physical Memory Available to Windows:")));
        QVERIFY(t.contains(QStringLiteral("label: Memory in Use:")));
        QVERIFY(t.contains(QStringLiteral("label: ") + about.PhysMem->Caption()));
        QVERIFY(t.contains(QStringLiteral("push button: OK")));
        QCOMPARE(textOf(AsWidget(about.Memo1)), TAboutBox::Notice().join(QLatin1Char('\n')));
        QVERIFY(stateOf(AsWidget(about.Memo1)).readOnly);
        QVERIFY(stateOf(AsWidget(about.OKButton)).defaultButton);
        // On opening, the whole of it: the name, the notice, each figure after its caption.
        QCOMPARE(acc(AsWidget(&about))->text(QAccessible::Description),
                 QStringLiteral("Quennick Zoravel. ") + TAboutBox::Notice().join(QLatin1Char(' ')).simplified() +
                     QStringLiteral(" Physical Memory Available to Windows: ") + about.PhysMem->Caption() +
                     QStringLiteral(" Memory in Use: ") + about.FreeRes->Caption());
        const auto labelled = acc(AsWidget(about.PhysMem))->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled[0].first->object(), AsWidget(about.Label3));

        // The OK button's action closes the window.
        QTimer::singleShot(0, AsWidget(&about), [&] { act(AsWidget(about.OKButton)); });
        QTimer::singleShot(2000, AsWidget(&about), [&] { about.SetModalResult(mrCancel); }); // should it not
        QCOMPARE(about.ShowModal(), int(mrOk));

        TFormSplash splash;
        QCOMPARE(acc(AsWidget(&splash))->text(QAccessible::Name), QStringLiteral("Zoravel"));
        QCOMPARE(tree(AsWidget(&splash)), (QStringList{"label: by Quennick", "label: Version 1.10",
                                             "label: " + splash.Label3->Caption()}));
    }

    void messageBoxesRead()
    {
        GameWindow w;
        QString name, said, button;
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            QAccessibleInterface *b = acc(box);
            name = b->text(QAccessible::Name);
            if (QAccessibleInterface *label = findBelow(b, [](QAccessibleInterface *c) {
                    return c->role() == QAccessible::StaticText && !c->text(QAccessible::Name).isEmpty();
                }))
                said = label->text(QAccessible::Name);
            if (QAccessibleInterface *ok = findBelow(b, [](QAccessibleInterface *c) { return c->role() == QAccessible::Button; })) {
                button = ok->text(QAccessible::Name);
                ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                pressed = true;
            }
        });
        QTimer::singleShot(3000, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close(); // should the action not close it
        });
        ShowMessage(QStringLiteral("You lost! There is no free step left"));
        QCOMPARE(name, QStringLiteral("Zoravel"));
        QCOMPARE(said, QStringLiteral("You lost! There is no free step left"));
        QCOMPARE(button, QStringLiteral("OK"));
        QVERIFY(pressed);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
