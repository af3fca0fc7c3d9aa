// Game state and scoring: the state table, row entry, scoring and the ends of a game.
#include "game/rules/Answer.h"
#include "game/rules/Score.h"
#include "platform/SystemTime.h"
#include "support/GameFixture.h"
#include <QScopeGuard>
#include <QtTest>
#include <array>
#include <cmath>
#include <map>
#include <set>

class TestGame : public QObject {
    Q_OBJECT

private slots:
    void scoring_data()
    {
        QTest::addColumn<QList<int>>("answer");
        QTest::addColumn<QList<int>>("row");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("crosses");
        // Worked out by hand: ticks = same animal at same place, crosses = answer animal elsewhere.
        QTest::newRow("all right") << QList<int>{1, 2, 3, 4} << QList<int>{1, 2, 3, 4} << 4 << 0;
        QTest::newRow("two swapped, two outsiders") << QList<int>{1, 2, 3, 4} << QList<int>{2, 1, 5, 6} << 0 << 2;
        QTest::newRow("all four misplaced") << QList<int>{1, 2, 3, 4} << QList<int>{2, 1, 4, 3} << 0 << 4;
        QTest::newRow("one tick one cross") << QList<int>{1, 2, 3, 4} << QList<int>{1, 5, 6, 2} << 1 << 1;
        QTest::newRow("two ticks two crosses") << QList<int>{6, 3, 5, 1} << QList<int>{6, 3, 1, 5} << 2 << 2;
        QTest::newRow("three ticks") << QList<int>{6, 3, 5, 1} << QList<int>{6, 3, 5, 2} << 3 << 0;
        QTest::newRow("cycle of three") << QList<int>{2, 4, 6, 1} << QList<int>{4, 6, 2, 3} << 0 << 3;
        QTest::newRow("outsiders first") << QList<int>{2, 4, 6, 1} << QList<int>{3, 5, 1, 2} << 0 << 2;
    }
    void scoring()
    {
        QFETCH(QList<int>, answer);
        QFETCH(QList<int>, row);
        QFETCH(int, ticks);
        QFETCH(int, crosses);
        int32_t a[4], r[4];
        for (int i = 0; i < 4; ++i) {
            a[i] = answer[i];
            r[i] = row[i];
        }
        QCOMPARE(ScoreRow(a, r), (RowScore{ticks, crosses}));

        // The same row entered through the window: the marks appear and the row moves on.
        DialogRecorder dialogs;
        GameWindow w;
        w->Startup();
        setAnswer(w.form.get(), {a[0], a[1], a[2], a[3]});
        enterRow(w.form.get(), {r[0], r[1], r[2], r[3]});
        QCOMPARE(w->EntryNo, 1);
        QCOMPARE(w->RowNo, 2);
        QCOMPARE(gameState(w.form.get(), true), ticks == 4 ? GameState::Over : GameState::Running);
    }

    void lifecycle()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        QCOMPARE(stateName(gameState(f, false)), "idle");
        QVERIFY(f->btnStart->Enabled());

        QTest::mouseClick(AsWidget(f->btnStart), Qt::LeftButton);
        QCOMPARE(stateName(gameState(f, true)), "running");
        QCOMPARE(f->EntryNo, 1);
        QCOMPARE(f->RowNo, 1);
        QCOMPARE(f->Seconds, 0);

        realDoubleClick(AsWidget(f->Image3));
        QCOMPARE(f->EntryNo, 2);
        QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
        QCOMPARE(stateName(gameState(f, true)), "paused");
        // Disabled animals take no double click while paused.
        realDoubleClick(AsWidget(f->Image4));
        QCOMPARE(f->EntryNo, 2);
        QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
        QCOMPARE(stateName(gameState(f, true)), "running");
        QCOMPARE(f->EntryNo, 2); // the row in progress survives pause and resume
        QCOMPARE(f->RowEntries[0], 3);

        // Start while paused: a new game, running, bevel raised.
        QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
        QTest::mouseClick(AsWidget(f->btnStart), Qt::LeftButton);
        QCOMPARE(stateName(gameState(f, true)), "running");
        QCOMPARE(f->EntryNo, 1);

        // Start while running: a new game at 0 seconds, no question.
        f->Seconds = 17;
        QTest::mouseClick(AsWidget(f->btnStart), Qt::LeftButton);
        QCOMPARE(f->Seconds, 0);
        QVERIFY(dialogs.shown.empty());

