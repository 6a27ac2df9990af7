#include "reminders/ReminderDetector.h"

#include "reminders/CompiledGrammar.h"
#include "reminders/ComposedText.h"
#include "reminders/ReminderLanguage.h"
#include "reminders/ReminderParser.h"
#include "reminders/languages/LanguageRules.h"
#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <QList>

#include <algorithm>
#include <array>

namespace ReminderDetector {

namespace {

using Range = DateDetection::Range;

// The date pattern a found date is tested with: case-insensitive in English only. Compiled once
// for every language.
const IcuRegex::Regex &foundDateRegex(ReminderLanguage language)
{
    static const auto regexes = [] {
        std::array<IcuRegex::Regex, int(ReminderLanguage::portuguese) + 1> compiled;
        for (qsizetype i = 0; i < qsizetype(compiled.size()); ++i) {
            const auto l = ReminderLanguage(i);
            compiled[i] = IcuRegex::Regex(ReminderParser::datePattern(l),
                                          l == ReminderLanguage::english ? IcuRegex::CaseInsensitive
                                                                         : IcuRegex::NoOptions);
        }
        return compiled;
    }();
    return regexes[qsizetype(language)];
}

bool isNoise(char32_t c)
{
    return TextUtil::isWhitespaceOrNewline(c) || ReminderParser::isContentPunctuation(c);
}

// Leading verb: the text less its leading white space and the first verb it begins with.
bool dropLeadingVerb(QString &text, ReminderLanguage language)
{
    const QString rest = TextUtil::withoutLeadingWhiteSpace(text);
    const qsizetype verb = ReminderParser::leadingVerbLength(rest, language);
    if (verb == 0)
        return false;
    text = rest.mid(verb);
    return true;
}

// Trailing verb: the text less the last verb it ends with and the white space after it.
bool dropTrailingVerb(QString &text, ReminderLanguage language)
{
    const QString rest = TextUtil::withoutTrailingWhiteSpace(text);
    const qsizetype verb = ReminderParser::trailingVerbLength(rest, language);
    if (verb == 0)
        return false;
    text = rest.left(rest.size() - verb);
    return true;
}

bool dropLeadingNoise(QString &text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype width = 1;
        if (!isNoise(TextUtil::codePointAt(text, i, &width)))
            break;
        i += width;
    }
    if (i == 0)
        return false;
    text = text.mid(i);
    return true;
}

bool dropTrailingNoise(QString &text)
{
    qsizetype end = text.size();
    while (end > 0) {
        const char32_t c = TextUtil::codePointBefore(text, end);
        if (!isNoise(c))
            break;
        end -= c > 0xFFFF ? 2 : 1;
    }
    if (end == text.size())
        return false;
    text.truncate(end);
    return true;
}

// Drops one trailing connector ("at", else "on"), alone or after a blank.
void dropConnector(QString &text)
{
    for (const QString &connector : { u"at"_qs, u"on"_qs }) {
        const qsizetype n = connector.size();
        if (text.size() < n || TextUtil::lowercased(text.right(n)) != connector)
            continue;
        if (text.size() == n) {
            text.clear();
            return;
        }
        if (text.at(text.size() - n - 1) == u' ') {
            text = TextUtil::trimmed(text.left(text.size() - n - 1));
            return;
        }
    }
}

// The text outside the date and time phrases, cleaned of verbs, punctuation and a connector.
QString mergedContent(QList<Range> ranges, const QString &text, ReminderLanguage language)
{
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range &a, const Range &b) { return a.location < b.location; });
    QString joined;
    qsizetype cursor = 0;
    for (const Range &range : std::as_const(ranges)) {
        const qsizetype location = std::clamp<qsizetype>(range.location, 0, text.size());
        if (cursor < location)
            joined += text.mid(cursor, location - cursor);
        const qsizetype end
            = std::min(text.size(), location + std::max<qsizetype>(range.length, 0));
        cursor = std::max(cursor, end);
    }
    if (cursor < text.size())
        joined += text.mid(cursor);

    QString content = TextUtil::trimmed(joined);
    while (dropLeadingVerb(content, language) || dropTrailingVerb(content, language)
           || dropLeadingNoise(content) || dropTrailingNoise(content)) { }
    dropConnector(content);
    content = TextUtil::trimmed(content);
    return content.isEmpty() ? text : content;
}

// A date without a time: 09:00 of its day, or the start of the day when there is no 09:00.
QDateTime normalizePureDate(const QDateTime &date, const Calendar &calendar)
{
    const QDateTime day = calendar.startOfDay(date);
    return calendar.bySettingTime(9, 0, 0, day).value_or(day);
}

