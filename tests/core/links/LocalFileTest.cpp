/*
 * Checks which texts LocalFile::detect turns into a file URL and which it refuses. Each test
 * prepares the disk or the account data, points HOME at a folder of its choice, then compares the
 * URL text with one built independently of the detector. HOME belongs to the whole process, so
 * every change to it is tied to a scope and undone when the test body ends, also after a failed
 * assertion.
 */
#include "links/LocalFile.h"

#include "core/links/DetectionCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

namespace {

// Points HOME (which "~" expands to) at a folder of the test for one scope.
class ScopedHome {
public:
    // The old value is read in the initializer list, before the body overwrites it.
    explicit ScopedHome(const QString &path)
        : m_previous(qgetenv("HOME"))
    {
        qputenv("HOME", path.toLocal8Bit());
    }
    ~ScopedHome() { qputenv("HOME", m_previous); }

private:
    QByteArray m_previous;
};

QString resolve(const char *pattern, const QString &dir)
{
    return QString::fromUtf8(pattern).replace(QLatin1String("{d}"), dir);
}

} // namespace

TEST(LocalFile, DetectsExistingFilesAndFolders)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString d = temp.path();
    ASSERT_FALSE(d.contains(u' ')); // expected URLs below are written out by hand
    ASSERT_TRUE(writeFile(d + "/notes.txt", "x"));
    ASSERT_TRUE(writeFile(d + "/with space.txt", "x"));
    ASSERT_TRUE(writeFile(d + "/50% #1.txt", "x"));
    ASSERT_TRUE(writeFile(d + QStringLiteral("/会议.txt"), "x"));
    ASSERT_TRUE(QDir(d).mkdir("dir"));
    ASSERT_TRUE(QFile::link(d + "/notes.txt", d + "/link.txt"));
    // A symbolic link can be made without its target; gone.txt is never written, so this one
    // dangles.
    ASSERT_TRUE(QFile::link(d + "/gone.txt", d + "/broken.txt"));
    // Declared after `temp`, so HOME is restored before the folder is deleted.
    const ScopedHome home(d);

    const DetectionRow rows[] = {
        { "  {d}/notes.txt \n", "file://{d}/notes.txt" },
        { "'{d}/notes.txt'", "file://{d}/notes.txt" },
        { "\"{d}/notes.txt\"", "file://{d}/notes.txt" },
        { "'{d}/notes.txt\"", "" }, // mismatched quotes stay, so it does not begin with "/"
        { "''{d}/notes.txt''", "" }, // one pair only
        { "{d}/with space.txt", "file://{d}/with%20space.txt" },
        { "{d}/with\\ space.txt", "file://{d}/with%20space.txt" }, // as a terminal prints it
        { "{d}/50% #1.txt", "file://{d}/50%25%20%231.txt" },
        { "{d}/会议.txt", "file://{d}/%E4%BC%9A%E8%AE%AE.txt" },
        { "file://{d}/%E4%BC%9A%E8%AE%AE.txt", "file://{d}/%E4%BC%9A%E8%AE%AE.txt" },
        { "file://{d}/with%20space.txt", "file://{d}/with%20space.txt" },
        { "FILE://{d}/notes.txt", "file://{d}/notes.txt" },
        { "file://localhost{d}/notes.txt", "file://{d}/notes.txt" },
        { "'file://{d}/notes.txt'", "file://{d}/notes.txt" },
        { "file://{d}/missing.txt", "" },
        { "{d}/missing.txt", "" },
        { "{d}/dir", "file://{d}/dir/" },
        { "{d}/dir/", "file://{d}/dir/" },
        { "file://{d}/dir", "file://{d}/dir/" },
        { "{d}/link.txt", "file://{d}/link.txt" }, // a link counts by what it points at
        { "{d}/broken.txt", "" },
        { "~/notes.txt", "file://{d}/notes.txt" },
        { "~", "file://{d}/" },
        { "~/", "file://{d}/" },
        { "~no-such-user-nimbrel/notes.txt", "" },
        { "notes.txt", "" },
        { "dir/notes.txt", "" },
        { "https://example.com/notes.txt", "" },
        { "\"\"", "" },
        { "   ", "" },
        { "", "" },
    };
    for (const DetectionRow &row : rows) {
        const QString text = resolve(row.text, d);
        const auto url = LocalFile::detect(text);
        // The label is the raw row text, so a failure shows "{d}" as in the table, not the random
        // folder.
        expectDetected(row.text, url, resolve(row.url, d));
    }
}

TEST(LocalFile, ATextWithANulIsNoFileAndWarnsNothing)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString d = temp.path();
    ASSERT_TRUE(writeFile(d + "/notes.txt", "x"));
    const ScopedHome home(d);
    const QChar nul(u'\0');
    // The NUL sits at the end, in the middle and at the start, after a backslash, and inside each
    // accepted form: tilde, quotes and URL.
    const QString texts[] = {
        d + "/notes.txt" + nul,
        d + nul + "/notes.txt",
        nul + d + "/notes.txt",
        d + "/notes.txt\\" + nul,
        QStringLiteral("~/notes.txt") + nul,
        QStringLiteral("~") + nul,
        QStringLiteral("'") + d + "/notes.txt" + nul + "'",
        QStringLiteral("file://") + d + "/notes.txt" + nul,
        QStringLiteral("file://") + d + "/notes.txt%00", // the NUL only after decoding
        QStringLiteral("file://") + d + "%00/notes.txt",
    };
    // Starts after the setup, so the lines checked below come from the detect calls.
    const LogCapture log;
    for (const QString &text : texts)
        EXPECT_FALSE(LocalFile::detect(text)) << text.toStdString();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
    // The same texts without the NUL do name the file.
    EXPECT_TRUE(LocalFile::detect(d + "/notes.txt"));
}

TEST(LocalFile, TildeWithAUserNameExpandsToThatUsersHome)
{
    const passwd *me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    // Copied at once, since getpwuid returns storage that a later lookup may overwrite.
    const QString home = QString::fromLocal8Bit(me->pw_dir);
    if (!QDir(home).exists())
        GTEST_SKIP() << "this account's home folder does not exist";
    // With HOME pointing elsewhere, a right answer for "~name" cannot have come from HOME.
    const ScopedHome elsewhere(QStringLiteral("/nonexistent-home"));
    const auto url = LocalFile::detect(QStringLiteral("~") + QString::fromLocal8Bit(me->pw_name));
    ASSERT_TRUE(url);
    QString expected = QString::fromUtf8(QUrl::fromLocalFile(home).toEncoded());
    // Folder URLs end in one slash; a home of "/" already has it.
    if (!expected.endsWith(u'/'))
        expected += u'/';
    EXPECT_EQ(url->text(), expected);
    // A bare "~" still follows HOME, whose folder is missing here.
    EXPECT_FALSE(LocalFile::detect(QStringLiteral("~/")));
}
