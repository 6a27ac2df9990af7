/*
 * Drives the composer the way the input field does: text goes in through `textEdited`, keys
 * through `handleKey`, and Return through `submit`, and the outcome is read from the shared root
 * state, the two stores and the composer's signals. The composer reacts to changes of the root
 * state's draft, so two composers on one state both see an edit made through either. The detector,
 * clock and title answers are under the test's control, which makes the moments between typing,
 * submitting and a late title reachable. Caret signals and titles from other threads arrive on a
 * later event loop turn and must be waited for.
 */
#include "panel/ComposerFixture.h"

#include "format/NoteFormatting.h"
#include "panel/PanelController.h"
#include "panel/TagCompletion.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <thread>

namespace {

// The stub detector only looks for "15:30" and answers with its own `fireAt`, an hour after `now`
// by default, so the time in the words has no effect on the result.
const QString futurePhrase = QStringLiteral("call bob 15:30");

// Returns a copy of the first note whose text is exactly `text`, or nothing. Being a copy, it
// stays usable after the store changes its list.
std::optional<Note> noteWithText(const QList<Note> &notes, const QString &text)
{
    for (const Note &n : notes)
        if (n.text == text)
            return n;
    return std::nullopt;
}

} // namespace

class ComposerSubmit : public ComposerFixture { };

// What Return makes of the line, branch by branch.
TEST_F(ComposerSubmit, DecisionTable)
{
    // The expected outcome of a row. Plain, Quoting, Link and Reminder each add one note and
    // exclude one another; Edit changes the older note in place, and Nothing leaves the store as
    // it was.
    enum class Made { Nothing, Plain, Quoting, Link, Reminder, Edit };
    struct Row {
        const char *name;
        QString draft;
        bool quote = false;
        bool edit = false;
        bool dismissReminder = false;
        // The composer's clock at detection and again after it (seconds after `now`).
        int secondRead = 0;
        Made made;
        QString storedText;
    };
    const Row rows[] = {
        { "plain line", u"  buy milk  "_qs, false, false, false, 0, Made::Plain, u"buy milk"_qs },
        { "web address", u"  https://example.com/a  "_qs, false, false, false, 0, Made::Link,
          u"https://example.com/a"_qs },
        { "web address while quoting", u"https://example.com/a"_qs, true, false, false, 0,
          Made::Quoting, u"https://example.com/a"_qs },
        { "web address while editing", u"https://example.com/a"_qs, false, true, false, 0,
          Made::Edit, u"https://example.com/a"_qs },
        { "future moment", futurePhrase, false, false, false, 0, Made::Reminder, futurePhrase },
        { "moment reached during detection", futurePhrase, false, false, false, 3600, Made::Plain,
          futurePhrase },
        { "future moment while quoting", futurePhrase, true, false, false, 0, Made::Quoting,
          futurePhrase },
        { "future moment after the bar was closed", futurePhrase, false, false, true, 0,
          Made::Plain, futurePhrase },
        { "future moment while editing", futurePhrase, false, true, false, 0, Made::Edit,
          futurePhrase },
        { "blank line", u"   "_qs, false, false, false, 0, Made::Nothing, QString() },
        { "blank line while quoting", u" "_qs, true, false, false, 0, Made::Nothing, QString() },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows are independent: state and composer are bound to the stores as they are after
        // `reopen`, because both are handed raw pointers. Old fetches are dropped, since the count
        // further down is per row.
        reopen();
        state.setNoteStore(store.get());
        state.setReminderStore(reminders.get());
        composer = makeComposer(false);
        fetches.clear();
        const Note older = *store->add(u"older note"_qs);
        const qsizetype notesBefore = store->notes().size();

        // Editing or quoting begins before the typing, because `beginEdit` puts the older note's
        // text into the draft and the typed text has to replace it. The typed drafts are not
        // empty, so typing does not end the edit or the quote.
        if (row.edit)
            state.beginEdit(older);
        if (row.quote)
            state.beginQuote(older);
        type(row.draft);
        if (row.dismissReminder)
            composer->dismissReminder();
        // Set after the typing, so that clock reads made while typing cannot use up the pair. With
        // `secondRead` 3600 the first read gives `now` and the second `now` + 3600, which equals
        // `fireAt`: the moment is no longer ahead, and a plain note results. With 0 both reads
        // give `now`, and the reminder is made.
        clockReads = { now, now.addSecs(row.secondRead) };
        composer->submit();

        const QList<Note> &notes = store->notes();
        switch (row.made) {
        case Made::Nothing:
            EXPECT_EQ(notes.size(), notesBefore);
            break;
        case Made::Edit:
            EXPECT_EQ(notes.size(), notesBefore);
            EXPECT_EQ(notes.first().id, older.id);
            EXPECT_EQ(notes.first().text, row.storedText);
            // An edit that leaves a web address as the text does not turn the note into a link.
            EXPECT_FALSE(notes.first().link);
            break;
        default: {
            ASSERT_EQ(notes.size(), notesBefore + 1);
            // The newest note stands first in the store. The checks below compare each property in
            // both directions, so a quoting note that also became a link or got a reminder would
            // fail.
            const Note &made = notes.first();
            EXPECT_EQ(made.text, row.storedText);
            EXPECT_EQ(made.link.has_value(), row.made == Made::Link);
            EXPECT_EQ(made.quoteID.has_value(), row.made == Made::Quoting);
            if (row.made == Made::Quoting) {
                EXPECT_EQ(*made.quoteID, older.id);
            }
            EXPECT_EQ(reminders->hasReminder(made.id), row.made == Made::Reminder);
            if (row.made == Made::Reminder) {
                EXPECT_EQ(reminders->reminder(made.id)->fireAt, detector->fireAt);
            }
        }
        }
        // A web address that was quoted with or edited in asks for no title; only a new link note
        // does.
        EXPECT_EQ(fetches.size(), row.made == Made::Link ? 1 : 0);
        // The reset, whatever was stored.
        EXPECT_EQ(state.draft(), QString());
        EXPECT_FALSE(state.hasQuote());
        EXPECT_FALSE(state.isEditing());
        EXPECT_FALSE(composer->suppressReminder());
        EXPECT_FALSE(composer->reminderPreview());
        EXPECT_TRUE(reminders->reminders().size() <= 1);
    }
}

