/*
 * Checks tag handling on two levels: the TagEditing functions that find, replace, remove and count
 * tags in a text, and the store operations that apply such changes to live and trashed notes. The
 * scanner is compared with a regular expression over the whole Unicode range, the editing
 * functions with small tables. The store tests add notes through a fixture that moves its clock
 * on, change a tag, then look at the notes, the trash, the reminders and the bytes of both files.
 * Comparing those bytes before and after shows that a rejected or pointless change leaves the
 * files as they were.
 */
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "notes/TagEditing.h"
#include "reminders/ReminderStore.h"
#include "support/StoreFixture.h"
#include "support/TestSupport.h"
#include "text/IcuRegex.h"

#include <gtest/gtest.h>

#include <QFileInfo>

// The tag scanner follows the token's definition as a pattern, "#[^\\s#@]+", for every code
// point (lone surrogates included) before, inside and after a tag.
TEST(TagEditing, TokensAreThoseOfThePatternForEveryCodePoint)
{
    const IcuRegex::Regex pattern(QStringLiteral("#[^\\s#@]+"));
    ASSERT_TRUE(pattern.isValid());
    constexpr char32_t last = 0x10FFFF;
    // Works through the range in blocks of 4096 code points, 272 in all, so that each text stays
    // small and a failure can be narrowed down to one block.
    for (char32_t first = 0; first <= last; first += 4096) {
        QString text;
        for (char32_t c = first; c < first + 4096 && c <= last; ++c) {
            // A surrogate is no character by itself and goes in as a single UTF-16 unit. Other
            // code points may need two units, which fromUcs4 supplies.
            const QString one = (c >= 0xD800 && c <= 0xDFFF) ? QString(QChar(char16_t(c)))
                                                             : QString::fromUcs4(&c, 1);
            // For "x" this appends "#xa#bx#x", with tokens "#xa", "#bx" and "#x"; for a space it
            // appends "# a#b # ", where only "#b" is one. The "#" at the start of each piece also
            // keeps neighbouring surrogates from joining into a pair.
            text += u'#' + one + QStringLiteral("a#b") + one + u'#' + one;
        }
        QList<TagEditing::TagToken> expected;
        for (const IcuRegex::Match &m : pattern.allMatches(text))
            expected.append({ m.start(), m.end() });
        ASSERT_EQ(TagEditing::tokens(text), expected)
            << "block at U+" << std::hex << unsigned(first);
    }
}

TEST(TagEditing, RewritesOnlyWholeTokens)
{
    // A token runs to the next space, "#" or "@", so "#work/home" is a different tag while "#标签@人"
    // carries "标签". Letter case counts, and a tag may start in the middle of a word.
    const struct {
        const char *text, *from, *to, *renamed;
    } renames[] = {
        {"#work and #homework", "work", "home", "#home and #homework"},
        {"#work/home stays", "work", "home", "#work/home stays"},
        {"a#work b", "work", "home", "a#home b"},
        {"#Work #work", "work", "home", "#Work #home"},
        {"#标签@人 #标签", "标签", "新", "#新@人 #新"},
    };
    for (const auto &c : renames) {
        EXPECT_EQ(TagEditing::replacingTag(QString::fromUtf8(c.text), QString::fromUtf8(c.from),
                                           QString::fromUtf8(c.to)),
                  QString::fromUtf8(c.renamed))
            << c.text;
    }

    // Removing a tag also takes spacing around it: "buy #x milk" keeps one space, not two, and the
    // four spaces around the first tag in "buy  #x  milk #x" shrink to two. A line break before
    // the tag stays.
    const struct {
        const char *text, *removed;
    } removals[] = {
        {"buy #x milk", "buy milk"},
        {"#x buy", "buy"},
        {"buy #x", "buy"},
        {"#x", ""},
        {"buy\n#x milk", "buy\nmilk"},
        {"buy  #x  milk #x", "buy  milk"},
        {"#xy #x #x", "#xy"},
    };
    for (const auto &c : removals)
        EXPECT_EQ(TagEditing::removingTag(QString::fromUtf8(c.text), QStringLiteral("x")),
                  QString::fromUtf8(c.removed))
            << c.text;

    EXPECT_EQ(TagEditing::occurrences(QStringLiteral("a"), QStringLiteral("#a #a #ab #A")), 2);
}

namespace {

class TagOperations : public StoreFixture {
protected:
    Note add(const QString &text)
    {
        // Moving the clock on by a minute gives each note a later time than the one before, which
        // settles the newest-first order the tests rely on.
        now = now.addSecs(60);
        return *store->add(text);
    }
    QByteArray files() const
    {
        return readFile(dir.filePath(QStringLiteral("notes.json")))
            + readFile(dir.filePath(QStringLiteral("trash.json")));
    }
};

} // namespace

