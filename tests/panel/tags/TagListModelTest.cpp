/*
 * Drives a tag list model over a real note store: searching, empty texts, row updates, renames,
 * merges, deletions and clicks. Each test fills the store through the fixture, calls the model and
 * compares the listed names or the live and trashed texts. A plain rename takes effect at once,
 * while merges and deletions put their question off to the event loop. Tests therefore set
 * `answer` and `whileAsking` first and call settle() before they look at `asked` or the notes.
 */
#include "panel/tags/TagsFixture.h"

#include "panel/TagSummaryCache.h"

#include <QSignalSpy>

using Mode = PanelRootState::PanelMode;

namespace {

class TagList : public TagsFixture { };

TEST_F(TagList, QueryNarrowsTheStoreOrderCaseInsensitively)
{
    // Newest first: 工作, Work, work, idea, 家, straße.
    addNotes({ u"#Work a"_qs, u"#家 b #straße"_qs, u"#work #idea"_qs, u"#工作 #Work"_qs });
    struct Row {
        QString query;
        QStringList names;
    };
    // Outer blanks are dropped from the query, so " ORK\n" finds both spellings of work and a
    // blank query lists everything. "STRASSE" has to find "straße", which lowercasing alone would
    // miss because ß maps to two letters. A "#" or an inner space stays part of the query and
    // matches no name.
    const Row rows[] = {
        { u""_qs, { u"工作"_qs, u"Work"_qs, u"work"_qs, u"idea"_qs, u"家"_qs, u"straße"_qs } },
        { u"  \n\t "_qs,
          { u"工作"_qs, u"Work"_qs, u"work"_qs, u"idea"_qs, u"家"_qs, u"straße"_qs } },
        { u"wor"_qs, { u"Work"_qs, u"work"_qs } },
        { u" ORK\n"_qs, { u"Work"_qs, u"work"_qs } },
        { u"STRASSE"_qs, { u"straße"_qs } },
        { u"工"_qs, { u"工作"_qs } },
        { u"#work"_qs, {} },
        { u"w o"_qs, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.query.toStdString());
        model->setQuery(row.query);
        EXPECT_EQ(names(), row.names);
        EXPECT_EQ(model->count(), row.names.size());
        EXPECT_EQ(model->emptyText(), row.names.isEmpty() ? u"无匹配标签"_qs : QString());
    }
    model->setQuery(QString());
    // Row 1 is "Work", found in "#Work a" and "#工作 #Work", hence 2. The lower-case "work" is a tag
    // of its own and adds nothing.
    EXPECT_EQ(model->data(model->index(1), TagListModel::CountRole).toLongLong(), 2);
    EXPECT_EQ(model->data(model->index(1), TagListModel::CountTextRole).toString(), u"2"_qs);
    EXPECT_EQ(model->data(model->index(1), TagListModel::NameRole).toString(), u"Work"_qs);
}

TEST_F(TagList, NoTagsAtAllSaysSoWhateverTheQuery)
{
    EXPECT_EQ(model->emptyText(), u"无标签"_qs);
    addNotes({ u"no tags here"_qs });
    addTrashed(u"#gone"_qs);
    // The trashed note does hold "#gone", but its tag is not listed. With no live tag at all the
    // text stays the one for no tags, not the one for no match.
    model->setQuery(u"gone"_qs);
    EXPECT_EQ(model->count(), 0);
    EXPECT_EQ(model->emptyText(), u"无标签"_qs);

    // Clearing the query leaves the text as it is, so the single signal expected below comes from
    // the first tag appearing.
    QSignalSpy empty(model.get(), &TagListModel::emptyTextChanged);
    model->setQuery(QString());
    addNotes({ u"#back"_qs });
    EXPECT_EQ(names(), QStringList { u"back"_qs });
    EXPECT_EQ(model->emptyText(), QString());
    EXPECT_EQ(empty.count(), 1);
}

TEST_F(TagList, RowsFollowTheNotesAndKeepTheirDelegatesWhenOnlyCountsChange)
{
    addNotes({ u"#a"_qs, u"#b"_qs });
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    addNotes({ u"#a again"_qs }); // order stays b, a: newest first by first appearance
    EXPECT_EQ(names(), (QStringList { u"a"_qs, u"b"_qs }));
    EXPECT_EQ(reset.count(), 1);

    // The order stays a, b and only the counts move, to 3 and 2. Each row then reports its own
    // dataChanged, because a reset would make the view throw its delegates away.
    addNotes({ u"#a #b"_qs });
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model->summaries().at(0).count, 3);
    EXPECT_EQ(model->summaries().at(1).count, 2);

