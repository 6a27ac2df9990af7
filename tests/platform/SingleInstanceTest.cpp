// One instance per session and data folder: the first claim owns the name, a second connection
// finds it taken and its Toggle reaches the first; the data folder's lock keeps out a second
// holder but not the leftover of a dead process. The bus cases run inside a private session bus
// (dbus-run-session) and are skipped without one.

#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SingleInstanceTest, SecondStartTogglesTheFirst)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    SingleInstance first;
    ASSERT_EQ(first.claim(), SingleInstance::Claim::primary);
    QSignalSpy toggles(&first, &SingleInstance::toggleRequested);

    // A second process has a connection of its own.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("second start"));
    {
        SingleInstance second(other);
        EXPECT_EQ(second.claim(), SingleInstance::Claim::taken);
        // The call blocks its caller: make it from another thread while this one's event loop
        // lets the first answer.
        auto answered = std::async(std::launch::async, [&] { return second.toggleRunning(5000); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000));
        EXPECT_TRUE(answered.get());
        EXPECT_EQ(toggles.count(), 1);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("second start"));
}

TEST(SingleInstanceTest, NoBusAndNoOwner)
{
    SingleInstance lonely(QDBusConnection(QStringLiteral("no such bus")));
    EXPECT_EQ(lonely.claim(), SingleInstance::Claim::noBus);
    EXPECT_FALSE(lonely.toggleRunning(100));
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    // Nobody owns the name: a toggle finds no one.
    QDBusConnection other
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("a toggle"));
    SingleInstance toggle(other);
    EXPECT_FALSE(toggle.toggleRunning(2000));
    QDBusConnection::disconnectFromBus(QStringLiteral("a toggle"));
}

TEST(SingleInstanceTest, DataFolderLock)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Nimbrel"));
    {
        SingleInstance first(QDBusConnection(QStringLiteral("none")));
        ASSERT_TRUE(first.lockDataFolder(folder));
        SingleInstance second(QDBusConnection(QStringLiteral("none")));
        EXPECT_FALSE(second.lockDataFolder(folder));
    }
    // Released with its holder.
    SingleInstance third(QDBusConnection(QStringLiteral("none")));
    EXPECT_TRUE(third.lockDataFolder(folder));
}

TEST(SingleInstanceTest, LockOfADeadProcessIsTakenOver)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Nimbrel"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance holder(QDBusConnection(QStringLiteral("none")));
        // Ends without unlocking, as a crash would.
        _exit(holder.lockDataFolder(folder) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/nimbrel.lock")));
    SingleInstance next(QDBusConnection(QStringLiteral("none")));
    EXPECT_TRUE(next.lockDataFolder(folder));
}

} // namespace
