// The colour button's model and input: clamps, repaints, press states, clicks by every route.
#include "controls/ColorButton95.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include <QtTest>
#include <memory>

namespace {

// Drives colour buttons with simulated Qt mouse and key events and checks what they store, how
// often they paint and which handlers run. The input tests build this form with two buttons whose
// handlers append to one shared log, so comparing the log checks both the events and their order.
// Entries end with the press state read inside the handler, which shows whether a click ran while
// the button was still down. The application is declared before the form, so it is constructed
// first and destroyed last.
struct Fixture {
    TApplication app;
    TForm form;
    TColor95Button *button;
    TColor95Button *other;
    QStringList log;
    Fixture()
    {
        form.SetClientSize(300, 200);
        button = new TColor95Button(&form);
        button->Name = "button";
        button->SetBounds(10, 10, 116, 65);
        button->SetCaption(QStringLiteral("&Start New"));
        other = new TColor95Button(&form);
        other->SetBounds(150, 10, 66, 56);
        other->SetCaption(QStringLiteral("&Pause"));
        auto logEvent = [this](const char *what) {
            return [this, what](TObject *s) {
                // Only the first button is given a Name, so an empty one identifies the other. The
                // state is logged as its number, 0 for prUp and 1 for prDown: a click during a
                // mouse press reads "button click 1".
                log << QStringLiteral("%1 %2 %3").arg(static_cast<TComponent *>(s)->Name.empty() ? "other" : "button")
                           .arg(what).arg(static_cast<TColor95Button *>(s)->PressState());
            };
        };
        for (auto *b : {button, other}) {
            b->OnClick = logEvent("click");
            b->OnDblClick = logEvent("dblclick");
            // These two entries carry no button name, so a log with mouse presses on both buttons
            // would not tell them apart.
            b->OnMouseDown = [this, b](TObject *, TMouseButton, TShiftState, int, int) { log << QStringLiteral("down %1").arg(b->PressState()); };
            b->OnMouseUp = [this, b](TObject *, TMouseButton, TShiftState, int, int) { log << QStringLiteral("up %1").arg(b->PressState()); };
        }
        form.FinishCreate();
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(&form)));
    }
};

} // namespace

class TestColorButton : public QObject {
    Q_OBJECT
private slots:
    void constructorDefaults()
    {
        TForm form;
        TColor95Button b(&form);
        QCOMPARE(b.Alignment(), alMiddleCenter);
        QCOMPARE(b.BevelStyle(), bbRaised);
        QCOMPARE(b.BevelSize(), 2);
        QCOMPARE(b.Color(), clBtnFace);
        QCOMPARE(b.Spacing(), 2);
        QCOMPARE(b.Style(), (TButtonStyle{bsCenter, bsShowFocus, bsShowKey}));
        // 0x1A has bits 1, 3 and 4 set. This pins the bit layout as well as the members, and the
        // Style rows below pass such raw bits.
        QCOMPARE(b.Style().Bits, uint8_t(0x1A));
        QVERIFY(!b.HasFocus());
        QCOMPARE(b.PressState(), prUp);
        QCOMPARE(QSize(b.Width(), b.Height()), QSize(75, 25));
        QVERIFY(b.Enabled());
        QVERIFY(b.TabStop());
        // The ordinals matter beyond the names: placement can be computed from them, as 7 / 3 = 2
        // for the bottom row and 7 % 3 = 1 for the centre column.
        QCOMPARE(int(alBottomCenter), 7);
        QCOMPARE(int(bbRaised), 2);
        QCOMPARE(int(prDisabled), 2);
    }

