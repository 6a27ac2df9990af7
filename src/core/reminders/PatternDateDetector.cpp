#include "reminders/PatternDateDetector.h"

#include "reminders/DateGrammar.h"
#include "reminders/ReminderLanguage.h"
#include "reminders/ReminderParser.h"
#include "reminders/TimeResolution.h"
#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>

using namespace DateGrammar;

namespace {

bool isLetterOrMark(char32_t c)
{
    return u_isalpha(UChar32(c)) || (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK);
}

bool isDigit(char32_t c)
{
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

char32_t codePointAt(const QString &text, qsizetype i, qsizetype *width = nullptr)
{
    char32_t c = text.at(i).unicode();
    qsizetype w = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        w = 2;
    }
    if (width)
        *width = w;
    return c;
}

char32_t codePointBefore(const QString &text, qsizetype i)
{
    if (i <= 0)
        return 0;
    const char16_t unit = text.at(i - 1).unicode();
    if (QChar::isLowSurrogate(unit) && i >= 2 && text.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 2).unicode(), unit);
    return unit;
}

// ---- Building the expressions of a grammar ---------------------------------------------------

QString escapedWord(const QString &word, bool latin)
{
    static const QString special = uR"(\^$.|?*+()[]{})"_qs;
    QString out;
    for (const QChar ch : word) {
        if (ch == u' ') {
            out += latin ? uR"(\s+)"_qs : uR"(\s*)"_qs;
            continue;
        }
        if (special.contains(ch))
            out += u'\\';
        out += ch;
    }
    return out;
}

