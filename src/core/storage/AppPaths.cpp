/*
 * Locates the parent of the data folder and moves known files there from a legacy folder. Each
 * file is handled on its own: a failure is logged and the next file still gets its turn. Files
 * already moved are skipped, so a later call only retries what is left.
 */
#include "storage/AppPaths.h"

#include "storage/Logging.h"
#include "text/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

namespace {
bool existsAt(const QString &path)
{
    // exists() follows links and is false for a dangling one; the second test makes such a link
    // count as occupying the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
} // namespace

QString applicationSupportDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void migrateLegacyDataIfNeeded(const QString &base)
{
    const QString legacy = QDir(base).filePath(QStringLiteral("Tindrow"));
    const QString current = QDir(base).filePath(QStringLiteral("Nimbrel"));
    if (!existsAt(legacy))
        return;
    for (const char *name : { "notes.json", "trash.json", "reminders.json" }) {
        const QString fileName = QString::fromLatin1(name);
        const QString source = QDir(legacy).filePath(fileName);
        const QString target = QDir(current).filePath(fileName);
        // A file already in the current folder wins; the legacy copy then stays and keeps its
        // folder from being removed.
        if (!existsAt(source) || existsAt(target))
            continue;
        QString error;
        if (!QDir().mkpath(current)) {
            error = QStringLiteral("could not create folder %1").arg(current);
        } else {
            QFile file(source);
            if (!file.rename(target))
                error = file.errorString();
        }
        if (!error.isEmpty())
            Log::warning(storageLog(),
                         QStringLiteral("Nimbrel: failed to migrate %1 from %2: %3")
                             .arg(fileName, source, error));
    }
    QDir legacyDir(legacy);
    // A dangling link or a plain file passes the first check but is no folder to clean up.
    if (!legacyDir.exists())
        return;
    // Hidden and system entries are listed too, so anything left keeps the folder.
    const QStringList entries = legacyDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                    | QDir::NoDotAndDotDot);
    if (entries.isEmpty())
        QDir().rmdir(legacy);
}

} // namespace AppPaths