    // Each row starts from the constructor's defaults, so an "unchanged" row must repeat the
    // default value. The setters differ on purpose in the expectations: BevelSize, BevelStyle,
    // Alignment and Color repaint even for an equal value, Spacing and Style only for a new one.
    void settersClampAndRepaint_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("repaints");
        QTest::newRow("BevelSize 0") << "BevelSize" << 0 << 1 << 1;
        // The lower limit is 1, so -3 is stored as 1, while Spacing below may go down to 0.
        QTest::newRow("BevelSize -3") << "BevelSize" << -3 << 1 << 1;
        QTest::newRow("BevelSize unchanged") << "BevelSize" << 2 << 2 << 1;
        QTest::newRow("Spacing -5 from 2") << "Spacing" << -5 << 0 << 1;
        QTest::newRow("Spacing unchanged") << "Spacing" << 2 << 2 << 0;
        QTest::newRow("BevelStyle unchanged") << "BevelStyle" << int(bbRaised) << int(bbRaised) << 1;
        QTest::newRow("Alignment unchanged") << "Alignment" << int(alMiddleCenter) << int(alMiddleCenter) << 1;
        QTest::newRow("Color unchanged") << "Color" << int(clBtnFace) << int(clBtnFace) << 1;
        QTest::newRow("Style unchanged") << "Style" << int(0x1A) << int(0x1A) << 0;
        QTest::newRow("Style changed") << "Style" << int(0x18) << int(0x18) << 1;
    }
    void settersClampAndRepaint()
    {
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(int, stored);
        QFETCH(int, repaints);
        TApplication app;
        TForm form;
        form.SetClientSize(100, 100);
        TColor95Button b(&form);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(&form)));
        // Taken after the window is exposed, so paints caused by showing it are not charged to the
        // setter.
        const int before = b.PaintCount();
        int got = 0;
        if (property == "BevelSize") { b.SetBevelSize(value); got = b.BevelSize(); }
        if (property == "Spacing") { b.SetSpacing(value); got = b.Spacing(); }
        if (property == "BevelStyle") { b.SetBevelStyle(TButtonBevel(value)); got = b.BevelStyle(); }
        if (property == "Alignment") { b.SetAlignment(TAlignment(value)); got = b.Alignment(); }
        // The colour travels through the int column and back through uint32_t, which keeps all 32
        // bits even when the top one makes the int negative.
        if (property == "Color") { b.SetColor(TColor(uint32_t(value))); got = int(b.Color()); }
        if (property == "Style") { TButtonStyle s; s.Bits = uint8_t(value); b.SetStyle(s); got = b.Style().Bits; }
        QCOMPARE(got, stored);
        QCOMPARE(b.PaintCount() - before, repaints); // repaints happen at once, before the setter returns
    }

    // Equality is judged after clamping: -5 becomes 0, equals the stored 0 and causes no paint.
    void spacingZeroStaysWithoutRepaint()
    {
        TApplication app;
        TForm form;
        TColor95Button b(&form);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(&form)));
        b.SetSpacing(0);
        const int before = b.PaintCount();
        b.SetSpacing(-5);
        QCOMPARE(b.Spacing(), 0);
        QCOMPARE(b.PaintCount(), before);
        // A real change must still add one paint, which shows that the unchanged count above did
        // not come from a button that had stopped painting.
        b.SetCaption(QStringLiteral("x"));
        QCOMPARE(b.PaintCount(), before + 1);
        b.SetCaption(QStringLiteral("x")); // an equal caption changes nothing
        QCOMPARE(b.PaintCount(), before + 1);
    }

    void leftClickRunsWhilePressed()
    {
        Fixture f;
        QTest::mousePress(AsWidget(f.button), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.button->PressState(), prDown);
        QTest::mouseRelease(AsWidget(f.button), Qt::LeftButton, {}, QPoint(20, 20));
        // The down handler runs before the state changes, hence 0. The click and then the up
        // handler run while it is still prDown, and prUp follows after both.
        QCOMPARE(f.log, (QStringList{"down 0", "button click 1", "up 1"}));
        QCOMPARE(f.button->PressState(), prUp);
        // The mouse does not move the focus.
        const bool focused = f.button->HasFocus();
        QTest::mouseClick(AsWidget(f.other), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!f.other->HasFocus());
        QCOMPARE(f.button->HasFocus(), focused);
    }

    void releaseOutsideDoesNotClick()
    {
        Fixture f;
        QTest::mousePress(AsWidget(f.button), Qt::LeftButton, {}, QPoint(20, 20));
        // The point is in the button's own coordinates and lies beyond its 116 x 65 area. The
        // release is still delivered to the button, so it logs "up 1" and comes back up without a
        // click.
        QTest::mouseMove(AsWidget(f.button), QPoint(200, 150));
        QTest::mouseRelease(AsWidget(f.button), Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(f.log, (QStringList{"down 0", "up 1"}));
        QCOMPARE(f.button->PressState(), prUp);
    }

    void rightAndMiddleButtonsPressButNeverClick()
    {
        Fixture f;
        for (Qt::MouseButton mb : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(AsWidget(f.button), mb, {}, QPoint(20, 20));
            QCOMPARE(f.button->PressState(), prDown);
            QTest::mouseRelease(AsWidget(f.button), mb, {}, QPoint(20, 20));
            QCOMPARE(f.button->PressState(), prUp);
        }
        // Searching for "click" also catches "dblclick", so neither handler may have run.
        QVERIFY(!f.log.join(' ').contains("click"));
    }

    // The first press and release give the click, the double-click event gives OnDblClick, and the
    // last release must not add a second click.
    void doubleClickClicksOnceAndDoubleClicksOnce()
    {
        Fixture f;
        const QPoint p(20, 20);
        QTest::mousePress(AsWidget(f.button), Qt::LeftButton, {}, p);
        QTest::mouseRelease(AsWidget(f.button), Qt::LeftButton, {}, p);
        QTest::mouseDClick(AsWidget(f.button), Qt::LeftButton, {}, p);
        QTest::mouseRelease(AsWidget(f.button), Qt::LeftButton, {}, p);
        // The filter matches substrings, but "button dblclick 1" does not contain "button click",
        // so the two counts stay separate.
        QCOMPARE(f.log.filter("button click").size(), 1);
        QCOMPARE(f.log.filter("dblclick").size(), 1);
    }

    void spaceAndEnterClickTheFocusedButton()
    {
        Fixture f;
        // Focus is set directly because a mouse click would not move it here.
        AsWidget(f.button)->setFocus(Qt::TabFocusReason);
        QVERIFY(f.button->HasFocus());
        QTest::keyPress(AsWidget(f.button), Qt::Key_Space);
        QCOMPARE(f.button->PressState(), prDown);
        QVERIFY(f.log.isEmpty());
        QTest::keyRelease(AsWidget(f.button), Qt::Key_Space);
        // Unlike the mouse, Space restores the state before clicking, so the entry ends in 0
        // rather than 1.
        QCOMPARE(f.log, QStringList{"button click 0"}); // prUp before the click
        QCOMPARE(f.button->PressState(), prUp);

        f.log.clear();
        const int paints = f.button->PaintCount();
        QTest::keyPress(AsWidget(f.button), Qt::Key_Return);
        QTest::keyRelease(AsWidget(f.button), Qt::Key_Return);
        QCOMPARE(f.log, QStringList{"button click 0"});
        QCOMPARE(f.button->PaintCount(), paints); // Enter shows no pressed look
    }

    // A plain letter reaches the focused button's own accelerator, and Alt+P sent to that button
    // clicks the other one. X belongs to neither caption and must do nothing.
    void acceleratorCharacters()
    {
        Fixture f;
        AsWidget(f.button)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AsWidget(f.button), Qt::Key_S);
        QCOMPARE(f.log, QStringList{"button click 0"});
        f.log.clear();
        QTest::keyClick(AsWidget(f.button), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(f.log, QStringList{"other click 0"});
        f.log.clear();
        QTest::keyClick(AsWidget(f.button), Qt::Key_X);
        QVERIFY(f.log.isEmpty());

        // A disabled button declines; the character goes on to the next control.
        f.button->SetEnabled(false);
        // Now both captions claim S, so the enabled button gets the click only if the disabled one
        // passes the character on. The key goes to the form, since the first button can no longer
        // take input.
        f.other->SetCaption(QStringLiteral("&super"));
        QTest::keyClick(AsWidget(&f.form), Qt::Key_S);
        QCOMPARE(f.log, QStringList{"other click 0"});
    }

    // The accelerator is the character after the first ampersand, compared without regard to case.
    // In "a&&b" that character is the second ampersand, so typing "&" matches; in "Start&" nothing
    // follows, so nothing does.
    void acceleratorMatching_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("upper") << "&Start New" << "S" << true;
        QTest::newRow("lower") << "&Start New" << "s" << true;
        QTest::newRow("other letter") << "&Start New" << "t" << false;
        QTest::newRow("no ampersand") << "Start" << "S" << false;
        QTest::newRow("ampersand last") << "Start&" << "S" << false;
        QTest::newRow("second ampersand ignored") << "a&&b" << "&" << true;
    }
    void acceleratorMatching()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        TForm form;
        TColor95Button b(&form);
        b.SetCaption(caption);
        int clicks = 0;
        b.OnClick = [&](TObject *) { ++clicks; };
        // DialogChar both reports the match and runs OnClick before it returns, so the counter can
        // be checked at once. It is called directly, so the window need not be shown.
        QCOMPARE(b.DialogChar(typed.at(0)), matches);
        QCOMPARE(clicks, matches ? 1 : 0);
    }

    // The state must stay prDisabled through a press and release with no handler run, and enabling
    // must lead back to prUp.
    void disabledButtonIgnoresInput()
    {
        Fixture f;
        f.button->SetEnabled(false);
        QCOMPARE(f.button->PressState(), prDisabled);
        QTest::mousePress(AsWidget(f.button), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(AsWidget(f.button), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.button->PressState(), prDisabled);
        QVERIFY(f.log.isEmpty());
        f.button->SetEnabled(true);
        QCOMPARE(f.button->PressState(), prUp);
    }

    void focusFollowsTab()
    {
        Fixture f;
        AsWidget(f.button)->setFocus(Qt::TabFocusReason);
        QVERIFY(f.button->HasFocus());
        QTest::keyClick(AsWidget(f.button), Qt::Key_Tab);
        QVERIFY(!f.button->HasFocus());
        QVERIFY(f.other->HasFocus());
    }

    // The first button is disabled before FinishCreate and must still be prDisabled after it. The
    // second is created after that call, so the test calls Loaded itself and expects an enabled
    // button to be prUp.
    void loadedFollowsEnabled()
    {
        TForm form;
        auto *b = new TColor95Button(&form);
        b->SetEnabled(false);
        form.FinishCreate();
        QCOMPARE(b->PressState(), prDisabled);
        auto *c = new TColor95Button(&form);
        c->Loaded();
        QCOMPARE(c->PressState(), prUp);
    }
};

// Supplies the main function and the Qt application object, then runs the private slots, calling
// each slot that has a matching _data function once per row.
QTEST_MAIN(TestColorButton)
#include "tst_colorbutton.moc"
#include "platform/QtAccess.h"
