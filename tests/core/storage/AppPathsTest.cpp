/*
 * Runs the move of data files from the old folder to the current one on real directories, each
 * test under its own temporary base. One test goes through a table of listings before and after
 * the move; the others cover a base with no old folder and a target that cannot be created. Each
 * seeds the base, calls the migration once and then looks at what is on disk or in the captured
 * log.
 */
#include "storage/AppPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {
struct Layout {
    QStringList legacy;  // files in Tindrow before
    QStringList current; // files in Nimbrel before
    QStringList legacyAfter;
    QStringList currentAfter;
    bool legacyFolderRemains;
};
} // namespace

TEST(AppPaths, MigratesLegacyFilesWhereTheTargetIsFree)
{
    const QStringList all = {QStringLiteral("notes.json"), QStringLiteral("reminders.json"),
                             QStringLiteral("trash.json")};
    const Layout cases[] = {
        // everything moves and the empty legacy folder goes
        {all, {}, {}, all, false},
        // a file already in the data folder stays in the legacy folder, which then stays too
        {{QStringLiteral("notes.json")}, {QStringLiteral("notes.json")},
         {QStringLiteral("notes.json")}, {QStringLiteral("notes.json")}, true},
        // any other entry, hidden ones included, keeps the legacy folder
        {{QStringLiteral(".DS_Store"), QStringLiteral("trash.json")}, {},
         {QStringLiteral(".DS_Store")}, {QStringLiteral("trash.json")}, true},
        // an empty legacy folder is removed
        {{}, {}, {}, {}, false},
    };
    for (const Layout &c : cases) {
        QTemporaryDir base;
        const QString legacy = base.filePath(QStringLiteral("Tindrow"));
        const QString current = base.filePath(QStringLiteral("Nimbrel"));
        // Made explicitly because the last case seeds no files yet still needs an empty folder to
        // be removed.
        QDir().mkpath(legacy);
        // Each file's content names the folder it started in, so a later read tells a moved file
        // from one that was already there.
        for (const QString &name : c.legacy)
            writeFile(legacy + u'/' + name, "legacy " + name.toUtf8());
        for (const QString &name : c.current)
            writeFile(current + u'/' + name, "current " + name.toUtf8());

        AppPaths::migrateLegacyDataIfNeeded(base.path());

        const auto list = [](const QString &path) {
            // Hidden is needed for .DS_Store to be listed, and sorting by name fixes the order, so
            // the table's lists must be in name order too.
            return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        };
        EXPECT_EQ(QFileInfo::exists(legacy), c.legacyFolderRemains) << c.legacy.join(u',').toStdString();
        if (c.legacyFolderRemains) {
            EXPECT_EQ(list(legacy), c.legacyAfter);
        }
        EXPECT_EQ(list(current), c.currentAfter);
        for (const QString &name : c.currentAfter) {
            // With notes.json in both folders the survivor must read "current notes.json", which
            // shows it was not overwritten; when only the old folder had it, "legacy notes.json".
            const QByteArray expected =
                (c.current.contains(name) ? "current " : "legacy ") + name.toUtf8();
            EXPECT_EQ(readFile(current + u'/' + name), expected);
        }
    }
}

TEST(AppPaths, NoLegacyFolderTouchesNothing)
{
    QTemporaryDir base;
    AppPaths::migrateLegacyDataIfNeeded(base.path());
    EXPECT_FALSE(QFileInfo::exists(base.filePath(QStringLiteral("Nimbrel"))));
}

TEST(AppPaths, FailedMoveIsLoggedAndTheNextFileTried)
{
    QTemporaryDir base;
    const QString legacy = base.filePath(QStringLiteral("Tindrow"));
    writeFile(legacy + QStringLiteral("/notes.json"), "n");
    writeFile(legacy + QStringLiteral("/trash.json"), "t");
    // The data folder cannot be made: a file stands in its place.
    writeFile(base.filePath(QStringLiteral("Nimbrel")), "file");
    LogCapture log;
    AppPaths::migrateLegacyDataIfNeeded(base.path());
    // One line per file: the failure on notes.json must not stop the attempt on trash.json.
    ASSERT_EQ(log.lines().size(), 2);
    // Only the start is compared; the reason after the last colon is left open.
    EXPECT_TRUE(log.lines()[0].startsWith(
        QStringLiteral("Nimbrel: failed to migrate notes.json from %1/notes.json: ").arg(legacy)));
    EXPECT_TRUE(log.lines()[1].startsWith(QStringLiteral("Nimbrel: failed to migrate trash.json")));
    EXPECT_EQ(readFile(legacy + QStringLiteral("/notes.json")), "n");
}
