#pragma once
// The two containment tests of the search, kept as two different string operations:
//
// - containsCharacters: case-sensitive; canonically equivalent texts match, and a match starts and
//   ends between user-perceived characters (so "e" is not found inside "é").
// - localizedCaseInsensitiveContains: the same, after full case folding in the current locale
//   (Turkic dotted and dotless i in Turkish and Azerbaijani), so "STRASSE" is found in "Straße".
//
// Each has a prepared form for callers that test one text many times: the text's normalised form
// is computed once and searched with the query's.

#include <QString>
#include <QStringView>

namespace TextContainment {

bool containsCharacters(const QString &text, const QString &part);
bool localizedCaseInsensitiveContains(const QString &text, const QString &part);

// Prepared forms: containsCharacters(t, p) == containsPrepared(characterForm(t), characterForm(p)),
// and likewise with caselessForm for the case-insensitive test.
QString characterForm(const QString &text); // canonical composition
QString caselessForm(const QString &text); // canonical caseless form, for the current locale
// True when `part` (not empty) occurs in `text` starting and ending on character boundaries.
bool containsPrepared(QStringView text, QStringView part);

// Whether the current locale folds case the Turkic way; caselessForm depends on it.
bool usesTurkicCaseFolding();

} // namespace TextContainment