// Longest words first, since ICU takes the first alternative that fits. A look-ahead on the
// first characters lets a position where none of the words can begin fail at once instead of
// trying every word.
QString alternation(QStringList words, bool latin)
{
    words.removeDuplicates();
    words.removeAll(QString());
    if (words.isEmpty())
        return uR"((?!))"_qs;
    std::stable_sort(words.begin(), words.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList parts;
    QString firsts;
    for (const QString &word : std::as_const(words)) {
        parts.append(escapedWord(word, latin));
        const QString first = word.left(QChar::isHighSurrogate(word.at(0).unicode()) ? 2 : 1);
        if (!firsts.contains(first))
            firsts += first;
    }
    QString set;
    for (const QChar ch : firsts) {
        if (QStringView(u"\\^-[]&").contains(ch))
            set += u'\\';
        set += ch;
    }
    return u"(?=["_qs + set + u"])(?:"_qs + parts.join(u'|') + u')';
}

QString formsAlternation(const QStringList &forms)
{
    if (forms.isEmpty())
        return uR"((?!))"_qs;
    return u"(?:"_qs + forms.join(u'|') + u')';
}

template <typename T> QStringList wordsOf(const QList<T> &entries)
{
    QStringList words;
    for (const T &entry : entries)
        words.append(entry.word);
    return words;
}

// The key a matched phrase is looked up with: composed, lower-cased in Latin script, blanks run
// together (Latin) or dropped (CJK, where "내일모레" is "내일 모레").
QString folded(const QString &text, bool latin)
{
    const QString source = TextUtil::nfc(latin ? TextUtil::lowercased(text) : text);
    QString out;
    bool pendingBlank = false;
    for (qsizetype i = 0; i < source.size();) {
        qsizetype width = 1;
        const char32_t c = codePointAt(source, i, &width);
        if (TextUtil::isWhitespaceOrNewline(c)) {
            pendingBlank = true;
        } else {
            if (pendingBlank && latin && !out.isEmpty())
                out += u' ';
            pendingBlank = false;
            out += QStringView(source).mid(i, width);
        }
        i += width;
    }
    return out;
}

struct CompiledGrammar {
    const Grammar *grammar = nullptr;
    IcuRegex::Regex phrase; // groups: 1 date, 2 time | 3 time, 4 date
    IcuRegex::Regex weekday; // a whole weekday phrase; groups prefix, name, suffix
    IcuRegex::Regex yearMonthDay; // a whole numeric date
    IcuRegex::Regex monthName;
    IcuRegex::Regex timeCore;
    IcuRegex::Regex periodBefore;
    IcuRegex::Regex periodAfter;
    QHash<QString, int> dayWords;
    QHash<QString, int> weekdays;
    QHash<QString, int> months;
    QHash<QString, WeekMarker> markers;
    QHash<QString, PeriodRule> periods;
    QStringList halfBefore;
    QStringList halfAfter;
    // What a phrase can begin with besides a digit: the words that can start one, by their first
    // word (Latin script); the words themselves and weekday markers followed by a weekday (CJK).
    QHash<QString, QStringList> starts;
    QSet<char32_t> firstCharacters; // CJK: of the words below
    QStringList startWords;
    QStringList weekdayMarkers;
    QStringList weekdayNames;
    QSet<char32_t> guard; // may not stand right before a weekday without a marker
};

// The first word at `from` (its letters, Latin script) or its first character.
QString startToken(const QString &text, qsizetype from, bool latin)
{
    qsizetype width = 1;
    const char32_t first = codePointAt(text, from, &width);
    if (!latin || !isLetterOrMark(first))
        return text.mid(from, width);
    qsizetype end = from + width;
    while (end < text.size()) {
        const char32_t c = codePointAt(text, end, &width);
        if (!isLetterOrMark(c))
            break;
        end += width;
    }
    return text.mid(from, end - from);
}

CompiledGrammar compile(const Grammar &g)
{
    CompiledGrammar c;
    c.grammar = &g;
    const bool latin = g.latin;
    // The grammars are written in lower case and searched in a lower-cased copy of the text,
    // which is much faster than case-insensitive matching.
    const unsigned options = IcuRegex::NoOptions;

    const QString wordStart = latin ? uR"((?<![\p{L}\p{N}]))"_qs : QString();
    const QString wordEnd = latin ? uR"((?![\p{L}\p{N}]))"_qs : QString();
    // Tested for a digit first: the look-behind is dearer than the digit test.
    const QString numberStart = uR"((?=\d)(?<!\p{N}))"_qs;
    // A day number is no day when a clock time goes on from it ("June 15:30").
    const QString dateEnd = latin ? uR"((?![\p{L}\p{N}]|[:：]\p{N}))"_qs : QString();

    const QString months = alternation(wordsOf(g.months), latin);
    QStringList monthDayForms;
    for (QString form : g.monthDayForms) {
        const bool digitFirst = form.startsWith(u"%D"_qs) || form.startsWith(uR"(\d)"_qs);
        form.replace(u"%M"_qs, months).replace(u"%D"_qs, uR"(\d{1,2})"_qs);
        monthDayForms.append(digitFirst ? numberStart + form : form);
    }

    const QString allWeekdays
        = alternation(wordsOf(g.weekdays) + wordsOf(g.weekdaysAfterMarker), latin);
    const QString prefixes = alternation(wordsOf(g.weekdayPrefixes), latin);
    const QString suffixes = alternation(wordsOf(g.weekdaySuffixes), latin);
    const QString prefixGap = latin ? uR"(\s+)"_qs : uR"(\s*)"_qs;
    const QString suffix
        = g.weekdaySuffixes.isEmpty() ? QString() : uR"((?:\s+)"_qs + suffixes + u")?"_qs;

    QStringList dateForms;
    dateForms.append(alternation(wordsOf(g.dayWords), latin));
    if (!g.weekdayPrefixes.isEmpty())
        dateForms.append(prefixes + prefixGap + allWeekdays + suffix);
    dateForms.append(alternation(wordsOf(g.weekdays), latin) + suffix);
    if (!g.yearMonthDay.isEmpty())
        dateForms.append(numberStart + u"(?:"_qs + g.yearMonthDay + u')');
    dateForms += monthDayForms;
    const QString date = wordStart + formsAlternation(dateForms) + dateEnd;

    const QString core = formsAlternation(g.timeForms);
    const QString coreBounded = latin ? core + wordEnd : numberStart + core + uR"((?!\p{N}))"_qs;
    const QString before = g.periodsBefore.isEmpty()
        ? QString()
        : u"(?:"_qs + alternation(wordsOf(g.periodsBefore), latin) + wordEnd + uR"(\s*)?)"_qs;
    const QString after = g.periodsAfter.isEmpty()
        ? QString()
        : uR"((?:\s*)"_qs + alternation(wordsOf(g.periodsAfter), latin) + wordEnd + u")?"_qs;
    const QString connector
        = g.connectors.isEmpty() ? QString() : alternation(g.connectors, latin) + uR"(\s+)"_qs;
    QStringList timeForms;
    timeForms.append(before + (connector.isEmpty() ? QString() : u"(?:"_qs + connector + u")?"_qs)
                     + coreBounded + after);
    if (!g.bareHour.isEmpty()) {
        // A plain number is a time only with a connector before it or a period word after it.
        const QString bare = g.bareHour + wordEnd;
        if (!connector.isEmpty())
            timeForms.append(before + connector + bare + after);
        if (!g.periodsAfter.isEmpty())
            timeForms.append(bare + uR"(\s*)"_qs + alternation(wordsOf(g.periodsAfter), latin)
                             + wordEnd);
    }
    const QString time = wordStart + formsAlternation(timeForms);

    const QString timeDateJoin = g.timeDateJoin.isEmpty() ? uR"((?!))"_qs : g.timeDateJoin;
    const QString phrase = u"("_qs + date + u")(?:(?:"_qs + g.dateTimeJoin + u")("_qs + time
        + u"))?|("_qs + time + u")(?:(?:"_qs + timeDateJoin + u")("_qs + date + u"))?"_qs;
    c.phrase = IcuRegex::Regex(phrase, options);

    c.weekday = IcuRegex::Regex(u"^(?:("_qs + prefixes + u')' + prefixGap + u")?("_qs + allWeekdays
                                    + uR"()(?:\s+()"_qs + suffixes + u"))?$"_qs,
                                options);
    if (!g.yearMonthDay.isEmpty())
        c.yearMonthDay = IcuRegex::Regex(u"^(?:"_qs + g.yearMonthDay + u")$"_qs, options);
    if (!g.months.isEmpty())
        c.monthName = IcuRegex::Regex(months, options);
    QStringList cores = g.timeForms;
    if (!g.bareHour.isEmpty())
        cores.append(g.bareHour);
    c.timeCore = IcuRegex::Regex(formsAlternation(cores), options);
    c.periodBefore = IcuRegex::Regex(alternation(wordsOf(g.periodsBefore), latin), options);
    c.periodAfter = IcuRegex::Regex(alternation(wordsOf(g.periodsAfter), latin), options);

    for (const Word &w : g.dayWords)
        c.dayWords.insert(folded(w.word, latin), w.value);
    for (const Word &w : g.weekdays + g.weekdaysAfterMarker)
        c.weekdays.insert(folded(w.word, latin), w.value);
    for (const Word &w : g.months)
        c.months.insert(folded(w.word, latin), w.value);
    for (const Marker &m : g.weekdayPrefixes + g.weekdaySuffixes)
        c.markers.insert(folded(m.word, latin), m.kind);
    for (const Period &p : g.periodsBefore + g.periodsAfter)
        c.periods.insert(folded(p.word, latin), p.rule);
    for (const QString &w : g.halfBefore)
        c.halfBefore.append(folded(w, latin));
    for (const QString &w : g.halfAfter)
        c.halfAfter.append(folded(w, latin));

    if (latin) {
        const QStringList startWords = wordsOf(g.dayWords) + wordsOf(g.weekdays)
            + wordsOf(g.weekdaysAfterMarker) + wordsOf(g.weekdayPrefixes) + wordsOf(g.months)
            + wordsOf(g.periodsBefore) + g.connectors + g.halfBefore + g.timeWords;
        for (const QString &word : startWords) {
            if (!word.isEmpty())
                c.starts[startToken(word, 0, latin)].append(word);
        }
    } else {
        c.startWords = wordsOf(g.dayWords) + wordsOf(g.weekdays) + wordsOf(g.periodsBefore);
        c.weekdayMarkers = wordsOf(g.weekdayPrefixes);
        for (const QString &word : c.startWords + c.weekdayMarkers) {
            if (!word.isEmpty())
                c.firstCharacters.insert(codePointAt(word, 0));
        }
    }
    c.weekdayNames = wordsOf(g.weekdays);
    for (const char32_t ch : g.weekdayGuard.toUcs4())
        c.guard.insert(ch);
    return c;
}

template <const Grammar &(*family)()> const CompiledGrammar &compiledFamily()
{
    static const CompiledGrammar compiled = compile(family());
    return compiled;
}

const CompiledGrammar &compiledGrammar(ReminderLanguage language)
{
    switch (language) {
    case ReminderLanguage::chinese:
        return compiledFamily<&DateGrammar::chinese>();
    case ReminderLanguage::english:
        return compiledFamily<&DateGrammar::english>();
    case ReminderLanguage::japanese:
        return compiledFamily<&DateGrammar::japanese>();
    case ReminderLanguage::korean:
        return compiledFamily<&DateGrammar::korean>();
    case ReminderLanguage::german:
        return compiledFamily<&DateGrammar::german>();
    case ReminderLanguage::french:
        return compiledFamily<&DateGrammar::french>();
    case ReminderLanguage::spanish:
        return compiledFamily<&DateGrammar::spanish>();
    case ReminderLanguage::danish:
    case ReminderLanguage::norwegian:
    case ReminderLanguage::swedish:
        return compiledFamily<&DateGrammar::scandinavian>();
    case ReminderLanguage::dutch:
        return compiledFamily<&DateGrammar::dutch>();
    case ReminderLanguage::italian:
        return compiledFamily<&DateGrammar::italian>();
    case ReminderLanguage::portuguese:
        return compiledFamily<&DateGrammar::portuguese>();
    }
    return compiledFamily<&DateGrammar::english>();
}

// ---- Reading what was matched ----------------------------------------------------------------

// The decimal numbers written in text[from, to), digits of any script.
QList<int> numbersIn(const QString &text, qsizetype from, qsizetype to)
{
    QList<int> numbers;
    bool inNumber = false;
    int value = 0;
    for (qsizetype i = from; i < to;) {
        qsizetype width = 1;
        const char32_t c = codePointAt(text, i, &width);
        if (isDigit(c)) {
            value = std::min(value * 10 + int(u_charDigitValue(UChar32(c))), 1'000'000);
            inNumber = true;
        } else if (inNumber) {
            numbers.append(value);
            value = 0;
            inNumber = false;
        }
        i += width;
    }
    if (inNumber)
        numbers.append(value);
    return numbers;
}

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int dayOffset = 0;
};

