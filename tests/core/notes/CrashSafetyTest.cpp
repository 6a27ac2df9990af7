// Kills a child process before each file-system step of each store operation and checks that the
// data folder then reads as the state before the operation or the one after it, across
// notes.json, trash.json and reminders.json.
//
// The child is this test executable, run with --gtest_filter=CrashChild.* and the operation, the
// step and the folder in its environment.

#include "notes/NoteStore.h"
#include "reminders/ReminderStore.h"
#include "storage/DataCommit.h"
#include "support/FakeScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace {

// Parent and child run the same executable, so both get this moment. The note clock, the reminder
// clock and the due times all hang on it, which keeps the result independent of the day the test
// runs.
const QDateTime fixedNow = utcTime(2026, 6, 1, 2, 0);

// One opened pair of stores on a folder. The member order matters: the note store is given a raw
// pointer to the reminder store, and members are destroyed in reverse order, so the notes go first
// while the reminders still exist.
struct Stores {
    std::unique_ptr<ReminderStore> reminders;
    std::unique_ptr<NoteStore> notes;

    explicit Stores(const QString &folder)
    {
        reminders = std::make_unique<ReminderStore>(
            QDir(folder).filePath(QStringLiteral("reminders.json")),
            std::make_shared<FakeScheduler>(), [] { return fixedNow; });
        notes = std::make_unique<NoteStore>(QDir(folder).filePath(QStringLiteral("notes.json")));
        notes->setClock([] { return fixedNow; });
        notes->setReminderStore(reminders.get());
    }

    // Looks through the live notes first, then the trash, and returns the first exact match, or a
    // null id when no note has the text. The child needs this because the ids are made up when the
    // fixture is written and only the texts are known beforehand.
    QUuid idOf(const QString &text) const
    {
        for (const QList<Note> *list : { &notes->notes(), &notes->trash() })
            for (const Note &note : *list)
                if (note.text == text)
                    return note.id;
        return {};
    }
};

ParsedReminder inOneDay(const QString &content)
{
    return ParsedReminder { fixedNow.addDays(1), content };
}

// What a folder holds, without the ids the stores make up: the texts of both lists in order, and
// each reminder with the note it belongs to (live, in the trash, or gone).
QString stateOf(const QString &folder)
{
    // Opening new stores makes the comparison one of what a restart would load, not of the raw
    // bytes in the folder.
    const Stores stores(folder);
    QStringList lines;
    for (const Note &note : stores.notes->notes())
        lines << QStringLiteral("note ") + note.text;
    for (const Note &note : stores.notes->trash())
        lines << QStringLiteral("trash ") + note.text;
    for (const Reminder &r : stores.reminders->reminders()) {
        // Stays "gone" when neither list has the note. A reminder whose note was lost halfway
        // through an operation therefore changes the state string.
        QString owner = QStringLiteral("gone");
        for (const Note &note : stores.notes->notes())
            if (note.id == r.noteID)
                owner = QStringLiteral("live ") + note.text;
        for (const Note &note : stores.notes->trash())
            if (note.id == r.noteID)
                owner = QStringLiteral("trashed ") + note.text;
        lines << QStringLiteral("reminder %1 for %2").arg(r.text, owner);
    }
    return lines.join(u'\n');
}

// The data every operation starts from.
void makeFixture(const QString &folder)
{
    Stores stores(folder);
    NoteStore &s = *stores.notes;
    // Two notes carry reminders, so operations on them have to change more than one file together.
    s.add(QStringLiteral("call mom #home"), std::nullopt, std::nullopt,
          inOneDay(QStringLiteral("call mom")));
    s.add(QStringLiteral("#solo"), std::nullopt, std::nullopt, inOneDay(QStringLiteral("solo")));
    s.add(QStringLiteral("paint the fence #home"));
    s.add(QStringLiteral("old idea #home"));
    // Leaves one note in the trash; without it "restore" and "emptyTrash" would have nothing to
    // change.
    s.remove(stores.idOf(QStringLiteral("old idea #home")));
    s.add(QStringLiteral("plain note"));
}

