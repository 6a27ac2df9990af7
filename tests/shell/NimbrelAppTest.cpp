/*
 * Builds the whole app object on data files written beforehand and checks what its construction
 * leaves behind: stores loaded and linked, reminders scheduled or taken back, files moved or
 * rewritten. The order is fixed: XDG_DATA_HOME is pointed at a temporary folder, the JSON files
 * are written there, and only then is a NimbrelApp built, because building it is what reads them.
 * A FakeScheduler shared with the app records what it is asked to do, so both the requests and
 * their order can be checked afterwards.
 */
#include "shell/NimbrelApp.h"
#include "notes/NoteJson.h"
#include "reminders/ReminderStore.h"
#include "support/FakeScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {
// The text fills two fields, and the last date lies one day before fireAt: a reminder due in an
// hour gets one 23 hours ago.
Reminder reminderAt(const QDateTime &fireAt, const QString &text, const QUuid &noteID)
{
    return Reminder { QUuid::createUuid(), noteID, text, text, fireAt, fireAt.addDays(-1) };
}

// Keeps the order, so comparing two id lists checks the count and the sequence as well.
QList<QUuid> idsOf(const QList<Reminder> &reminders)
{
    QList<QUuid> ids;
    for (const Reminder &r : reminders)
        ids.append(r.id);
    return ids;
}
} // namespace

TEST(NimbrelApp, MigratesBeforeTheReminderStoreReadsAndLinksTheStores)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Note note { QUuid::createUuid(), QStringLiteral("legacy note"), {}, {}, {}, now.addDays(-1) };
    const Reminder future = reminderAt(now.addSecs(3600), QStringLiteral("future"), note.id);
    const Reminder past = reminderAt(now.addSecs(-3600), QStringLiteral("past"), note.id);
    // The past reminder is written first, so finding "future" as the first one added shows that
    // the past one was passed over.
    writeFile(home.filePath(QStringLiteral("Tindrow/reminders.json")),
              ReminderJson::encode({ past, future }));
    writeFile(home.filePath(QStringLiteral("Tindrow/notes.json")), NoteJson::encode({ note }));

    auto scheduler = std::make_shared<FakeScheduler>();
    NimbrelApp app(scheduler, nullptr);
    // The app has its paths by now, so the variable can go back before the checks, which use home
    // directly.
    qputenv("XDG_DATA_HOME", previous);

    // Both reminders are in the store, the overdue one too. Had the store read before the
    // migration, the new folder would have had no file for it.
    EXPECT_EQ(app.reminderStore().reminders().size(), 2);
    EXPECT_EQ(app.store().notes().size(), 1);
    EXPECT_EQ(app.store().reminderStore(), &app.reminderStore());
    EXPECT_EQ(ReminderStore::active(), &app.reminderStore());
    // The old folder is moved, not copied.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Tindrow"))));
    EXPECT_EQ(app.reminderStore().fileURL(),
              home.filePath(QStringLiteral("Nimbrel/reminders.json")));
    // Only the future reminder is handed to the scheduler again, after its own authorisation ask.
    ASSERT_EQ(scheduler->added.size(), 1);
    EXPECT_EQ(scheduler->added[0].body, QStringLiteral("future"));
    // Later calls are allowed; only the first two are fixed.
    ASSERT_GE(scheduler->calls.size(), 2);
    EXPECT_EQ(scheduler->calls[0].what, QStringLiteral("authorize"));
    EXPECT_EQ(scheduler->calls[1].what, QStringLiteral("add"));
}

TEST(NimbrelApp, StartsWithNoReminderForANoteInTheTrashOrGone)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Note live { QUuid::createUuid(), QStringLiteral("live"), {}, {}, {}, now.addDays(-1) };
    const Note trashed {
        QUuid::createUuid(), QStringLiteral("trashed"), {}, {}, {}, now.addDays(-1)
    };
    const Reminder kept = reminderAt(now.addSecs(3600), QStringLiteral("kept"), live.id);
    // Three cases: a note in notes.json, a note in trash.json, and a random note id found in
    // neither.
    writeFile(home.filePath(QStringLiteral("Nimbrel/reminders.json")),
              ReminderJson::encode(
                  { kept, reminderAt(now.addSecs(3600), QStringLiteral("in trash"), trashed.id),
                    reminderAt(now.addSecs(7200), QStringLiteral("gone"), QUuid::createUuid()) }));
    writeFile(home.filePath(QStringLiteral("Nimbrel/notes.json")), NoteJson::encode({ live }));
    writeFile(home.filePath(QStringLiteral("Nimbrel/trash.json")), NoteJson::encode({ trashed }));

    auto scheduler = std::make_shared<FakeScheduler>();
    {
        NimbrelApp app(scheduler, nullptr);
        EXPECT_EQ(idsOf(app.reminderStore().reminders()), QList<QUuid> { kept.id });
        // All three were handed to the scheduler as the reminder store started; two are taken back.
        EXPECT_EQ(scheduler->added.size(), 3);
        EXPECT_EQ(scheduler->removed.size(), 2);
        // Takes the first one added to be the kept reminder, which stands first in the file.
        EXPECT_FALSE(scheduler->removed.contains(scheduler->added[0].identifier));
    }
    // The cancelled reminders are gone from the file too.
    const auto onDisk
        = ReminderJson::decode(readFile(home.filePath(QStringLiteral("Nimbrel/reminders.json"))));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(idsOf(*onDisk), QList<QUuid> { kept.id });

    // While notes.json cannot be read, its notes may still be there: their reminders stay.
    writeFile(home.filePath(QStringLiteral("Nimbrel/notes.json")), "[{");
    // Even "other", whose note is in the trash, is expected to survive, so an unreadable
    // notes.json holds back the whole clean-up and not just that of missing notes.
    writeFile(home.filePath(QStringLiteral("Nimbrel/reminders.json")),
              ReminderJson::encode(
                  { kept, reminderAt(now.addSecs(60), QStringLiteral("other"), trashed.id) }));
    NimbrelApp app(std::make_shared<FakeScheduler>(), nullptr);
    EXPECT_EQ(app.reminderStore().reminders().size(), 2);
    // Restored only here, because the second app also looks up its folder while it is built.
    qputenv("XDG_DATA_HOME", previous);
}
