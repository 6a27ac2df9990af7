/*
 * Turns each family's written rules into the finished tables that parsing and detection read. The
 * first call of `of` builds every family: `assembled` runs the phrase builder, `finish` composes
 * its words and compiles its patterns, and the detector grammar starts from those finished words
 * before the family adjusts it. The other functions are helpers with which family builders write
 * their lists and patterns. Those builders run inside that first call, so they must not call `of`
 * themselves.
 */
#include "reminders/languages/LanguageRules.h"

#include "text/TextUtil.h"

#include <algorithm>
#include <array>

namespace LanguageRules {

namespace {

// The year-month-day pattern of the Latin-script languages (groups year, month, day).
const IcuRegex::Regex &latinYearMonthDay()
{
    // Checks shape only: "2025-13-40" matches, and so does the mixed "2025-3/4", so ranges are
    // left to whoever reads the groups.
    static const IcuRegex::Regex regex(uR"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2}))"_qs);
    return regex;
}

// Fills the compiled and folded fields from the written ones.
void finish(PhraseRules &rules)
{
    // Latin-script words are compared, and patterns matched, without regard to case.
    rules.options = rules.latinScript ? IcuRegex::CaseInsensitive : IcuRegex::NoOptions;
    rules.foldsCase = rules.latinScript;
    if (rules.latinScript && !rules.yearMonthDay.isValid())
        rules.yearMonthDay = latinYearMonthDay();
    // Patterns are compiled as the family wrote them. Words already spliced in, as by
    // `alternationOf`, miss the composing below and must be in composed form from the start.
    rules.fullRegex = IcuRegex::Regex(rules.fullPattern, rules.options);
    rules.timeRegex = IcuRegex::Regex(rules.timePattern, rules.options);
    rules.foldedVerbs = composedList(rules.verbs, rules.latinScript);
    const bool lower = rules.foldsCase;
    for (auto &day : rules.relativeDays)
        day.name = composed(day.name, lower);
    for (auto &marker : rules.nextMarkers)
        marker.marker = composed(marker.marker, lower);
    for (auto &weekday : rules.weekdays)
        weekday.name = composed(weekday.name, lower);
    for (auto &month : rules.months)
        month.name = composed(month.name, lower);
    for (auto &period : rules.periods)
        period.word = composed(period.word, lower);
    rules.halfWord = composed(rules.halfWord, lower);
    // The group makes "^" bind to every alternative; without it only the first would be held to
    // the start of the text.
    if (!rules.numericDate.isEmpty())
        rules.numericDateRegex = IcuRegex::Regex(u"^(?:"_qs + rules.numericDate + u')');
    if (!rules.units.isEmpty()) {
        // Longest first, since ICU takes the first alternative that fits ("lbs" before "lb").
        QStringList units = composedList(rules.units);
        std::stable_sort(units.begin(), units.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
        QStringList escaped;
        // Units are plain text, but "$" left bare would be an end anchor, so it becomes "\$"; "%"
        // and "€" pass unchanged.
        for (const QString &unit : std::as_const(units)) {
            QString out;
            for (const QChar ch : unit) {
                if (QStringView(uR"(\^$.|?*+()[]{})").contains(ch))
                    out += u'\\';
                out += ch;
            }
            escaped.append(out);
        }
        // The look-arounds demand a whole number and a whole unit: "1,5 l" matches, while "2
        // luvas" is not two "l".
        rules.quantityRegex = IcuRegex::Regex(uR"((?<![\p{L}\p{N}])\d+(?:[.,]\d+)?\s*(?:)"_qs
                                                  + escaped.join(u'|') + uR"()(?![\p{L}\p{N}]))"_qs,
                                              IcuRegex::CaseInsensitive);
    }
}

} // namespace

const QStringList &sharedUnits()
{
    static const QStringList units = {
        u"kg"_qs, u"g"_qs,  u"gr"_qs,  u"mg"_qs, u"l"_qs,  u"ml"_qs, u"cl"_qs,
        u"dl"_qs, u"lb"_qs, u"lbs"_qs, u"oz"_qs, u"km"_qs, u"m"_qs,  u"cm"_qs,
        u"mm"_qs, u"%"_qs,  u"€"_qs,   u"$"_qs,  u"£"_qs,
    };
    return units;
}

namespace {

// The order matters: words copied before `finish` would be uncomposed, and the family's detector
// runs last so that its values replace the defaults, as Korean replaces "금" with "금요일".
Language assembled(const FamilyRules &family)
{
    Language language;
    PhraseRules &phrase = language.phrase;
    phrase = family.phrase();
    finish(phrase);
    DetectorGrammar &grammar = language.detector;
    grammar.latin = phrase.latinScript;
    grammar.dayWords = words(phrase.relativeDays);
    grammar.weekdays = words(phrase.weekdays);
    grammar.months = words(phrase.months);
    // Other scripts get no default here; the field stays empty unless the family's detector sets
    // it, as Korean does.
    if (grammar.latin)
        grammar.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;
    grammar.dateTimeJoin = uR"(\s*,?\s*)"_qs;
    grammar.numericDate = phrase.numericDate;
    grammar.numericOrder = phrase.numericOrder;
    // The parser's half hour: before the number where it means half an hour before ("halb 3"),
    // after it elsewhere ("3点半", "8h et demie").
    if (!phrase.halfWord.isEmpty()) {
        // "halb " carries a blank for the phrase parser; the detector gets "halb".
        if (phrase.timeReading == TimeReading::germanType)
            grammar.halfBefore = { TextUtil::blankTrimmed(phrase.halfWord) };
        else
            grammar.halfAfter = { phrase.halfWord };
    }
    family.detector(grammar, phrase);
    return language;
}

} // namespace

const Language &of(ReminderLanguage language)
{
    static const std::array<Language, familyCount> languages = [] {
        // In the order of `familyIndex`.
        const FamilyRules *const families[familyCount] = {
            &chinese, &english,      &japanese, &korean,  &german,     &french,
            &spanish, &scandinavian, &dutch,    &italian, &portuguese,
        };
        std::array<Language, familyCount> built;
        // The list must fill every slot: a missing entry would be a null pointer dereferenced
        // here.
        for (int i = 0; i < familyCount; ++i)
            built[i] = assembled(*families[i]);
        return built;
    }();
    return languages[familyIndex(language)];
}

const QString &sharedMonthAlternation()
{
    static const QString pattern = [] {
        QStringList names;
        for (int month = 1; month <= 12; ++month) {
            for (const auto *months : { &germanMonths(), &frenchMonths(), &spanishMonths() }) {
                for (const NamedNumber &entry : *months) {
                    if (entry.number == month)
                        names.append(entry.name);
                }
            }
        }
        // Only exact repeats go, and the first keeps its place.
        names.removeDuplicates(); // "mai"
        return u"(?:"_qs + names.join(u'|') + u')';
    }();
    return pattern;
}

QList<NamedNumber> hanHours()
{
    static const QString digits = u"一二三四五六七八九"_qs;
    QList<NamedNumber> hours { { u"零"_qs, 0 } };
    // Tens first, then the unit unless it is zero: 7 is "七", 10 "十", 20 "二十", and 23 adds
    // `digits.at(2)` to give "二十三".
    for (int hour = 1; hour <= 23; ++hour) {
        QString name;
        if (hour >= 20)
            name = u"二十"_qs;
        else if (hour >= 10)
            name = u"十"_qs;
        if (hour % 10 != 0)
            name += digits.at(hour % 10 - 1);
        // Ascending order puts "十" before "十一", so in an alternation the longer name wins only if
        // what follows forces ICU to backtrack.
        hours.append({ name, hour });
    }
    return hours;
}

// Names are not escaped, and the group captures nothing, so a family's group numbers do not shift.
QString alternationOf(const QList<NamedNumber> &entries)
{
    QStringList names;
    for (const NamedNumber &entry : entries)
        names.append(entry.name);
    return u"(?:"_qs + names.join(u'|') + u')';
}

QString alternationOf(const QList<PeriodWord> &periods)
{
    QStringList words;
    for (const PeriodWord &period : periods)
        words.append(period.word);
    return u"(?:"_qs + words.join(u'|') + u')';
}

// Reads `relativeDays`, `weekdays` and `numericDate`, so a family must fill these before calling.
// Capture groups in the arguments would shift the numbers in `dateGroups` and `timeGroups`.
QString latinDatePattern(const PhraseRules &rules, const QString &dayBeforeMonth,
                         const QString &months, const QString &beforeWeekday,
                         const QString &afterWeekday)
{
    QStringList days;
    for (const NamedNumber &day : rules.relativeDays)
        days.append(day.name);
    // The bar comes only with a pattern; an empty alternative would match nothing and win before
    // the month forms were tried.
    const QString numeric = rules.numericDate.isEmpty() ? QString() : rules.numericDate + u'|';
    return u"(?:"_qs + days.join(u'|') + uR"(|\d{4}[-/]\d{1,2}[-/]\d{1,2}|)"_qs + numeric
        + dayBeforeMonth + months + u'|' + months + uR"(\s+\d{1,2}|)"_qs + beforeWeekday
        + alternationOf(rules.weekdays) + afterWeekday + u")?"_qs;
}

// Composing comes last, so the result is composed whatever lower-casing yields: "a" with a
// combining tilde equals "ã".
QString composed(const QString &word, bool lowerCase)
{
    return TextUtil::nfc(lowerCase ? TextUtil::lowercased(word) : word);
}

// Order and length are kept, so entry i of `foldedVerbs` belongs to entry i of `verbs`.
QStringList composedList(const QStringList &words, bool lowerCase)
{
    QStringList result;
    result.reserve(words.size());
    for (const QString &word : words)
        result.append(composed(word, lowerCase));
    return result;
}

// The joined text is not composed again, so affixes must already be in the stored form: "금" with
// suffix "요일" gives "금요일", still 6.
QList<DetectorWord> words(const QList<NamedNumber> &entries, const QString &prefix,
                          const QString &suffix)
{
    QList<DetectorWord> result;
    result.reserve(entries.size());
    for (const auto &entry : entries)
        result.append({ prefix + entry.name + suffix, entry.number });
    return result;
}

QList<PeriodWord> affixed(const QList<PeriodWord> &periods, const QString &prefix)
{
    QList<PeriodWord> result;
    result.reserve(periods.size());
    for (const PeriodWord &period : periods)
        result.append({ prefix + period.word, period.rule });
    return result;
}

} // namespace LanguageRules
