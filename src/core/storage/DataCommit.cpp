#include "storage/DataCommit.h"

#include "storage/DataFile.h"
#include "storage/Logging.h"
#include "text/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <vector>

namespace DataCommit {

namespace {

const QString journalName = QStringLiteral("nimbrel-commit.journal");
const QString temporaryInfix = QStringLiteral(".nimbrel-tmp-");
constexpr char journalHeader[] = "nimbrel-commit 1";
constexpr char journalEnd[] = "end";

std::function<void(int)> &stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void step()
{
    static int count = 0;
    ++count;
    if (stepHook())
        stepHook()(count);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// A plain file name of the folder: no separator, not "." or "..", not one of our temporaries.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(u'\0') && !name.contains(temporaryInfix);
}

// "<target>.nimbrel-tmp-<letters and digits>"
bool isTemporaryOf(const QString &temporary, const QString &target)
{
    if (!temporary.startsWith(target + temporaryInfix))
        return false;
    const QStringView suffix = QStringView(temporary).mid(target.size() + temporaryInfix.size());
    if (suffix.isEmpty())
        return false;
    for (QChar c : suffix)
        if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter())))
            return false;
    return true;
}

bool isOurTemporary(const QString &name)
{
    const qsizetype at = name.indexOf(temporaryInfix);
    return at > 0 && isTemporaryOf(name, name.left(at)) && isPlainName(name.left(at));
}

QString randomSuffix()
{
    static constexpr char letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 10; ++i)
        suffix.append(QChar(letters[QRandomGenerator::global()->bounded(62)]));
    return suffix;
}

std::optional<QString> syncFolder(const QString &folder)
{
    step();
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL)
        return systemError(error);
    return std::nullopt;
}

std::optional<QString> renameFile(const QString &from, const QString &to)
{
    step();
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        return systemError(errno);
    return std::nullopt;
}

void removeFile(const QString &path)
{
    step();
    ::unlink(nativePath(path).constData());
}

// Writes the parts in order; returns 0 or the error number.
int writeAll(int fd, const QList<QByteArray> &content)
{
    std::vector<iovec> pieces;
    pieces.reserve(size_t(content.size()));
    for (const QByteArray &part : content) {
        if (!part.isEmpty())
            pieces.push_back({ const_cast<char *>(part.constData()), size_t(part.size()) });
    }
    size_t next = 0;
    while (next < pieces.size()) {
        const int count = int(std::min<size_t>(pieces.size() - next, IOV_MAX));
        const ssize_t written = ::writev(fd, pieces.data() + next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Skip what was written, finishing a piece written in part.
        size_t left = size_t(written);
        while (next < pieces.size() && left >= pieces[next].iov_len)
            left -= pieces[next++].iov_len;
        if (left > 0) {
            pieces[next].iov_base = static_cast<char *>(pieces[next].iov_base) + left;
            pieces[next].iov_len -= left;
        }
    }
    return 0;
}

// Writes `content` to a new temporary file beside `target` and flushes it to disk. Returns the
// temporary's path, or sets `error`.
std::optional<QString> writeTemporary(const QString &target, const QList<QByteArray> &content,
                                      QString &error)
{
    // A replaced file keeps its permissions; a new one gets the usual ones.
    mode_t mode = 0666;
    struct stat existing;
    if (::stat(nativePath(target).constData(), &existing) == 0)
        mode = existing.st_mode & 07777;

    QString path;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        path = target + temporaryInfix + randomSuffix();
        step();
        fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            error = systemError(errno);
            return std::nullopt;
        }
    }
    if (fd < 0) {
        error = systemError(EEXIST);
        return std::nullopt;
    }
    if (mode != 0666)
        ::fchmod(fd, mode);

    const auto fail = [&](int code) {
        error = systemError(code);
        ::close(fd);
        ::unlink(nativePath(path).constData());
        return std::nullopt;
    };
    step();
    if (const int failed = writeAll(fd, content))
        return fail(failed);
    step();
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        error = systemError(errno);
        ::unlink(nativePath(path).constData());
        return std::nullopt;
    }
    return path;
}