// The operations, by name; each runs on the stores of the fixture.
void runOperation(const QString &name, Stores &stores)
{
    NoteStore &s = *stores.notes;
    // The names must match the list in the parent test, as a name that matches no branch ends in
    // FAIL().
    if (name == u"add")
        s.add(QStringLiteral("dentist at 9"), std::nullopt, std::nullopt,
              inOneDay(QStringLiteral("dentist")));
    else if (name == u"update")
        s.update(stores.idOf(QStringLiteral("plain note")), QStringLiteral("edited note"));
    else if (name == u"remove")
        s.remove(stores.idOf(QStringLiteral("call mom #home")));
    else if (name == u"restore")
        s.restore(stores.idOf(QStringLiteral("old idea #home")));
    else if (name == u"emptyTrash")
        s.emptyTrash();
    else if (name == u"renameTag")
        s.renameTag(QStringLiteral("home"), QStringLiteral("house"));
    else if (name == u"removeTag")
        s.removeTag(QStringLiteral("solo"));
    else if (name == u"import") {
        // The ids differ from run to run. That does no harm, since stateOf() leaves ids out and
        // compares the texts.
        const Note a { QUuid::createUuid(), QStringLiteral("imported a"), {}, {}, {},
                       fixedNow.addDays(-3) };
        const Note b { QUuid::createUuid(), QStringLiteral("imported b"), {}, {}, {},
                       fixedNow.addDays(-2) };
        s.importNotes({ a, b });
    } else
        FAIL() << "unknown operation " << name.toStdString();
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Hidden files are copied too, but subfolders are not. QFile::copy does not overwrite, so the
    // target must be a new folder, as it is for each operation and step.
    for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

// Runs the operation in a child that kills itself before step `step` (0: never). Returns whether
// the child was killed.
bool runChild(const QString &folder, const QString &operation, int step)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NIMBREL_CRASH_FOLDER"), folder);
    env.insert(QStringLiteral("NIMBREL_CRASH_OPERATION"), operation);
    // Step 0 never kills, because the child raises its counter before comparing and so starts at
    // 1.
    env.insert(QStringLiteral("NIMBREL_CRASH_STEP"), QString::number(step));
    child.setProcessEnvironment(env);
    // The child's error output appears in this test's output, while its standard output stays in
    // the pipe unread.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_filter=CrashChild.RunsOneOperation") });
    EXPECT_TRUE(child.waitForFinished(30000));
    // Qt reports a process ended by a signal as CrashExit, which is how the kill is told from a
    // normal end.
    if (child.exitStatus() == QProcess::CrashExit)
        return true;
    // A normal end means the operation had fewer steps than `step`, and then it must also have
    // succeeded.
    EXPECT_EQ(child.exitCode(), 0) << operation.toStdString() << " step " << step;
    return false;
}

QStringList temporaries(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("*nimbrel-tmp*"), QStringLiteral("*.journal") },
                                  QDir::Files | QDir::Hidden);
}

} // namespace

TEST(CrashChild, RunsOneOperation)
{
    const QString folder = qEnvironmentVariable("NIMBREL_CRASH_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash test";
    // Opened before the hook is set, so that only steps of the operation itself are counted.
    Stores stores(folder);
    const int killAt = qEnvironmentVariableIntValue("NIMBREL_CRASH_STEP");
    int steps = 0;
    DataCommit::testing::setStepHook([&](int) {
        // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy the folder. With
        // a step of 3 the hook returns twice and the process dies in the third call.
        if (++steps == killAt)
            ::kill(::getpid(), SIGKILL);
    });
    runOperation(qEnvironmentVariable("NIMBREL_CRASH_OPERATION"), stores);
}

TEST(CrashSafety, EveryKillLeavesTheStateBeforeOrAfterTheOperation)
{
    QTemporaryDir work;
    const QString fixture = work.filePath(QStringLiteral("fixture"));
    makeFixture(fixture);
    const QString before = stateOf(fixture);

    const QStringList operations
        = { QStringLiteral("add"),       QStringLiteral("update"),     QStringLiteral("remove"),
            QStringLiteral("restore"),   QStringLiteral("emptyTrash"), QStringLiteral("renameTag"),
            QStringLiteral("removeTag"), QStringLiteral("import") };
    for (const QString &operation : operations) {
        SCOPED_TRACE(operation.toStdString());
        const QString done = work.filePath(operation + QStringLiteral("-done"));
        copyFolder(fixture, done);
        ASSERT_FALSE(runChild(done, operation, 0));
        const QString after = stateOf(done);
        // If the operation changed nothing, the check after each kill could not tell a finished
        // operation from one that never began.
        ASSERT_NE(after, before);

        int killed = 0;
        // The number of steps is not known here: the loop goes on until a child survives, which
        // means that `step` has passed the last one.
        for (int step = 1;; ++step) {
            const QString folder = work.filePath(QStringLiteral("%1-%2").arg(operation).arg(step));
            copyFolder(fixture, folder);
            if (!runChild(folder, operation, step))
                break;
            ++killed;
            const QString state = stateOf(folder);
            EXPECT_TRUE(state == before || state == after) << "killed before step " << step << ":\n"
                                                           << state.toStdString();

            // The next change clears what the killed commit left behind.
            {
                // The inner block closes these stores before the folder is listed.
                Stores stores(folder);
                stores.notes->add(QStringLiteral("next change"));
            }
            EXPECT_EQ(temporaries(folder), QStringList()) << "step " << step;
            // Stops the otherwise unbounded loop should every child be killed.
            ASSERT_LT(step, 200);
        }
        // If the hook were never called, the first child would survive and the loop would end
        // without checking anything.
        EXPECT_GT(killed, 3);
    }
}
