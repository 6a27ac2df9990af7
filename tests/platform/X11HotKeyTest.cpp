// The X11 grab for real, inside the desktop rig (Xvfb and a private session bus): xdotool presses
// Control+Alt+Space, also with Num Lock and Caps Lock on, held down into the server's auto-repeat,
// and with one of our windows focused; each press runs the action once while other keys still
// reach the window. A combination that another X client holds already is the failure line with
// BadAccess (10). Skipped outside the rig.

#include "platform/GlobalHotKey.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <functional>

namespace {

QStringList *capturedLines = nullptr;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLines)
        capturedLines->append(message);
}

// Collects what goes through Qt's logging while it lives.
class Log {
public:
    Log()
    {
        capturedLines = &lines;
        m_previous = qInstallMessageHandler(capture);
    }
    ~Log()
    {
        qInstallMessageHandler(m_previous);
        capturedLines = nullptr;
    }
    QStringList lines;

private:
    QtMessageHandler m_previous = nullptr;
};

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void settle()
{
    waitUntil([] { return false; }, 300);
}

void xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForFinished(10000)) << arguments.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

void pressHotKey()
{
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+space") });
}

// Turns a lock key on for one scope, and off again whatever happens in it.
class LockOn {
public:
    explicit LockOn(QString key)
        : m_key(std::move(key))
    {
        xdotool({ QStringLiteral("key"), m_key });
    }
    ~LockOn() { xdotool({ QStringLiteral("key"), m_key }); }

private:
    QString m_key;
};

class KeyWindow : public QWindow {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

class X11HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("NIMBREL_DESKTOP_RIG")
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the desktop rig (with-desktop-rig.sh) and the xcb platform";
    }
};

TEST_F(X11HotKeyTest, EveryPressRunsTheActionOnceWhateverTheLocks)
{
    Log log;
    GlobalHotKey hotKey;
    int calls = 0;
    hotKey.registerHandler([&] { ++calls; });
    EXPECT_EQ(log.lines, QStringList());

    pressHotKey();
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    pressHotKey();
    ASSERT_TRUE(waitUntil([&] { return calls == 2; }));

    {
        const LockOn numLock(QStringLiteral("Num_Lock"));
        pressHotKey();
        ASSERT_TRUE(waitUntil([&] { return calls == 3; }));
        const LockOn capsLock(QStringLiteral("Caps_Lock"));
        pressHotKey();
        ASSERT_TRUE(waitUntil([&] { return calls == 4; }));
    }

    // Held down long enough for the server's auto-repeat: still one press.
    xdotool({ QStringLiteral("keydown"), QStringLiteral("ctrl+alt+space") });
    waitUntil([] { return false; }, 1500);
    xdotool({ QStringLiteral("keyup"), QStringLiteral("ctrl+alt+space") });
    ASSERT_TRUE(waitUntil([&] { return calls >= 5; }));
    settle();
    EXPECT_EQ(calls, 5) << "the auto-repeat counted as presses";

    // Space with only one of Control and Alt, alone, or with Shift added is not the hot key.
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+space"), QStringLiteral("alt+space"),
              QStringLiteral("space"), QStringLiteral("shift+ctrl+alt+space") });
    settle();
    EXPECT_EQ(calls, 5);
}

TEST_F(X11HotKeyTest, WithOurWindowFocusedTheHotKeyIsOursAndOtherKeysPassThrough)
{
    GlobalHotKey hotKey;
    int calls = 0;
    hotKey.registerHandler([&] { ++calls; });

    KeyWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));

    xdotool({ QStringLiteral("key"), QStringLiteral("a") });
    ASSERT_TRUE(waitUntil([&] { return window.keys.contains(Qt::Key_A); }));
    pressHotKey();
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    xdotool({ QStringLiteral("key"), QStringLiteral("b") });
    ASSERT_TRUE(waitUntil([&] { return window.keys.contains(Qt::Key_B); }));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(window.keys.contains(Qt::Key_Space)) << "the hot key also reached the window";
}

TEST_F(X11HotKeyTest, ACombinationHeldByAnotherClientIsBadAccess)
{
    // Another X client takes Control+Alt+Space first.
    int screen = 0;
    xcb_connection_t *other = xcb_connect(nullptr, &screen);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, XK_space);
    ASSERT_NE(codes, nullptr);
    const xcb_keycode_t space = codes[0];
    std::free(codes);
    xcb_key_symbols_free(symbols);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_generic_error_t *error = xcb_request_check(
        other,
        xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, space,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    {
        Log log;
        GlobalHotKey hotKey;
        int calls = 0;
        hotKey.registerHandler([&] { ++calls; });
        EXPECT_EQ(log.lines,
                  QStringList { QStringLiteral("Nimbrel: failed to register global hotkey: 10") });
        // The other client has the key; the app runs on without it.
        pressHotKey();
        settle();
        EXPECT_EQ(calls, 0);
    }
    xcb_disconnect(other);
}

} // namespace
