/*
 * Maps a language to its table and holds the pieces tables are built from. A family such as the
 * Chinese one fills the written fields once and then runs the finishing step, which compiles the
 * phrase pattern and normalizes the words. From then on the table is handed out as a constant
 * reference.
 */
#include "reminders/LanguageTables.h"

#include "text/TextUtil.h"

namespace LanguageTables {

const Tables &of(ReminderLanguage language)
{
    switch (language) {
    case ReminderLanguage::chinese:
        return chinese();
    case ReminderLanguage::english:
        return english();
    case ReminderLanguage::japanese:
        return japanese();
    case ReminderLanguage::korean:
        return korean();
    case ReminderLanguage::german:
        return german();
    case ReminderLanguage::french:
        return french();
    case ReminderLanguage::spanish:
        return spanish();
    case ReminderLanguage::danish:
    case ReminderLanguage::norwegian:
    case ReminderLanguage::swedish:
        return scandinavian();
    case ReminderLanguage::dutch:
        return dutch();
    case ReminderLanguage::italian:
        return italian();
    case ReminderLanguage::portuguese:
        return portuguese();
    }
    // Reached only by a value that is none of the cases above.
    return english();
}

const QString &sharedMonthAlternation()
{
    // The group does not capture, so a date pattern that embeds it keeps its own group numbers.
    static const QString pattern
        = uR"((?:januar|janvier|enero|februar|février|febrero|märz|maerz|mars|marzo|april|avril|abril|mai|mayo|juni|juin|junio|juli|juillet|julio|august|août|agosto|september|septembre|septiembre|oktober|octobre|octubre|november|novembre|noviembre|dezember|décembre|diciembre))"_qs;
    return pattern;
}

const IcuRegex::Regex &latinYearMonthDay()
{
    // Only the start is anchored and no range is checked: "2026-13-40" matches too, so whoever
    // reads the groups has to test the day.
    static const IcuRegex::Regex regex(uR"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2}))"_qs);
    return regex;
}

QString composed(const QString &word, bool lowerCase)
{
    // Composing comes after lower-casing, because a small letter can have a composed form that its
    // capital lacks, such as h with a line below.
    return TextUtil::nfc(lowerCase ? TextUtil::lowercased(word) : word);
}

QStringList composedList(const QStringList &words, bool lowerCase)
{
    QStringList result;
    result.reserve(words.size());
    for (const QString &word : words)
        result.append(composed(word, lowerCase));
    return result;
}

void finish(Tables &tables)
{
    tables.fullRegex = IcuRegex::Regex(tables.fullPattern, tables.options);
    // Verbs fold by script, the names below by foldsCase, so a Latin table that keeps case still
    // gets lower-case verbs.
    tables.foldedVerbs = composedList(tables.verbs, tables.latinScript);
    const bool lower = tables.foldsCase;
    for (auto &day : tables.relativeDays)
        day.name = composed(day.name, lower);
    for (auto &marker : tables.nextMarkers)
        marker.marker = composed(marker.marker, lower);
    for (auto &weekday : tables.weekdays)
        weekday.name = composed(weekday.name, lower);
    for (auto &month : tables.months)
        month.name = composed(month.name, lower);
    for (auto &period : tables.periods)
        period.word = composed(period.word, lower);
    tables.halfWord = composed(tables.halfWord, lower);
}

} // namespace LanguageTables