QString textAfter(const DateDetection &detection, const QString &text)
{
    const qsizetype from
        = std::max<qsizetype>(detection.range.location, 0) + detection.range.length;
    return text.mid(std::min(text.size(), std::max<qsizetype>(from, 0)));
}

// Whether the date detector's own grammars (the text's and the English one) read a time, or a
// date, in a found text: noon words, hours in words, "at 8" and "tonight" are times that the
// phrase parser's patterns do not know.
bool grammarFinds(const QString &found, ReminderLanguage language, bool time)
{
    const QString lower = ComposedText::lowercasedKeepingOffsets(TextUtil::nfc(found));
    for (const auto l : { language, ReminderLanguage::english }) {
        const PatternDetection::CompiledGrammar &c = PatternDetection::compiledGrammar(l);
        if ((time ? c.timeAnywhere : c.dateAnywhere).firstMatch(lower))
            return true;
    }
    return false;
}

// A reminder verb that the phrase split ("remind me tonight at 9 to water the plants"): when the
// text before the phrase is a verb and that verb with the first word after the phrase is a
// longer one ("remind me" and "to"), the word goes with the verb.
QString withoutSplitVerb(const DateDetection &detection, const QString &text,
                         ReminderLanguage language)
{
    QString after = textAfter(detection, text);
    const QString before = TextUtil::trimmed(
        text.left(std::clamp<qsizetype>(detection.range.location, 0, text.size())));
    if (before.isEmpty() || ReminderParser::leadingVerbLength(before, language) != before.size())
        return after;
    const QString rest = TextUtil::withoutLeadingWhiteSpace(after);
    const QString joined = before + u' ' + rest;
    const qsizetype verb = ReminderParser::leadingVerbLength(joined, language);
    if (verb > before.size() + 1)
        return joined.mid(verb);
    return after;
}

} // namespace

std::optional<ParsedReminder> detect(const QString &text, const QDateTime &now,
                                     const Calendar &calendar, const DateDetecting &detector)
{
    const QString trimmed = TextUtil::trimmed(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    const ReminderLanguage language = ReminderLanguages::detect(trimmed);
    if (auto parsed = ReminderParser::parse(trimmed, now, language))
        return parsed;

    QList<DateDetection> detections = detector.detectDatesInLanguage(trimmed, now, language);
    if (detections.isEmpty())
        return std::nullopt;
    std::stable_sort(detections.begin(), detections.end(),
                     [](const DateDetection &a, const DateDetection &b) {
                         return a.range.location < b.range.location;
                     });

    // The time test takes the parser's own options, so "5 PM" and "15 uhr" are times here too.
    const IcuRegex::Regex &timeRegex = LanguageRules::of(language).phrase.timeRegex;
    const IcuRegex::Regex &dateRegex = foundDateRegex(language);
    QList<bool> hasTime, hasDate;
    for (const DateDetection &d : std::as_const(detections)) {
        hasTime.append(timeRegex.firstMatch(d.text).has_value()
                       || grammarFinds(d.text, language, true));
        hasDate.append(dateRegex.firstMatch(d.text).has_value()
                       || grammarFinds(d.text, language, false));
    }
    const auto contentAfter = [&](const DateDetection &d) {
        return ReminderParser::content(withoutSplitVerb(d, trimmed, language), trimmed, language);
    };

    // Pass 1: a date and a time in one detection.
    for (qsizetype i = 0; i < detections.size(); ++i) {
        if (hasTime[i] && hasDate[i])
            return ParsedReminder { detections[i].fireAt, contentAfter(detections[i]) };
    }

    // Pass 2: a time whose date stands before it, apart.
    for (qsizetype t = 0; t < detections.size(); ++t) {
        if (!hasTime[t] || hasDate[t])
            continue;
        const DateDetection &time = detections[t];
        const DateDetection *date = nullptr;
        for (qsizetype d = 0; d < detections.size(); ++d) {
            if (!hasTime[d] && detections[d].range.location < time.range.location)
                date = &detections[d];
        }
        if (date) {
            const Calendar::Components clock = calendar.components(time.fireAt);
            const QDateTime day = calendar.startOfDay(date->fireAt);
            if (const auto moment = calendar.bySettingTime(clock.hour, clock.minute, 0, day)) {
                return ParsedReminder {
                    *moment, mergedContent({ date->range, time.range }, trimmed, language)
                };
            }
        }
        return ParsedReminder { time.fireAt, contentAfter(time) };
    }

    // Pass 3: a date without a time.
    for (qsizetype i = 0; i < detections.size(); ++i) {
        if (!hasTime[i])
            return ParsedReminder { normalizePureDate(detections[i].fireAt, calendar),
                                    contentAfter(detections[i]) };
    }
    return std::nullopt;
}

} // namespace ReminderDetector