TimeOfDay applyPeriod(int hour, int minute, PeriodRule rule)
{
    const auto time = ReminderParser::applyPeriodRule(rule, hour, minute);
    return { int(time.hour), int(time.minute), int(time.dayOffset) };
}

bool containsAny(const QString &text, const QStringList &words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const QString &w) { return text.contains(w); });
}

// The time in text[from, to): its hour, minute and the day it moves on to; nothing when the
// clock has no such time ("25:99", "halb 0").
std::optional<TimeOfDay> readTime(const CompiledGrammar &c, const QString &text, qsizetype from,
                                  qsizetype to)
{
    const Grammar &g = *c.grammar;
    const auto core = c.timeCore.firstMatch(text, from, to);
    if (!core)
        return std::nullopt;
    const QString coreText = folded(core->captured(text), g.latin);
    const QList<int> numbers = numbersIn(text, core->start(), core->end());
    if (numbers.isEmpty())
        return std::nullopt;

    int hour = numbers[0];
    int minute = numbers.size() > 1 ? numbers[1] : 0;
    const bool halfBefore = std::any_of(c.halfBefore.begin(), c.halfBefore.end(),
                                        [&](const QString &w) { return coreText.startsWith(w); });
    if (halfBefore) {
        hour -= 1;
        minute = 30;
    } else if (numbers.size() < 2 && containsAny(coreText, c.halfAfter)) {
        minute = 30;
    }

    // An hour off the clock ("halb 0" is hour -1) stays off it: no part-of-day word may move
    // it back onto the clock.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    TimeOfDay result { hour, minute, 0 };
    if (g.meridiem) {
        if (coreText.contains(u'p')) {
            if (result.hour < 12)
                result.hour += 12;
        } else if (coreText.contains(u'a') && result.hour == 12) {
            result.hour = 0;
        }
    } else {
        std::optional<PeriodRule> rule;
        if (const auto m = c.periodBefore.firstMatch(text, from, core->start()))
            rule = c.periods.value(folded(m->captured(text), g.latin), PeriodRule::keep);
        else if (const auto m = c.periodAfter.firstMatch(text, core->end(), to))
            rule = c.periods.value(folded(m->captured(text), g.latin), PeriodRule::keep);
        // A part-of-day word applies to a colon time as well; without one a colon time stays
        // as written and any other hour takes the bare-hour rule.
        if (rule)
            result = applyPeriod(hour, minute, *rule);
        else if (!coreText.contains(u':') && !coreText.contains(u'：'))
            result = applyPeriod(hour, minute, PeriodRule::bareHour);
    }
    if (result.hour < 0 || result.hour > 23 || result.minute < 0 || result.minute > 59)
        return std::nullopt;
    return result;
}