struct JournalEntry {
    QString temporary; // names inside the folder
    QString target;
};

QByteArray journalText(const QList<JournalEntry> &entries)
{
    QByteArray text = journalHeader;
    text += '\n';
    for (const JournalEntry &entry : entries)
        text += QFile::encodeName(entry.temporary) + '\t' + QFile::encodeName(entry.target) + '\n';
    text += journalEnd;
    text += '\n';
    return text;
}

// The entries of a complete journal; nothing for anything else. Only names of the folder are
// taken, and only temporaries that belong to their target, so a journal can never move any other
// file.
std::optional<QList<JournalEntry>> parseJournal(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.first() != journalHeader || !lines.last().isEmpty()
        || lines.at(lines.size() - 2) != journalEnd)
        return std::nullopt;
    QList<JournalEntry> entries;
    for (qsizetype i = 1; i + 2 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() != 2)
            return std::nullopt;
        JournalEntry entry { QFile::decodeName(fields[0]), QFile::decodeName(fields[1]) };
        if (!isPlainName(entry.target) || !isTemporaryOf(entry.temporary, entry.target))
            return std::nullopt;
        entries.append(entry);
    }
    return entries;
}

// Removes the temporaries a killed commit left, once per folder and process.
void removeLeftOvers(const QString &folder)
{
    static QSet<QString> cleaned;
    const QString key = QFileInfo(folder).absoluteFilePath();
    if (cleaned.contains(key))
        return;
    cleaned.insert(key);
    const QDir dir(folder);
    const QStringList names = dir.entryList({ QStringLiteral("*") + temporaryInfix + u'*' },
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (isOurTemporary(name))
            removeFile(dir.filePath(name));
    }
}

std::optional<QString> completeJournal(const QString &folder);

std::optional<QString> commitFolder(const QString &folder, QList<FileChange> &changes)
{
    step();
    if (!QDir().mkpath(folder))
        return QStringLiteral("could not create folder %1").arg(folder);
    // An interrupted commit that cannot be completed blocks new ones: its journal must not be
    // replaced before its files are in place.
    if (const auto error = completeJournal(folder))
        return error;
    removeLeftOvers(folder);

    // Whatever could make a rename fail is checked before the journal decides the commit.
    for (const FileChange &change : std::as_const(changes)) {
        if (QFileInfo(change.path).isDir())
            return systemError(EISDIR);
    }

    // A file we could not read keeps its content: it is moved aside before its name is reused.
    for (FileChange &change : changes) {
        if (!change.unreadable || !*change.unreadable)
            continue;
        if (QFileInfo::exists(change.path) || QFileInfo(change.path).isSymLink()) {
            step();
            if (!DataFile::setAside(change.path))
                return QStringLiteral("could not move unreadable %1 aside").arg(change.path);
        }
        *change.unreadable = false;
    }

    QList<JournalEntry> entries;
    const QDir dir(folder);
    const auto dropTemporaries = [&] {
        for (const JournalEntry &entry : std::as_const(entries))
            ::unlink(nativePath(dir.filePath(entry.temporary)).constData());
    };
    for (const FileChange &change : std::as_const(changes)) {
        QString error;
        const auto temporary = writeTemporary(change.path, change.content, error);
        if (!temporary) {
            dropTemporaries();
            return error;
        }
        entries.append({ QFileInfo(*temporary).fileName(), QFileInfo(change.path).fileName() });
    }

    if (entries.size() == 1) {
        const auto error
            = renameFile(dir.filePath(entries[0].temporary), dir.filePath(entries[0].target));
        if (error)
            dropTemporaries();
        return error;
    }

    // The journal is complete on disk before the first target changes; from then on the commit
    // is decided, and a reader finishes it if we do not.
    const QString journal = dir.filePath(journalName);
    QString error;
    const auto journalTemporary = writeTemporary(journal, { journalText(entries) }, error);
    if (!journalTemporary) {
        dropTemporaries();
        return error;
    }
    if (const auto failed = renameFile(*journalTemporary, journal)) {
        ::unlink(nativePath(*journalTemporary).constData());
        dropTemporaries();
        return failed;
    }
    if (const auto failed = syncFolder(folder))
        return failed;
    for (const JournalEntry &entry : std::as_const(entries)) {
        // A failure here leaves the journal: the next read of the folder completes the commit.
        if (const auto failed
            = renameFile(dir.filePath(entry.temporary), dir.filePath(entry.target)))
            return failed;
    }
    if (const auto failed = syncFolder(folder))
        return failed;
    removeFile(journal);
    return std::nullopt;
}

