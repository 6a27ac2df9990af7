/*
 * Copies word lists entry by entry, in their order, changing the spelling while the number or rule
 * stays with its word. The source tables are left untouched, so one table can yield several lists.
 */
#include "reminders/DateGrammar.h"

namespace DateGrammar {

QList<Word> words(const QList<LanguageTables::NamedNumber> &entries)
{
    // An empty prefix and the default empty suffix leave each name as it is.
    return affixed(entries, QString());
}

QList<Word> affixed(const QList<LanguageTables::NamedNumber> &entries, const QString &prefix,
                    const QString &suffix)
{
    QList<Word> result;
    result.reserve(entries.size());
    for (const auto &entry : entries)
        result.append({ prefix + entry.name + suffix, entry.number });
    return result;
}

QList<Period> affixed(const QList<Period> &periods, const QString &prefix)
{
    QList<Period> result;
    result.reserve(periods.size());
    for (const Period &period : periods)
        result.append({ prefix + period.word, period.rule });
    return result;
}

} // namespace DateGrammar