    // A page opened later reads the shared summaries, as the notes stand now.
    store->remove(store->notes().first().id);
    // Removing "#a #b", the newest note, takes one from each count: a goes from 3 to 2, b from 2
    // to 1. The order holds because "#a again" is now the newest.
    const auto later = makeModel();
    EXPECT_EQ(later->summaries(), (QList<TagSummary> { { u"a"_qs, 2 }, { u"b"_qs, 1 } }));
    EXPECT_EQ(TagSummaryCache::of(store.get()), TagSummaryCache::of(store.get()));
}

// Commits the rename of "work" to each text; live notes "buy #work", "#home sweet"; trashed
// "#archive #work old".
TEST_F(TagList, RenameTable)
{
    struct Row {
        QString to;
        bool asks;
        bool answer;
        QStringList live;
        QStringList trash;
    };
    // Lists are newest first, so "#home sweet", added last, leads.
    const QStringList unchangedLive { u"#home sweet"_qs, u"buy #work"_qs };
    const QStringList unchangedTrash { u"#archive #work old"_qs };
    // Nothing may change for a blank name, for blanks, "#" or "@" inside it, or for the old name
    // once outer blanks are dropped. A question is due only when a live tag has exactly the new
    // name, in the same letter case.
    const Row rows[] = {
        { u""_qs, false, false, unchangedLive, unchangedTrash },
        { u"  \t "_qs, false, false, unchangedLive, unchangedTrash },
        { u"wo rk"_qs, false, false, unchangedLive, unchangedTrash },
        { u"wo\u3000rk"_qs, false, false, unchangedLive, unchangedTrash },
        { u"wo\trk"_qs, false, false, unchangedLive, unchangedTrash },
        { u"a#b"_qs, false, false, unchangedLive, unchangedTrash },
        { u"#job"_qs, false, false, unchangedLive, unchangedTrash },
        { u"me@home"_qs, false, false, unchangedLive, unchangedTrash },
        { u"work"_qs, false, false, unchangedLive, unchangedTrash },
        { u" \twork  "_qs, false, false, unchangedLive, unchangedTrash },
        { u"jo\nb"_qs, false, false, unchangedLive, unchangedTrash },
        { u"\t job  "_qs,
          false,
          false,
          { u"#home sweet"_qs, u"buy #job"_qs },
          { u"#archive #job old"_qs } },
        // Differs from a live tag in letter case only: a plain rename.
        { u"Home"_qs,
          false,
          false,
          { u"#home sweet"_qs, u"buy #Home"_qs },
          { u"#archive #Home old"_qs } },
        // Exists only in the trash: a plain rename too.
        { u"archive"_qs,
          false,
          false,
          { u"#home sweet"_qs, u"buy #archive"_qs },
          { u"#archive #archive old"_qs } },
        { u"home"_qs, true, false, unchangedLive, unchangedTrash },
        { u" home "_qs,
          true,
          true,
          { u"#home sweet"_qs, u"buy #home"_qs },
          { u"#archive #home old"_qs } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.to.toStdString());
        // Each row needs its own store, since a rename changes the notes for good. reopen() leaves
        // `asked` alone, so that is cleared separately.
        reopen();
        asked.clear();
        addTrashed(u"#archive #work old"_qs);
        addNotes({ u"buy #work"_qs, u"#home sweet"_qs });
        answer = row.answer;
        QString renamingWhileAsked;
        // Reads the state from inside the question, when the rename must still be on. The callback
        // refers to this iteration's string, so the question has to run in settle() before the
        // iteration ends.
        whileAsking = [&] { renamingWhileAsked = model->renameState()->renaming(); };

        model->beginRename(u"work"_qs);
        model->commitRename(u"work"_qs, row.to);
        EXPECT_TRUE(asked.isEmpty()); // never inside the caller's handler
        settle();

        ASSERT_EQ(asked.size(), row.asks ? 1 : 0);
        if (row.asks) {
            EXPECT_EQ(renamingWhileAsked, u"work"_qs);
        }
        EXPECT_FALSE(model->renameState()->isRenaming());
        EXPECT_EQ(liveTexts(), row.live);
        EXPECT_EQ(trashTexts(), row.trash);
    }
}

