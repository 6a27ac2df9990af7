/*
 * Exercises the note operations of a store linked to a reminder store, reading results from the
 * in-memory lists, the bytes of the notes file and the scheduler's record. Time comes from the
 * fixture's now, so a test moves that variable before an add to choose the new note's creation
 * time. Most tests add notes, remove, restore or edit them by id, then check both what changed and
 * what had to stay. The grouping test calls a static function and needs no fixture.
 */
#include "notes/NoteStore.h"
#include "reminders/ReminderStore.h"
#include "support/StoreFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

class NoteOperations : public StoreFixture {
protected:
    // The clock stays at the given time afterwards, so later adds share it until now is moved
    // again. The text must not be blank: add would return an empty optional, which is dereferenced
    // here.
    Note addAt(const QString &text, const QDateTime &at)
    {
        now = at;
        return *store->add(text);
    }
};

} // namespace

TEST_F(NoteOperations, AddTrimsQuotesAndIgnoresBlankText)
{
    EXPECT_FALSE(store->add(QStringLiteral(" \n\t ")));
    // A rejected add must not even create the file.
    EXPECT_FALSE(QFileInfo::exists(notesPath()));

    const auto first = store->add(QStringLiteral("\n  milk  \n"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, QStringLiteral("milk"));
    EXPECT_EQ(first->createdAt, now);
    const auto reply = store->add(QStringLiteral("bought"), first);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->quote, QStringLiteral("milk"));
    EXPECT_EQ(reply->quoteID, first->id);
    // Both notes have the same creation time, so the reply comes first because add puts the new
    // note ahead of equal ones.
    EXPECT_EQ(store->notes().first(), *reply);

    // The quote is a copy: deleting or editing the quoted note leaves it.
    store->update(first->id, QStringLiteral("oat milk"));
    store->remove(first->id);
    EXPECT_EQ(store->notes().first().quote, QStringLiteral("milk"));
}

TEST_F(NoteOperations, AddHandsAFutureReminderOver)
{
    const ParsedReminder future{now.addSecs(3600), QStringLiteral("call mom")};
    // The note keeps the whole sentence, while the parsed reminder carries only the part to be
    // reminded of. Both end up in the reminder, as fullText and text.
    const auto note = store->add(QStringLiteral("in an hour call mom"), std::nullopt, std::nullopt,
                                 future);
    ASSERT_TRUE(note);
    ASSERT_EQ(reminders->reminders().size(), 1);
    const Reminder &r = reminders->reminders().first();
    EXPECT_EQ(r.noteID, note->id);
    EXPECT_EQ(r.text, QStringLiteral("call mom"));
    EXPECT_EQ(r.fullText, QStringLiteral("in an hour call mom"));

    // A moment that has just passed gives a plain note; so does a store without reminders.
    const ParsedReminder past{now, QStringLiteral("late")};
    // The due time equals now, which pins the boundary: only a strictly later moment is scheduled.
    EXPECT_TRUE(store->add(QStringLiteral("late"), std::nullopt, std::nullopt, past));
    store->setReminderStore(nullptr);
    EXPECT_TRUE(store->add(QStringLiteral("unlinked"), std::nullopt, std::nullopt, future));
    EXPECT_EQ(reminders->reminders().size(), 1);
    EXPECT_EQ(store->notes().size(), 3);
}

TEST_F(NoteOperations, UpdateAndLinkTitleChangeOnlyWhatTheyMay)
{
    const Note link = addAt(QStringLiteral("https://example.com"), now);
    const QByteArray before = readFile(notesPath());
    // Blank text and an unknown id are both ignored, so the bytes on disk must match the snapshot.
    store->update(link.id, QStringLiteral("   "));
    store->update(QUuid::createUuid(), QStringLiteral("x"));
    EXPECT_EQ(readFile(notesPath()), before);

    // The last argument is the text the note must still hold for the title to replace it. The
    // second call passes the same link, but the note now reads "Example Domain", so nothing
    // matches.
    store->applyLinkTitle(QStringLiteral("Example Domain"), link.id,
                          QStringLiteral("https://example.com"));
    EXPECT_EQ(store->notes().first().text, QStringLiteral("Example Domain"));
    EXPECT_EQ(store->notes().first().createdAt, link.createdAt);
    // Edited since: a late title leaves the user's text.
    store->applyLinkTitle(QStringLiteral("Other"), link.id, QStringLiteral("https://example.com"));
    EXPECT_EQ(store->notes().first().text, QStringLiteral("Example Domain"));
    // In the trash: nothing changes.
    store->remove(link.id);
    store->update(link.id, QStringLiteral("edited"));
    EXPECT_EQ(store->trash().first().text, QStringLiteral("Example Domain"));
}