struct Pending {
    QList<FileChange> changes;
    QList<Completion> completions;
};

int batchDepth = 0;
Pending &pending()
{
    static Pending value;
    return value;
}

void commitNow(QList<FileChange> changes, const QList<Completion> &completions)
{
    // One group per folder, in the order the folders first appear.
    QList<QString> folders;
    QHash<QString, QList<FileChange>> byFolder;
    for (FileChange &change : changes) {
        const QString folder = QFileInfo(change.path).absolutePath();
        if (!byFolder.contains(folder))
            folders.append(folder);
        byFolder[folder].append(std::move(change));
    }
    std::optional<QString> error;
    for (const QString &folder : std::as_const(folders)) {
        if (auto failed = commitFolder(folder, byFolder[folder]); failed && !error)
            error = failed;
    }
    for (const Completion &done : completions) {
        if (done)
            done(error);
    }
}

} // namespace

void submit(QList<FileChange> changes, Completion done)
{
    if (batchDepth == 0) {
        commitNow(std::move(changes), { done });
        return;
    }
    Pending &batch = pending();
    // A file changed twice in one batch is written once, with its last content.
    for (FileChange &change : changes) {
        const auto same = std::find_if(batch.changes.begin(), batch.changes.end(),
                                       [&](const FileChange &c) { return c.path == change.path; });
        if (same == batch.changes.end()) {
            batch.changes.append(std::move(change));
        } else {
            bool *unreadable = same->unreadable ? same->unreadable : change.unreadable;
            *same = std::move(change);
            same->unreadable = unreadable;
        }
    }
    batch.completions.append(std::move(done));
}

Batch::Batch()
{
    ++batchDepth;
}

Batch::~Batch()
{
    if (--batchDepth > 0)
        return;
    Pending batch = std::move(pending());
    pending() = {};
    if (!batch.changes.isEmpty() || !batch.completions.isEmpty())
        commitNow(std::move(batch.changes), batch.completions);
}

namespace {
std::optional<QString> completeJournal(const QString &folder)
{
    const QDir dir(folder);
    const QString journal = dir.filePath(journalName);
    struct stat info;
    if (::lstat(nativePath(journal).constData(), &info) != 0)
        return std::nullopt;
    QFile file(journal);
    const auto entries
        = file.open(QIODevice::ReadOnly) ? parseJournal(file.readAll()) : std::nullopt;
    file.close();
    if (!entries) {
        // Journals are put in place whole, so this one is not ours or was damaged on disk; keep
        // it for whoever wants to look and let the files stand as they are.
        if (!DataFile::setAside(journal))
            return QStringLiteral("could not move unreadable %1 aside").arg(journal);
        return std::nullopt;
    }
    for (const JournalEntry &entry : *entries) {
        const QString temporary = dir.filePath(entry.temporary);
        // A missing temporary was renamed before the commit stopped.
        if (QFileInfo(temporary).isFile() && !QFileInfo(temporary).isSymLink()) {
            if (const auto error = renameFile(temporary, dir.filePath(entry.target))) {
                Log::warning(
                    storageLog(),
                    QStringLiteral("Nimbrel: failed to complete an interrupted save of %1: %2")
                        .arg(entry.target, *error));
                return error;
            }
        }
    }
    if (const auto error = syncFolder(folder))
        return error;
    removeFile(journal);
    return std::nullopt;
}
} // namespace

void recover(const QString &folder)
{
    completeJournal(folder);
}

namespace testing {
void setStepHook(std::function<void(int step)> hook)
{
    stepHook() = std::move(hook);
}
} // namespace testing

} // namespace DataCommit
