/*
 * Drives ReminderStore against a temporary JSON file, a fake scheduler and a clock held by the
 * fixture. A store loads the file and submits its future reminders when it is built, then writes
 * the file and calls the scheduler as reminders are added, cancelled or pruned. Building a second
 * store on the same path plays an application restart. The scheduler records its calls across
 * stores, so tests clear that record before the step they measure. Its answers arrive through the
 * event loop and must be waited for.
 */
#include "reminders/ReminderStore.h"
#include "support/FakeScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Gives every test its own folder, clock and scheduler, so nothing carries over between tests.
class ReminderStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The stores read this through a callback, so assigning to it moves the time for stores that
    // already exist.
    QDateTime now = utcTime(2026, 12, 18, 2, 0, 0); // 10:00 in Shanghai
    // Shared by all stores of a test, so calls and added requests pile up until a test clears
    // them.
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();

    // The subfolder does not exist at first, so the first save also has to create it.
    QString path() const { return dir.filePath(QStringLiteral("Nimbrel/reminders.json")); }
    std::unique_ptr<ReminderStore> makeStore()
    {
        // The callback captures the fixture, which outlives the stores made in a test.
        return std::make_unique<ReminderStore>(path(), scheduler, [this] { return now; });
    }
    // Lets the scheduler's answers arrive and the status be published.
    static void settle(ReminderStore &store)
    {
        // A fresh store reports notDetermined until the scheduler has answered, so this suits
        // tests whose fake status is something else.
        waitUntil([&] { return store.authorizationStatus() != NotificationAuthorizationStatus::notDetermined; });
        // Delivers events still queued once the status has changed.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(ReminderStoreTest, ScheduleKeepsMomentOrderWithStableTiesAndWritesTheFile)
{
    auto store = makeStore();
    const QUuid note = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    // A moment equal to the clock is refused just like one in the past, and neither attempt writes
    // a file.
    EXPECT_FALSE(store->schedule(note, now, QStringLiteral("now"), QStringLiteral("now")));
    EXPECT_FALSE(store->schedule(note, now.addSecs(-1), QStringLiteral("past"), {}));
    EXPECT_FALSE(QFileInfo::exists(path()));

    // The 45 seconds must survive in the store and the file, though a notification trigger is set
    // to the minute.
    const QDateTime nine = utcTime(2026, 12, 19, 1, 0, 45); // 09:00:45 local
    const auto first = store->schedule(note, nine, QStringLiteral("开会"), QStringLiteral("明天9点开会"));
    const auto early = store->schedule(note, nine.addSecs(-3600), QStringLiteral("early"), QStringLiteral("e"));
    const auto tie = store->schedule(note, nine, QStringLiteral("tie"), QStringLiteral("t"));
    ASSERT_TRUE(first && early && tie);
    QStringList texts;
    for (const Reminder &r : store->reminders())
        texts << r.text;
    // The reminder an hour earlier moves to the front although it was added second. The two with
    // equal moments keep the order in which they were added.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("early"), QStringLiteral("开会"), QStringLiteral("tie")}));
    // With three reminders on the note, the earliest one is returned.
    EXPECT_EQ(store->reminder(note), early);
    EXPECT_TRUE(store->hasReminder(note));
    EXPECT_FALSE(store->hasReminder(QUuid::createUuid()));

    // The file keeps the same order, with sorted keys and escaped slashes.
    auto reopened = makeStore();
    // Equality with a store loaded from disk shows that every compared field survives saving and
    // loading.
    EXPECT_EQ(reopened->reminders(), store->reminders());
    const QByteArray bytes = readFile(path());
    // The id is new on each run, so it is filled into the expected text. QUuid prints lower case
    // while the file uses upper case.
    const QString id = first->id.toString(QUuid::WithoutBraces).toUpper();
    const QByteArray expectedFirst = QStringLiteral("  {\n"
                                                    "    \"createdAt\" : \"2026-12-18T02:00:00Z\",\n"
                                                    "    \"fireAt\" : \"2026-12-19T01:00:45Z\",\n"
                                                    "    \"fullText\" : \"明天9点开会\",\n"
                                                    "    \"id\" : \"%1\",\n"
                                                    "    \"noteID\" : \"0F8FAD5B-D9CB-469F-A165-70867728950E\",\n"
                                                    "    \"text\" : \"开会\"\n"
                                                    "  }")
                                         .arg(id)
                                         .toUtf8();
    // Comparing bytes instead of parsed JSON also pins the spacing, the key order and the UTC time
    // format.
    EXPECT_TRUE(bytes.contains(expectedFirst)) << bytes.toStdString();
    EXPECT_TRUE(bytes.startsWith("[\n  {\n"));
    // The file ends at the bracket, with no newline after it.
    EXPECT_TRUE(bytes.endsWith("  }\n]"));
}

TEST_F(ReminderStoreTest, EachSubmissionAsksFirstAndTriggersOnTheMinute)
{
    auto store = makeStore();
    LogCapture log;
    const QUuid note = QUuid::createUuid();
    const auto r = store->schedule(note, utcTime(2026, 12, 19, 1, 0, 45), QStringLiteral("a & b"), {});
    ASSERT_TRUE(r);
    // Stops the test before the index below could run past an empty list.
    ASSERT_EQ(scheduler->added.size(), 1);
    const NotificationRequest &request = scheduler->added[0];
    EXPECT_EQ(request.identifier, r->id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(request.title, QStringLiteral("Nimbrel 提醒"));
    EXPECT_EQ(request.body, QStringLiteral("a & b"));
    EXPECT_EQ(request.noteID, note.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_TRUE(request.defaultSound);
    // 01:00:45 UTC is 09:00:45 in Shanghai, and the trigger drops the seconds.
    EXPECT_EQ(request.trigger, (NotificationRequest::Trigger{2026, 12, 19, 9, 0}));
    // Counts back from the end because building the store has already made calls of its own.
    const int ask = int(scheduler->calls.size()) - 2;
    EXPECT_EQ(scheduler->calls[ask].what, QStringLiteral("authorize"));
    EXPECT_EQ(scheduler->calls[ask].detail, QString::number(NotificationAlert | NotificationSound));
    EXPECT_EQ(scheduler->calls[ask + 1].what, QStringLiteral("add"));
    // The answer to the authorisation request comes later, so its log line has to be waited for.
    EXPECT_TRUE(waitUntil([&] {
        return log.lines().contains(QStringLiteral("Nimbrel: notification authorization granted=true"));
    }));
}

TEST_F(ReminderStoreTest, PruneActsOnlyWhileAuthorised)
{
    const QUuid note = QUuid::createUuid();
    {
        auto seed = makeStore();
        // Due at 60 seconds, which is exactly where the clock is moved below. It pins that a
        // reminder due right now counts as expired.
        seed->schedule(note, now.addSecs(60), QStringLiteral("expired at the call"), {});
        seed->schedule(note, now.addSecs(30), QStringLiteral("long expired"), {});
        seed->schedule(note, now.addSecs(3600), QStringLiteral("future"), {});
    }
    now = now.addSecs(60);

    // Set before the store is built, because the store asks for the status at that point.
    scheduler->status = NotificationAuthorizationStatus::denied;
    auto denied = makeStore();
    settle(*denied);
    // Drops the calls made while building the store, so the check below sees those of the pruning
    // alone.
    scheduler->calls.clear();
    denied->pruneExpired();
    EXPECT_EQ(denied->reminders().size(), 3);
    EXPECT_TRUE(scheduler->calls.isEmpty());

    // Provisional permission is enough for pruning.
    scheduler->status = NotificationAuthorizationStatus::provisional;
    auto store = makeStore();
    // Not determined until the answer arrives: nothing is pruned yet.
    store->pruneExpired();
    EXPECT_EQ(store->reminders().size(), 3);
    settle(*store);
    scheduler->calls.clear();
    store->pruneExpired();
    ASSERT_EQ(store->reminders().size(), 1);
    EXPECT_EQ(store->reminders()[0].text, QStringLiteral("future"));
    // One withdrawal for each of the two expired reminders.
    EXPECT_EQ(scheduler->count(QStringLiteral("remove")), 2);

    // Nothing expired: no call and no write.
    const QByteArray before = readFile(path());
    // With the file gone, any write would show by bringing it back.
    QFile::remove(path());
    scheduler->calls.clear();
    store->pruneExpired();
    EXPECT_TRUE(scheduler->calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path()));
    // Makes sure there was a file with content to delete, or its absence would prove nothing.
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(ReminderStoreTest, CancelByNoteWithdrawsEachReminder)
{
    auto store = makeStore();
    const QUuid note = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    for (int i = 1; i <= 3; ++i)
        store->schedule(note, now.addSecs(60 * i), QString::number(i), {});
    const auto kept = store->schedule(other, now.addSecs(30), QStringLiteral("other"), {});
    int writes = 0;
    // The change signal stands in for a write, as the file itself does not tell how often it was
    // saved.
    QObject::connect(store.get(), &ReminderStore::remindersChanged, [&] { ++writes; });
    scheduler->calls.clear();

    // An unknown id leaves the scheduler and the listeners alone.
    store->cancelReminder(QUuid::createUuid());
    EXPECT_TRUE(scheduler->calls.isEmpty());
    EXPECT_EQ(writes, 0);

    store->cancel(note);
    EXPECT_EQ(scheduler->count(QStringLiteral("remove")), 3);
    // The note's reminders are cancelled one at a time, so three of them give three signals and
    // not one.
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(store->reminders(), QList<Reminder>{*kept});
}

TEST_F(ReminderStoreTest, StartResubmitsOnlyFutureReminders)
{
    {
        auto seed = makeStore();
        for (int i = 1; i <= 4; ++i)
            seed->schedule(QUuid::createUuid(), now.addSecs(600 * i), QString::number(i), {});
    }
    // The reminders are due after 600, 1200, 1800 and 2400 seconds, so at 900 three are still
    // ahead.
    now = now.addSecs(900); // the first one has passed
    scheduler->calls.clear();
    scheduler->added.clear();
    auto store = makeStore();
    // Starting up does not prune: the passed reminder stays in the list and is merely not
    // submitted.
    EXPECT_EQ(store->reminders().size(), 4);
    ASSERT_EQ(scheduler->added.size(), 3);
    QStringList order;
    for (const auto &call : scheduler->calls)
        order << call.what;
    EXPECT_EQ(order.mid(0, 6),
              (QStringList{QStringLiteral("authorize"), QStringLiteral("add"), QStringLiteral("authorize"),
                           QStringLiteral("add"), QStringLiteral("authorize"), QStringLiteral("add")}));
    // The status is queried after the submissions, each of which has asked for permission first.
    EXPECT_EQ(order.last(), QStringLiteral("status"));
}

TEST_F(ReminderStoreTest, UnreadableFileIsSetAsideAndFailedWritesKeepMemory)
{
    // One object without "fullText" makes the whole file unreadable.
    const QByteArray broken = R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","noteID":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"a","fireAt":"2027-01-01T00:00:00Z","createdAt":"2026-01-01T00:00:00Z"}])";
    writeFile(path(), broken);
    auto store = makeStore();
    EXPECT_TRUE(store->reminders().isEmpty());
    // Loading leaves the unreadable file where it is. It is moved aside on the next save.
    EXPECT_EQ(readFile(path()), broken);

    LogCapture log;
    store->schedule(QUuid::createUuid(), now.addSecs(60), QStringLiteral("new"), {});
    const QStringList names = QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 2) << names.join(u' ').toStdString();
    // The name has a varying suffix, so it is found by its fixed part. If there is no match,
    // value(0) gives an empty string and the next check fails cleanly.
    const QString aside = names.filter(QStringLiteral("reminders.json.unreadable-")).value(0);
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_EQ(readFile(QFileInfo(path()).absolutePath() + u'/' + aside), broken);

    // The folder turns into a file: the write fails, is logged once and memory stays.
    QTemporaryDir other;
    // A plain file now has the name the folder needs, so the folder cannot be created and saving
    // must fail.
    writeFile(other.filePath(QStringLiteral("Nimbrel")), "file");
    ReminderStore failing(other.filePath(QStringLiteral("Nimbrel/reminders.json")), scheduler,
                          [this] { return now; });
    // Skips what was logged up to here, so the lines looked at below come from this schedule call.
    const int before = int(log.lines().size());
    // The reminder is still returned and kept when it cannot be saved.
    EXPECT_TRUE(failing.schedule(QUuid::createUuid(), now.addSecs(60), QStringLiteral("x"), {}));
    EXPECT_EQ(failing.reminders().size(), 1);
    const QStringList lines = log.lines().mid(before);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Nimbrel: failed to save reminders: ")));
}
