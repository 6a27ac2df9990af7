#pragma once
// ICU break iterators over QString text without copying it. Each thread keeps its own iterators
// (ICU iterators are not for concurrent use), made once: creating one costs far more than a search.
// A caller must finish with an iterator before calling anything that may reuse it (the character
// functions of text/TextUtil.h use characterIterator()).

#include <QStringView>

#include <unicode/brkiter.h>

namespace TextUtil {

// The character (extended grapheme cluster) iterator, or nothing if ICU cannot make one.
icu::BreakIterator *characterIterator();
// The word iterator (root locale; dictionary segmentation for text without spaces), or nothing.
icu::BreakIterator *wordIterator();

// Points `iterator` at `text`, which must outlive the iteration. Returns false on failure.
bool setText(icu::BreakIterator &iterator, QStringView text);

} // namespace TextUtil
