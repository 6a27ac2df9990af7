/*
 * Matches a draft against the phrase pattern of its language and turns the captured groups into a
 * moment and a content text. parse picks the time, date and period groups, rejects numbers that
 * are really dates or quantities, and then resolves the day first and the clock time upon it. What
 * follows the match goes through content, which strips the particle, the reminder verbs and
 * leading punctuation. The language differences lie in the tables from LanguageRules, so the steps
 * here are the same for every language.
 */
#include "reminders/ReminderParser.h"

#include "reminders/DayResolution.h"
#include "reminders/TimeResolution.h"
#include "reminders/languages/LanguageRules.h"
#include "text/Calendar.h"
#include "text/TextUtil.h"

#include <algorithm>
#include <limits>

namespace ReminderParser {

namespace {

using LanguageRules::PhraseRules;

// The text of a group that took part and captured at least one unit.
std::optional<QString> nonEmptyGroup(const IcuRegex::Match &match, const QString &text, int group)
{
    // A group number of 0 or less means the language has no such group, so 0 never yields the
    // whole match.
    if (group <= 0 || !match.hasGroup(group) || match.length(group) < 1)
        return std::nullopt;
    return match.captured(text, group);
}

std::optional<QString> timeToken(const IcuRegex::Match &match, const QString &text,
                                 const QList<int> &groups)
{
    // The groups are tried in table order. All but the last must hold text; the last counts as
    // soon as it took part, so the token can be empty.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const int group = groups[i];
        if (i + 1 < groups.size()) {
            if (auto token = nonEmptyGroup(match, text, group))
                return token;
        } else if (match.hasGroup(group)) {
            return match.captured(text, group);
        }
    }
    return std::nullopt;
}

std::optional<QString> dateToken(const IcuRegex::Match &match, const QString &text,
                                 const QList<int> &groups)
{
    // Unlike in timeToken, an empty capture is passed over for the last group too, so a date token
    // has at least one unit.
    for (const int group : groups) {
        if (auto token = nonEmptyGroup(match, text, group))
            return token;
    }
    return std::nullopt;
}

std::optional<int> clockValue(qint64 value)
{
    // The range is tested before the cast, because a huge number would otherwise be narrowed to
    // some other value that might look like a valid hour.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

bool isCleaningSpaceOrPunctuation(char32_t c)
{
    return TextUtil::isWhitespaceOrNewline(c) || isContentPunctuation(c);
}

QString withoutLeadingSpaceOrPunctuation(const QString &text)
{
    qsizetype begin = 0;
    // Steps by whole code points, so the cut never lands inside a surrogate pair.
    while (begin < text.size()) {
        qsizetype width = 1;
        if (!isCleaningSpaceOrPunctuation(TextUtil::codePointAt(text, begin, &width)))
            break;
        begin += width;
    }
    return text.mid(begin);
}

// The time is a number alone at the very start of the line: no connector, unit or clock word.
bool isBareNumberAtStart(const QString &text, const QString &time)
{
    // An empty token must be refused here: startsWith accepts it and all_of is true for an empty
    // range, so it would pass as a number.
    if (time.isEmpty() || !text.startsWith(time))
        return false;
    return std::all_of(time.begin(), time.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

std::optional<ParsedReminder> parse(const QString &text, const QDateTime &now,
                                    std::optional<ReminderLanguage> language)
{
    // Every group offset and match->end() below refers to the trimmed text, so the untrimmed one
    // must not be used from here on.
    const QString trimmed = TextUtil::trimmed(text);
    if (trimmed.isEmpty() || !now.isValid())
        return std::nullopt;
    const ReminderLanguage lang = language ? *language : ReminderLanguages::detect(trimmed);
    const PhraseRules &tables = LanguageRules::of(lang).phrase;

    // firstMatch may find a phrase further on in the text; such a match is refused, since only a
    // phrase at offset 0 counts.
    const auto match = tables.fullRegex.firstMatch(trimmed);
    if (!match || match->start() != 0)
        return std::nullopt;
    const auto time = timeToken(*match, trimmed, tables.timeGroups);
    if (!time)
        return std::nullopt;
    const auto date = dateToken(*match, trimmed, tables.dateGroups);
    // A bare hour that is the start of a day and month written with digits ("12/05", "25.6.")
    // is no time: the date detector reads the date.
    if (!date && tables.numericDateRegex.isValid() && tables.numericDateRegex.matches(trimmed))
        return std::nullopt;
    // A bare number that starts a line which counts things ("2 kg de tomates", "4 pães e 1 litro
    // de leite") is a quantity, not an hour; "7 pan" stays seven o'clock.
    if (!date && tables.quantityRegex.isValid() && isBareNumberAtStart(trimmed, *time)
        && tables.quantityRegex.matches(trimmed))
        return std::nullopt;
    const auto period = nonEmptyGroup(*match, trimmed, tables.periodGroup);
    const QString rest = trimmed.mid(match->end());

    const Calendar calendar = Calendar::current();
    // The day may come from an absent date; resolveDay then has only `now` to go by. The clock
    // time is set on this day afterwards.
    const QDateTime day = resolveDay(date, now, calendar, lang);
    const ResolvedTime resolved = resolveTime(*time, period, lang);
    // An hour or minute off the clock ("25:99", "halb 0") is no moment at all, rather than one
    // rolled over into another day.
    const auto hour = clockValue(resolved.hour);
    const auto minute = clockValue(resolved.minute);
    if (!hour || !minute)
        return std::nullopt;
    auto moment = calendar.bySettingTime(*hour, *minute, 0, day);
    if (!moment)
        return std::nullopt;
    // The offset is applied after the hour is set: a time resolved to 0:00 with an offset of 1
    // lands on midnight of the day after `day`.
    if (resolved.dayOffset != 0) {
        moment = calendar.addingDays(int(resolved.dayOffset), *moment);
        if (!moment)
            return std::nullopt;
    }
    // The trimmed draft is passed as the fallback, so a draft that is nothing but a phrase keeps
    // that phrase as its text.
    return ParsedReminder { *moment, content(rest, trimmed, lang) };
}

QString timePattern(ReminderLanguage language)
{
    return LanguageRules::of(language).phrase.timePattern;
}

QString datePattern(ReminderLanguage language)
{
    return LanguageRules::of(language).phrase.datePattern;
}

unsigned patternOptions(ReminderLanguage language)
{
    return LanguageRules::of(language).phrase.options;
}

QStringList verbs(ReminderLanguage language)
{
    return LanguageRules::of(language).phrase.verbs;
}

qsizetype leadingVerbLength(const QString &text, ReminderLanguage language)
{
    const PhraseRules &tables = LanguageRules::of(language).phrase;
    // Verbs are compared with a lowercased, composed copy, while the result has to be a length in
    // `text` itself.
    const QString folded = TextUtil::lowercasedNfc(text);
    for (const QString &verb : tables.foldedVerbs) {
        if (!TextUtil::hasPrefix(folded, verb))
            continue;
        if (tables.latinScript && TextUtil::letterAt(folded, verb.size()))
            continue;
        // Folding can change the number of units, so the length is carried over in characters: an
        // accented letter typed as two units is one in the copy, yet two units are counted here.
        return TextUtil::offsetAfterCharacters(text, TextUtil::characterCount(verb));
    }
    return 0;
}

qsizetype trailingVerbLength(const QString &text, ReminderLanguage language)
{
    const PhraseRules &tables = LanguageRules::of(language).phrase;
    const QString folded = TextUtil::lowercasedNfc(text);
    for (const QString &verb : tables.foldedVerbs) {
        if (!TextUtil::hasSuffix(folded, verb))
            continue;
        // The position is that of the verb's first unit in the folded copy; a letter before it
        // means the verb is only the tail of a longer word.
        if (tables.latinScript && TextUtil::letterBefore(folded, folded.size() - verb.size()))
            continue;
        // The offset found is where the verb starts in the original, so the rest of the text is
        // its length: 12 units with the verb at 8 give 4.
        return text.size() - TextUtil::offsetOfLastCharacters(text, TextUtil::characterCount(verb));
    }
    return 0;
}

bool isContentPunctuation(char32_t c)
{
    static constexpr char32_t punctuation[] = { U'，', U'。', U'！', U'？', U'、', U',',  U'.',
                                                U';',  U':',  U'：', U'!',  U'?',  U'～', U'~' };
    for (const char32_t p : punctuation) {
        if (c == p)
            return true;
    }
    return false;
}

QString content(const QString &textAfterPhrase, const QString &fullText, ReminderLanguage language)
{
    const PhraseRules &tables = LanguageRules::of(language).phrase;
    // For "15時に会議" the text arriving here is "に会議", and dropping the particle leaves "会議". The
    // particle is cut as one character, so a table entry has to be exactly one character long.
    QString text = TextUtil::withoutLeadingWhiteSpace(textAfterPhrase);
    // The particle that ties the time to the rest ("15時に会議", "3시에 회의").
    if (!tables.particle.isEmpty() && TextUtil::hasPrefix(text, tables.particle))
        text = TextUtil::withoutLeadingWhiteSpace(
            text.mid(TextUtil::offsetAfterCharacters(text, 1)));
    else
        text = TextUtil::withoutLeadingWhiteSpace(text);
    // Follows the particle step because a verb is recognised only at the very start of the text.
    text = text.mid(leadingVerbLength(text, language));
    // Trailing white space would hide a verb at the end, so the search runs on a copy without it.
    const QString untrailed = TextUtil::withoutTrailingWhiteSpace(text);
    if (const qsizetype verb = trailingVerbLength(untrailed, language))
        text = untrailed.left(untrailed.size() - verb);
    // Comes after the verbs, since cutting one can leave a comma or colon in front. Punctuation at
    // the end stays.
    text = TextUtil::trimmed(withoutLeadingSpaceOrPunctuation(text));
    return text.isEmpty() ? fullText : text;
}

} // namespace ReminderParser
