// The timeline's rows, jumps and row actions, driven through TimelineModel on stores in a
// temporary folder, without a window.

#include "panel/TimelineModel.h"
#include "format/L10n.h"
#include "format/NoteFormatting.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "panel/PanelRootState.h"
#include "reminders/ReminderStore.h"
#include "support/FakeEmbeddingProvider.h"
#include "support/FakeScheduler.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The process time zone is the test's TZ (Asia/Shanghai).
QDateTime localTime(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// True only if every byte was written, so that a short write fails the test at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

Note makeNote(const QString &text, const QDateTime &createdAt)
{
    Note note;
    note.id = QUuid::createUuid();
    note.text = text;
    note.createdAt = createdAt;
    return note;
}

// Members are destroyed from the last to the first: the model, the root state, then the stores,
// and only then the provider and the clock value that the stores use.
class Timeline : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Both stores read this through a callback, so a test moves their time by assigning to it.
    QDateTime now = localTime(2024, 3, 4, 12);
    std::shared_ptr<FakeEmbeddingProvider> provider = std::make_shared<FakeEmbeddingProvider>(0);
    std::unique_ptr<ReminderStore> reminders;
    std::unique_ptr<NoteStore> store;
    PanelRootState state;
    TimelineModel model;

    // Stores holding `notes` (sorted newest first on loading).
    void open(const QList<Note> &notes)
    {
        // The file has to be complete before the store is made, since the store reads its notes
        // from there.
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("notes.json")), NoteJson::encode(notes)));
        reminders = std::make_unique<ReminderStore>(dir.filePath(QStringLiteral("reminders.json")),
                                                    std::make_shared<FakeScheduler>(),
                                                    [this] { return now; });
        store = std::make_unique<NoteStore>(dir.filePath(QStringLiteral("notes.json")), provider);
        store->setClock([this] { return now; });
        store->setReminderStore(reminders.get());
        // The root state gets its stores before the model gets the root state, so the model finds
        // the notes on its first look.
        state.setNoteStore(store.get());
        state.setReminderStore(reminders.get());
        model.setRootState(&state);
    }

    QStringList rowTexts() const
    {
        QStringList texts;
        for (const Note &note : model.rows())
            texts << note.text;
        return texts;
    }
    QVariant role(int row, int role) const { return model.data(model.index(row), role); }
    QString id(int row) const { return role(row, TimelineModel::IdRole).toString(); }
    // Looks in the store and not in the rows, so it also finds notes the draft filters out. The
    // result is empty if no live note has the text.
    QString idOf(const QString &text) const
    {
        for (const Note &note : store->notes())
            if (note.text == text)
                return note.id.toString(QUuid::WithoutBraces);
        return {};
    }
    // One event-loop turn: the deferred step of a jump.
    static void turn() { QCoreApplication::processEvents(); }
};

TEST_F(Timeline, rowsAreTheDaySectionsFlattenedInTheirOrder)
{
    // The fallback ranks "alpha beta gamma" (3 March), "alpha beta" (1 March), "alpha" (3 March):
    // the two notes of 3 March stay together, before 1 March.
    open({ makeNote("alpha", localTime(2024, 3, 3, 9)),
           makeNote("alpha beta gamma", localTime(2024, 3, 3, 10)),
           makeNote("alpha beta", localTime(2024, 3, 1, 10)) });
    // No note contains the words in this order, so the plain text search finds nothing and the
    // ranked fallback takes over.
    state.setDraft("gamma beta alpha");
    EXPECT_EQ(rowTexts(), (QStringList { "alpha beta gamma", "alpha", "alpha beta" }));
    EXPECT_TRUE(model.showsFallbackLabel());
    EXPECT_EQ(model.fallbackLabel(), L10n::localized("语义相关"));
    EXPECT_EQ(role(0, TimelineModel::SectionRole), role(1, TimelineModel::SectionRole));
    EXPECT_NE(role(1, TimelineModel::SectionRole), role(2, TimelineModel::SectionRole));
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(role(row, TimelineModel::SemanticOnlyRole).toBool()) << row;

    // A text some note contains: only those notes, newest first, by day, without the label.
    state.setDraft("alpha beta");
    EXPECT_EQ(rowTexts(), (QStringList { "alpha beta gamma", "alpha beta" }));
    EXPECT_FALSE(model.showsFallbackLabel());
    // Row 0 is from 3 March, the day before `now`, and the title depends on both dates.
    const QString today = model.sectionTitle(role(0, TimelineModel::SectionRole).toString());
    EXPECT_EQ(today, NoteFormatting::dayTitle(localTime(2024, 3, 3), now));
}

