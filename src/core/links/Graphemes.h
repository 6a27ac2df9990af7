#pragma once
// Private to the links folder: character tests that follow user-perceived characters, for the
// scanners that must not take a mark joined to its neighbour for the mark alone.

#include "text/TextUtil.h"

#include <QString>

namespace Graphemes {

// True when text[at] is a grapheme cluster on its own, not joined to the character before or
// after it (a combining mark after it, a prepended mark before it).
inline bool standsAlone(const QString &text, qsizetype at)
{
    // Only non-ASCII neighbours can join an ASCII character (CR LF aside, which the callers' marks
    // never are), so the common case needs no break iterator.
    const bool plainBefore = at == 0 || text.at(at - 1).unicode() < 0x80;
    const bool plainAfter = at + 1 >= text.size() || text.at(at + 1).unicode() < 0x80;
    if (plainBefore && plainAfter)
        return true;
    const qsizetype from = qMax<qsizetype>(0, at - 2);
    const qsizetype to = qMin<qsizetype>(text.size(), at + 3);
    const QString window = text.mid(from, to - from);
    const qsizetype offset = at - from;
    return TextUtil::characterCount(window)
        == TextUtil::characterCount(window.left(offset)) + 1
        + TextUtil::characterCount(window.mid(offset + 1));
}

} // namespace Graphemes
