// The delegate: a tapped notification opens the panel on its note only for a strict note id; a
// reminder about to show prunes the expired ones first; the hot key's toggle works without a tray;
// the launch installs the Escape chain.

#include "shell/AppDelegate.h"
#include "notes/NoteStore.h"
#include "panel/PanelController.h"
#include "platform/DesktopNotificationScheduler.h"
#include "reminders/ReminderStore.h"
#include "shell/PanelWindow.h"
#include "shell/desktop/PanelFixture.h"
#include "support/FakeScheduler.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Upper case on purpose, so that toLower() gives the tests a second valid spelling of the same id.
const QString noteId = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");

TEST(AppDelegateTest, NoteIdTextIsStrict)
{
    // QUuid itself accepts the form in braces, so parsing alone would not be strict enough. The
    // row with "469FA-165" has the right length and number of hyphens with one out of place, and
    // the row ending in G is wrong in its last digit only.
    const struct {
        QString text;
        bool valid;
    } rows[] = {
        { noteId, true },
        { noteId.toLower(), true },
        { QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}"), false },
        { QStringLiteral("0F8FAD5BD9CB469FA16570867728950E"), false },
        { noteId + u' ', false },
        { u' ' + noteId, false },
        { QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950G"), false },
        { QStringLiteral("0F8FAD5B-D9CB-469FA-165-70867728950E"), false },
        { QString(), false },
        // Full-width digits are digits, but not hexadecimal text.
        { QStringLiteral("０F8FAD5B-D9CB-469F-A165-70867728950E"), false },
    };
    for (const auto &row : rows)
        EXPECT_EQ(AppDelegate::isNoteIdText(row.text), row.valid) << row.text.toStdString();
}

// The order of the members matters: the panel needs the fixture's window and the delegate needs
// the panel. The controller is shared by the whole process, while the spies are new for each test
// and so count from zero.
class AppDelegateFixture : public ::testing::Test {
protected:
    PanelFixture fixture;
    PanelWindow panel { fixture.window() };
    AppDelegate delegate { panel };
    QSignalSpy opened { PanelController::instance(), &PanelController::openNote };
    QSignalSpy toggled { PanelController::instance(), &PanelController::didToggle };
};

TEST_F(AppDelegateFixture, TappedNotificationOpensThePanelOnItsNote)
{
    delegate.notificationTapped(noteId);
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(toggled.count(), 1);
    ASSERT_EQ(opened.count(), 1);
    const QVariant value = opened.at(0).at(0).toMap().value(QStringLiteral("noteID"));
    // The type is checked on its own because toUuid() would also convert a string, hiding a wrong
    // payload.
    EXPECT_EQ(value.metaType(), QMetaType::fromType<QUuid>());
    EXPECT_EQ(value.toUuid(), QUuid::fromString(noteId));

    // Already shown: it stays and only jumps.
    delegate.notificationTapped(noteId.toLower());
    EXPECT_TRUE(panel.isShown());
    // Opening the panel was the one toggle; a second one here would have closed it.
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(opened.count(), 2);
}

TEST_F(AppDelegateFixture, TapWithoutANoteIdDoesNothing)
{
    for (const QString &text :
         { QString(), QStringLiteral("not a note"), QStringLiteral("{") + noteId + u'}' })
        delegate.notificationTapped(text);
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(AppDelegateFixture, ReminderAboutToShowPrunesFirst)
{
    QTemporaryDir dir;
    QDateTime now = QDateTime::currentDateTime();
    ReminderStore reminders(dir.filePath(QStringLiteral("reminders.json")),
                            std::make_shared<FakeScheduler>(), [&] { return now; });
    // The answer to the authorisation request comes through the event loop, so the test waits for
    // it before scheduling.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return reminders.authorizationStatus() == NotificationAuthorizationStatus::authorized;
    }));
    ASSERT_TRUE(reminders.schedule(QUuid::createUuid(), now.addSecs(60), QStringLiteral("a"),
                                   QStringLiteral("a")));
    ASSERT_TRUE(reminders.schedule(QUuid::createUuid(), now.addSecs(600), QStringLiteral("b"),
                                   QStringLiteral("b")));
    // A connection by an unknown name is not connected, so no notification is really shown and the
    // test emits the scheduler's signals itself.
    DesktopNotificationScheduler scheduler(QDBusConnection(QStringLiteral("no bus")));
    // Must come before the signals below, since the launch is what connects the scheduler to the
    // delegate.
    delegate.applicationDidFinishLaunching(&scheduler, nullptr, nullptr);

    // The store's clock captured this variable by reference, so the change moves its time as well:
    // "a", due after 60 s, is now 60 s late, and "b", due after 600 s, still has 480 s to go.
    now = now.addSecs(120);
    emit scheduler.aboutToPresent(QStringLiteral("a"));
    // Checked without waiting: the pruning has to be finished when the signal returns, before the
    // notification would show.
    ASSERT_EQ(reminders.reminders().size(), 1);
    EXPECT_EQ(reminders.reminders().constFirst().text, QStringLiteral("b"));

    // The scheduler's tap reaches the delegate.
    emit scheduler.notificationTapped(noteId);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(AppDelegateFixture, LaunchWithoutATrayStillTogglesAndHearsEscape)
{
    // Scheduler, tray and the third argument are all null, so the launch has to cope without any
    // of them.
    delegate.applicationDidFinishLaunching(nullptr, nullptr, nullptr);
    delegate.toggle();
    ASSERT_TRUE(panel.isShown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.window()));
    EXPECT_EQ(toggled.count(), 1);

    // The field is empty: Escape closes the panel.
    fixture.field()->forceActiveFocus();
    // The key goes to the window and from there to the item with focus, hence the wait for
    // exposure and the forced focus before it.
    QTest::keyClick(fixture.window(), Qt::Key_Escape);
    EXPECT_FALSE(panel.isShown());
    // Closing by Escape counts as a toggle too, after the one that opened the panel.
    EXPECT_EQ(toggled.count(), 2);
}

} // namespace
