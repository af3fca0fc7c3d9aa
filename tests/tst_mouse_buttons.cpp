// Mouse buttons as the game window receives them from the window system: only the left, right
// and middle buttons count, and only the left one keeps the mouse on the control it went down on.
#include "support/GameFixture.h"
#include <QWindow>
#include <QtTest>

class TestMouseButtons : public QObject {
    Q_OBJECT

private slots:
    void otherButtonsAreIgnored_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("back") << int(Qt::BackButton);
        QTest::newRow("forward") << int(Qt::ForwardButton);
        QTest::newRow("extra 4") << int(Qt::ExtraButton4);
    }
    void otherButtonsAreIgnored()
    {
        QFETCH(int, button);
        const auto mb = Qt::MouseButton(button);
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        QWindow *win = AsWidget(f)->windowHandle();
        const QPoint start = AsWidget(f->btnStart)->geometry().center();

        // The Start button neither looks pressed nor clicks.
        QTest::mousePress(win, mb, {}, start);
        QCOMPARE(f->btnStart->PressState(), prUp);
        QTest::mouseRelease(win, mb, {}, start);
        QTest::mouseDClick(win, mb, {}, start);
        QCOMPARE(stateName(gameState(f, false)), "idle");

        // In a running game a double click on an animal enters nothing.
        QTest::mouseClick(win, Qt::LeftButton, {}, start);
        QCOMPARE(stateName(gameState(f, true)), "running");
        const QPoint animal = AsWidget(f->Image3)->geometry().center();
        QTest::mouseDClick(win, mb, {}, animal);
        QCOMPARE(f->EntryNo, 1);
        QTest::mouseDClick(win, Qt::LeftButton, {}, animal); // the left button does enter it
        QCOMPARE(f->EntryNo, 2);
        QCOMPARE(f->RowEntries[0], 3);

        // The exit image asks nothing and the window stays.
        QTest::mouseClick(win, mb, {}, AsWidget(f->Image10)->geometry().center());
        QVERIFY(dialogs.shown.empty());
        QVERIFY(AsWidget(f)->isVisible());
        QCOMPARE(stateName(gameState(f, true)), "running");
    }

    void otherThanLeftReleasesGoWhereThePointerIs_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void otherThanLeftReleasesGoWhereThePointerIs()
    {
        QFETCH(int, button);
        const auto mb = Qt::MouseButton(button);
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        QWindow *win = AsWidget(f)->windowHandle();
        const QPoint on = AsWidget(f->btnStart)->geometry().center();
        const QPoint off(300, 150); // on the check board

        // Released elsewhere, the release does not reach the button: it stays drawn pressed.
        QTest::mousePress(win, mb, {}, on);
        QCOMPARE(f->btnStart->PressState(), prDown);
        QTest::mouseMove(win, off);
        QTest::mouseRelease(win, mb, {}, off);
        QCOMPARE(f->btnStart->PressState(), prDown);

        // A release over it reaches it, though the press went down elsewhere.
        QTest::mousePress(win, mb, {}, off);
        QCOMPARE(f->btnStart->PressState(), prDown);
        QTest::mouseMove(win, on);
        QTest::mouseRelease(win, mb, {}, on);
        QCOMPARE(f->btnStart->PressState(), prUp);
        QCOMPARE(stateName(gameState(f, false)), "idle"); // and never clicks

        // The left button keeps the mouse: its release outside reaches the button.
        QTest::mousePress(win, Qt::LeftButton, {}, on);
        QCOMPARE(f->btnStart->PressState(), prDown);
        QTest::mouseMove(win, off);
        QTest::mouseRelease(win, Qt::LeftButton, {}, off);
        QCOMPARE(f->btnStart->PressState(), prUp);
        QCOMPARE(stateName(gameState(f, false)), "idle");
    }

    void aReleaseReachesAControlThatDoesNotTakeItOnce()
    {
        struct CountReleases : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                count += e->type() == QEvent::MouseButtonRelease;
                return false;
            }
        } releases;
        GameWindow w;
        TForm1 *f = w.form.get();
        AsWidget(f->Label4)->installEventFilter(&releases); // a legend text: no mouse events of its own
        const QPoint on = AsWidget(f->Label4)->geometry().center();
        QTest::mousePress(AsWidget(f)->windowHandle(), Qt::RightButton, {}, on);
        QTest::mouseRelease(AsWidget(f)->windowHandle(), Qt::RightButton, {}, on);
        QCOMPARE(releases.count, 1);
    }
};

QTEST_MAIN(TestMouseButtons)
#include "tst_mouse_buttons.moc"
