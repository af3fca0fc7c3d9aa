// The Qt port's windows as a client of the port sees them: the pixels shown at the screen's
// ratio, the input handed on, the close requests, and a screen reader's view of the nodes.
#include "platform/qt/QtAccessible.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtWindow.h"
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <xcb/xcb.h>

namespace {

using namespace core;

// A pixel of the pattern at device pixel (x, y): no two neighbours alike, so that a scaled or
// shifted copy cannot pass for it.
uint32_t pattern(int x, int y, uint32_t base)
{
    return 0xFF000000u | (base + uint32_t(x * 37 + y * 101) * 0x010203u) % 0x1000000u;
}

// The window's pixels as the window system holds them: under X read back from the server (the
// port puts them there itself), elsewhere Qt's backing store, which Qt hands on.
QImage shownPixels(QWidget *w)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const auto *store = dynamic_cast<const QImage *>(w->backingStore()->paintDevice());
        return store ? store->convertToFormat(QImage::Format_RGB32) : QImage();
    }
    xcb_connection_t *c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const QSize size = (QSizeF(w->size()) * w->devicePixelRatioF()).toSize();
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(w->winId()), 0, 0, uint16_t(size.width()),
                         uint16_t(size.height()), ~0u),
        nullptr);
    QImage shot;
    if (r && xcb_get_image_data_length(r) >= size.width() * size.height() * 4)
        shot = QImage(xcb_get_image_data(r), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32).copy();
    free(r);
    return shot;
}

// What a core would be: one surface per window, painted with the pattern where asked, and a
// record of everything the port told it.
class Client : public TPortClient {
public:
    std::map<TWindowId, TPixelSurface> surfaces;
    uint32_t base = 0x102030;
    QStringList log;
    std::vector<std::pair<TWindowId, TRect>> paints;
    std::function<void(const TMouseInput &)> onDown;
    bool bands = false; // paints in bands where the port asks so, keeping nothing
    int bandsPut = 0;
    int largestBand = 0; // device pixels

    bool PaintBands(TWindowId w, const TRect &dirty, int bandPixels, const TBandSink &put) override
    {
        if (!bands)
            return false;
        paints.emplace_back(w, dirty);
        const int k = surfaces.at(w).Ratio();
        const int rows = std::max(1, bandPixels / (dirty.Width() * k * k));
        TPixelSurface band(dirty.Width(), rows, k);
        for (int top = dirty.Top; top < dirty.Bottom; top += rows) {
            for (int y = 0; y < band.DeviceHeight(); ++y)
                for (int x = 0; x < band.DeviceWidth(); ++x)
                    band.Row(y)[x] = pattern(dirty.Left * k + x, top * k + y, base);
            ++bandsPut;
            largestBand = std::max(largestBand, band.DeviceWidth() * band.DeviceHeight());
            put(band, Rect(dirty.Left, top, dirty.Right, std::min(top + rows, dirty.Bottom)));
        }
        return true;
    }

    void Paint(TWindowId w, const TRect &dirty) override
    {
        paints.emplace_back(w, dirty);
        TPixelSurface &s = surfaces.at(w);
        const int k = s.Ratio();
        for (int y = std::max(dirty.Top, 0) * k; y < std::min(dirty.Bottom * k, s.DeviceHeight()); ++y)
            for (int x = std::max(dirty.Left, 0) * k; x < std::min(dirty.Right * k, s.DeviceWidth()); ++x)
                s.Row(y)[x] = pattern(x, y, base);
    }
    static QString mouse(const char *what, const TMouseInput &m)
    {
        return QStringLiteral("%1 %2 %3,%4%5").arg(what).arg(int(m.Button)).arg(m.X).arg(m.Y)
            .arg(m.Shift & ssDouble ? QStringLiteral(" double") : QString());
    }
    void MouseDown(const TMouseInput &m) override
    {
        log << mouse("down", m);
        if (onDown)
            onDown(m);
    }
    void MouseUp(const TMouseInput &m) override { log << mouse("up", m); }
    void MouseMove(const TMouseInput &) override {}
    void KeyDown(const TKeyInput &k) override
    {
        log << QStringLiteral("key %1 %2 %3 %4").arg(k.Key).arg(int(k.Shift)).arg(k.AutoRepeat ? "repeat" : "first")
                   .arg(QString::fromStdString(k.Text));
    }
    void KeyUp(const TKeyInput &) override {}
    void CloseRequest(TWindowId w) override { log << QStringLiteral("close %1").arg(w); }
    QStringList activations;
    void ActiveChanged(TWindowId w, bool active) override { activations << QStringLiteral("%1 %2").arg(w).arg(active); }
    void Timer(TTimerId) override {}
    void SessionEnding(const TSessionNotice &) override {}
    void AccessibleAction(TWindowId w, uint32_t node) override { log << QStringLiteral("action %1 %2").arg(w).arg(node); }
    void AccessibleFocus(TWindowId w, uint32_t node) override { log << QStringLiteral("focus %1 %2").arg(w).arg(node); }
    void ScreenReaderChanged(bool active) override { log << QStringLiteral("reader %1").arg(active); }
};