std::optional<QDateTime> weekdayDate(int weekday, WeekMarker marker, const QDateTime &today,
                                     const Calendar &calendar)
{
    const int todayWeekday = calendar.components(today).weekday;
    int days = 0;
    if (marker == WeekMarker::nextWeek || marker == WeekMarker::previousWeek) {
        // Weeks start on Monday: days since Monday, for today and for the day named.
        const int sinceMonday = (todayWeekday + 5) % 7;
        const int targetSinceMonday = (weekday + 5) % 7;
        days = (marker == WeekMarker::nextWeek ? 7 : -7) - sinceMonday + targetSinceMonday;
    } else {
        days = (weekday - todayWeekday + 7) % 7;
        if (days == 0 && marker == WeekMarker::coming)
            days = 7;
    }
    return calendar.addingDays(days, today);
}

// A month and day without a year: this year's, or next year's once this year's has passed.
std::optional<QDateTime> monthDayDate(int month, int day, const QDateTime &today,
                                      const Calendar &calendar)
{
    const int year = calendar.components(today).year;
    const auto candidate = calendar.fromComponents(year, month, day);
    if (!candidate)
        return std::nullopt;
    if (*candidate < today)
        return calendar.fromComponents(year + 1, month, day);
    return candidate;
}

// The day (its start) that text[from, to) names, nothing when there is no such day.
std::optional<QDateTime> readDate(const CompiledGrammar &c, const QString &text, qsizetype from,
                                  qsizetype to, const QDateTime &today, const Calendar &calendar)
{
    const Grammar &g = *c.grammar;
    const QString span = text.mid(from, to - from);

    const auto dayWord = c.dayWords.constFind(folded(span, g.latin));
    if (dayWord != c.dayWords.constEnd())
        return calendar.addingDays(*dayWord, today);

    if (const auto m = c.weekday.firstMatch(span)) {
        const int weekday = c.weekdays.value(folded(m->captured(span, 2), g.latin), 0);
        WeekMarker marker = WeekMarker::none;
        if (m->hasGroup(1))
            marker = c.markers.value(folded(m->captured(span, 1), g.latin), WeekMarker::none);
        else if (m->hasGroup(3))
            marker = c.markers.value(folded(m->captured(span, 3), g.latin), WeekMarker::none);
        if (weekday >= 1 && weekday <= 7)
            return weekdayDate(weekday, marker, today, calendar);
        return std::nullopt;
    }

    const QList<int> numbers = numbersIn(span, 0, span.size());
    if (c.yearMonthDay.isValid() && c.yearMonthDay.matches(span)) {
        if (numbers.size() < 3)
            return std::nullopt;
        return calendar.fromComponents(numbers[0], numbers[1], numbers[2]);
    }

    if (numbers.isEmpty())
        return std::nullopt;
    if (g.months.isEmpty()) {
        // Month and day written with digits (CJK).
        if (numbers.size() < 2)
            return std::nullopt;
        return monthDayDate(numbers[0], numbers[1], today, calendar);
    }
    const auto name = c.monthName.firstMatch(span);
    if (!name)
        return std::nullopt;
    const int month = c.months.value(folded(name->captured(span), g.latin), 0);
    if (month == 0)
        return std::nullopt;
    return monthDayDate(month, numbers[0], today, calendar);
}