TEST_F(TagList, MergeQuestionNamesBothTagsAndEveryNoteOfTheOldOne)
{
    addTrashed(u"#work old"_qs);
    addNotes({ u"#work #work twice"_qs, u"#home"_qs, u"#work once"_qs });
    answer = true;
    model->beginRename(u"work"_qs);
    model->commitRename(u"work"_qs, u"home"_qs);
    settle();

    // Three notes hold "#work": the trashed one and two live ones, the first counted once although
    // it has the tag twice.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
              (ConfirmationRequest {
                  u"合并标签？"_qs,
                  u"把「#work」改名为已存在的「#home」，涉及 3 条笔记，合并后无法再分开。"_qs,
                  u"合并"_qs }));
    EXPECT_EQ(names(), QStringList { u"home"_qs });
    // The row counts uses in live notes, not notes: "#home #home twice", "#home" and "#home once"
    // make 2 + 1 + 1 = 4. The trashed note is left out here, though the question included it.
    EXPECT_EQ(model->summaries().first().count, 4);
}

TEST_F(TagList, PageAndStoreMayChangeWhileTheQuestionIsOpen)
{
    addNotes({ u"#work"_qs, u"#home"_qs });
    answer = true;
    // The store changes inside the nested loop and the page goes away with its model.
    whileAsking = [&] {
        store->add(u"#new"_qs);
        // Destroys the model while its own question is open, so what follows the answer has to
        // work without the model.
        model.reset();
    };
    // Turns null by itself when the state is destroyed, which shows below that it went with its
    // page.
    QPointer<TagRenameState> state = nullptr;
    {
        TagListModel *page = model.get();
        state = page->renameState();
        page->beginRename(u"work"_qs);
        page->commitRename(u"work"_qs, u"home"_qs);
    }
    settle();
    EXPECT_FALSE(state);
    // The answer still counts after the page is gone: "#work" became "#home", and the note added
    // meanwhile is kept.
    EXPECT_EQ(liveTexts(), (QStringList { u"#new"_qs, u"#home"_qs, u"#home"_qs }));

    // Likewise for a deletion.
    model = makeModel();
    whileAsking = [&] { model.reset(); };
    model->deleteTag(u"home"_qs);
    settle();
    // Both "#home" notes become empty and leave the timeline, so only "#new" is left.
    EXPECT_EQ(liveTexts(), QStringList { u"#new"_qs });
}

TEST_F(TagList, DeletionAsksWithTheNotesCountedOnceEachThenRemoves)
{
    addTrashed(u"#x c"_qs);
    addNotes({ u"#x #x b"_qs, u"#y"_qs, u"a #x"_qs });
    // A rename of another tag is on throughout and has to survive the deletion of "x".
    model->beginRename(u"y"_qs);

    model->deleteTag(u"x"_qs);
    EXPECT_TRUE(asked.isEmpty());
    settle();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
              (ConfirmationRequest { u"删除标签「#x」？"_qs,
                                     u"将从 3 条笔记中移除该标签（含回收站）；时间线中因此变空的"
                                     u"笔记会移入回收站。标签文本的改动不可撤销。"_qs,
                                     u"删除"_qs }));
    EXPECT_EQ(liveTexts(), (QStringList { u"a #x"_qs, u"#y"_qs, u"#x #x b"_qs }));
    EXPECT_EQ(trashTexts(), QStringList { u"#x c"_qs });

    answer = true;
    model->deleteTag(u"x"_qs);
    settle();
    // The blanks beside a removed tag go too: "#x #x b" becomes "b" and "a #x" becomes "a".
    EXPECT_EQ(liveTexts(), (QStringList { u"a"_qs, u"#y"_qs, u"b"_qs }));
    EXPECT_EQ(trashTexts(), QStringList { u"c"_qs });
    EXPECT_EQ(names(), QStringList { u"y"_qs });
    EXPECT_EQ(model->renameState()->renaming(), u"y"_qs);
}

