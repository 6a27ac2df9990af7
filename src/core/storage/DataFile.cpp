#include "storage/DataFile.h"

#include "storage/DataCommit.h"
#include "storage/Logging.h"
#include "text/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DataFile {

ReadResult read(const QString &path)
{
    DataCommit::recover(QFileInfo(path).absolutePath());
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return { ReadStatus::Missing, {} };
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return { ReadStatus::Unreadable, {} };
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { ReadStatus::Unreadable, {} };
    return { ReadStatus::Read, bytes };
}

std::optional<QString> setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'");
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString target = attempt == 1 ? base : base + u'-' + QString::number(attempt);
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing target.
        if (QFile::rename(path, target)) {
            Log::warning(storageLog(),
                         QStringLiteral("Nimbrel: set aside unreadable %1 as %2")
                             .arg(QFileInfo(path).fileName(), target));
            return target;
        }
        break;
    }
    return std::nullopt;
}

} // namespace DataFile
