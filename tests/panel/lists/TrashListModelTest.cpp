/*
 * Writes notes at chosen times, moves them to the trash through a real store and checks the rows
 * that a TrashListModel makes of them. The store clock `now` dates the notes, while day titles are
 * worded relative to listNow. Restoring and emptying act on the store, and the model's rows and
 * its empty flag follow.
 */
#include "panel/lists/ListsFixture.h"

#include "format/NoteFormatting.h"
#include "panel/TrashListModel.h"

#include <QSignalSpy>

using Roles = TrashListModel::Roles;

class TrashList : public ListsFixture {
protected:
    TrashListModel model;

    void SetUp() override
    {
        ListsFixture::SetUp();
        model.setClock(listClock());
        model.setRootState(&state);
    }

    // Moves the store clock to `at` so that the note is dated then. `now` stays there for later
    // calls, so a test that cares about the time of deletion sets it again.
    Note write(const QDateTime &at, const QString &text, const std::optional<Note> &quoting = {})
    {
        now = at;
        return *store->add(text, quoting);
    }
};

TEST_F(TrashList, GroupsByTheDayWrittenNewestFirst)
{
    // Monday 14 and Tuesday 15 December in Shanghai; all deleted on Friday 18th.
    const Note mondayMorning = write(localTime(2026, 12, 14, 8, 0), u"monday morning"_qs);
    const Note mondayEvening = write(localTime(2026, 12, 14, 20, 0), u"monday evening"_qs);
    const Note tuesday = write(localTime(2026, 12, 15, 12, 0), u"tuesday"_qs);
    const Note friday = write(localTime(2026, 12, 18, 9, 0), u"friday"_qs);
    now = localTime(2026, 12, 18, 10, 0);
    listNow = now;
    // Deleted in an order unlike either day's.
    for (const Note &note : { mondayEvening, tuesday, friday, mondayMorning })
        store->remove(note.id);

    EXPECT_EQ(
        column(model, Roles::TextRole),
        (QStringList { u"friday"_qs, u"tuesday"_qs, u"monday evening"_qs, u"monday morning"_qs }));
    // The expected titles come from the formatter itself; the check on today's prefix below pins
    // its wording for the current day.
    const QString today = NoteFormatting::dayTitle(localTime(2026, 12, 18), listNow);
    const QString tuesdayTitle = NoteFormatting::dayTitle(localTime(2026, 12, 15), listNow);
    const QString mondayTitle = NoteFormatting::dayTitle(localTime(2026, 12, 14), listNow);
    EXPECT_TRUE(today.startsWith(u"今天 · "_qs)) << today.toStdString();
    // The list is flat: both Monday notes repeat the same title, and rows with equal titles stand
    // next to each other.
    EXPECT_EQ(column(model, Roles::DayTitleRole),
              (QStringList { today, tuesdayTitle, mondayTitle, mondayTitle }));
    EXPECT_EQ(column(model, Roles::TimeTextRole),
              (QStringList { u"09:00"_qs, u"12:00"_qs, u"20:00"_qs, u"08:00"_qs }));
}

TEST_F(TrashList, QuoteLineOnlyForAQuotingNote)
{
    const Note quoted = write(localTime(2026, 12, 18, 8, 0), u"the plan #work"_qs);
    const Note reply = write(localTime(2026, 12, 18, 9, 0), u"agreed"_qs, quoted);
    store->remove(quoted.id);
    store->remove(reply.id);
    // The reply is newer and so comes first. Its quote line is still there although the quoted
    // note is in the trash as well.
    EXPECT_EQ(column(model, Roles::QuoteRole), (QStringList { u"the plan #work"_qs, QString() }));
    EXPECT_TRUE(model.index(0).data(Roles::HasQuoteRole).toBool());
    EXPECT_FALSE(model.index(1).data(Roles::HasQuoteRole).toBool());
}

TEST_F(TrashList, RestoreRemovesTheRowAndTheLastRowEmptiesThePage)
{
    const Note older = write(localTime(2026, 12, 17, 8, 0), u"older"_qs);
    const Note newer = write(localTime(2026, 12, 18, 9, 0), u"newer"_qs);
    store->remove(older.id);
    store->remove(newer.id);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_FALSE(model.isEmpty());

    // A restored note must leave as a removed row; a reset would make attached views rebuild their
    // items.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy emptyChanged(&model, &TrashListModel::emptyChanged);
    model.restore(0);
    EXPECT_EQ(column(model, Roles::TextRole), QStringList { u"older"_qs });
    EXPECT_EQ(texts(store->notes()), QStringList { u"newer"_qs });
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    model.restore(0);
    EXPECT_TRUE(model.isEmpty());
    // The first restore left a row behind, so emptiness flipped once, with the second.
    EXPECT_EQ(emptyChanged.count(), 1);
    // The restored note returns to its place by age, below the newer one, although it came back
    // last.
    EXPECT_EQ(texts(store->notes()), (QStringList { u"newer"_qs, u"older"_qs }));
    model.restore(0); // nothing left: nothing happens
}

TEST_F(TrashList, EmptyingTheTrashEmptiesThePage)
{
    store->remove(write(localTime(2026, 12, 18, 9, 0), u"gone"_qs).id);
    ASSERT_FALSE(model.isEmpty());
    // Emptied through the root state and not through the model, which has to notice the change by
    // itself.
    state.emptyTrash();
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.rowCount(), 0);
}
