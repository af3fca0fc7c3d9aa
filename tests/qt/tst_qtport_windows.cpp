// The Qt port's windows as Qt and X see them: the splash's and the About dialog's flags and
// the hints X is given for them, a dialog's place kept from one showing to the next, and the
// message box as a screen reader reads it.
#include "PortRecorder.h"
#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

using namespace core;

const TWindowStyle mainStyle{true, false, true, 0, false};
const TWindowStyle splashStyle{false, true, true, 0, false};
TWindowStyle aboutStyle(TWindowId owner) { return {false, false, true, owner, true}; }

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

xcb_connection_t *connection() { return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// A window's property as X holds it, in 32-bit items.
QList<uint32_t> xProperty(QWidget *w, const char *name)
{
    xcb_connection_t *c = connection();
    const auto cookie = xcb_get_property(c, 0, xcb_window_t(w->winId()), atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, cookie, nullptr);
    QList<uint32_t> items;
    if (r && r->format == 32) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
        items = QList<uint32_t>(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return items;
}

// The Motif hints' flags, functions and decorations bits, as window managers read them.
enum : uint32_t { MwmHintsFunctions = 1, MwmHintsDecorations = 2 };
enum : uint32_t { MwmFuncAll = 1, MwmFuncMinimize = 8, MwmFuncMaximize = 16, MwmFuncClose = 32 };
enum : uint32_t { MwmDecorAll = 1, MwmDecorTitle = 8, MwmDecorMinimize = 32, MwmDecorMaximize = 64 };

QString roleName(QAccessible::Role r)
{
    switch (r) {
    case QAccessible::AlertMessage: return QStringLiteral("alert");
    case QAccessible::Dialog: return QStringLiteral("dialog");
    case QAccessible::StaticText: return QStringLiteral("label");
    case QAccessible::Graphic: return QStringLiteral("image");
    case QAccessible::PushButton: return QStringLiteral("push button");
    default: return QString();
    }
}

// What a screen reader meets in a window, in order: the labels, pictures and buttons shown,
// "role: name", the default button marked.
QStringList reading(QAccessibleInterface *i)
{
    QStringList out;
    for (int n = 0; n < i->childCount(); ++n) {
        QAccessibleInterface *c = i->child(n);
        if (c->state().invisible)
            continue;
        if (const QString role = roleName(c->role()); !role.isEmpty())
            out << role + QStringLiteral(": ") + c->text(QAccessible::Name) + (c->state().defaultButton ? " (default)" : "");
        out << reading(c);
    }
    return out;
}

} // namespace

class TestQtPortWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zoravel")); }

    // The splash: frameless, above the others, a splash screen that takes no focus.
    void theSplashsFlags()
    {
        PortFixture f;
        QWidget *splash = f.widget(f.shown(60, 40, splashStyle));
        QCOMPARE(splash->windowType(), Qt::SplashScreen);
        const Qt::WindowFlags flags = splash->windowHandle()->flags();
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowDoesNotAcceptFocus);
        if (!onX())
            return;
        QCOMPARE(xProperty(splash, "_NET_WM_WINDOW_TYPE").value(0), atom("_NET_WM_WINDOW_TYPE_SPLASH"));
        // Undecorated by its type; Motif hints, where there are any, give it no decorations either.
        const QList<uint32_t> mwm = xProperty(splash, "_MOTIF_WM_HINTS");
        QVERIFY2(mwm.isEmpty() || (mwm.size() >= 3 && (mwm[0] & MwmHintsDecorations) && mwm[2] == 0),
                 qPrintable(QString::number(mwm.value(2), 16)));
        const QList<uint32_t> state = xProperty(splash, "_NET_WM_STATE");
        QVERIFY(state.contains(atom("_NET_WM_STATE_ABOVE")));
    }

    // The About window: a dialog with its title and close button, no minimise or maximise.
    void theAboutDialogsFlags()
    {
        PortFixture f;
        const TWindowId main = f.shown(100, 80, mainStyle);
        QWidget *about = f.widget(f.shown(70, 50, aboutStyle(main)));
        QCOMPARE(about->windowType(), Qt::Dialog);
        const Qt::WindowFlags flags = about->windowHandle()->flags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint)));
        QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
        if (!onX())
            return;
        QCOMPARE(xProperty(about, "_NET_WM_WINDOW_TYPE").value(0), atom("_NET_WM_WINDOW_TYPE_DIALOG"));
        const QList<uint32_t> mwm = xProperty(about, "_MOTIF_WM_HINTS");
        QVERIFY(mwm.size() >= 3 && (mwm[0] & MwmHintsFunctions) && (mwm[0] & MwmHintsDecorations));
        QVERIFY2(!(mwm[1] & (MwmFuncAll | MwmFuncMinimize | MwmFuncMaximize)) && (mwm[1] & MwmFuncClose),
                 qPrintable(QString::number(mwm[1], 16)));
        QVERIFY2(!(mwm[2] & (MwmDecorAll | MwmDecorMinimize | MwmDecorMaximize)) && (mwm[2] & MwmDecorTitle),
                 qPrintable(QString::number(mwm[2], 16)));
    }

    // Centred at its first showing; moved (under X, as a window manager moves it) and hidden,
    // it shows again where it was moved to.
    void aDialogShowsAgainWhereItWasMoved()
    {
        PortFixture f;
        const TWindowId main = f.shown(100, 80, mainStyle);
        const TWindowId id = f.shown(70, 50, aboutStyle(main));
        QWidget *about = f.widget(id);
        // Its frame centred, once the frame is known (none without a window manager).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const auto centred = [&] {
            const QSize frame = about->frameGeometry().size();
            return screen.topLeft() + QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
        };
        QTRY_COMPARE_WITH_TIMEOUT(about->frameGeometry().topLeft(), centred(), 2000);
        QTest::qWait(200); // the port's own look at the frame, a few milliseconds after the showing
        const QPoint moved = about->geometry().topLeft() + QPoint(-123, 77);
        if (onX()) {
            const uint32_t xy[] = {uint32_t(moved.x()), uint32_t(moved.y())};
            xcb_configure_window(connection(), xcb_window_t(about->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
            xcb_flush(connection());
        } else {
            about->move(moved - (about->geometry().topLeft() - about->frameGeometry().topLeft())); // by its frame
        }
        QTRY_COMPARE_WITH_TIMEOUT(about->geometry().topLeft(), moved, 3000);
        f.port.ShowWindow(id, false);
        QVERIFY(!about->isVisible());
        f.port.ShowWindow(id, true);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->geometry().topLeft(), moved);
        if (onX()) {
            xcb_connection_t *c = connection();
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_translate_coordinates_reply_t *r =
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(about->winId()), root, 0, 0), nullptr);
            QVERIFY(r);
            const QPoint onScreen(r->dst_x, r->dst_y);
            free(r);
            QCOMPARE(onScreen, moved * about->devicePixelRatio());
        }
    }

    // The message box as a screen reader reads it: an alert named by its caption, the text as
    // its label (lines as given), its icon where it has one, and its buttons by name.
    void theMessageBoxAsAScreenReaderReadsIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("read");
        const QString won = QStringLiteral("Congraulation! You Win The Game In 12 Sec");
        QTest::newRow("plain") << int(TMessageKind::Plain) << won
                               << QStringList{"label: " + won, "push button: OK (default)"};
        QTest::newRow("question") << int(TMessageKind::Question) << QStringLiteral("Are you sure?")
                                  << QStringList{"image: ", "label: Are you sure?", "push button: Yes (default)", "push button: No"};
        QTest::newRow("error, two lines") << int(TMessageKind::Error) << QStringLiteral("Cannot save.\r\nDisk full.")
                                          << QStringList{"image: ", "label: Cannot save.\nDisk full.", "push button: OK (default)"};
    }
    void theMessageBoxAsAScreenReaderReadsIt()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, read);
        PortFixture f;
        const TWindowId main = f.shown(100, 80, mainStyle);
        QString role, name;
        QStringList seen;
        QTimer::singleShot(100, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                QAccessibleInterface *i = QAccessible::queryAccessibleInterface(box);
                role = roleName(i->role());
                name = i->text(QAccessible::Name);
                seen = reading(i);
            }
            f.port.CloseMessageBoxes();
        });
        // Bounded: a box left open is ended otherwise.
        QTimer::singleShot(3000, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->hide();
        });
        f.port.MessageBox(main, "Zoravel", text.toStdString(), TMessageKind(kind));
        QCOMPARE(role, QStringLiteral("alert"));
        QCOMPARE(name, QStringLiteral("Zoravel"));
        QCOMPARE(seen, read);
    }
};

QTEST_MAIN(TestQtPortWindows)
#include "tst_qtport_windows.moc"