TEST_F(Timeline, blankPageWithoutNotesOrHits)
{
    open({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.showsFallbackLabel());
    open({ makeNote("alpha", localTime(2024, 3, 3, 9)) });
    // Neither contained in the note nor ranked for it, so there is no row and no label either.
    state.setDraft("zzz");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.showsFallbackLabel());
    state.setDraft("");
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(Timeline, semanticOnlyComesFromTheFirstHitOfTheNote)
{
    // The query's vector has the product 1 with "aaa" and "bbb" and 0 with "ccc", so "ccc" is not
    // listed. No note contains "qqq", which leaves the vectors as the only reason for the two
    // hits.
    provider->table = { { "qqq", { 1, 1, 1, 0 } },
                        { "aaa", { 1, 0, 0, 0 } },
                        { "bbb", { 0, 1, 0, 0 } },
                        { "ccc", { 0, 0, 0, 1 } } };
    open({ makeNote("aaa", localTime(2024, 3, 4, 10)), makeNote("bbb", localTime(2024, 3, 3, 9)),
           makeNote("ccc", localTime(2024, 3, 3, 8)) });
    state.setDraft("qqq");
    ASSERT_EQ(rowTexts(), (QStringList { "aaa", "bbb" }));
    EXPECT_TRUE(model.showsFallbackLabel());
    EXPECT_TRUE(role(0, TimelineModel::SemanticOnlyRole).toBool());
    EXPECT_TRUE(role(1, TimelineModel::SemanticOnlyRole).toBool());
}

TEST_F(Timeline, aJumpClearsTheDraftWhenTheTargetIsFilteredOut)
{
    open({ makeNote("apples", localTime(2024, 3, 4, 10)),
           makeNote("bananas", localTime(2024, 3, 4, 9)),
           makeNote("apples and bananas", localTime(2024, 3, 3, 9)) });
    QSignalSpy scrolls(&model, &TimelineModel::scrollToRow);

    // A target among the draft's matches keeps the draft.
    state.setDraft("apples");
    // The draft leaves "apples" and "apples and bananas", so the target is row 1. The jump itself
    // waits for the next turn of the event loop, which is why nothing flashes yet.
    state.reminderOpened(QUuid(idOf("apples and bananas")));
    EXPECT_EQ(state.draft(), "apples");
    EXPECT_FALSE(model.flashId().has_value());
    turn();
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls.at(0).at(0).toInt(), 1);
    EXPECT_EQ(model.flashIdValue().toString(), idOf("apples and bananas"));
    EXPECT_FALSE(state.jumpTargetId().has_value());

    // A hidden target: the draft is cleared at once, then the row (of every note) is scrolled to.
    state.reminderOpened(QUuid(idOf("bananas")));
    EXPECT_EQ(state.draft(), "");
    EXPECT_EQ(model.rowCount(), 3);
    // The request stays set until the deferred step has scrolled. By then the rows are those of
    // the cleared draft, where "bananas" is row 1 of 3.
    EXPECT_TRUE(state.jumpTargetId().has_value());
    turn();
    ASSERT_EQ(scrolls.count(), 2);
    EXPECT_EQ(scrolls.at(1).at(0).toInt(), 1);
    EXPECT_EQ(model.flashIdValue().toString(), idOf("bananas"));
    EXPECT_FALSE(state.jumpTargetId().has_value());

    // While the fallback list shows, even a shown row clears the draft.
    provider->table = { { "qqq", { 1, 0 } }, { "apples", { 1, 0 } } };
    state.setDraft("qqq");
    ASSERT_TRUE(model.showsFallbackLabel());
    ASSERT_GE(model.rowOf(idOf("apples")), 0);
    model.jumpTo(idOf("apples"));
    EXPECT_EQ(state.draft(), "");
}

