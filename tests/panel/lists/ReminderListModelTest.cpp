/*
 * Drives a ReminderListModel over real note and reminder stores and reads back its roles, its
 * signals and the root state. Two clocks are at work: `now` dates what the stores do, and listNow
 * decides which rows have expired. The model splits its rows when it rebuilds and not while time
 * passes, so a test moves listNow and then sets the clock again or changes a store before it
 * reads. User actions go through the model to the stores or the root state, and the rows follow
 * from there.
 */
#include "panel/lists/ListsFixture.h"

#include "panel/ReminderListModel.h"

#include <QSignalSpy>

using Roles = ReminderListModel::Roles;

class ReminderList : public ListsFixture {
protected:
    ReminderListModel model;

    void SetUp() override
    {
        // Must come first: it puts the stores behind `state`, which the model is given below.
        ListsFixture::SetUp();
        // Set before the root state, so that rows built on attaching are already measured by
        // listNow.
        model.setClock(listClock());
        model.setRootState(&state);
    }

    // Schedules through the store, with the note's text of this moment as the last argument. The
    // dereference requires that schedule returned a reminder; the callers here pass a moment ahead
    // of `now`.
    Reminder remind(const Note &note, const QDateTime &fireAt, const QString &text)
    {
        return *reminders->schedule(note.id, fireAt, text, note.text);
    }
};

TEST_F(ReminderList, SplitsAtTheMomentOfTheLastRebuild)
{
    const Note note = *store->add(u"call the bank, then the dentist"_qs);
    remind(note, now.addSecs(3600), u"one"_qs);
    remind(note, now.addSecs(7200), u"two"_qs);
    remind(note, now.addSecs(10800), u"three"_qs);

    struct Row {
        // The reminders fire 60, 120 and 180 minutes after `now`. At 121 two have passed, which
        // leaves one upcoming row followed by two expired ones.
        qint64 minutesAfterNow;
        QStringList expired; // per row, upcoming first
    };
    // A reminder firing exactly now has passed.
    const Row rows[] = {
        { 0, { u"false"_qs, u"false"_qs, u"false"_qs } },
        { 59, { u"false"_qs, u"false"_qs, u"false"_qs } },
        { 60, { u"false"_qs, u"false"_qs, u"true"_qs } },
        { 121, { u"false"_qs, u"true"_qs, u"true"_qs } },
        { 600, { u"true"_qs, u"true"_qs, u"true"_qs } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.minutesAfterNow);
        listNow = now.addSecs(row.minutesAfterNow * 60);
        // Setting the clock again makes the model rebuild; moving listNow alone would leave the
        // former split in place.
        model.setClock(listClock());
        EXPECT_EQ(column(model, Roles::ExpiredRole), row.expired);
    }
    // Upcoming rows first, each part in store order.
    listNow = now.addSecs(121 * 60);
    model.setClock(listClock());
    EXPECT_EQ(column(model, Roles::TextRole), (QStringList { u"three"_qs, u"one"_qs, u"two"_qs }));
    EXPECT_EQ(column(model, Roles::SectionRole),
              (QStringList { u"upcoming"_qs, u"expired"_qs, u"expired"_qs }));
}

TEST_F(ReminderList, APassingMomentWaitsForTheNextStoreChange)
{
    const Note note = *store->add(u"tea"_qs);
    remind(note, now.addSecs(1800), u"tea"_qs);
    listNow = now.addSecs(60);
    model.setClock(listClock());
    ASSERT_EQ(model.rowCount(), 1);

    listNow = now.addSecs(3600); // no timer re-splits
    // The moment passed 30 minutes ago, but the row still carries the answer of the last rebuild.
    EXPECT_FALSE(model.index(0).data(Roles::ExpiredRole).toBool());
    // An unrelated note is enough: the change in the note store makes the model read its clock
    // again.
    store->add(u"something else"_qs);
    EXPECT_TRUE(model.index(0).data(Roles::ExpiredRole).toBool());
}

TEST_F(ReminderList, TimeTexts)
{
    // The store clock goes back first, so that both reminders still lie ahead when they are
    // scheduled.
    now = utcTime(2026, 12, 16, 2, 0);
    const Note note = *store->add(u"dentist"_qs);
    remind(note, utcTime(2026, 12, 17, 1, 0), u"dentist"_qs); // 09:00 in Shanghai
    remind(note, utcTime(2026, 12, 19, 12, 30), u"dentist again"_qs);
    // This is 10:00 on the 18th in Shanghai. The first reminder was at 09:00 the day before, the
    // second comes at 20:30 the day after, and the upcoming one is listed first.
    listNow = utcTime(2026, 12, 18, 2, 0);
    model.setClock(listClock());
    EXPECT_EQ(column(model, Roles::TimeTextRole),
              (QStringList { u"明天 20:30"_qs, u"已过期 · 昨天 09:00"_qs }));
}

