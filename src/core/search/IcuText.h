#pragma once
// ICU break iterators over QString text without copying it. Each thread keeps its own iterators
// (ICU iterators are not for concurrent use), made once: creating one costs far more than a search.

#include <QStringView>

#include <unicode/brkiter.h>

namespace IcuText {

// The character (extended grapheme cluster) iterator, or nothing if ICU cannot make one.
icu::BreakIterator *characters();
// The word iterator (root locale; dictionary segmentation for text without spaces).
icu::BreakIterator *words();

// Points `iterator` at `text`, which must outlive the iteration. Returns false on failure.
bool setText(icu::BreakIterator &iterator, QStringView text);

// The code point at `position`, and the one that ends just before it.
char32_t codePointAt(QStringView text, qsizetype position);
char32_t codePointBefore(QStringView text, qsizetype position);

} // namespace IcuText
