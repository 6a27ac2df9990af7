#pragma once
// Replacing data files so that a crash never leaves a mixture.
//
// A commit writes each new file beside its target ("<name>.nimbrel-tmp-<random>") and flushes it
// to disk. One file is then renamed over its target, which is atomic by itself. Several files in
// one folder go through a small journal ("nimbrel-commit.journal"): it lists the temporary files
// and their targets, is flushed and put in place before the first rename, and is removed once
// every rename is done. Whoever reads the folder next (`recover`) finishes the renames of a journal
// it finds, so after a kill at any moment the folder holds every new file or none of them.
// Temporary files that no journal names are left-overs of a killed commit: the first commit to a
// folder in a process removes them (ours only: the ".nimbrel-tmp-" names).
//
// A `Batch` groups the commits of one user action across stores (a note and its reminder) into
// one: while a batch is open, `submit` only collects, and the outermost batch commits it all when
// it ends. Files in different folders commit folder by folder.
//
// Main thread only; no locks.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace DataCommit {

struct FileChange {
    QString path;
    // The new file is these parts one after the other (written without joining them first).
    QList<QByteArray> content;
    // When set and true, the file at `path` existed but could not be read: it is moved aside
    // (never overwritten) before the new file takes its name, and the flag is cleared.
    bool *unreadable = nullptr;
};

// Called once the changes are on disk (no error) or could not be written (the system's reason).
using Completion = std::function<void(const std::optional<QString> &error)>;

// Commits `changes` now, or at the end of the open batch. `done` may be empty.
void submit(QList<FileChange> changes, Completion done = {});

class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
};

// Completes or drops what a killed commit left in `folder`. Cheap when there is nothing to do;
// every read of a data file calls it first.
void recover(const QString &folder);

namespace testing {
// Called before every step that changes the file system (creating, writing, flushing, renaming
// or removing a file, flushing the folder), with the number of the step in this process. Tests
// use it to stop the process at each step in turn.
void setStepHook(std::function<void(int step)> hook);
} // namespace testing

} // namespace DataCommit