TEST_F(Timeline, oneJumpPerRequestAndOneFlashEndPerJump)
{
    open({ makeNote("a", localTime(2024, 3, 4, 10)), makeNote("b", localTime(2024, 3, 4, 9)) });
    QSignalSpy scrolls(&model, &TimelineModel::scrollToRow);

    // A request waiting when the page appears is carried out once, not again by a later look.
    state.setJumpTargetId(QUuid(idOf("a")));
    turn();
    ASSERT_EQ(scrolls.count(), 1);
    scrolls.clear();
    TimelineModel page;
    QSignalSpy pageScrolls(&page, &TimelineModel::scrollToRow);
    state.setJumpTargetId(QUuid(idOf("b")));
    // The request was set before this page knew the state, so no change signal reaches it and it
    // has to look for itself. The two calls of appeared() before the turn must not queue a second
    // jump.
    page.setRootState(&state);
    page.appeared();
    page.appeared();
    turn();
    EXPECT_EQ(pageScrolls.count(), 1);
    EXPECT_EQ(scrolls.count(), 1); // the first page saw the change as well
    EXPECT_FALSE(state.jumpTargetId().has_value());
    page.appeared();
    turn();
    EXPECT_EQ(pageScrolls.count(), 1);

    // A, then B within 0.5 s: A's end finds B and leaves it; B ends 0.5 s after its jump.
    QTest::qWait(600);
    model.jumpTo(idOf("a"));
    turn();
    EXPECT_EQ(model.flashIdValue().toString(), idOf("a"));
    QTest::qWait(250);
    model.jumpTo(idOf("b"));
    turn();
    EXPECT_EQ(model.flashIdValue().toString(), idOf("b"));
    // Counted from A's jump, B starts at 250 ms and this wait ends at about 600 ms. A's end was
    // due at 500 ms and B's is due at 750 ms.
    QTest::qWait(350); // past A's end
    EXPECT_EQ(model.flashIdValue().toString(), idOf("b"));
    EXPECT_EQ(role(1, TimelineModel::TintRole).toInt(), TimelineModel::FlashTint);
    QSignalSpy fading(&model, &TimelineModel::flashFadingChanged);
    // About 150 ms of B's flash are left, and the limit of 400 ms leaves room for a slow timer.
    QTRY_VERIFY_WITH_TIMEOUT(!model.flashId().has_value(), 400);
    EXPECT_EQ(fading.count(), 2); // on while the end is applied, then off
    EXPECT_FALSE(model.flashFading());

    // The same note twice within 0.5 s: the first jump's end ends it.
    model.jumpTo(idOf("a"));
    turn();
    QTest::qWait(250);
    model.jumpTo(idOf("a"));
    turn();
    // Again about 600 ms after the first jump. The second jump's own end would come at 750 ms, so
    // a flash that is gone by now was ended by the first.
    QTest::qWait(350);
    EXPECT_FALSE(model.flashId().has_value());
}

TEST_F(Timeline, clickEditsDoubleClickQuotesOnly)
{
    open({ makeNote("first", localTime(2024, 3, 4, 10)),
           makeNote("second", localTime(2024, 3, 4, 9)) });
    const int interval = model.doubleClickInterval();
    ASSERT_GT(interval, 0);

    model.rowClicked(idOf("first"));
    EXPECT_FALSE(state.isEditing()); // waits for a second click
    // The edit starts only after the interval has passed without a second click, hence a limit of
    // twice that time.
    QTRY_VERIFY_WITH_TIMEOUT(state.isEditing(), interval * 2);
    EXPECT_EQ(state.editingId(), QUuid(idOf("first")));
    EXPECT_EQ(state.draft(), "first");
    EXPECT_EQ(model.rowCount(), 1); // the draft filters the timeline
    EXPECT_EQ(role(0, TimelineModel::TintRole).toInt(), TimelineModel::EditingTint);

    state.setDraft("");
    model.rowClicked(idOf("second"));
    // A double click reaches the model as a click followed by this call, which has to drop the
    // waiting single click.
    model.rowDoubleClicked(idOf("second"));
    EXPECT_TRUE(state.hasQuote());
    EXPECT_EQ(state.quoteText(), "second");
    // Clearing the draft does not end an edit, so the edit of "first" was still on until "second"
    // was clicked.
    EXPECT_FALSE(state.isEditing());
    // Waits past the interval to show that the first click of the pair does not start an edit
    // late.
    QTest::qWait(interval + 50);
    EXPECT_FALSE(state.isEditing());
    EXPECT_EQ(state.draft(), "");
}

