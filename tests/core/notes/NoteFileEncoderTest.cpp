/*
 * Feeds one encoder a chain of changed note lists and compares each result with the plain
 * encoder's bytes. The encoder outlives the steps, so whatever it keeps from one save is put to
 * the test by the next change.
 */
#include "notes/NoteFileEncoder.h"
#include "notes/NoteJson.h"
#include "support/NoteCorpus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

// Whatever the list went through since the last save, the file is the one the plain encoder
// writes: kept elements are only reused for notes that are still the same.
TEST(NoteFileEncoder, WritesWhatThePlainEncoderWritesAfterEveryKindOfChange)
{
    QList<Note> notes = NoteCorpus(7).notes(60);
    const Note extra = NoteCorpus(8).notes(1).first();
    // The steps build on each other: each changes the list the previous one left. Indexes up to 30
    // rely on the 60 notes of the start, so clearing the list has to come near the end.
    const struct {
        const char *what;
        std::function<void(QList<Note> &)> change;
    } steps[] = {
        { "first save", [](QList<Note> &) {} },
        { "edit the first note", [](QList<Note> &l) { l[0].text += QStringLiteral(" edited"); } },
        { "edit the last note", [](QList<Note> &l) { l.last().text = QStringLiteral("last"); } },
        { "add in front", [&](QList<Note> &l) { l.prepend(extra); } },
        { "remove in the middle", [](QList<Note> &l) { l.removeAt(30); } },
        { "remove the first two", [](QList<Note> &l) { l.remove(0, 2); } },
        { "move a note to the end", [](QList<Note> &l) { l.append(l.takeAt(5)); } },
        { "reverse", [](QList<Note> &l) { std::reverse(l.begin(), l.end()); } },
        { "same id, other text",
          [](QList<Note> &l) {
              // Puts two notes with one id but different texts in the list; an encoder that reused
              // elements by id alone would write one of them wrongly.
              Note copy = l[3];
              copy.text = QStringLiteral("a second note with the id");
              l.insert(10, copy);
          } },
        { "quote and link change",
          [](QList<Note> &l) {
              l[1].quote = QStringLiteral("q");
              l[1].quoteID = l[2].id;
              l[2].link = Url::parse(QStringLiteral("https://example.com/a%20b"));
          } },
        { "time change", [](QList<Note> &l) { l[4].createdAt = l[4].createdAt.addSecs(1); } },
        { "everything gone", [](QList<Note> &l) { l.clear(); } },
        { "back again", [&](QList<Note> &l) { l = NoteCorpus(7).notes(5); } },
    };
    NoteFileEncoder encoder;
    for (const auto &step : steps) {
        step.change(notes);
        // The result comes in pieces, which are joined before comparing.
        EXPECT_EQ(encoder.encode(notes).join(), NoteJson::encode(notes)) << step.what;
    }
}
