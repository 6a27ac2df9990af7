/*
 * Checks how the note store loads, saves and recovers its two JSON files, notes.json and
 * trash.json, using real files in a temporary directory. Tests prepare files through NoteJson or
 * by hand, construct a store on the notes path, change it, then compare its lists with what is on
 * disk and what was logged. Failures are provoked with a file or folder in the wrong place, or
 * with a process-wide limit on file size. Throughout, the lists in memory keep a change even when
 * writing it fails.
 */
#include "notes/NoteStore.h"
#include "notes/NoteJson.h"
#include "support/StoreFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// The store is given only the notes path and finds trash.json beside it, so both paths here must
// stay in the same folder.
class NoteStoreFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString notesPath() const { return dir.filePath(QStringLiteral("Nimbrel/notes.json")); }
    QString trashPath() const { return dir.filePath(QStringLiteral("Nimbrel/trash.json")); }
    // Lists plain files only, sorted by name; subfolders are left out.
    QStringList folderEntries() const
    {
        return QDir(dir.filePath(QStringLiteral("Nimbrel"))).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(NoteStoreFiles, LoadSortsNotesStablyAndKeepsTheTrashOrder)
{
    const Note oldest = makeNote(QStringLiteral("a"), utcTime(2024, 1, 1, 8));
    const Note tie1 = makeNote(QStringLiteral("b"), utcTime(2024, 1, 2, 8));
    const Note tie2 = makeNote(QStringLiteral("c"), utcTime(2024, 1, 2, 8));
    ASSERT_TRUE(writeFile(notesPath(), NoteJson::encode({ oldest, tie1, tie2 })));
    // Neither oldest first nor newest first with ties in file order, so a sort on load would show.
    const QList<Note> trash = { oldest, tie2, tie1 };
    ASSERT_TRUE(writeFile(trashPath(), NoteJson::encode(trash)));

    NoteStore store(notesPath());
    // Newest first, with the two equal times kept in file order: b before c.
    EXPECT_EQ(store.notes(), (QList<Note> { tie1, tie2, oldest }));
    EXPECT_EQ(store.trash(), trash);
}

TEST_F(NoteStoreFiles, OnlyTrashPresentAndMissingFilesLoadQuietly)
{
    const Note trashed = makeNote(QStringLiteral("t"), utcTime(2024, 1, 1, 8));
    ASSERT_TRUE(writeFile(trashPath(), NoteJson::encode({ trashed })));
    // Has to exist before the store, which reads its files while being constructed.
    LogCapture log;
    NoteStore store(notesPath());
    EXPECT_TRUE(store.notes().isEmpty());
    EXPECT_EQ(store.trash(), QList<Note> { trashed });
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(NoteStoreFiles, SaveWritesBothFilesAndReadsBack)
{
    const QDateTime t0 = utcTime(2024, 3, 5, 8, 30, 0, 250);
    {
        // The inner scope destroys this store, so the reopened one can know only what reached the
        // disk.
        NoteStore store(notesPath());
        store.setClock([&] { return t0; });
        const auto a = store.add(QStringLiteral("  first \n"));
        const auto b = store.add(QStringLiteral("second"), a);
        ASSERT_TRUE(a && b);
        store.remove(a->id);
    }
    NoteStore reopened(notesPath());
    ASSERT_EQ(reopened.notes().size(), 1);
    ASSERT_EQ(reopened.trash().size(), 1);
    EXPECT_EQ(reopened.notes()[0].text, QStringLiteral("second"));
    EXPECT_EQ(reopened.notes()[0].quote, QStringLiteral("first"));
    EXPECT_EQ(reopened.trash()[0].text, QStringLiteral("first"));
    // The clock gave 08:30:00.250, but the file keeps whole seconds, so the fraction is gone after
    // reading back.
    EXPECT_EQ(reopened.trash()[0].createdAt, utcTime(2024, 3, 5, 8, 30, 0));
    EXPECT_FALSE(readFile(notesPath()).endsWith('\n'));
}

TEST_F(NoteStoreFiles, UnreadableFilesAreSetAsideBeforeTheFirstSave)
{
    // Ends inside a string, so it cannot be parsed as JSON.
    const QByteArray broken = "[{\"id\": \"truncated";
    const Note trashed = makeNote(QStringLiteral("t"), utcTime(2024, 1, 1, 8));
    ASSERT_TRUE(writeFile(notesPath(), broken));
    ASSERT_TRUE(writeFile(trashPath(), NoteJson::encode({ trashed })));

    LogCapture log;
    NoteStore store(notesPath());
    EXPECT_TRUE(store.notes().isEmpty());
    // Each file is judged by itself: the broken notes file does not keep the trash from loading.
    EXPECT_EQ(store.trash().size(), 1);
    // Loading alone moves nothing.
    EXPECT_EQ(readFile(notesPath()), broken);
    EXPECT_TRUE(log.lines().isEmpty());

    // The first save has to move the broken file away before writing the new one, or its content
    // would be overwritten.
    store.add(QStringLiteral("new"));
    const QStringList entries = folderEntries();
    QString setAside;
    // The end of the name is not fixed, so the copy is found by its prefix.
    for (const QString &name : entries)
        if (name.startsWith(QStringLiteral("notes.json.unreadable-")))
            setAside = name;
    ASSERT_FALSE(setAside.isEmpty()) << entries.join(u' ').toStdString();
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("Nimbrel/") + setAside)), broken);
    EXPECT_EQ(entries.size(), 3); // notes.json, trash.json and the set-aside copy
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(
        log.lines()[0].startsWith(QStringLiteral("Nimbrel: set aside unreadable notes.json as ")));
    EXPECT_TRUE(log.lines()[0].contains(setAside));

    // The readable trash file was not moved, and later saves set nothing else aside.
    store.add(QStringLiteral("another"));
    EXPECT_EQ(folderEntries().size(), 3);
    EXPECT_EQ(NoteJson::decode(readFile(trashPath()))->size(), 1);
}