TEST_F(ComposerSubmit, OnTheTagsPageReturnChangesNothing)
{
    // Both composers work on the same `state`. The tags page uses the draft as a filter, so Return
    // there must leave the draft, the quote and the store alone.
    auto tags = makeComposer(true);
    const Note quoted = *store->add(u"quoted"_qs);
    state.beginQuote(quoted);
    tags->textEdited(u"#work"_qs, 5);
    tags->submit();
    EXPECT_EQ(state.draft(), u"#work"_qs);
    EXPECT_TRUE(state.hasQuote());
    EXPECT_EQ(store->notes().size(), 1);
}

TEST_F(ComposerSubmit, FileNotesAreNamedByTheirLastComponent)
{
    QDir(dir.path()).mkpath(u"Some Folder"_qs);
    QFile file(dir.filePath(u"report 2026.txt"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Row {
        QString draft;
        QString name;
    };
    // The name is the last path component. A slash at the end does not count, so "Some Folder/"
    // gives "Some Folder", while the root has no component to take and keeps "/".
    const Row rows[] = {
        { dir.filePath(u"report 2026.txt"_qs), u"report 2026.txt"_qs },
        { dir.filePath(u"Some Folder"_qs) + u'/', u"Some Folder"_qs },
        { u"/"_qs, u"/"_qs },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.draft.toStdString());
        submit(row.draft);
        ASSERT_FALSE(store->notes().isEmpty());
        // The store is kept from row to row, so the note just made is recognised by being first.
        const Note &made = store->notes().first();
        EXPECT_EQ(made.text, row.name);
        ASSERT_TRUE(made.link);
        EXPECT_TRUE(made.link->isFileURL());
        EXPECT_EQ(state.draft(), QString());
    }
}

TEST_F(ComposerSubmit, TheTitleArrivesLaterAndOnlyReplacesAnUntouchedAddress)
{
    submit(u"https://example.com/one"_qs);
    submit(u"https://example.com/two"_qs);
    // The fixture only records each fetch. Nothing is answered until the test calls `done`, so
    // both addresses are still the texts of their notes here.
    ASSERT_EQ(fetches.size(), 2);
    EXPECT_EQ(fetches[0].url.text(), u"https://example.com/one"_qs);
    // The identifiers are taken while the texts are still the addresses; afterwards they show that
    // a title changed the same note instead of adding another.
    const QUuid one = noteWithText(store->notes(), u"https://example.com/one"_qs)->id;
    const QUuid two = noteWithText(store->notes(), u"https://example.com/two"_qs)->id;

    // The user edits the second note before its title comes; the composer itself is gone.
    store->update(two, u"my own words"_qs);
    composer.reset();
    fetches[0].done(u"Page One"_qs);
    // The second note no longer reads as its address, so this title is dropped and the user's
    // words stay.
    fetches[1].done(u"Page Two"_qs);
    EXPECT_TRUE(noteWithText(store->notes(), u"Page One"_qs));
    EXPECT_EQ(noteWithText(store->notes(), u"Page One"_qs)->id, one);
    EXPECT_EQ(noteWithText(store->notes(), u"my own words"_qs)->id, two);

    // No title, or a title after the store is gone: nothing happens.
    composer = makeComposer(false);
    submit(u"https://example.com/three"_qs);
    // `fetches` keeps growing within the test, so the third address is at index 2 and the fourth
    // at 3.
    ASSERT_EQ(fetches.size(), 3);
    fetches[2].done(std::nullopt);
    EXPECT_TRUE(noteWithText(store->notes(), u"https://example.com/three"_qs));
    submit(u"https://example.com/four"_qs);
    // The callback outlives the store here, so it has to notice that the store is gone before it
    // touches it.
    store.reset();
    fetches[3].done(u"Too late"_qs);
}

TEST_F(ComposerSubmit, ATitleFromAnotherThreadIsAppliedOnTheMainThread)
{
    submit(u"https://example.com/one"_qs);
    ASSERT_EQ(fetches.size(), 1);
    std::thread worker([done = fetches[0].done] { done(u"From a worker"_qs); });
    worker.join();
    // The worker has finished, yet the note is unchanged: the title is only queued for the main
    // thread, and no events have run since. Applying it directly would change the store from the
    // wrong thread.
    EXPECT_FALSE(noteWithText(store->notes(), u"From a worker"_qs));
    EXPECT_TRUE(
        waitUntil([&] { return noteWithText(store->notes(), u"From a worker"_qs).has_value(); }));
}

class ComposerChange : public ComposerFixture { };

TEST_F(ComposerChange, RunsOncePerRealChangeAndNotForTheFirstValue)
{
    // The fixture's composer goes first, so that nobody handles the draft set next. The new
    // composer then attaches to a state that already holds "#w" and must take it as its starting
    // value, with no completion and no detection.
    composer.reset();
    state.setDraft(u"#w"_qs);
    store->add(u"about #work"_qs);
    composer = makeComposer(false);
    // The completion notifies on every assignment, even of an equal value, so the count of this
    // signal is the number of changes handled.
    QSignalSpy handled(composer->completion(), &TagCompletionState::isActiveChanged);
    EXPECT_FALSE(composer->completion()->isActive());
    EXPECT_EQ(detector->calls, 0);

    type(u"#wo"_qs);
    type(u"#wo"_qs); // the same text again is no change
    EXPECT_EQ(handled.count(), 1);
    EXPECT_TRUE(composer->completion()->isActive());
    EXPECT_EQ(detector->calls, 1);

    // A compound change of the root state is handled once, after all of its assignments.
    state.selectTag(u"work"_qs);
    EXPECT_EQ(handled.count(), 2);
    EXPECT_EQ(detector->calls, 2);
}

TEST_F(ComposerChange, EmptyingTheFieldEndsEditingQuotingAndTheDismissal)
{
    const Note note = *store->add(u"first"_qs);
    state.beginEdit(note);
    EXPECT_TRUE(state.isEditing());
    type(QString());
    EXPECT_FALSE(state.isEditing());

    state.beginQuote(note);
    type(futurePhrase);
    composer->dismissReminder();
    EXPECT_TRUE(composer->suppressReminder());
    EXPECT_FALSE(composer->showReminderBar());
    type(futurePhrase + u" more"_qs); // stays dismissed while the draft is edited
    EXPECT_FALSE(composer->showReminderBar());
    type(QString());
    EXPECT_FALSE(state.hasQuote());
    EXPECT_FALSE(composer->suppressReminder());
    // The same phrase that was dismissed shows its bar again, because emptying the field in
    // between ended the dismissal.
    type(futurePhrase);
    EXPECT_TRUE(composer->showReminderBar());
}

TEST_F(ComposerChange, NoReminderBarWhileEditing)
{
    type(futurePhrase);
    ASSERT_TRUE(composer->showReminderBar());
    // Editing a note whose text is the draft: no change of the draft, still no preview.
    const Note note = *store->add(futurePhrase);
    // The draft has the same text before and after, so a composer that only compared texts would
    // keep the old preview.
    state.beginEdit(note);
    EXPECT_FALSE(composer->showReminderBar());
    type(futurePhrase + u" again"_qs);
    EXPECT_FALSE(composer->showReminderBar());
}

TEST_F(ComposerChange, ReminderBarTexts)
{
    type(futurePhrase);
    ASSERT_TRUE(composer->showReminderBar());
    EXPECT_FALSE(composer->reminderPast());
    const QString text = composer->reminderText();
    EXPECT_EQ(text,
              NoteFormatting::reminderTimeString(detector->fireAt, now) + u" \u00B7 "_qs
                  + composer->reminderPreview()->content);
    // The comparison above would also hold if the time string were empty; this check rules that
    // out.
    EXPECT_FALSE(text.startsWith(u" \u00B7 "_qs)) << text.toStdString();

    // A moment at the current moment is past; the bar says so, and Return stores a plain note.
    detector->fireAt = now;
    // The added "!" makes it a real change. Typing the same phrase again would not run the
    // detector, and the old preview with the later moment would remain.
    type(futurePhrase + u"!"_qs);
    ASSERT_TRUE(composer->showReminderBar());
    EXPECT_TRUE(composer->reminderPast());
    // The text says that the time has passed and that Return only saves the note.
    EXPECT_EQ(composer->reminderText(), u"时间已过，回车仅保存笔记"_qs);
    composer->submit();
    EXPECT_TRUE(reminders->reminders().isEmpty());

    // The tags page shows no bars and computes no preview.
    auto tags = makeComposer(true);
    const Note note = *store->add(u"quoted"_qs);
    state.beginQuote(note);
    // The edit goes through the tags composer but reaches the timeline composer too, through the
    // shared state. One more call is therefore expected; two would mean that the tags page ran
    // detection as well.
    const int calls = detector->calls;
    tags->textEdited(futurePhrase, int(futurePhrase.size()));
    EXPECT_FALSE(tags->showReminderBar());
    EXPECT_FALSE(tags->showQuoteBar());
    EXPECT_FALSE(tags->completion()->isActive());
    EXPECT_TRUE(composer->showQuoteBar());
    EXPECT_EQ(detector->calls, calls + 1); // the timeline composer, still attached in this test
}

TEST_F(ComposerChange, Hints)
{
    auto tags = makeComposer(true);
    EXPECT_EQ(tags->placeholder(), u"输入即筛选标签"_qs);
    EXPECT_EQ(composer->placeholder(), u"输入即筛选，回车保存"_qs);
    QSignalSpy changed(composer.get(), &ComposerController::placeholderChanged);
    state.beginEdit(*store->add(u"x"_qs));
    // The hint now says that a note is being edited and Return saves the change. The tags page
    // keeps its own hint, although it shares the state that is being edited.
    EXPECT_EQ(composer->placeholder(), u"编辑中，回车保存修改"_qs);
    EXPECT_EQ(tags->placeholder(), u"输入即筛选标签"_qs);
    EXPECT_GE(changed.count(), 1);
}

TEST_F(ComposerChange, TheCaretOfTheEditDecidesTheToken)
{
    store->add(u"#work #home"_qs);
    // The caret at 3 stands right after "#ho", so the token is "ho" and the words behind the caret
    // play no part.
    composer->textEdited(u"#ho and more"_qs, 3);
    ASSERT_TRUE(composer->completion()->isActive());
    EXPECT_EQ(composer->completion()->candidates(), QStringList { u"home"_qs });
    // A caret that does not fit the draft counts as its end.
    composer->textEdited(u"#wo and #h"_qs, 99);
    // The draft is 10 units long, so 99 is taken as 10, right after "#h". Taking the first token
    // instead would have offered "work".
    EXPECT_EQ(composer->completion()->candidates(), QStringList { u"home"_qs });
}

TEST_F(ComposerChange, ATagStoredSinceTheLastKeystrokeIsOffered)
{
    store->add(u"#old"_qs);
    type(u"#n"_qs);
    EXPECT_FALSE(composer->completion()->isActive());
    // The tag ends at the blank, so the note adds "new". The composer must read the store's tags
    // again at each change; a list kept from the "#n" keystroke would still hold only "old".
    store->add(u"#new one"_qs);
    type(u"#ne"_qs);
    ASSERT_TRUE(composer->completion()->isActive());
    EXPECT_EQ(composer->completion()->candidates(), QStringList { u"new"_qs });
}

TEST_F(ComposerChange, Notifications)
{
    QSignalSpy focus(composer.get(), &ComposerController::focusRequested);
    QSignalSpy caretToEnd(composer.get(), &ComposerController::caretToEndRequested);
    PanelController::instance()->post(PanelController::didToggleNotification());
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(caretToEnd.count(), 0);
    // This request also moves the caret to the end, but only on a later turn, while the focus
    // signal comes at once. `wait` runs the event loop so that the deferred signal can arrive.
    PanelController::instance()->post(PanelController::focusComposerNotification());
    EXPECT_EQ(focus.count(), 2);
    EXPECT_EQ(caretToEnd.count(), 0); // deferred
    EXPECT_TRUE(caretToEnd.wait(1000));

    const Note note = *store->add(u"x"_qs);
    state.beginQuote(note);
    type(u"draft"_qs);
    PanelController::instance()->post(PanelController::clearComposerNotification());
    EXPECT_EQ(state.draft(), QString());
    EXPECT_FALSE(state.hasQuote());

    // With no composer the notifications reach nobody.
    composer.reset();
    // The root state does not clear itself on this notification; a living composer does it, so the
    // draft survives.
    state.setDraft(u"kept"_qs);
    PanelController::instance()->post(PanelController::clearComposerNotification());
    EXPECT_EQ(state.draft(), u"kept"_qs);
}

class ComposerKeys : public ComposerFixture {
protected:
    void SetUp() override
    {
        ComposerFixture::SetUp();
        // One note carries the three tags, so "#wo" offers two names and leaves out "home", and
        // later counts of notes start at 1.
        store->add(u"#work #home #workshop"_qs);
    }
};

TEST_F(ComposerKeys, WhatTheOpenListTakes)
{
    // `preedit` says that an input method has text that is not yet committed. Such keys belong to
    // the input method even while the list is open. `consumed` is what `handleKey` must return;
    // false leaves the key to the field.
    struct Row {
        const char *name;
        bool open;
        bool preedit;
        int key;
        bool consumed;
    };
    const Row rows[] = {
        { "return, list open", true, false, Qt::Key_Return, true },
        { "keypad enter, list open", true, false, Qt::Key_Enter, true },
        { "down, list open", true, false, Qt::Key_Down, true },
        { "up, list open", true, false, Qt::Key_Up, true },
        { "a letter, list open", true, false, Qt::Key_A, false },
        { "escape, list open", true, false, Qt::Key_Escape, false },
        { "return, list closed", false, false, Qt::Key_Return, false },
        { "keypad enter, list closed", false, false, Qt::Key_Enter, false },
        { "down, list closed", false, false, Qt::Key_Down, false },
        { "up, list closed", false, false, Qt::Key_Up, false },
        { "return while composing", true, true, Qt::Key_Return, false },
        { "down while composing", true, true, Qt::Key_Down, false },
        { "up while composing", true, true, Qt::Key_Up, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Emptying the field first makes the next text a real change. After the "down" row the
        // draft is still "#wo", and typing it again would not be handled.
        type(QString());
        type(row.open ? u"#wo"_qs : u"wo"_qs);
        ASSERT_EQ(composer->completion()->isActive(), row.open);
        const QString before = state.draft();
        EXPECT_EQ(composer->handleKey(row.key, row.preedit), row.consumed);
        if (!row.consumed) {
            EXPECT_EQ(state.draft(), before);
        }
    }
}

TEST_F(ComposerKeys, ArrowsMoveAndReturnCompletesWithTheCaretAfterTheTag)
{
    type(u"#wo"_qs);
    EXPECT_EQ(composer->completion()->candidates(), (QStringList { u"work"_qs, u"workshop"_qs }));
    EXPECT_TRUE(composer->handleKey(Qt::Key_Down, false));
    EXPECT_EQ(composer->completion()->selection(), 1);
    // Two candidates, so the second step down wraps from 1 to 0, and the step up after it wraps
    // back to 1.
    EXPECT_TRUE(composer->handleKey(Qt::Key_Down, false));
    EXPECT_EQ(composer->completion()->selection(), 0);
    EXPECT_TRUE(composer->handleKey(Qt::Key_Up, false));
    EXPECT_EQ(composer->completion()->selection(), 1);
    EXPECT_TRUE(composer->handleKey(Qt::Key_Up, false));

    // Return completes and stores nothing; the caret is placed on the next turn.
    QSignalSpy caret(composer.get(), &ComposerController::caretRequested);
    composer->textEdited(u"#worest"_qs, 4); // "#wor|est"
    ASSERT_TRUE(composer->completion()->isActive());
    EXPECT_TRUE(composer->handleKey(Qt::Key_Return, false));
    // The token is "wor", the part before the caret. It is replaced by "work" and "est" stays
    // behind it, giving "#workest" with the caret at 5, after the hash and four letters.
    EXPECT_EQ(state.draft(), u"#workest"_qs);
    EXPECT_EQ(store->notes().size(), 1);
    EXPECT_FALSE(composer->completion()->isActive());
    EXPECT_EQ(caret.count(), 0);
    ASSERT_TRUE(caret.wait(1000));
    EXPECT_EQ(caret.first().first().toInt(), 5);

    // With the list closed Return is the field's: it submits.
    EXPECT_FALSE(composer->handleKey(Qt::Key_Return, false));
    composer->submit();
    EXPECT_EQ(store->notes().first().text, u"#workest"_qs);
}

TEST_F(ComposerKeys, ACompletionThatChangesNothingLetsTheNextKeystrokeUpdate)
{
    type(u"#work"_qs);
    ASSERT_TRUE(composer->completion()->isActive());
    // The completed text equals the draft, so no change follows that would use up the skip set by
    // applying. The composer has to take the skip back itself, or the next keystroke would be
    // ignored and "#works" would open no list.
    composer->applyCandidate(u"work"_qs);
    EXPECT_EQ(state.draft(), u"#work"_qs);
    EXPECT_FALSE(composer->completion()->isActive());
    EXPECT_FALSE(composer->completion()->suppressNextUpdate());
    type(u"#works"_qs);
    EXPECT_TRUE(composer->completion()->isActive());
    EXPECT_EQ(composer->completion()->candidates(), QStringList { u"workshop"_qs });
}

TEST_F(ComposerKeys, ClickingARowCompletesThatRow)
{
    type(u"note #w"_qs);
    ASSERT_EQ(composer->completion()->selection(), 0);
    // The selection is still on "work"; the clicked name decides, not the selected row.
    composer->applyCandidate(u"workshop"_qs);
    EXPECT_EQ(state.draft(), u"note #workshop"_qs);
}
