#pragma once
// Finding and rewriting "#tag" tokens inside note texts. A token is "#" and everything up to the
// next white space, "#" or "@"; tags compare exactly and case-sensitively.

#include <QString>

namespace TagEditing {

// How many tokens of the text are exactly "#" + name.
qsizetype occurrences(const QString &name, const QString &text);
// The text with each token of the old tag written as "#" + newName; nothing else changes.
QString replacingTag(const QString &text, const QString &oldName, const QString &newName);
// The text without the tag's tokens, leaving one blank where the tag stood between two words.
QString removingTag(const QString &text, const QString &name);
// Whether a name can stand after "#" as one whole tag: not empty, no white space of any kind
// (line breaks included), no "#" and no "@".
bool isValidTagName(const QString &name);

} // namespace TagEditing
