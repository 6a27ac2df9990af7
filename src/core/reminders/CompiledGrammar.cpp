#include "reminders/CompiledGrammar.h"

#include "text/TextUtil.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace PatternDetection {

namespace {

using namespace LanguageRules;

// ---- Building the expressions of a grammar ----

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

// ---- Times of day as people say them ----

// The hour of a word time: digits or one of the hour words, then the language's guard.
QString hourAlternation(const DetectorGrammar &g)
{
    QStringList words;
    for (const NamedNumber &hour : g.hourWords)
        words.append(hour.name);
    const QString alternatives = words.isEmpty() ? QString() : u'|' + alternation(words, g.latin);
    // Digits that a minute follows are the digit forms' ("klokken 14:30").
    return uR"((?:(?<!\p{N})\d{1,2}(?!\p{N}|[:.：]\p{N}))"_qs + alternatives + u')'
        + g.hourWordGuard;
}

// Noon words and the word times, as one expression without groups.
QString everydayCoreOf(const DetectorGrammar &g, const QString &wordEnd)
{
    QStringList forms;
    if (!g.namedTimes.isEmpty())
        forms.append(alternation(wordsOf(g.namedTimes), g.latin));
    // The forms that begin with the hour share one alternation of the hour words: trying those
    // words once for every form would cost more than all the rest.
    const QString hour = hourAlternation(g);
    QStringList afterHour;
    for (const WordTime &w : g.wordTimes) {
        if (w.form.startsWith(u"%H"_qs))
            afterHour.append(w.form.mid(2).replace(u"%H"_qs, hour));
        else
            forms.append(QString(w.form).replace(u"%H"_qs, hour));
    }
    if (!afterHour.isEmpty())
        forms.append(hour + formsAlternation(afterHour));
    return formsAlternation(forms) + wordEnd;
}

// A date with a part-of-day word after it, or a word for both: with groups date, part and word
// (`grouped`), or without any.
QString dayPartForm(const DetectorGrammar &g, const QString &date, const QString &wordEnd,
                    bool grouped)
{
    const QString open = grouped ? u"("_qs : u"(?:"_qs;
    const QString gap = g.latin ? uR"(\s+)"_qs : uR"(\s*)"_qs;
    return u"(?:"_qs + open + date + u')' + gap + open
        + alternation(wordsOf(g.partsAfterDay), g.latin) + wordEnd + u")|"_qs + open
        + alternation(wordsOf(g.dayParts), g.latin) + wordEnd + u"))"_qs;
}

QString dayPartOf(const DetectorGrammar &g, const QString &date, const QString &wordEnd)
{
    return dayPartForm(g, date, wordEnd, true);
}

QString dayPartWithoutGroups(const DetectorGrammar &g, const QString &date, const QString &wordEnd)
{
    return dayPartForm(g, date, wordEnd, false);
}

// The words with which a time of day of these kinds can begin.
QStringList everydayStartWords(const DetectorGrammar &g)
{
    QStringList words = wordsOf(g.namedTimes) + wordsOf(g.dayParts);
    for (const NamedNumber &hour : g.hourWords)
        words.append(hour.name);
    for (const WordTime &w : g.wordTimes) {
        if (!w.form.isEmpty() && w.form.at(0).isLetter())
            words.append(startToken(w.form, 0, g.latin));
    }
    return words;
}

void compileEverydayTime(CompiledGrammar &c, const DetectorGrammar &g, const QString &wordEnd)
{
    const bool latin = g.latin;
    const QString wordStart = latin ? uR"((?<![\p{L}\p{N}]))"_qs : QString();
    c.everydayCore = IcuRegex::Regex(wordStart + everydayCoreOf(g, wordEnd));
    const QString hour = hourAlternation(g);
    for (const WordTime &w : g.wordTimes) {
        c.wordTimeForms.append(
            { IcuRegex::Regex(u"^(?:"_qs + QString(w.form).replace(u"%H"_qs, hour) + u")$"_qs),
              w });
    }
    QStringList hourWords;
    for (const NamedNumber &h : g.hourWords) {
        hourWords.append(h.name);
        c.hourWords.insert(foldedKey(h.name, latin), h.number);
    }
    c.hourWord
        = IcuRegex::Regex(uR"(\d{1,2}|)"_qs + wordStart + alternation(hourWords, latin) + wordEnd);
    for (const NamedTime &t : g.namedTimes)
        c.namedTimes.insert(foldedKey(t.word, latin), t);
    for (const DayPart &p : g.dayParts)
        c.dayParts.insert(foldedKey(p.word, latin), p);
    for (const DayPart &p : g.partsAfterDay)
        c.partsAfterDay.insert(foldedKey(p.word, latin), p);
    for (const QString &word : wordsOf(g.dayParts) + wordsOf(g.partsAfterDay))
        c.dayPartStems.append(word.section(u' ', 0, 0));
    c.dayPartStems.removeDuplicates();
}

// The dates of everyday phrasing, each form a whole date: a day and month written with digits,
// a relative month with a day, a day of the month alone.
struct EverydayDateForms {
    QStringList numeric;
    QStringList relativeMonth;
    QStringList dayOfMonth;
};

EverydayDateForms everydayDateForms(const DetectorGrammar &g, const QString &months,
                                    const QString &numberStart)
{
    EverydayDateForms forms;
    const bool latin = g.latin;
    if (!g.numericDate.isEmpty()) {
        // Not the end of a longer run of numbers ("1.25.6.", "10/12/5"), nor a label's number.
        const QString labels = g.numberLabels.isEmpty()
            ? QString()
            : u"(?<!"_qs + alternation(g.numberLabels, latin) + uR"(\s{1,3}))"_qs;
        forms.numeric.append(numberStart + uR"((?<!\p{N}[.,/:\-]))"_qs + labels + u"(?:"_qs
                             + g.numericDate + u')');
    }
    const QString relative = alternation(wordsOf(g.relativeMonths), latin);
    const auto filled = [&](QString form) {
        return form.replace(u"%R"_qs, relative)
            .replace(u"%M"_qs, months)
            .replace(u"%D"_qs, uR"(\d{1,2})"_qs);
    };
    if (!g.relativeMonths.isEmpty()) {
        for (const QString &form : g.relativeMonthForms)
            forms.relativeMonth.append(filled(form));
    }
    // A day alone is not the start of a date written with digits ("el 12/05/2026").
    for (const QString &form : g.dayOfMonthForms)
        forms.dayOfMonth.append(filled(form) + uR"((?![/.\-:]?\d))"_qs);
    return forms;
}

// The words a form can begin with, from `at`: its first word ("the" of "the %Dth"), each first
// word of a leading "(?:a|b)", and past an optional one ("(?:no\s+)?dia") the word after it.
void addLeadingWords(const QString &form, qsizetype at, QStringList &words)
{
    const auto wordAt = [&](qsizetype from) {
        qsizetype end = from;
        while (end < form.size() && form.at(end).isLetter())
            ++end;
        return form.mid(from, end - from);
    };
    if (!QStringView(form).mid(at).startsWith(u"(?:")) {
        if (const QString word = wordAt(at); !word.isEmpty())
            words.append(word);
        return;
    }
    const qsizetype close = form.indexOf(u')', at);
    if (close < 0)
        return;
    qsizetype from = at + 3;
    while (from < close) {
        if (const QString word = wordAt(from); !word.isEmpty())
            words.append(word);
        const qsizetype bar = form.indexOf(u'|', from);
        from = bar < 0 || bar > close ? close : bar + 1;
    }
    if (close + 1 < form.size() && form.at(close + 1) == u'?')
        addLeadingWords(form, close + 2, words);
}

// The words that the forms begin with: a form may start a phrase there.
QStringList leadingWords(const QStringList &forms)
{
    QStringList words;
    for (const QString &form : forms)
        addLeadingWords(form, 0, words);
    return words;
}

CompiledGrammar compile(const DetectorGrammar &g)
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
    const EverydayDateForms everyday = everydayDateForms(g, months, numberStart);
    dateForms += everyday.numeric;
    dateForms += everyday.relativeMonth;
    dateForms += monthDayForms;
    dateForms += everyday.dayOfMonth;
    const QString date = wordStart + formsAlternation(dateForms) + dateEnd;

