// The Qt port's input as the core is told it: Qt's key codes as virtual keys (VK_UNKNOWN for
// every key the game does not know), keys while no window counts as active, and the mouse
// buttons that no control knows.
#include "PortRecorder.h"
#include <QApplication>
#include <QWindow>
#include <QtTest>

namespace {

using namespace core;

// Counts the releases a widget is handed.
struct Releases : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

} // namespace

class TestQtPortInput : public QObject {
    Q_OBJECT

    std::unique_ptr<PortFixture> f;
    TWindowId id = 0;
    QWindow *window() { return f->widget(id)->windowHandle(); }

private slots:
    void initTestCase()
    {
        f = std::make_unique<PortFixture>();
        id = f->shown(60, 40);
    }
    void cleanupTestCase() { f.reset(); }
    void init() { f->client.log.clear(); }

    // Each key as pressed and released through Qt's window: the code and the shift state the
    // core is told. Qt's own codes cut to 16 bits would make Home Shift, F2 '1', F34 'Q' and
    // the Camera key Space.
    void keysAsTheCoreIsToldThem_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("vk");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("up"); // the shift state at the release
        const int ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier, keypad = Qt::KeypadModifier;
        // The keys the game knows, with the Windows virtual-key codes; a modifier's own press
        // holds it, its release no longer.
        QTest::newRow("A") << int(Qt::Key_A) << 0 << "a" << 65 << 0 << 0;
        QTest::newRow("S") << int(Qt::Key_S) << 0 << "s" << 83 << 0 << 0;
        QTest::newRow("Shift+Z") << int(Qt::Key_Z) << shift << "Z" << 90 << 1 << 1;
        QTest::newRow("Alt+P") << int(Qt::Key_P) << alt << "" << 80 << 2 << 2;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << "\x11" << 81 << 4 << 4;
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << (ctrl | alt) << "" << 90 << 6 << 6;
        QTest::newRow("0") << int(Qt::Key_0) << 0 << "0" << 48 << 0 << 0;
        QTest::newRow("1") << int(Qt::Key_1) << 0 << "1" << 49 << 0 << 0;
        QTest::newRow("6") << int(Qt::Key_6) << 0 << "6" << 54 << 0 << 0;
        QTest::newRow("9") << int(Qt::Key_9) << 0 << "9" << 57 << 0 << 0;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << "0" << 96 << 0 << 0;
        QTest::newRow("keypad 1") << int(Qt::Key_1) << keypad << "1" << 97 << 0 << 0;
        QTest::newRow("keypad 6") << int(Qt::Key_6) << keypad << "6" << 102 << 0 << 0;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << keypad << "9" << 105 << 0 << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << " " << 32 << 0 << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "\r" << 13 << 0 << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << "\r" << 13 << 0 << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b" << 27 << 0 << 0;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << 9 << 0 << 0;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << "" << 9 << 1 << 1;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << 0 << "" << 16 << 1 << 0;
        QTest::newRow("Control") << int(Qt::Key_Control) << 0 << "" << 17 << 4 << 0;
        QTest::newRow("Alt") << int(Qt::Key_Alt) << 0 << "" << 18 << 2 << 0;
        // Every other key is VK_UNKNOWN (255), whatever is held with it.
        std::vector<std::pair<QByteArray, int>> unknown;
        for (int n = 1; n <= 35; ++n)
            unknown.push_back({"F" + QByteArray::number(n), Qt::Key_F1 + n - 1});
        unknown.insert(unknown.end(),
                       {{"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
                        {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Prior", Qt::Key_PageUp}, {"Next", Qt::Key_PageDown},
                        {"Insert", Qt::Key_Insert}, {"Delete", Qt::Key_Delete}, {"Backspace", Qt::Key_Backspace},
                        {"Print", Qt::Key_Print}, {"Pause", Qt::Key_Pause}, {"Menu", Qt::Key_Menu}, {"Super", Qt::Key_Super_L},
                        {"Volume Down", Qt::Key_VolumeDown}, {"Volume Mute", Qt::Key_VolumeMute},
                        {"Volume Up", Qt::Key_VolumeUp}, {"Media Play", Qt::Key_MediaPlay},
                        {"Media Stop", Qt::Key_MediaStop}, {"Media Previous", Qt::Key_MediaPrevious},
                        {"Media Next", Qt::Key_MediaNext}, {"Media Pause", Qt::Key_MediaPause},
                        {"Play/Pause", Qt::Key_MediaTogglePlayPause}, {"Camera", Qt::Key_Camera},
                        {"Camera Focus", Qt::Key_CameraFocus}, {"Launch Mail", Qt::Key_LaunchMail}});
        for (const auto &[name, key] : unknown) {
            QTest::newRow(name) << key << 0 << "" << 255 << 0 << 0;
            QTest::newRow("Ctrl+" + name) << key << ctrl << "" << 255 << 4 << 4;
            QTest::newRow("Ctrl+Alt+" + name) << key << (ctrl | alt) << "" << 255 << 6 << 6;
        }
        for (const auto &[name, key] : std::vector<std::pair<QByteArray, int>>{
                 {"keypad Home", Qt::Key_Home}, {"keypad End", Qt::Key_End}, {"keypad Left", Qt::Key_Left},
                 {"keypad Prior", Qt::Key_PageUp}, {"keypad Insert", Qt::Key_Insert}, {"keypad Delete", Qt::Key_Delete}})
            QTest::newRow(name) << key << keypad << "" << 255 << 0 << 0;
    }
    void keysAsTheCoreIsToldThem()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        QFETCH(int, vk);
        QFETCH(int, shift);
        QFETCH(int, up);
        // Modifiers are pressed before the key and released after it.
        QTest::sendKeyEvent(QTest::Press, window(), Qt::Key(key), text, Qt::KeyboardModifiers(mods));
        QCOMPARE(f->client.log.value(f->client.log.size() - 1), QStringLiteral("key %1 %2").arg(vk).arg(shift));
        f->client.log.clear();
        // X tells a modifier's release with the modifier still held.
        const Qt::KeyboardModifier held = key == Qt::Key_Shift ? Qt::ShiftModifier : key == Qt::Key_Control ? Qt::ControlModifier
                         : key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Release, window(), Qt::Key(key), text, Qt::KeyboardModifiers(mods) | held);
        QCOMPARE(f->client.log.value(0), QStringLiteral("keyup %1 %2").arg(vk).arg(up));
    }

    // After message boxes the window system can hand the keys to a window before Qt counts any
    // window as active: they still reach the core.
    void keysWhileNoWindowIsActive()
    {
        f->widget(id)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->widget(id)));
        f->client.log.clear();
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::activeWindow());
        QCOMPARE(f->client.log, QStringList{QStringLiteral("active %1 0").arg(id)});
        QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_2, QStringLiteral("2"), {});
        QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_S, QStringLiteral("s"), {});
        QCOMPARE(f->client.log, (QStringList{QStringLiteral("active %1 0").arg(id), "key 50 0", "keyup 50 0", "key 83 0",
                                             "keyup 83 0"}));
    }

    // Left, right and middle are told; back, forward and the extra buttons are not, neither
    // pressed, released nor double-clicked. Each release reaches the window once.
    void mouseButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("told"); // the core's button, or -1
        QTest::newRow("left") << int(Qt::LeftButton) << 0;
        QTest::newRow("right") << int(Qt::RightButton) << 1;
        QTest::newRow("middle") << int(Qt::MiddleButton) << 2;
        QTest::newRow("back") << int(Qt::BackButton) << -1;
        QTest::newRow("forward") << int(Qt::ForwardButton) << -1;
        QTest::newRow("extra 3") << int(Qt::ExtraButton3) << -1;
        QTest::newRow("extra 4") << int(Qt::ExtraButton4) << -1;
        QTest::newRow("extra 24") << int(Qt::ExtraButton24) << -1;
    }
    void mouseButtons()
    {
        QFETCH(int, button);
        QFETCH(int, told);
        const auto b = Qt::MouseButton(button);
        Releases releases;
        f->widget(id)->installEventFilter(&releases);
        QTest::mousePress(window(), b, {}, QPoint(7, 9), 600); // well after the row before
        QTest::mouseRelease(window(), b, {}, QPoint(7, 9));
        QCOMPARE(releases.count, 1);
        QTest::mouseDClick(window(), b, {}, QPoint(12, 5), 600); // press, release, press
        QTest::mouseRelease(window(), b, {}, QPoint(12, 5));
        QCOMPARE(releases.count, 3);
        f->widget(id)->removeEventFilter(&releases);
        if (told < 0) {
            QCOMPARE(f->client.log, QStringList{});
            return;
        }
        const QString n = QString::number(told);
        QCOMPARE(f->client.log, (QStringList{"down " + n + " 7,9", "up " + n + " 7,9", "down " + n + " 12,5",
                                             "up " + n + " 12,5", "down " + n + " 12,5 double", "up " + n + " 12,5"}));
    }
};

QTEST_MAIN(TestQtPortInput)
#include "tst_qtport_input.moc"
