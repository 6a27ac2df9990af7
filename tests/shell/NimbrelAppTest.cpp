#include "notes/NoteJson.h"
#include "reminders/ReminderStore.h"
#include "shell/NimbrelApp.h"
#include "support/FakeScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {
Reminder reminderAt(const QDateTime &fireAt, const QString &text)
{
    return Reminder{QUuid::createUuid(), QUuid::createUuid(), text, text, fireAt,
                    fireAt.addDays(-1)};
}
} // namespace

TEST(NimbrelApp, MigratesBeforeTheReminderStoreReadsAndLinksTheStores)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Reminder future = reminderAt(now.addSecs(3600), QStringLiteral("future"));
    const Reminder past = reminderAt(now.addSecs(-3600), QStringLiteral("past"));
    writeFile(home.filePath(QStringLiteral("Tindrow/reminders.json")),
              ReminderJson::encode({past, future}));
    Note note{QUuid::createUuid(), QStringLiteral("legacy note"), {}, {}, {}, now.addDays(-1)};
    writeFile(home.filePath(QStringLiteral("Tindrow/notes.json")), NoteJson::encode({note}));

    auto scheduler = std::make_shared<FakeScheduler>();
    NimbrelApp app(scheduler, nullptr);
    qputenv("XDG_DATA_HOME", previous);

    EXPECT_EQ(app.reminderStore().reminders().size(), 2);
    EXPECT_EQ(app.store().notes().size(), 1);
    EXPECT_EQ(app.store().reminderStore(), &app.reminderStore());
    EXPECT_EQ(ReminderStore::active(), &app.reminderStore());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Tindrow"))));
    EXPECT_EQ(app.reminderStore().fileURL(), home.filePath(QStringLiteral("Nimbrel/reminders.json")));
    // Only the future reminder is handed to the scheduler again, after its own authorisation ask.
    ASSERT_EQ(scheduler->added.size(), 1);
    EXPECT_EQ(scheduler->added[0].body, QStringLiteral("future"));
    ASSERT_GE(scheduler->calls.size(), 2);
    EXPECT_EQ(scheduler->calls[0].what, QStringLiteral("authorize"));
    EXPECT_EQ(scheduler->calls[1].what, QStringLiteral("add"));
}
