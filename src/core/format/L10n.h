#pragma once
// The display language and locale, and the app's own translations. The Chinese text of a UI string
// is its key; a key without a translation in the current language shows itself.

#include <QString>
#include <QStringList>

#include <unicode/locid.h>

namespace L10n {

// The translation the app shows: the user's UI languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
// as Qt reads them) matched against the shipped translations, else "zh-Hans".
QString currentLanguage();
// The first of `userLanguages` (BCP 47 or POSIX names, most preferred first) for which a
// translation is shipped, as that translation's name ("zh-Hant", "de"); "zh-Hans" when none is.
QString preferredLocalization(const QStringList &userLanguages);
// The names of the shipped translations, sorted.
QStringList availableLocalizations();

// The display locale of a language string, by a fixed prefix table ("zh-Hant" → zh_Hant,
// "zh" → zh_CN, "no" and "nb" → nb_NO …, anything else → en_US). Prefixes are case-sensitive.
icu::Locale locale(const QString &language);

// The translation of `key` in `language`, or the key itself.
QString localized(const QString &key, const QString &language = currentLanguage());

} // namespace L10n