        // A win ends the game at once; the remaining rows stay empty.
        setAnswer(f, {4, 5, 6, 1});
        enterRow(f, {4, 5, 6, 1});
        QCOMPARE(stateName(gameState(f, true)), "over");
        QCOMPARE(f->RowNo, 2);
        QVERIFY(f->AnswerShown);
        QCOMPARE(dialogs.shown.size(), size_t(2)); // win, and the record against 999
        QVERIFY(QString::fromStdString(dialogs.shown[0].text).startsWith(QStringLiteral("Congraulation! You Win The Game In ")));
    }

    void repeatInRowRefused()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        f->Startup();
        setAnswer(f, {1, 2, 3, 4});
        realDoubleClick(AsWidget(f->Image5));
        const TRect cursor = f->WriteCursor;
        realDoubleClick(AsWidget(f->Image5));
        QCOMPARE(f->EntryNo, 2);
        QCOMPARE(f->WriteCursor, cursor);
        QVERIFY(dialogs.shown.empty());
        // The same animal is accepted in the next row.
        for (int a : {6, 1, 2})
            realDoubleClick(AsWidget(f->AnimalImage(a)));
        QCOMPARE(f->EntryNo, 1); // row 1 was 5, 6, 1, 2
        QCOMPARE(f->RowNo, 2);
        realDoubleClick(AsWidget(f->Image5));
        QCOMPARE(f->EntryNo, 2);
        QCOMPARE(f->RowEntries[0], 5);
    }

    void doubleClickBeforeTheFirstGameChangesNothing()
    {
        // The images are disabled until the first Start; should one be enabled all the same,
        // there is no row to enter into yet.
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        for (int n = 1; n <= 6; ++n)
            f->AnimalImage(n)->SetEnabled(true);
        for (int a : {3, 1, 6, 2, 5})
            realDoubleClick(AsWidget(f->AnimalImage(a)));
        QCOMPARE(f->EntryNo, 0);
        QCOMPARE(f->RowNo, 0);
        QCOMPARE(std::vector<int>(f->RowEntries, f->RowEntries + 4), std::vector<int>(4, 0));
        QCOMPARE(f->WriteCursor, TRect{});
        QVERIFY2(!f->Paintbox1->Picture().HasGraphic(), "nothing drawn on the board");
        QVERIFY(dialogs.shown.empty());
    }

    void eighthRowLoss()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        f->Startup();
        setAnswer(f, {1, 2, 3, 4});
        bool timerStoppedAtMessage = false;
        QString clockAtMessage;
        dialogs.onShow = [&](const DialogRequest &) {
            timerStoppedAtMessage = !f->Timer1->Enabled();
            clockAtMessage = f->Label1->Caption();
        };
        for (int row = 1; row <= 7; ++row)
            enterRow(f, {2, 1, 5, 6});
        QVERIFY(dialogs.shown.empty());
        QCOMPARE(stateName(gameState(f, true)), "running");
        enterRow(f, {2, 1, 5, 6});
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("You lost! There is no free step left")});
        QCOMPARE(QString::fromStdString(dialogs.shown[0].caption), QStringLiteral("Zoravel"));
        QCOMPARE(dialogs.shown[0].kind, DialogRequest::Plain);
        QVERIFY(timerStoppedAtMessage);
        QCOMPARE(clockAtMessage, f->Label1->Caption());
        QCOMPARE(stateName(gameState(f, true)), "over");
        QCOMPARE(f->RowNo, 9);
        QVERIFY(f->AnswerShown);
    }

    void winInEighthRowHasNoLossMessage()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        f->Startup();
        f->BestTime = 0; // no record message either
        setAnswer(f, {3, 6, 1, 5});
        for (int row = 1; row <= 7; ++row)
            enterRow(f, {6, 3, 5, 1});
        enterRow(f, {3, 6, 1, 5});
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Congraulation! You Win The Game In 0 Sec")});
        QCOMPARE(stateName(gameState(f, true)), "over");
        QCOMPARE(f->RowNo, 9);
    }

    void getToStateIgnoresUnknownNumbers()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TForm1 *f = w.form.get();
        f->Startup();
        realDoubleClick(AsWidget(f->Image2));
        for (uint32_t n : {4u, 5u, 6u, 7u, 8u, 10u, 11u, 1000u, 0xFFFFFFFFu}) {
            f->GetToState(n);
            QCOMPARE(stateName(gameState(f, true)), "running");
            QCOMPARE(f->EntryNo, 2);
            QCOMPARE(f->Seconds, 0);
        }
        QVERIFY(dialogs.shown.empty());
        f->GetToState(1); // the pause settings alone; the bevel belongs to the Pause button's click
        QVERIFY(!f->Timer1->Enabled());
        QVERIFY(animalsEnabled(f, false));
        QVERIFY(!f->Paintbox1->Visible());
        f->GetToState(2);
        QCOMPARE(stateName(gameState(f, true)), "running");
        f->GetToState(3);
        QCOMPARE(stateName(gameState(f, true)), "over");
    }

    void finishedRaisesThePauseBevel()
    {
        // Ended from the paused state (GetToState with 3): the Pause button is disabled and its
        // bevel raised again, and it is drawn so.
        GameWindow w;
        TForm1 *f = w.form.get();
        QTest::mouseClick(AsWidget(f->btnStart), Qt::LeftButton);
        QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
        QCOMPARE(f->BtnPause->BevelStyle(), bbLowered);
        f->GetToState(3);
        QVERIFY(!f->BtnPause->Enabled());
        QCOMPARE(f->BtnPause->BevelStyle(), bbRaised);
        // The inner ring of the 66 x 56 button: Light top-left, Dark bottom-right when raised.
        const QImage img = AsWidget(f->BtnPause)->grab().toImage();
        QCOMPARE(img.pixelColor(1, 1), QColor(50, 178, 242));
        QCOMPARE(img.pixelColor(64, 54), QColor(0, 64, 128));
    }



    void startupReseedsFromTheClock()
    {
        // Every new game reseeds from the system time: two windows starting a game in the same
        // millisecond draw the same answer, and the answer is always four different animals.
        DialogRecorder dialogs;
        GameWindow w;
        for (int i = 0; i < 50; ++i) {
            w->Startup();
            const std::set<int> distinct(w->Answer, w->Answer + 4);
            QCOMPARE(distinct.size(), size_t(4));
        }
        // At 13:07:09.654 the seed is 47229654 (milliseconds since midnight), at every Start.
        Seams().SystemTime = [] { return TSystemTime{2024, 2, 4, 29, 13, 7, 9, 654}; };
        const auto unfix = qScopeGuard([] { Seams().SystemTime = nullptr; });
        std::mt19937 rng(47229654u);
        int32_t expected[4] = {};
        DrawAnswer(expected, rng);
        for (int game = 0; game < 3; ++game) {
            w->Startup();
            QCOMPARE(std::vector<int>(w->Answer, w->Answer + 4), std::vector<int>(expected, expected + 4));
        }
    }

};

QTEST_MAIN(TestGame)
#include "tst_game.moc"