// A port of its own with a client, and windows made as the core makes them.
struct Fixture {
    TQtPort port;
    Client client;
    Fixture() { port.SetClient(&client); }
    ~Fixture()
    {
        for (const auto &[id, s] : client.surfaces)
            port.DestroyWindow(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TWindowId make(int w, int h, TWindowStyle style = {})
    {
        const TWindowId id = port.CreateWindow(style);
        port.SetWindowSize(id, w, h);
        client.surfaces.emplace(id, TPixelSurface(w, h, port.Density(), false, 0xFF000000u));
        port.SetWindowSurface(id, &client.surfaces.at(id));
        return id;
    }
    TQtWindow *widget(TWindowId id) { return port.Window(id); }
    TWindowId shown(int w, int h, TWindowStyle style = {})
    {
        const TWindowId id = make(w, h, style);
        port.ShowWindow(id, true);
        if (!QTest::qWaitForWindowExposed(widget(id)))
            qWarning("window not exposed");
        return id;
    }
};

QAccessibleInterface *acc(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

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
    case QAccessible::Notification: return QStringLiteral("notification");
    default: return QStringLiteral("role %1").arg(int(r));
    }
}

QStringList tree(QAccessibleInterface *w)
{
    QStringList out;
    for (int i = 0; i < w->childCount(); ++i)
        out << roleName(w->child(i)->role()) + QStringLiteral(": ") + w->child(i)->text(QAccessible::Name);
    return out;
}

// Every event told to the bridge: "type name [text]".
struct Events {
    QStringList seen;
    Events()
    {
        SetAccessibleEventListener([this](QAccessibleEvent *e) {
            QAccessibleInterface *i = e->accessibleInterface();
            QString s = QString::number(int(e->type())) + QLatin1Char(' ') + (i ? i->text(QAccessible::Name) : QString());
            if (e->type() == QAccessible::TextInserted)
                s += QStringLiteral(" +") + static_cast<QAccessibleTextInsertEvent *>(e)->textInserted();
            if (e->type() == QAccessible::TextRemoved)
                s += QStringLiteral(" -") + static_cast<QAccessibleTextRemoveEvent *>(e)->textRemoved();
            if (e->type() == QAccessible::StateChanged) {
                const QAccessible::State c = static_cast<QAccessibleStateChangeEvent *>(e)->changedStates();
                s += QStringLiteral(" checked=%1 disabled=%2").arg(int(c.checked)).arg(int(c.disabled));
            }
            seen << s;
        });
    }
    ~Events() { SetAccessibleEventListener(nullptr); }
    QStringList take() { return std::exchange(seen, {}); }
};
QString ev(QAccessible::Event t, const QString &rest) { return QString::number(int(t)) + QLatin1Char(' ') + rest; }

TAccessibleNode node(uint32_t id, TAccessibleRole role, std::string name, uint8_t states = asEnabled | asVisible,
                     TRect bounds = Bounds(0, 0, 10, 10))
{
    TAccessibleNode n;
    n.Id = id;
    n.Role = role;
    n.Name = std::move(name);
    n.States = states;
    n.Bounds = bounds;
    return n;
}

} // namespace

