#pragma once
// Recognises a composer text that is nothing but the location of an existing local file or folder:
// an absolute path, a "~" or "~user" path, a terminal-escaped path, or a "file://" URL, optionally
// in one pair of quotes.

#include "model/Url.h"

#include <QString>

#include <optional>

namespace LocalFile {

// The file URL of what the text names, or nothing when it names nothing that exists. A folder's URL
// ends with "/". Only tests for existence (links followed); nothing is opened or read. A text or
// path with a NUL in it names nothing and reaches no file system call.
std::optional<Url> detect(const QString &text);

} // namespace LocalFile