    const QString core = formsAlternation(g.timeForms);
    const QString everydayCore = everydayCoreOf(g, wordEnd);
    // The forms in words first: "3点一刻" is longer than the "3点" of the digit forms.
    const QString coreBounded = u"(?:"_qs + everydayCore + u'|'
        + (latin ? core + wordEnd : numberStart + core + uR"((?!\p{N}))"_qs) + u')';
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
    const QString dayPart = dayPartOf(g, date, wordEnd);

    const QString timeDateJoin = g.timeDateJoin.isEmpty() ? uR"((?!))"_qs : g.timeDateJoin;
    const QString phrase = u"("_qs + date + u")(?:(?:"_qs + g.dateTimeJoin + u")("_qs + time
        + u"))?|("_qs + time + u")(?:(?:"_qs + timeDateJoin + u")("_qs + date + u"))?"_qs;
    c.phrase = IcuRegex::Regex(phrase, options);
    if (!g.dayParts.isEmpty() || !g.partsAfterDay.isEmpty()) {
        c.dayPartPhrase
            = IcuRegex::Regex(u"(?:"_qs + dayPart + u")(?:(?:"_qs + g.dateTimeJoin + u")("_qs + time
                                  + u"))?|("_qs + time + uR"()\s*,?\s*(?:)"_qs + dayPart + u')',
                              options);
    }
    c.timeAnywhere = IcuRegex::Regex(time + u'|' + dayPartWithoutGroups(g, date, wordEnd), options);
    c.dateAnywhere = IcuRegex::Regex(date + u'|' + dayPartWithoutGroups(g, date, wordEnd), options);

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
    if (!everyday.numeric.isEmpty())
        c.numericDate = IcuRegex::Regex(u"^(?:"_qs + everyday.numeric.join(u'|') + u")$"_qs);
    if (!everyday.relativeMonth.isEmpty()) {
        c.relativeMonthDate
            = IcuRegex::Regex(u"^(?:"_qs + everyday.relativeMonth.join(u'|') + u")$"_qs);
        c.relativeMonthWord = IcuRegex::Regex(alternation(wordsOf(g.relativeMonths), latin));
    }
    if (!everyday.dayOfMonth.isEmpty())
        c.dayOfMonth = IcuRegex::Regex(u"^(?:"_qs + everyday.dayOfMonth.join(u'|') + u")$"_qs);
    for (const DetectorWord &w : g.relativeMonths)
        c.relativeMonths.insert(foldedKey(w.word, latin), w.value);
    c.periodBefore = IcuRegex::Regex(alternation(wordsOf(g.periodsBefore), latin), options);
    c.periodAfter = IcuRegex::Regex(alternation(wordsOf(g.periodsAfter), latin), options);