TEST_F(TagList, SingleClickSelectsOnlyWhenNoSecondClickFollows)
{
    addNotes({ u"#a"_qs, u"#b"_qs });
    struct Row {
        const char *name;
        QList<std::pair<QString, int>> clicks; // row, press count
        QString selected; // the draft afterwards; empty: nothing selected
        QString renaming;
        bool selectedAtOnce; // before the interval has passed
    };
    // A second press on the same row starts a rename, whether it arrives with a count of 2 or
    // again with 1. A press on another row settles the first one at once: a is selected, and the
    // press on b selects nothing.
    const Row rows[] = {
        { "single", { { u"a"_qs, 1 } }, u"#a"_qs, {}, false },
        { "double", { { u"a"_qs, 1 }, { u"a"_qs, 2 } }, {}, u"a"_qs, false },
        { "two single presses on one row", { { u"a"_qs, 1 }, { u"a"_qs, 1 } }, {}, u"a"_qs, false },
        { "then another row", { { u"a"_qs, 1 }, { u"b"_qs, 1 } }, u"#a"_qs, {}, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        root.setDraft(QString());
        root.setMode(Mode::Tags);
        model = makeModel();
        for (const auto &[name, count] : row.clicks)
            model->rowClicked(name, count);
        EXPECT_EQ(root.draft(), row.selectedAtOnce ? row.selected : QString());
        // Three intervals, 120 ms, are enough for a waiting single click to be carried out.
        settle(doubleClickMs * 3);
        EXPECT_EQ(root.draft(), row.selected);
        EXPECT_EQ(root.mode(), row.selected.isEmpty() ? Mode::Tags : Mode::Timeline);
        EXPECT_EQ(model->renameState()->renaming(), row.renaming);
    }
}

TEST_F(TagList, RenameRowCommitsOnceAndOnlyWhileItsRenameIsOn)
{
    addNotes({ u"#work"_qs, u"#home"_qs });
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->beginRename(u"work"_qs);
    // Starting a rename reports just the row concerned, here row 1, as "#home" is newer.
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex workRow = model->index(int(names().indexOf(u"work"_qs)));
    EXPECT_EQ(changed.first().at(0).toModelIndex(), workRow);
    EXPECT_TRUE(model->data(workRow, TagListModel::RenamingRole).toBool());

    // Return, then the loss of focus the question brings: one question.
    model->finishRename(u"work"_qs, u"home"_qs);
    model->renameFocusLost(u"work"_qs, u"home"_qs);
    model->finishRename(u"work"_qs, u"home"_qs);
    settle();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(model->data(workRow, TagListModel::RenamingRole).toBool());

    // Cancelled (Escape) or moved to another tag: the lost focus commits nothing.
    model->beginRename(u"work"_qs);
    model->renameState()->cancel();
    model->renameFocusLost(u"work"_qs, u"job"_qs);
    model->beginRename(u"work"_qs);
    // Moves the rename from work to home without a commit.
    model->beginRename(u"home"_qs);
    model->renameFocusLost(u"work"_qs, u"job"_qs);
    EXPECT_EQ(model->renameState()->renaming(), u"home"_qs);
    settle();
    EXPECT_EQ(names(), (QStringList { u"home"_qs, u"work"_qs }));

    // A later rename of the same tag commits again, here on the loss of focus.
    model->beginRename(u"work"_qs);
    model->renameFocusLost(u"work"_qs, u"job"_qs);
    // Checked without settle(): no tag "job" exists, so no question is put off.
    EXPECT_EQ(names(), (QStringList { u"home"_qs, u"job"_qs }));
    EXPECT_FALSE(model->renameState()->isRenaming());
}

} // namespace