TEST_F(NoteOperations, RemoveCancelsEveryReminderBeforeTheNotesAreWritten)
{
    const auto note = store->add(QStringLiteral("two reminders"));
    reminders->schedule(note->id, now.addSecs(60), QStringLiteral("a"), note->text);
    reminders->schedule(note->id, now.addSecs(120), QStringLiteral("b"), note->text);
    // Belongs to another note id and must survive the removal below.
    reminders->schedule(QUuid::createUuid(), now.addSecs(60), QStringLiteral("other"), {});
    const QByteArray notesBefore = readFile(notesPath());

    bool notesWrittenBeforeCancel = false;
    // Connected after the three schedule calls, so only changes made by the removals reach the
    // callback. It runs while remove is still working, which lets it see whether notes.json has
    // already changed.
    QObject::connect(reminders.get(), &ReminderStore::remindersChanged, [&] {
        // The |= latches the result: one early write among several signals is enough to fail the
        // test.
        notesWrittenBeforeCancel |= readFile(notesPath()) != notesBefore;
    });
    const QByteArray untouched = readFile(notesPath());
    store->remove(QUuid::createUuid());
    EXPECT_EQ(readFile(notesPath()), untouched);

    store->remove(note->id);
    EXPECT_FALSE(notesWrittenBeforeCancel);
    // One entry each for "a" and "b".
    EXPECT_EQ(scheduler->removed.size(), 2);
    ASSERT_EQ(reminders->reminders().size(), 1);
    EXPECT_EQ(reminders->reminders().first().text, QStringLiteral("other"));
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_EQ(store->trash().first().id, note->id);
}

TEST_F(NoteOperations, RestoreInsertsByCreationTime)
{
    const QDateTime day = utcTime(2026, 12, 18, 0, 0);
    const Note at7 = addAt(QStringLiteral("07"), day.addSecs(7 * 3600));
    const Note at8 = addAt(QStringLiteral("08"), day.addSecs(8 * 3600));
    // Shares its creation time with the next note, which was added later and so stands ahead of
    // it. This tie shows where restore puts a note among equals.
    const Note at9trashed = addAt(QStringLiteral("09 trashed"), day.addSecs(9 * 3600));
    const Note at9 = addAt(QStringLiteral("09"), day.addSecs(9 * 3600));
    const Note at10 = addAt(QStringLiteral("10"), day.addSecs(10 * 3600));
    store->remove(at9trashed.id);
    store->remove(at7.id);

    store->restore(at9trashed.id);
    // Newest first, and the restored note goes behind the live note of the same time: 10, 09, 09
    // trashed, 08.
    EXPECT_EQ(store->notes(), (QList<Note>{at10, at9, at9trashed, at8}));
    store->restore(at7.id);
    EXPECT_EQ(store->notes().last(), at7);
    EXPECT_TRUE(store->trash().isEmpty());

    const QByteArray before = readFile(notesPath());
    // The trash is already empty here, so this and the unknown id below must both leave notes.json
    // alone.
    store->emptyTrash();
    store->restore(QUuid::createUuid());
    EXPECT_EQ(readFile(notesPath()), before);
}

TEST_F(NoteOperations, LatestReplyIgnoresTheTrash)
{
    const Note original = addAt(QStringLiteral("original"), now);
    now = now.addSecs(60);
    const auto older = store->add(QStringLiteral("older reply"), original);
    now = now.addSecs(60);
    const auto newer = store->add(QStringLiteral("newer reply"), original);
    // The replies are 60 and 120 seconds after the original, so the later one wins.
    EXPECT_EQ(store->latestReply(original.id), newer);
    store->remove(newer->id);
    store->remove(older->id);
    EXPECT_FALSE(store->latestReply(original.id));
}

TEST(GroupByDay, SectionsFollowLocalDaysInFirstSeenOrder)
{
    // Days are cut in local time. In Shanghai 23:59 and 00:01 fall on two days, but in UTC they
    // are 15:59 and 16:01 of the same day, so grouping by UTC would give one section instead of
    // two.
    ScopedTimeZone zone("Asia/Shanghai");
    const auto note = [](const char *text, const QDateTime &at) {
        return Note{QUuid::createUuid(), QString::fromUtf8(text), {}, {}, {}, at};
    };
    const Note day1a = note("day1 a", localTime(2026, 12, 17, 23, 59));
    const Note day2 = note("day2", localTime(2026, 12, 18, 0, 1));
    const Note day1b = note("day1 b", localTime(2026, 12, 17, 8, 0));
    // The second note of the 17th comes after the one of the 18th, so a section must be found
    // again by its day and not only extended while neighbours match.
    const QList<DaySection> sections = NoteStore::groupByDay({day1a, day2, day1b});
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].day, localTime(2026, 12, 17));
    EXPECT_EQ(sections[0].notes, (QList<Note>{day1a, day1b}));
    EXPECT_EQ(sections[1].day, localTime(2026, 12, 18));
    EXPECT_EQ(sections[1].notes, QList<Note>{day2});
    EXPECT_TRUE(NoteStore::groupByDay({}).isEmpty());
}

TEST_F(NoteOperations, TrashSectionsGroupByWritingDayNewestFirst)
{
    const Note older = addAt(QStringLiteral("older"), utcTime(2026, 12, 10, 2));
    const Note newer = addAt(QStringLiteral("newer"), utcTime(2026, 12, 12, 2));
    store->remove(newer.id);
    store->remove(older.id); // deleted last, so first in the trash
    const QList<DaySection> sections = store->trashDaySections();
    ASSERT_EQ(sections.size(), 2);
    // The trash itself runs older, newer, by deletion. The sections turn that round because they
    // go by creation day, the 12th before the 10th.
    EXPECT_EQ(sections[0].notes.first().id, newer.id);
    EXPECT_EQ(sections[1].notes.first().id, older.id);
}