TEST_F(ReminderList, SecondLineOnlyWhenTheLiveNoteSaysSomethingElse)
{
    const Note same = *store->add(u"buy milk"_qs);
    const Note longer = *store->add(u"tomorrow 9:00 buy bread #home"_qs);
    const Note trashed = *store->add(u"water the plants"_qs);
    // Built by hand and not scheduled: secondLine takes the reminder as a value and needs the
    // store just to look up the note by its id.
    const auto reminderOf = [](const Note &note, const QString &text) {
        return Reminder { QUuid::createUuid(), note.id, text, note.text, {}, {} };
    };
    const Reminder trashedReminder = reminderOf(trashed, u"plants"_qs);
    store->remove(trashed.id);

    struct Row {
        const char *name;
        Reminder reminder;
        // With nullopt there is no second line: the note is not live, or it says the same as the
        // reminder. Otherwise the line is the note's whole text, not just the part that differs.
        std::optional<QString> line;
    };
    const Row rows[] = {
        { "equal texts", reminderOf(same, u"buy milk"_qs), std::nullopt },
        { "the note says more", reminderOf(longer, u"buy bread"_qs),
          u"tomorrow 9:00 buy bread #home"_qs },
        { "note in the trash", trashedReminder, std::nullopt },
        { "note gone", Reminder { QUuid::createUuid(), QUuid::createUuid(), u"x"_qs, {}, {}, {} },
          std::nullopt },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReminderListModel::secondLine(row.reminder, store.get()), row.line);
    }
}

TEST_F(ReminderList, AnEditedNoteShowsItsNewTextBelow)
{
    const Note note = *store->add(u"buy milk"_qs);
    remind(note, now.addSecs(3600), u"buy milk"_qs);
    model.setClock(listClock());
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0).data(Roles::NoteTextRole).toString(), QString());

    // The edit has to arrive as dataChanged on the existing row. A reset would make attached views
    // rebuild all their items.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    store->update(note.id, u"buy oat milk"_qs);
    EXPECT_EQ(model.index(0).data(Roles::NoteTextRole).toString(), u"buy oat milk"_qs);
    // The reminder keeps the text it was scheduled with; the edit shows up in the second line
    // alone.
    EXPECT_EQ(model.index(0).data(Roles::TextRole).toString(), u"buy milk"_qs);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ReminderList, CancelRemovesOnlyThatRowAndItsNotification)
{
    const Note note = *store->add(u"two reminders"_qs);
    const Reminder first = remind(note, now.addSecs(3600), u"first"_qs);
    const Reminder second = remind(note, now.addSecs(7200), u"second"_qs);
    model.setClock(listClock());
    ASSERT_EQ(model.rowCount(), 2);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy emptyChanged(&model, &ReminderListModel::emptyChanged);
    model.cancel(0);
    EXPECT_EQ(column(model, Roles::ReminderIdRole),
              QStringList { second.id.toString(QUuid::WithoutBraces) });
    ASSERT_EQ(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first removed row, after the parent index.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(reset.count(), 0);
    // The identifiers handed to the scheduler are searched as one string for the reminder's id,
    // whatever its letter case.
    EXPECT_TRUE(scheduler->removed.join(u' ').contains(first.id.toString(QUuid::WithoutBraces),
                                                       Qt::CaseInsensitive));
    // One row is left, so emptiness has not flipped yet; the signal comes with the second cancel.
    EXPECT_EQ(emptyChanged.count(), 0);

    model.cancel(0);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(emptyChanged.count(), 1);
    EXPECT_TRUE(reminders->reminders().isEmpty());
    model.cancel(0); // nothing left: nothing happens
    model.cancel(-1);
}

TEST_F(ReminderList, OpeningShowsTheNoteInTheTimeline)
{
    const Note note = *store->add(u"open me"_qs);
    remind(note, now.addSecs(3600), u"open me"_qs);
    model.setClock(listClock());
    // Starts on another page, so that the switch to the timeline can be seen.
    state.setMode(PanelRootState::PanelMode::Reminders);
    QSignalSpy jump(&state, &PanelRootState::jumpTargetIdChanged);
    model.open(0);
    EXPECT_EQ(state.mode(), PanelRootState::PanelMode::Timeline);
    EXPECT_EQ(state.jumpTargetId(), std::optional<QUuid>(note.id));
    EXPECT_EQ(jump.count(), 1);
}

TEST_F(ReminderList, TheBannerFollowsADeniedPermission)
{
    // The authorization status arrives asynchronously, so wait for the first answer before reading
    // the banner.
    ASSERT_TRUE(waitUntil([&] {
        return reminders->authorizationStatus() == NotificationAuthorizationStatus::authorized;
    }));
    EXPECT_FALSE(model.notificationsDenied());

    struct Row {
        NotificationAuthorizationStatus status;
        bool denied;
    };
    // Denied raises the banner; a question not yet answered does not.
    const Row rows[] = {
        { NotificationAuthorizationStatus::denied, true },
        { NotificationAuthorizationStatus::provisional, false },
        { NotificationAuthorizationStatus::notDetermined, false },
        { NotificationAuthorizationStatus::ephemeral, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(int(row.status));
        scheduler->status = row.status;
        // The reopened store picks up the changed status. attach then hands the store pointers to
        // `state` again, so that the model follows the stores now in use.
        reopen();
        attach();
        ASSERT_TRUE(waitUntil([&] { return reminders->authorizationStatus() == row.status; }));
        EXPECT_EQ(model.notificationsDenied(), row.denied);
        EXPECT_TRUE(model.isEmpty()); // the banner stands above "暂无提醒" too
    }
}