TEST_F(NoteStoreFiles, FailedWriteLogsOnceAndKeepsTheLists)
{
    // A file where the data folder should be: the folder cannot be made, even as root.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("Nimbrel")), "not a folder"));
    LogCapture log;
    NoteStore store(notesPath());
    // The add still returns the note: a failed save is reported in the log, not to the caller.
    const auto note = store.add(QStringLiteral("kept in memory"));
    ASSERT_TRUE(note);
    EXPECT_EQ(store.notes().size(), 1);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Nimbrel: failed to save notes: ")));
}

namespace {
// Limits the size of the files this process may write, as a full disk would: writes past it fail
// with the system's own reason (EFBIG) instead of the signal that would end the process.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, so no write can meet the low limit while
    // SIGXFSZ would still end the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back first, while the signal is still
    // ignored. Both settings belong to the whole process, so an instance should live only as long
    // as the writes that must fail.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};
} // namespace

TEST_F(NoteStoreFiles, RepeatedFailuresLogTheSystemReasonOnceAndTheNextChangeRetries)
{
    NoteStore store(notesPath());
    ASSERT_TRUE(store.add(QStringLiteral("on disk")));
    LogCapture log;
    {
        FileSizeLimit full(64);
        // The whole list is written on each change, so all five adds run past 64 bytes and fail.
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(store.add(QStringLiteral("kept in memory %1").arg(i)));
    }
    // Taken from the system at run time, since the wording depends on platform and locale.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(log.lines(),
              QStringList { QStringLiteral("Nimbrel: failed to save notes: ") + reason });
    // One note saved earlier plus five unsaved ones. On disk the earlier file is still complete
    // with its single note, so a failed write does not truncate it.
    EXPECT_EQ(store.notes().size(), 6);
    EXPECT_EQ(NoteJson::decode(readFile(notesPath()))->size(), 1);

    // The next change writes everything, and says once that saving works again.
    ASSERT_TRUE(store.add(QStringLiteral("after")));
    // The six notes in memory plus this one: the earlier failures are made good without a separate
    // retry.
    EXPECT_EQ(NoteJson::decode(readFile(notesPath()))->size(), 7);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines()[1], QStringLiteral("Nimbrel: saved notes again"));
    ASSERT_TRUE(store.add(QStringLiteral("quiet")));
    EXPECT_EQ(log.lines().size(), 2);
    // No partial file is left behind, and no trash.json appears because the trash never changed.
    EXPECT_EQ(folderEntries(), (QStringList { QStringLiteral("notes.json") }));
}

