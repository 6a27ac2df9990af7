#pragma once
// The data folder ("Nimbrel" in the XDG data home) and the one-time move of a legacy folder's
// files.

#include <QString>

namespace AppPaths {

// The folder that holds the app's data folder: the XDG data home (normally ~/.local/share).
QString applicationSupportDirectory();
// Moves notes.json, trash.json and reminders.json from "<base>/Tindrow" into "<base>/Nimbrel"
// where the target is free, then removes the legacy folder if it is left empty.
void migrateLegacyDataIfNeeded(const QString &base);

} // namespace AppPaths
