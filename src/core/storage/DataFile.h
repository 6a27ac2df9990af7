#pragma once
// Reading and guarding the app's JSON data files. A file that exists but cannot be read or decoded
// is never overwritten: before the first write it is moved aside under a new name in its folder.

#include <QByteArray>
#include <QString>

#include <optional>

namespace DataFile {

enum class ReadStatus { Missing, Unreadable, Read };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
};

// Finishes an interrupted commit of the file's folder first (see DataCommit).
ReadResult read(const QString &path);

// Moves `path` to "<name>.unreadable-<UTC timestamp>" (with "-2", "-3" … when taken) in the same
// folder, never replacing anything, and logs one line saying where. Returns the new path, or
// nothing when the move failed (then the caller must not write over `path`).
std::optional<QString> setAside(const QString &path);

} // namespace DataFile