TEST_F(Timeline, quoteAndReplyJumpsOnlyToLiveNotes)
{
    open({ makeNote("quoted", localTime(2024, 3, 4, 8)),
           makeNote("gone", localTime(2024, 3, 4, 7)) });
    // Copies, because the list changes with the additions and the removal below.
    const Note quoted = store->notes().at(0);
    const Note gone = store->notes().at(1);
    store->add("older reply", quoted);
    // A minute between the two replies gives them different times, so that the newest one is well
    // defined.
    now = now.addSecs(60);
    store->add("newest reply", quoted);
    store->add("reply to gone", gone);
    store->remove(gone.id);
    QSignalSpy scrolls(&model, &TimelineModel::scrollToRow);

    const int replyToGone = model.rowOf(idOf("reply to gone"));
    // The reply keeps the quote after the quoted note went to the trash, but there is no live row
    // left to jump to.
    EXPECT_TRUE(role(replyToGone, TimelineModel::HasQuoteRole).toBool());
    EXPECT_FALSE(role(replyToGone, TimelineModel::CanJumpToQuoteRole).toBool());
    model.jumpToQuote(idOf("reply to gone"));
    turn();
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_FALSE(model.flashId().has_value());

    const int newest = model.rowOf(idOf("newest reply"));
    EXPECT_TRUE(role(newest, TimelineModel::CanJumpToQuoteRole).toBool());
    EXPECT_EQ(role(newest, TimelineModel::QuoteTextRole).toString(), "quoted");
    model.jumpToQuote(idOf("newest reply"));
    turn();
    EXPECT_EQ(model.flashIdValue().toString(), idOf("quoted"));

    // Row numbers are looked up after the store has changed, since each added note moves the older
    // ones down.
    const int quotedRow = model.rowOf(idOf("quoted"));
    EXPECT_TRUE(role(quotedRow, TimelineModel::HasReplyRole).toBool());
    EXPECT_FALSE(role(newest, TimelineModel::HasReplyRole).toBool());
    // Two notes reply to "quoted", and the jump goes to the newer one.
    model.jumpToReply(idOf("quoted"));
    turn();
    EXPECT_EQ(model.flashIdValue().toString(), idOf("newest reply"));
    model.jumpToReply(idOf("newest reply")); // no replies: nothing
    turn();
    // The flash is still the one of the jump before, as a call that finds no reply starts nothing
    // new.
    EXPECT_EQ(model.flashIdValue().toString(), idOf("newest reply"));

    // The last reply deleted: no reply mark.
    store->remove(QUuid(idOf("newest reply")));
    store->remove(QUuid(idOf("older reply")));
    EXPECT_FALSE(role(model.rowOf(idOf("quoted")), TimelineModel::HasReplyRole).toBool());
}