TEST_F(TagOperations, SummariesCountLiveNotesInFirstSeenOrder)
{
    const Note c = add(QStringLiteral("#c"));
    add(QStringLiteral("#a #a"));
    add(QStringLiteral("#a #b #Work"));
    store->remove(c.id);
    // Read newest first, the live notes give "a", "b", "Work". Repeats within a note count, so "a"
    // has 1 + 2 = 3, and the trashed "#c" does not appear.
    EXPECT_EQ(store->tagSummaries(),
              (QList<TagSummary>{{QStringLiteral("a"), 3}, {QStringLiteral("b"), 1},
                                 {QStringLiteral("Work"), 1}}));
    EXPECT_EQ(store->tags(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Work")}));
    // noteCount differs from the summaries: it includes the trash, so "c" still has 1, and counts
    // a note once, so "a" has 2 rather than 3.
    EXPECT_EQ(store->noteCount(QStringLiteral("c")), 1);
    EXPECT_EQ(store->noteCount(QStringLiteral("a")), 2);
    EXPECT_EQ(store->noteCount(QStringLiteral("work")), 0);
}

TEST_F(TagOperations, RenameRejectsNamesThatCannotBeATag)
{
    add(QStringLiteral("#work item"));
    const QByteArray before = files();
    // Besides blank names and the unchanged one, these contain a character that would end the
    // token early, among them a line break and the ideographic space U+3000. Whitespace at the
    // ends is no obstacle, as " home\t" shows below.
    for (const QString &bad : {QString(), QStringLiteral("  "), QStringLiteral("a b"),
                               QStringLiteral("a#b"), QStringLiteral("a@b"), QStringLiteral("work"),
                               QStringLiteral("home\nwork"), QStringLiteral("home\u3000x")}) {
        store->renameTag(QStringLiteral("work"), bad);
        EXPECT_EQ(store->notes().first().text, QStringLiteral("#work item")) << bad.toStdString();
    }
    EXPECT_EQ(files(), before);
    store->renameTag(QStringLiteral("work"), QStringLiteral(" home\t"));
    EXPECT_EQ(store->notes().first().text, QStringLiteral("#home item"));
}

TEST_F(TagOperations, RenameIntoAnExistingTagMerges)
{
    add(QStringLiteral("#home chores"));
    add(QStringLiteral("#work plan"));
    const Note trashed = add(QStringLiteral("old #work"));
    store->remove(trashed.id);
    store->renameTag(QStringLiteral("work"), QStringLiteral("home"));
    // Only the two live notes count here, though the trashed one is renamed as well.
    EXPECT_EQ(store->tagSummaries(), (QList<TagSummary>{{QStringLiteral("home"), 2}}));
    EXPECT_EQ(store->trash().first().text, QStringLiteral("old #home"));
    EXPECT_EQ(store->trash().first().id, trashed.id);
    // Nothing carries the old tag any more: a second rename writes nothing.
    const QByteArray before = files();
    store->renameTag(QStringLiteral("work"), QStringLiteral("other"));
    EXPECT_EQ(files(), before);
}

TEST_F(TagOperations, RemovingATagThatWasTheWholeNote)
{
    const Note onlyTag = add(QStringLiteral("#x"));
    // Two reminders on the note that is about to become empty, to show that both go when it leaves
    // the live list.
    reminders->schedule(onlyTag.id, now.addSecs(3600), QStringLiteral("r1"), onlyTag.text);
    reminders->schedule(onlyTag.id, now.addSecs(7200), QStringLiteral("r2"), onlyTag.text);
    add(QStringLiteral("buy #x milk"));
    const Note trashedOnlyTag = add(QStringLiteral("#x"));
    const Note trashedOther = add(QStringLiteral("keep #x me"));
    store->remove(trashedOnlyTag.id);
    store->remove(trashedOther.id);

    store->removeTag(QStringLiteral("x"));
    EXPECT_EQ(texts(store->notes()), QStringList{QStringLiteral("buy milk")});
    // The emptied live note leads the trash; the trashed note that was only the tag is gone.
    ASSERT_EQ(store->trash().size(), 2);
    EXPECT_EQ(store->trash()[0].id, onlyTag.id);
    EXPECT_EQ(store->trash()[0].text, QString());
    EXPECT_EQ(store->trash()[1].text, QStringLiteral("keep me"));
    EXPECT_TRUE(reminders->reminders().isEmpty());
    // The reminders are withdrawn from the scheduler too, not just dropped from the reminder
    // store.
    EXPECT_EQ(scheduler->removed.size(), 2);
    // The files hold the result.
    const auto trashFile = NoteJson::decode(readFile(dir.filePath(QStringLiteral("trash.json"))));
    ASSERT_TRUE(trashFile);
    // The note with empty text is one of the two, so it survives being written and read back.
    EXPECT_EQ(trashFile->size(), 2);

    const QByteArray before = files();
    store->removeTag(QStringLiteral("nothing"));
    EXPECT_EQ(files(), before);
}