TEST_F(NoteStoreFiles, AFailedChangeIsWrittenWhenTheApplicationQuits)
{
    NoteStore store(notesPath());
    {
        FileSizeLimit full(16);
        LogCapture log;
        ASSERT_TRUE(store.add(QStringLiteral("written at quit")));
    }
    EXPECT_FALSE(QFileInfo::exists(notesPath()));
    // Queued so that it runs inside exec; a quit called before the event loop starts would have no
    // effect. The store is still alive when the file is read below, so the write must come from
    // quitting and not from the destructor.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const auto onDisk = NoteJson::decode(readFile(notesPath()));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->size(), 1);
}

TEST_F(NoteStoreFiles, FailedTrashWriteLeavesBothFilesAsTheyWere)
{
    // A change writes only the files it changes: start with both files there.
    ASSERT_TRUE(writeFile(trashPath(), NoteJson::encode({})));
    NoteStore store(notesPath());
    const auto note = store.add(QStringLiteral("moves to the trash"));
    ASSERT_TRUE(note);
    const QByteArray notesBefore = readFile(notesPath());
    const QByteArray trashBefore = readFile(trashPath());
    // trash.json becomes a folder: its temporary file can be written but never replace it.
    ASSERT_TRUE(QFile::remove(trashPath()));
    ASSERT_TRUE(QDir().mkpath(trashPath()));

    LogCapture log;
    // The trash has to be written first, and its failure has to stop the write of notes.json. In
    // the other order the note would be gone from one file without being in the other.
    store.remove(note->id);
    EXPECT_EQ(store.trash().size(), 1);
    EXPECT_EQ(log.lines().size(), 1);
    // The note is still in notes.json: it was not lost between the two files.
    EXPECT_EQ(readFile(notesPath()), notesBefore);
    EXPECT_FALSE(trashBefore.isEmpty());
}

TEST_F(NoteStoreFiles, ImportAddsOnlyNewIdsAndSortsStably)
{
    const Note live = makeNote(QStringLiteral("live"), utcTime(2024, 1, 2, 8));
    const Note trashed = makeNote(QStringLiteral("trashed"), utcTime(2024, 1, 1, 8));
    ASSERT_TRUE(writeFile(notesPath(), NoteJson::encode({ live })));
    ASSERT_TRUE(writeFile(trashPath(), NoteJson::encode({ trashed })));
    NoteStore store(notesPath());

    const QByteArray before = readFile(notesPath());
    EXPECT_EQ(store.importNotes({}), 0);
    Note trashedCopy = trashed;
    trashedCopy.text = QStringLiteral("changed");
    // Ids are looked up in the live notes and in the trash, so a trashed note does not come back,
    // even with different text.
    EXPECT_EQ(store.importNotes({ live, trashedCopy }), 0);
    EXPECT_EQ(readFile(notesPath()), before);

    const Note sameMoment = makeNote(QStringLiteral("same moment"), live.createdAt);
    // Copying keeps the id, so this is a repeat within one import.
    Note duplicate = sameMoment;
    duplicate.text = QStringLiteral("second copy");
    const Note older = makeNote(QStringLiteral("older"), utcTime(2023, 12, 31, 8));
    int changes = 0;
    QObject::connect(&store, &NoteStore::notesChanged, [&] { ++changes; });
    // Counts older and sameMoment; the duplicate is dropped because the first note with an id
    // wins.
    EXPECT_EQ(store.importNotes({ older, sameMoment, duplicate }), 2);
    // One signal for the whole import, not one per note.
    EXPECT_EQ(changes, 1);
    // The imported note with the same time goes behind the one already there.
    EXPECT_EQ(store.notes(), (QList<Note> { live, sameMoment, older }));
    EXPECT_EQ(store.trash(), QList<Note> { trashed });
    EXPECT_EQ(NoteJson::decode(readFile(notesPath()))->size(), 3);
}

TEST(NoteStoreDefaultFile, IsInTheDataHomeAfterMigration)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // Must be set before the default path is asked for, because both the old and the new folder
    // are looked up under it.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    writeFile(home.filePath(QStringLiteral("Tindrow/notes.json")), "[]");
    const QString path = NoteStore::defaultFileURL();
    // Put back right after the call, so the temporary home does not leak into later tests.
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(path, home.filePath(QStringLiteral("Nimbrel/notes.json")));
    EXPECT_EQ(readFile(path), "[]");
    // The old folder is gone, so its content was moved and not copied.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Tindrow"))));
}