struct Found {
    qsizetype start = 0;
    qsizetype end = 0;
    QDateTime fireAt;
};

struct Span {
    qsizetype start = -1;
    qsizetype end = -1;
    bool isSet() const { return start >= 0; }
};

// The end of `word` written at `at`, or -1 when it is not there. A blank in the word stands for
// white space, any amount of it in CJK (none included) and at least one character of it in
// Latin script, where the word must also end where a word ends.
qsizetype wordEndAt(const QString &text, qsizetype at, const QString &word, bool latin)
{
    qsizetype i = at;
    for (const QChar ch : word) {
        if (ch == u' ') {
            const qsizetype blanks = i;
            while (i < text.size() && TextUtil::isWhitespaceOrNewline(text.at(i).unicode()))
                ++i;
            if (latin && i == blanks)
                return -1;
            continue;
        }
        if (i >= text.size() || text.at(i) != ch)
            return -1;
        ++i;
    }
    if (latin && i < text.size() && isLetterOrMark(codePointAt(text, i)))
        return -1;
    return i;
}

// Whether a phrase may begin at `at`, where no digit stands: the phrase expression is tried
// only where this holds, since trying it costs far more than these tests.
bool mayStartAt(const CompiledGrammar &c, const QString &text, qsizetype at, char32_t previous)
{
    const Grammar &g = *c.grammar;
    if (g.latin) {
        if (isLetterOrMark(previous) || isDigit(previous))
            return false;
        const auto words = c.starts.constFind(startToken(text, at, true));
        if (words == c.starts.constEnd())
            return false;
        return std::any_of(words->begin(), words->end(),
                           [&](const QString &w) { return wordEndAt(text, at, w, true) >= 0; });
    }
    if (!c.firstCharacters.contains(codePointAt(text, at)))
        return false;
    const auto weekdayAt = [&](qsizetype i) {
        return std::any_of(c.weekdayNames.begin(), c.weekdayNames.end(),
                           [&](const QString &w) { return wordEndAt(text, i, w, false) >= 0; });
    };
    // "一周一次" (once a week) holds no Monday.
    if (c.guard.contains(previous) && weekdayAt(at))
        return false;
    for (const QString &word : c.startWords) {
        if (wordEndAt(text, at, word, false) >= 0)
            return true;
    }
    for (const QString &marker : c.weekdayMarkers) {
        qsizetype end = wordEndAt(text, at, marker, false);
        if (end < 0)
            continue;
        while (end < text.size() && TextUtil::isWhitespaceOrNewline(text.at(end).unicode()))
            ++end;
        if (weekdayAt(end))
            return true;
    }
    return false;
}