TEST_F(Timeline, menuEntriesAndActions)
{
    open({ makeNote("plain", localTime(2024, 3, 4, 8)) });
    store->add("with reminder", std::nullopt, std::nullopt,
               ParsedReminder { now.addSecs(7200), "with reminder" });
    // The note now has two reminders, at 14:00 from its own text and at 13:00 from here.
    reminders->schedule(QUuid(idOf("with reminder")), now.addSecs(3600), "earlier", "earlier");
    // Turns the menu into short strings: "-" for a separator, otherwise the action, with "!" added
    // if it is destructive.
    const auto actions = [this](const QString &text) {
        QStringList out;
        for (const QVariant &entry : model.menuEntries(idOf(text))) {
            const QVariantMap map = entry.toMap();
            out << (map.value("separator").toBool() ? QStringLiteral("-")
                                                    : map.value("action").toString());
            if (map.value("destructive").toBool())
                out.last() += '!';
        }
        return out;
    };
    EXPECT_EQ(actions("plain"), (QStringList { "quote", "related", "copy", "delete!" }));
    EXPECT_EQ(actions("with reminder"),
              (QStringList { "cancelReminder", "-", "quote", "related", "copy", "delete!" }));
    EXPECT_EQ(model.menuEntries(idOf("plain")).first().toMap().value("text"),
              L10n::localized("引用"));

    // The bell's tooltip is the earlier reminder's time.
    const int row = model.rowOf(idOf("with reminder"));
    EXPECT_TRUE(role(row, TimelineModel::HasReminderRole).toBool());
    EXPECT_EQ(role(row, TimelineModel::ReminderHelpRole).toString(),
              L10n::localized("%@ 提醒").replace(
                  "%@", NoteFormatting::reminderTimeString(now.addSecs(3600), now)));
    model.menuAction(idOf("with reminder"), "cancelReminder");
    // One action cancels both reminders, so none is left to keep the bell on the row.
    EXPECT_FALSE(reminders->hasReminder(QUuid(idOf("with reminder"))));
    EXPECT_FALSE(role(row, TimelineModel::HasReminderRole).toBool());

    // Copy puts the note's own text only, never its quote.
    store->add("a reply", store->notes().last());
    model.menuAction(idOf("a reply"), "copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a reply");

    QSignalSpy related(&model, &TimelineModel::relatedNotesRequested);
    model.menuAction(idOf("plain"), "related");
    EXPECT_EQ(related.count(), 1);

    // Delete: at once, to the trash, told to the view as a removal.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const QString plain = idOf("plain");
    model.menuAction(plain, "delete");
    EXPECT_EQ(store->trash().first().text, "plain");
    // A removal lets the view keep its other rows and its place, which a reset would not.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.rowOf(plain), -1);
}

TEST_F(Timeline, rowLooks)
{
    open({ makeNote("<b>x</b> 42", localTime(2024, 3, 4, 8)) });
    store->add("file", std::nullopt, Url::fromLocalFile("/tmp/a b.txt"));
    store->add("web", std::nullopt, Url::parse("https://example.com/a%20b?q=1"));

    // Only the first note contains "x", so it is row 0 while this draft is set.
    state.setDraft("x");
    const QString html = role(0, TimelineModel::HighlightedTextRole).toString();
    // The text is handed out as HTML, so markup typed into a note has to be escaped or the view
    // would render it.
    EXPECT_FALSE(html.contains("<b>")) << html.toStdString();
    EXPECT_TRUE(html.contains("&lt;b&gt;")) << html.toStdString();
    EXPECT_EQ(role(0, TimelineModel::TimeRole).toString(), "08:00");
    state.setDraft("");

    const int file = model.rowOf(idOf("file"));
    EXPECT_EQ(role(file, TimelineModel::LinkIconRole).toString(), "folder");
    // A file link shows its plain path with the blank decoded, while the web link below keeps its
    // "%20" as written.
    EXPECT_EQ(role(file, TimelineModel::LinkTooltipRole).toString(), "/tmp/a b.txt");
    const int web = model.rowOf(idOf("web"));
    EXPECT_EQ(role(web, TimelineModel::LinkIconRole).toString(), "globe");
    EXPECT_EQ(role(web, TimelineModel::LinkTooltipRole).toString(),
              "https://example.com/a%20b?q=1");
    QList<QUrl> opened;
    model.setLinkOpener([&](const QUrl &url) { opened << url; });
    model.openLink(idOf("web"));
    model.openLink(idOf("<b>x</b> 42"));
    // The second call is for a note without a link and opens nothing.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded), "https://example.com/a%20b?q=1");

    // Flash over editing over nothing.
    state.beginEdit(store->notes().at(web));
    // Starting the edit put the note's text into the draft. Clearing it brings all rows back, so
    // `file` and `web` are valid row numbers again, and the edit stays on.
    state.setDraft("");
    EXPECT_EQ(role(web, TimelineModel::TintRole).toInt(), TimelineModel::EditingTint);
    EXPECT_EQ(role(file, TimelineModel::TintRole).toInt(), TimelineModel::NoTint);
    model.jumpTo(idOf("web"));
    turn();
    EXPECT_EQ(role(web, TimelineModel::TintRole).toInt(), TimelineModel::FlashTint);
}

TEST_F(Timeline, relatedNotes)
{
    open({ makeNote("alone", localTime(2024, 3, 4, 8)) });
    // The only note there is must not be listed as related to itself.
    EXPECT_TRUE(model.relatedNotes(idOf("alone")).isEmpty());
}

} // namespace
