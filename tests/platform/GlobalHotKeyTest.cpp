// The hot key's press handling without a desktop: every press is its own deferred call of the
// action, and a platform without a shortcut service logs the one failure line. Also the
// auto-repeat filter of the X11 grab, fed with synthetic event sequences.

#include "platform/GlobalHotKey.h"
#include "platform/X11HotKey.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <vector>

namespace {

// Records, for each queued call delivered to the hot key object, how many times the action had
// run before it.
class MetaCallRecorder : public QObject {
public:
    explicit MetaCallRecorder(const int &calls)
        : m_calls(calls)
    {
    }
    std::vector<int> callsBeforeEachEvent;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            callsBeforeEachEvent.push_back(m_calls);
        return false;
    }

private:
    const int &m_calls;
};

TEST(GlobalHotKeyFire, EveryPressRunsTheActionOnceAsItsOwnDeferredCall)
{
    LogCapture log; // the offscreen platform has no hot key service; its line is checked below
    GlobalHotKey hotKey;
    int calls = 0;
    hotKey.registerHandler([&] { ++calls; });
    MetaCallRecorder recorder(calls);
    hotKey.installEventFilter(&recorder);

    hotKey.fire();
    EXPECT_EQ(calls, 0) << "the action ran inside fire()";
    hotKey.fire();
    hotKey.fire();
    EXPECT_EQ(calls, 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);
    // One queued call per press, each running the action once.
    EXPECT_EQ(recorder.callsBeforeEachEvent, (std::vector<int> { 0, 1, 2 }));
}

TEST(GlobalHotKeyFire, RunsTheActionSetWhenTheCallRuns)
{
    LogCapture log;
    GlobalHotKey hotKey;
    hotKey.fire(); // nothing set: nothing runs
    QCoreApplication::processEvents();

    std::vector<char> ran;
    hotKey.registerHandler([&] { ran.push_back('a'); });
    hotKey.fire();
    hotKey.registerHandler([&] { ran.push_back('b'); });
    hotKey.fire();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<char> { 'b', 'b' }));
}

TEST(GlobalHotKeyFailure, WithoutAServiceLogsOneLineAndNoRetry)
{
    LogCapture log;
    GlobalHotKey hotKey;
    hotKey.registerHandler([] {});
    hotKey.registerHandler([] {}); // replaces the action only
    QCoreApplication::processEvents();
    EXPECT_EQ(log.lines(),
              QStringList { QStringLiteral("Nimbrel: failed to register global hotkey: -3") });
    EXPECT_EQ(GlobalHotKey::failureLine(10),
              QStringLiteral("Nimbrel: failed to register global hotkey: 10"));
}

// One X key event of the hot key's key: a press or a release at a server time.
struct KeyEvent {
    bool press;
    std::uint32_t time;
};

struct RepeatCase {
    const char *name;
    std::vector<KeyEvent> events;
    int physicalPresses;
};

constexpr bool P = true;
constexpr bool R = false;

TEST(KeyRepeatFilter, CountsPhysicalPressesOnly)
{
    const std::vector<RepeatCase> cases = {
        { "one tap", { { P, 100 }, { R, 180 } }, 1 },
        { "press and release in the same millisecond", { { P, 100 }, { R, 100 } }, 1 },
        { "two taps", { { P, 100 }, { R, 180 }, { P, 400 }, { R, 470 } }, 2 },
        { "classic auto-repeat: release and press pairs with one time",
          { { P, 100 }, { R, 600 }, { P, 600 }, { R, 630 }, { P, 630 }, { R, 700 } },
          1 },
        { "classic auto-repeat, then a new press",
          { { P, 100 }, { R, 600 }, { P, 600 }, { R, 650 }, { P, 900 }, { R, 950 } },
          2 },
        { "detectable auto-repeat: presses only, one release",
          { { P, 100 }, { P, 600 }, { P, 630 }, { P, 660 }, { R, 700 } },
          1 },
        { "detectable auto-repeat twice",
          { { P, 100 }, { P, 600 }, { R, 700 }, { P, 900 }, { P, 1400 } },
          2 },
        { "a press at the time of an earlier, not the last, release",
          { { P, 100 }, { R, 200 }, { P, 300 }, { R, 400 }, { P, 200 } },
          3 },
        { "a release without a press before it", { { R, 50 }, { P, 100 } }, 1 },
        { "the first press at server time 0", { { P, 0 }, { R, 10 } }, 1 },
    };
    for (const RepeatCase &c : cases) {
        KeyRepeatFilter filter;
        int presses = 0;
        for (const KeyEvent &event : c.events) {
            if (event.press)
                presses += filter.press(event.time) ? 1 : 0;
            else
                filter.release(event.time);
        }
        EXPECT_EQ(presses, c.physicalPresses) << c.name;
    }
}

} // namespace