// `text` is lower-cased; `original` is the same text as written, for the time pattern.
void detectWith(const CompiledGrammar &c, const QString &text, const QString &original,
                const IcuRegex::Regex &timeSeen, const QDateTime &today, const Calendar &calendar,
                QList<Found> &found)
{
    const Grammar &g = *c.grammar;
    qsizetype from = 0;
    while (from < text.size()) {
        // A phrase begins where a number or one of the grammar's words begins.
        const qsizetype at = from;
        qsizetype width = 1;
        const char32_t first = codePointAt(text, at, &width);
        from += width;
        const char32_t previous = codePointBefore(text, at);
        if (isDigit(first)) {
            if (isDigit(previous) || (g.latin && isLetterOrMark(previous)))
                continue;
        } else if (!mayStartAt(c, text, at, previous)) {
            continue;
        }
        const auto match = c.phrase.firstMatch(text, at, -1, true);
        if (!match)
            continue;
        const IcuRegex::Match &m = *match;
        from = std::max(from, m.end());
        Span date, time;
        if (m.hasGroup(1)) {
            date = { m.start(1), m.end(1) };
            if (m.hasGroup(2))
                time = { m.start(2), m.end(2) };
        } else if (m.hasGroup(3)) {
            time = { m.start(3), m.end(3) };
            if (m.hasGroup(4))
                date = { m.start(4), m.end(4) };
        }

        std::optional<QDateTime> day;
        if (date.isSet())
            day = readDate(c, text, date.start, date.end, today, calendar);
        std::optional<TimeOfDay> clock;
        // Only what the text's own time pattern sees is a time (this matters for the English
        // grammar on texts of other languages).
        if (time.isSet() && timeSeen.firstMatch(original, time.start, time.end))
            clock = readTime(c, text, time.start, time.end);

        if (clock) {
            const QDateTime base = day.value_or(today);
            auto moment = calendar.bySettingTime(clock->hour, clock->minute, 0, base);
            if (moment && clock->dayOffset != 0)
                moment = calendar.addingDays(clock->dayOffset, *moment);
            if (!moment)
                continue;
            if (day)
                found.append({ m.start(), m.end(), *moment });
            else
                found.append({ time.start, time.end, *moment });
        } else if (day) {
            // A date alone means 09:00 of that day.
            const QDateTime moment = calendar.bySettingTime(9, 0, 0, *day).value_or(*day);
            found.append({ date.start, date.end, moment });
        }
    }
}

// Simple (one-to-one) lower-casing, which keeps every UTF-16 offset.
QString lowercasedKeepingOffsets(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        char32_t c = out.at(i).unicode();
        const bool pair
            = QChar::isHighSurrogate(c) && i + 1 < out.size() && out.at(i + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(out.at(i), out.at(i + 1));
        const char32_t lower = char32_t(u_tolower(UChar32(c)));
        if (lower != c && QChar::requiresSurrogates(lower) == pair) {
            if (pair) {
                out[i] = QChar(QChar::highSurrogate(lower));
                out[i + 1] = QChar(QChar::lowSurrogate(lower));
            } else {
                out[i] = QChar(char16_t(lower));
            }
        }
        if (pair)
            ++i;
    }
    return out;
}