class TestQtPort : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zoravel")); }

    // The surface shows pixel for device pixel, at 1x and at the screen's 2x alike; an exposure
    // asks the client for the pixels of the exposed part before they show. So do the bands of a
    // client that keeps no surface, which under X go straight to the server.
    void pixelsShowAtTheScreensRatio_data()
    {
        QTest::addColumn<bool>("bands");
        QTest::newRow("kept surface") << false;
        QTest::newRow("bands") << true;
    }
    void pixelsShowAtTheScreensRatio()
    {
        QFETCH(bool, bands);
        Fixture f;
        f.client.bands = bands;
        const TWindowId id = f.shown(40, 30, {true, false, true, 0, false});
        const int k = int(std::lround(f.widget(id)->devicePixelRatioF()));
        QCOMPARE(f.port.Density(), k);
        QCOMPARE(f.client.surfaces.at(id).DeviceWidth(), 40 * k);
        const auto same = [&](const QImage &shot, uint32_t base, QRect where) {
            for (int y = where.top() * k; y < (where.bottom() + 1) * k; ++y)
                for (int x = where.left() * k; x < (where.right() + 1) * k; ++x)
                    if (shot.pixel(x, y) != pattern(x, y, base))
                        return QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(shot.pixel(x, y), 0, 16);
            return QString();
        };
        QImage shot = f.widget(id)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(40 * k, 30 * k));
        QCOMPARE(same(shot, f.client.base, QRect(0, 0, 40, 30)), QString());

        // Only the part asked for is painted again, before it shows.
        f.client.paints.clear();
        const uint32_t old = f.client.base;
        f.client.base = 0x405060;
        f.port.Invalidate(id, Bounds(5, 6, 10, 7));
        QTRY_VERIFY(!f.client.paints.empty());
        const TRect asked = f.client.paints.front().second;
        QVERIFY(asked.Left <= 5 && asked.Top <= 6 && asked.Right >= 15 && asked.Bottom >= 13);
        QVERIFY(asked.Width() < 40);
        f.client.base = old; // a grab paints the whole window: the surface's pixels are kept there
        f.client.paints.clear();
        shot = f.widget(id)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(same(shot, old, QRect(0, 0, 40, 30)), QString());

        // Two parts asked for at once reach the screen each at its place, pixel for device pixel;
        // what lies outside both keeps what it showed.
        f.client.paints.clear();
        f.client.base = 0x405060;
        f.port.Invalidate(id, Bounds(2, 3, 6, 5));
        f.port.Invalidate(id, Bounds(24, 17, 13, 12));
        QTRY_VERIFY(!f.client.paints.empty());
        // The window's own pixels as the window system holds them.
        shot = shownPixels(f.widget(id));
        QCOMPARE(shot.size(), QSize(40 * k, 30 * k));
        QCOMPARE(same(shot, 0x405060, QRect(2, 3, 6, 5)), QString());
        QCOMPARE(same(shot, 0x405060, QRect(24, 17, 13, 12)), QString());
        QCOMPARE(same(shot, old, QRect(0, 20, 20, 10)), QString());
        QCOMPARE(same(shot, old, QRect(30, 0, 10, 15)), QString());

        // A window of many bands, each within the port's size, is whole on the server.
        const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
        if (!bands || !onX)
            return;
        f.client.bandsPut = 0;
        const TWindowId big = f.shown(400, 300, {true, false, true, 0, false});
        QTRY_VERIFY(f.client.bandsPut > 4);
        QVERIFY(f.client.largestBand * 4 <= 400 * 300 * k * k); // a small part of the window at a time
        shot = shownPixels(f.widget(big));
        QCOMPARE(same(shot, 0x405060, QRect(0, 0, 400, 300)), QString());
    }

    // Qt's double click is press, release, double click, release: the double click is the
    // second press, with ssDouble.
    void aDoubleClickIsTheSecondPress()
    {
        Fixture f;
        const TWindowId id = f.shown(50, 50);
        QWindow *w = f.widget(id)->windowHandle();
        QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(10, 12)); // press, release, press
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 12));
        QTest::mouseClick(w, Qt::RightButton, {}, QPoint(20, 3), 600);
        QCOMPARE(f.client.log, (QStringList{"down 0 10,12", "up 0 10,12", "down 0 10,12 double", "up 0 10,12",
                                            "down 1 20,3", "up 1 20,3"}));
    }

    void keysAsVirtualKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told");
        QTest::newRow("letter") << int(Qt::Key_S) << 0 << "s" << "key 83 0 first s";
        QTest::newRow("shifted") << int(Qt::Key_S) << int(Qt::ShiftModifier) << "S" << "key 83 1 first S";
        QTest::newRow("alt") << int(Qt::Key_P) << int(Qt::AltModifier) << "" << "key 80 2 first ";
        QTest::newRow("keypad") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << "key 101 0 first 5";
        QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << "key 53 0 first 5";
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << "\t" << "key 9 0 first \t";
        QTest::newRow("back tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "key 9 1 first ";
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "" << "key 27 0 first ";
        QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "" << "key 255 0 first ";
    }
    void keysAsVirtualKeys()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        QFETCH(QString, told);
        Fixture f;
        const TWindowId id = f.shown(20, 20);
        QTest::sendKeyEvent(QTest::Press, f.widget(id)->windowHandle(), Qt::Key(key), text, Qt::KeyboardModifiers(mods));
        // A modifier's own key comes first.
        QCOMPARE(f.client.log.value(f.client.log.size() - 1), told);
        QCOMPARE(f.client.log.size(), 1 + int(bool(mods & Qt::ShiftModifier)) + int(bool(mods & Qt::AltModifier)));
    }

    // X repeats a held key as a release and a press at the same moment, which Qt marks only
    // sometimes: the moment tells the rest. A press of a program's making (no moment) is no repeat.
    void heldKeysRepeat()
    {
        Fixture f;
        const TWindowId id = f.shown(20, 20);
        const auto send = [&](QEvent::Type type, bool marked, quint64 at, Qt::Key k = Qt::Key_1) {
            QKeyEvent e(type, k, {}, QStringLiteral("1"), marked);
            e.setTimestamp(at);
            QApplication::sendEvent(f.widget(id), &e);
        };
        send(QEvent::KeyPress, false, 1000);
        send(QEvent::KeyRelease, true, 1250);
        send(QEvent::KeyPress, true, 1250); // marked by Qt
        send(QEvent::KeyRelease, false, 1283);
        send(QEvent::KeyPress, false, 1283); // unmarked, at the release's moment
        send(QEvent::KeyRelease, false, 1400);
        send(QEvent::KeyPress, false, 1500); // a new press
        send(QEvent::KeyRelease, false, 0);
        send(QEvent::KeyPress, false, 0); // made up by a program
        QCOMPARE(f.client.log, (QStringList{"key 49 0 first 1", "key 49 0 repeat 1", "key 49 0 repeat 1", "key 49 0 first 1",
                                            "key 49 0 first 1"}));
    }

    void windowsAsTheirStyleSays()
    {
        Fixture f;
        const TWindowId main = f.shown(100, 80, {true, false, true, 0, false});
        const TWindowId splash = f.shown(60, 40, {false, true, true, 0, false});
        const TWindowId about = f.shown(70, 50, {false, false, true, main, true});
        QVERIFY(f.widget(main)->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f.widget(splash)->windowType(), Qt::SplashScreen);
        QVERIFY(f.widget(splash)->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(f.widget(about)->windowType(), Qt::Dialog);
        QCOMPARE(f.widget(about)->windowHandle()->transientParent(), f.widget(main)->windowHandle());
        QVERIFY(!f.widget(main)->windowHandle()->transientParent());
        // Centred by the client area where there is no frame.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(f.widget(main)->geometry().topLeft(), screen.topLeft() + QPoint((screen.width() - 100) / 2, (screen.height() - 80) / 2));
        f.port.SetWindowTitle(about, "About Zoravel");
        QCOMPARE(f.widget(about)->windowTitle(), QStringLiteral("About Zoravel"));
    }

    // A modal window takes the input of the others; a close asked of the window beneath still
    // reaches the client (under X the window manager's request is taken before Qt drops it).
    void closeUnderAModalWindow()
    {
        Fixture f;
        const TWindowId main = f.shown(100, 80);
        f.widget(main)->close();
        QCOMPARE(f.client.log, QStringList{QStringLiteral("close %1").arg(main)});
        QVERIFY(f.widget(main)->isVisible()); // the client decides
        const TWindowId modal = f.make(50, 40, {false, false, true, main, true});
        f.port.SetWindowModal(modal, true);
        f.port.ShowWindow(modal, true);
        QVERIFY(QTest::qWaitForWindowExposed(f.widget(modal)));
        QCOMPARE(QApplication::activeModalWidget(), f.widget(modal));
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        f.client.log.clear();
        // The window manager's request, as it sends it.
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *c = x11->connection();
        const auto atom = [c](const char *name) {
            xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
            const xcb_atom_t a = r->atom;
            free(r);
            return a;
        };
        xcb_client_message_event_t cm{};
        cm.response_type = XCB_CLIENT_MESSAGE;
        cm.format = 32;
        cm.window = xcb_window_t(f.widget(main)->winId());
        cm.type = atom("WM_PROTOCOLS");
        cm.data.data32[0] = atom("WM_DELETE_WINDOW");
        cm.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, cm.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&cm));
        xcb_flush(c);
        QTRY_COMPARE(f.client.log, QStringList{QStringLiteral("close %1").arg(main)});
        f.port.SetWindowModal(modal, false);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Where the window manager takes no move, the window follows the pointer until the release,
    // keeping the place of the press.
    void moveByPointerFollowsThePointer()
    {
        Fixture f;
        const TWindowId id = f.shown(60, 40);
        QWindow *w = f.widget(id)->windowHandle();
        const QPoint before = f.widget(id)->pos();
        const QPoint press = w->mapToGlobal(QPoint(10, 5));
        const auto to = [w](QPoint global) { QTest::mouseMove(w, w->mapFromGlobal(global)); };
        bool moving = false;
        f.client.onDown = [&](const TMouseInput &m) {
            if (std::exchange(moving, true))
                return;
            QTimer::singleShot(10, [&] { to(press + QPoint(15, 10)); });
            QTimer::singleShot(20, [&] { to(press + QPoint(30, 30)); });
            QTimer::singleShot(30, [&] { QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(press + QPoint(30, 30))); });
            f.port.MoveByPointer(id, m.X, m.Y);
        };
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 5));
        QTRY_COMPARE(f.widget(id)->pos(), before + QPoint(30, 30));
        QTRY_VERIFY(f.client.log.contains(QStringLiteral("up 0 40,35")) || f.client.log.size() == 2);
        to(press + QPoint(50, 50)); // released: it stays
        QCOMPARE(f.widget(id)->pos(), before + QPoint(30, 30));
    }

    // The nodes as a screen reader walks them: roles, names, states, actions and their keys.
    void nodesAsAScreenReaderWalksThem()
    {
        Fixture f;
        const TWindowId id = f.shown(200, 150);
        f.port.SetWindowTitle(id, "");
        std::vector<TAccessibleNode> nodes{
            node(1, TAccessibleRole::PushButton, "Start New", asEnabled | asVisible | asFocusable | asDefault),
            node(2, TAccessibleRole::ToggleButton, "Pause", asEnabled | asVisible | asFocusable | asPressed),
            node(3, TAccessibleRole::Label, "Time"),
            node(4, TAccessibleRole::PushButton, "Penguin", asVisible),
            node(5, TAccessibleRole::None, "decoration"),
            node(6, TAccessibleRole::Graphic, "Move handle"),
            node(7, TAccessibleRole::ReadOnlyText, "Check board"),
            node(8, TAccessibleRole::StatusBar, "Messages"),
        };
        nodes[0].Shortcut = "S";
        nodes[0].HasAction = nodes[1].HasAction = nodes[3].HasAction = true;
        nodes[0].Description = "Click here to start a new game.";
        nodes[2].Text = "000";
        f.port.SetAccessibleNodes(id, nodes);
        QAccessibleInterface *win = acc(f.widget(id));
        QCOMPARE(win->role(), QAccessible::Window);
        QCOMPARE(win->text(QAccessible::Name), QStringLiteral("Zoravel"));
        QCOMPARE(tree(win), (QStringList{"push button: Start New", "check box: Pause", "label: Time", "push button: Penguin",
                                         "graphic: Move handle", "text: Check board", "status bar: Messages"}));
        for (int i = 0; i < win->childCount(); ++i) {
            QCOMPARE(win->child(i)->parent(), win);
            QCOMPARE(win->indexOfChild(win->child(i)), i);
        }
        QAccessibleInterface *start = win->child(0), *pause = win->child(1), *time = win->child(2), *penguin = win->child(3);
        QCOMPARE(start->text(QAccessible::Description), QStringLiteral("Click here to start a new game."));
        QVERIFY(start->state().defaultButton && start->state().focusable && !start->state().disabled);
        QVERIFY(pause->state().checkable && pause->state().checked && pause->state().pressed);
        QVERIFY(penguin->state().disabled);
        QVERIFY(win->child(5)->state().readOnly && !win->child(5)->state().editable);
        QVERIFY(win->child(6)->state().invisible);
        QCOMPARE(start->actionInterface()->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                                     QAccessibleActionInterface::setFocusAction()}));
        QCOMPARE(start->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"S"});
        QCOMPARE(pause->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
        QVERIFY(win->child(4)->actionInterface()->actionNames().isEmpty());
        QVERIFY(time->textInterface() && win->child(5)->textInterface() && !start->textInterface());
        QCOMPARE(time->textInterface()->text(0, -1), QStringLiteral("000"));
        QCOMPARE(win->child(5)->textInterface()->characterCount(), 0);
        // A node's bounds are where it lies on the screen.
        nodes[0].Bounds = Bounds(20, 30, 40, 10);
        f.port.SetAccessibleNodes(id, nodes);
        QCOMPARE(start->rect(), QRect(f.widget(id)->mapToGlobal(QPoint(20, 30)), QSize(40, 10)));
        QCOMPARE(win->childAt(start->rect().center().x(), start->rect().center().y()), start);
        // A list without a node drops its interface; the others keep theirs.
        nodes.erase(nodes.begin() + 3);
        f.port.SetAccessibleNodes(id, nodes);
        QCOMPARE(win->childCount(), 6);
        QCOMPARE(win->child(0), start);
    }

    // An action runs once the reader's request has been answered, and only while the node is
    // enabled; the focus is asked of the client for what takes it.
    void actionsComeLater()
    {
        Fixture f;
        const TWindowId id = f.shown(100, 100);
        std::vector<TAccessibleNode> nodes{node(1, TAccessibleRole::PushButton, "Start New", asEnabled | asVisible | asFocusable),
                                           node(2, TAccessibleRole::PushButton, "Penguin", asVisible)};
        nodes[0].HasAction = nodes[1].HasAction = true;
        f.port.SetAccessibleNodes(id, nodes);
        QAccessibleInterface *win = acc(f.widget(id));
        win->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        win->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(f.client.log.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(f.client.log, QStringList{QStringLiteral("action %1 1").arg(id)});
        win->child(0)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCoreApplication::processEvents();
        const QStringList done{QStringLiteral("action %1 1").arg(id), QStringLiteral("focus %1 1").arg(id)};
        QCOMPARE(f.client.log, done);
        // Disabled after the request, before it runs: it does not run.
        win->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        nodes[0].States = asVisible | asFocusable;
        f.port.SetAccessibleNodes(id, nodes);
        QCoreApplication::processEvents();
        QCOMPARE(f.client.log, done);
    }

    // Text with the places of its characters: line n where the node says, each line's characters
    // sharing its width; without lines, the lines share the node's height.
    void textHasItsPlaces()
    {
        Fixture f;
        const TWindowId id = f.shown(300, 300);
        TAccessibleNode board = node(1, TAccessibleRole::ReadOnlyText, "Check board", asEnabled | asVisible, Bounds(185, 46, 250, 260));
        board.Text = "Row 1: Penguin.\nRow 2: Snail.";
        board.Lines = {Bounds(190, 48, 160, 18), Bounds(190, 80, 160, 18)};
        TAccessibleNode label = node(2, TAccessibleRole::Label, "Time", asEnabled | asVisible, Bounds(10, 20, 30, 40));
        label.Text = "ab\ncd";
        f.port.SetAccessibleNodes(id, {board, label});
        const QPoint o = f.widget(id)->mapToGlobal(QPoint(0, 0));
        QAccessibleTextInterface *t = acc(f.widget(id))->child(0)->textInterface();
        const int second = 16; // after the line break
        QCOMPARE(t->characterRect(0), QRect(o + QPoint(190, 48), QSize(160 / 15, 18)));
        QCOMPARE(t->characterRect(second).topLeft(), o + QPoint(190, 80));
        QCOMPARE(t->characterRect(second + 1).left(), o.x() + 190 + 160 / 13);
        QCOMPARE(t->offsetAtPoint(t->characterRect(second + 3).center()), second + 3);
        QCOMPARE(t->characterRect(int(board.Text.size())), QRect());
        QAccessibleTextInterface *l = acc(f.widget(id))->child(1)->textInterface();
        QCOMPARE(l->characterRect(3), QRect(o + QPoint(10, 40), QSize(15, 20)));
    }

    // What changed is told as events, against what the reader was last told: the text after
    // the part both share, the name, the checked state; a node's first text is nothing new.
    void changesAreToldAsEvents()
    {
        Fixture f;
        Events events;
        const TWindowId id = f.shown(100, 100);
        TAccessibleNode board = node(1, TAccessibleRole::ReadOnlyText, "Check board");
        TAccessibleNode pause = node(2, TAccessibleRole::ToggleButton, "Pause", asVisible);
        board.Text = "Row 1: Striped fish.";
        f.port.SetAccessibleNodes(id, {board, pause});
        f.port.AccessibleChanged(id, 1, acText);
        QCOMPARE(events.take(), QStringList{});
        board.Text = "Row 1: Striped fish, Rabbit.";
        f.port.SetAccessibleNodes(id, {board, pause});
        f.port.AccessibleChanged(id, 1, acName | acText);
        QCOMPARE(events.take(), (QStringList{ev(QAccessible::TextRemoved, "Check board -."),
                                              ev(QAccessible::TextInserted, "Check board +, Rabbit.")}));
        // Changes not yet said to have happened are told when they are, together.
        board.Text = "Paused";
        board.Name = "Board";
        pause.States = asEnabled | asVisible | asPressed;
        f.port.SetAccessibleNodes(id, {board, pause});
        QCOMPARE(events.take(), QStringList{});
        f.port.AccessibleChanged(id, 2, acState);
        f.port.AccessibleChanged(id, 1, acName);
        QCOMPARE(events.take(), (QStringList{ev(QAccessible::StateChanged, "Pause checked=1 disabled=1"),
                                              ev(QAccessible::NameChanged, "Board")}));
        f.port.AccessibleChanged(id, 1, acText);
        QCOMPARE(events.take(), (QStringList{ev(QAccessible::TextRemoved, "Board -Row 1: Striped fish, Rabbit."),
                                              ev(QAccessible::TextInserted, "Board +Paused")}));
        f.port.AccessibleChanged(id, 1, acText | acName | acState);
        QCOMPARE(events.take(), QStringList{});
    }

    // The focus is told where the keyboard is: as the core moves it, and as the window becomes
    // the active one.
    void theFocusIsTold()
    {
        Fixture f;
        Events events;
        const TWindowId id = f.make(100, 100);
        TAccessibleNode start = node(1, TAccessibleRole::PushButton, "Start New", asEnabled | asVisible | asFocusable);
        TAccessibleNode board = node(2, TAccessibleRole::ReadOnlyText, "Check board", asEnabled | asVisible | asFocusable | asFocused);
        f.port.SetAccessibleNodes(id, {start, board});
        f.port.ShowWindow(id, true);
        f.widget(id)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.widget(id)));
        QCOMPARE(f.client.activations.value(f.client.activations.size() - 1), QStringLiteral("%1 1").arg(id));
        QCOMPARE(events.take(), QStringList{ev(QAccessible::Focus, "Check board")});
        QVERIFY(acc(f.widget(id))->child(1)->state().focused);
        QCOMPARE(acc(f.widget(id))->focusChild(), acc(f.widget(id))->child(1));
        board.States &= uint8_t(~asFocused);
        start.States |= asFocused;
        f.port.SetAccessibleNodes(id, {start, board});
        f.port.AccessibleChanged(id, 2, acFocus);
        f.port.AccessibleChanged(id, 1, acFocus);
        QCOMPARE(events.take(), QStringList{ev(QAccessible::Focus, "Start New")});
        QVERIFY(!acc(f.widget(id))->child(1)->state().focused);
    }

    // A message box still open when the program is asked to close answers as its close box would.
    void messageBoxesCloseOnRequest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::newRow("question") << int(TMessageKind::Question) << IDNO;
        QTest::newRow("plain") << int(TMessageKind::Plain) << IDOK;
    }
    void messageBoxesCloseOnRequest()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        Fixture f;
        const TWindowId id = f.shown(100, 100);
        QTimer::singleShot(50, [&] { f.port.CloseMessageBoxes(); });
        // Bounded: a box left open is ended otherwise, too late.
        QTimer::singleShot(3000, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->hide();
        });
        QElapsedTimer t;
        t.start();
        QCOMPARE(f.port.MessageBox(id, "Exit", "Are you sure?", TMessageKind(kind)), answer);
        QVERIFY(t.elapsed() < 2000);
        f.port.CloseMessageBoxes(); // none open: nothing to do
    }

    // Announcements are the notifications of the window's hidden status bar, four kept, each
    // with its own words; a window without a status bar says nothing.
    void announcementsAreNotifications()
    {
        Fixture f;
        const TWindowId id = f.shown(100, 100), quiet = f.shown(50, 50);
        f.port.SetAccessibleNodes(id, {node(1, TAccessibleRole::PushButton, "Exit"), node(2, TAccessibleRole::StatusBar, "Messages")});
        f.port.SetAccessibleNodes(quiet, {node(1, TAccessibleRole::PushButton, "OK")});
        std::vector<QAccessibleInterface *> notes;
        SetAccessibleEventListener([&](QAccessibleEvent *e) {
            QCOMPARE(e->type(), QAccessible::ObjectShow);
            notes.push_back(e->accessibleInterface());
        });
        const QStringList said{"Penguin, 1.", "Red bird, 2.", "Butterfly, 3.", "Snail, 4. Row 1, 2 question marks.", "Paused."};
        for (const QString &s : said)
            f.port.Announce(id, s.toStdString());
        f.port.Announce(quiet, "nothing");
        QCOMPARE(notes.size(), size_t(5));
        QAccessibleInterface *bar = acc(f.widget(id))->child(1);
        for (size_t i = 0; i < notes.size(); ++i) {
            QCOMPARE(notes[i]->role(), QAccessible::Notification);
            QCOMPARE(notes[i]->parent(), bar);
        }
        QCOMPARE(notes[4], notes[0]); // four kept
        QCOMPARE(notes[4]->text(QAccessible::Name), said[4]);
        QCOMPARE(notes[3]->text(QAccessible::Name), said[3]);
        QCOMPARE(bar->childCount(), 0);
        SetAccessibleEventListener(nullptr);
    }

    // A dialog reads its labels and texts whole, each value after the caption that names it.
    void aDialogReadsWhole()
    {
        Fixture f;
        const TWindowId main = f.shown(100, 100);
        const TWindowId about = f.shown(200, 150, {false, false, true, main, true});
        f.port.SetWindowTitle(about, "About Zoravel");
        std::vector<TAccessibleNode> nodes{node(1, TAccessibleRole::Label, "Zoravel"), node(2, TAccessibleRole::ReadOnlyText, ""),
                                           node(3, TAccessibleRole::Label, "Physical Memory:"), node(4, TAccessibleRole::Label, "1,024 KB"),
                                           node(5, TAccessibleRole::PushButton, "OK")};
        nodes[0].Text = "Zoravel";
        nodes[1].Text = "free\nware";
        nodes[2].Text = "Physical Memory:";
        nodes[2].LabelFor = 4;
        nodes[3].Text = "1,024 KB";
        f.port.SetAccessibleNodes(about, nodes);
        QAccessibleInterface *win = acc(f.widget(about));
        QCOMPARE(win->role(), QAccessible::Dialog);
        QCOMPARE(win->text(QAccessible::Name), QStringLiteral("About Zoravel"));
        QCOMPARE(win->text(QAccessible::Description), QStringLiteral("Zoravel free ware Physical Memory: 1,024 KB"));
        const auto labels = win->child(2)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first, win->child(3));
        QCOMPARE(win->child(3)->relations(QAccessible::Labelled).value(0).first, win->child(2));
    }

    // Whether a screen reader listens is the port's to tell.
    void theReaderComingIsTold()
    {
        Fixture f;
        f.make(10, 10);
        const bool before = f.port.ScreenReaderActive();
        QAccessible::setActive(!before);
        QCOMPARE(f.port.ScreenReaderActive(), !before);
        QAccessible::setActive(before);
        QCOMPARE(f.port.ScreenReaderActive(), before);
        QCOMPARE(f.client.log, (QStringList{QStringLiteral("reader %1").arg(!before), QStringLiteral("reader %1").arg(before)}));
    }
};

QTEST_MAIN(TestQtPort)
#include "tst_qtport.moc"
