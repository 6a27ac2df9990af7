#pragma once
// Finding and rewriting "#tag" tokens inside note texts. A token is "#" and everything up to the
// next white space, "#" or "@"; tags compare exactly and case-sensitively. The scan is a plain loop
// over the text, linear and without a time limit, so a text of any size gives all of its tags; the
// tag list of the highlighting uses it too, so the listed tags are the ones editing finds.

#include <QList>
#include <QString>

namespace TagEditing {

// One token: [start, end) in UTF-16 units, "#" included.
struct TagToken {
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const TagToken &, const TagToken &) = default;
};

// The tokens in text order: "#" and one or more code points that are neither "#", "@" nor white
// space (Unicode's White_Space, as ICU's "\s"); a lone surrogate counts as a code point.
QList<TagToken> tokens(const QString &text);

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