// ---- Canonical composition with a way back to the caller's offsets ---------------------------

class ComposedText {
    using Mark = std::pair<qsizetype, qsizetype>; // (composed offset, original offset)

public:
    explicit ComposedText(const QString &original)
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
        const icu::UnicodeString source(false, reinterpret_cast<const UChar *>(original.utf16()),
                                        int32_t(original.size()));
        if (U_FAILURE(status) || nfc->isNormalized(source, status) || U_FAILURE(status)) {
            m_text = original;
            return;
        }
        // Compose segment by segment, cut where composition cannot reach across, and remember
        // where each segment began on both sides.
        qsizetype segmentStart = 0;
        auto flush = [&](qsizetype end) {
            if (end <= segmentStart)
                return;
            m_marks.append({ m_text.size(), segmentStart });
            m_text += TextUtil::nfc(original.mid(segmentStart, end - segmentStart));
            segmentStart = end;
        };
        for (qsizetype i = 0; i < original.size();) {
            qsizetype width = 1;
            const char32_t c = codePointAt(original, i, &width);
            if (i > segmentStart && nfc->hasBoundaryBefore(UChar32(c)))
                flush(i);
            i += width;
        }
        flush(original.size());
        m_marks.append({ m_text.size(), original.size() });
    }

    const QString &text() const { return m_text; }

    // The caller's offset at or before (for a start) or at or after (for an end) a composed one.
    qsizetype originalStart(qsizetype composed) const
    {
        if (m_marks.isEmpty())
            return composed;
        const auto after = std::upper_bound(m_marks.begin(), m_marks.end(), composed,
                                            [](qsizetype c, const Mark &m) { return c < m.first; });
        return after == m_marks.begin() ? 0 : std::prev(after)->second;
    }
    qsizetype originalEnd(qsizetype composed) const
    {
        if (m_marks.isEmpty())
            return composed;
        const auto at = std::lower_bound(m_marks.begin(), m_marks.end(), composed,
                                         [](const Mark &m, qsizetype c) { return m.first < c; });
        return at == m_marks.end() ? m_marks.last().second : at->second;
    }

private:
    QString m_text;
    QList<Mark> m_marks; // ascending
};

} // namespace

PatternDateDetector::PatternDateDetector()
    : m_calendar(Calendar::current())
{
}

PatternDateDetector::PatternDateDetector(Calendar calendar)
    : m_calendar(std::move(calendar))
{
}

QList<DateDetection> PatternDateDetector::detectDates(const QString &text,
                                                      const QDateTime &now) const
{
    return detectDatesInLanguage(text, now, ReminderLanguages::detect(text));
}

QList<DateDetection> PatternDateDetector::detectDatesInLanguage(const QString &text,
                                                                const QDateTime &now,
                                                                ReminderLanguage language) const
{
    if (text.isEmpty() || !now.isValid())
        return {};
    const ComposedText composed(text);
    const QString searched = lowercasedKeepingOffsets(composed.text());

    const IcuRegex::Regex timeSeen(ReminderParser::timePattern(language),
                                   ReminderParser::patternOptions(language));
    const QDateTime today = m_calendar.startOfDay(now);

    // The text's own grammar first, so that it wins where the English one finds the same.
    QList<Found> found;
    const CompiledGrammar &own = compiledGrammar(language);
    detectWith(own, searched, composed.text(), timeSeen, today, m_calendar, found);
    const CompiledGrammar &english = compiledGrammar(ReminderLanguage::english);
    if (&english != &own)
        detectWith(english, searched, composed.text(), timeSeen, today, m_calendar, found);

    // Earliest first, then the longest; a detection that overlaps one already taken goes.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.end - a.start > b.end - b.start;
    });
    QList<DateDetection> detections;
    qsizetype taken = 0;
    for (const Found &f : std::as_const(found)) {
        if (f.start < taken || f.end <= f.start)
            continue;
        taken = f.end;
        const qsizetype location = composed.originalStart(f.start);
        const qsizetype length = composed.originalEnd(f.end) - location;
        detections.append({ f.fireAt, { location, length }, text.mid(location, length) });
    }
    return detections;
}