    for (const DetectorWord &w : g.dayWords)
        c.dayWords.insert(foldedKey(w.word, latin), w.value);
    for (const DetectorWord &w : g.weekdays + g.weekdaysAfterMarker)
        c.weekdays.insert(foldedKey(w.word, latin), w.value);
    for (const DetectorWord &w : g.months)
        c.months.insert(foldedKey(w.word, latin), w.value);
    for (const DetectorMarker &m : g.weekdayPrefixes + g.weekdaySuffixes)
        c.markers.insert(foldedKey(m.word, latin), m.kind);
    for (const PeriodWord &p : g.periodsBefore + g.periodsAfter)
        c.periods.insert(foldedKey(p.word, latin), p.rule);
    compileEverydayTime(c, g, wordEnd);
    for (const QString &w : g.halfBefore)
        c.halfBefore.append(foldedKey(w, latin));
    for (const QString &w : g.halfAfter)
        c.halfAfter.append(foldedKey(w, latin));

    if (latin) {
        const QStringList startWords = wordsOf(g.dayWords) + wordsOf(g.weekdays)
            + wordsOf(g.weekdaysAfterMarker) + wordsOf(g.weekdayPrefixes) + wordsOf(g.months)
            + wordsOf(g.periodsBefore) + g.connectors + g.halfBefore + g.timeWords
            + everydayStartWords(g) + wordsOf(g.relativeMonths)
            + leadingWords(g.relativeMonthForms + g.dayOfMonthForms);
        for (const QString &word : startWords) {
            if (word.isEmpty())
                continue;
            c.starts[startToken(word, 0, latin)].append(word);
            c.firstCharacters.insert(TextUtil::codePointAt(word, 0));
        }
    } else {
        c.startWords = wordsOf(g.dayWords) + wordsOf(g.weekdays) + wordsOf(g.periodsBefore)
            + everydayStartWords(g) + wordsOf(g.relativeMonths);
        c.weekdayMarkers = wordsOf(g.weekdayPrefixes);
        for (const QString &word : c.startWords + c.weekdayMarkers) {
            if (!word.isEmpty())
                c.firstCharacters.insert(TextUtil::codePointAt(word, 0));
        }
    }
    c.weekdayNames = wordsOf(g.weekdays);
    for (const char32_t ch : g.weekdayGuard.toUcs4())
        c.guard.insert(ch);
    return c;
}

} // namespace

const CompiledGrammar &compiledGrammar(ReminderLanguage language)
{
    static std::once_flag once[familyCount];
    static std::optional<CompiledGrammar> compiled[familyCount];
    const int family = familyIndex(language);
    std::call_once(once[family], [&] {
        compiled[family].emplace(compile(LanguageRules::of(language).detector));
    });
    return *compiled[family];
}

// The first word at `from` (its letters, Latin script) or its first character.
QString startToken(const QString &text, qsizetype from, bool latin)
{
    qsizetype width = 1;
    const char32_t first = TextUtil::codePointAt(text, from, &width);
    if (!latin || !TextUtil::isLetterOrMark(first))
        return text.mid(from, width);
    qsizetype end = from + width;
    while (end < text.size()) {
        const char32_t c = TextUtil::codePointAt(text, end, &width);
        if (!TextUtil::isLetterOrMark(c))
            break;
        end += width;
    }
    return text.mid(from, end - from);
}

QString foldedKey(const QString &text, bool latin)
{
    const QString source = latin ? TextUtil::lowercasedNfc(text) : TextUtil::nfc(text);
    QString out;
    bool pendingBlank = false;
    for (qsizetype i = 0; i < source.size();) {
        qsizetype width = 1;
        const char32_t c = TextUtil::codePointAt(source, i, &width);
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

} // namespace PatternDetection
