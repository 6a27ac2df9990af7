#include "text/IcuRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QHash>
#include <QMutex>

namespace IcuRegex {

namespace {

// Bounds for one search: pathological patterns or inputs end as "no match" instead of hanging.
// ICU counts time in units of 10,000 backtracking steps, over all the finds of one matcher, so a
// fixed limit would end an ordinary linear search of a long text (a few steps per character)
// midway. The limit grows with the searched length: a linear search of any text stays far inside
// it, a runaway one still ends.
constexpr int32_t kTimeLimit = 200;
constexpr qsizetype kStepsPerUnit = 64; // well above what the patterns in use take
constexpr qsizetype kStepsPerTimeUnit = 10000;
constexpr int32_t kStackLimit = 8 * 1024 * 1024;

int32_t timeLimitFor(qsizetype searchedLength)
{
    return int32_t(kTimeLimit + searchedLength * kStepsPerUnit / kStepsPerTimeUnit);
}

uint32_t icuFlags(unsigned options)
{
    uint32_t flags = 0;
    if (options & CaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & AnchorsMatchLines)
        flags |= UREGEX_MULTILINE;
    if (options & DotMatchesLineSeparators)
        flags |= UREGEX_DOTALL;
    if (options & AllowCommentsAndWhitespace)
        flags |= UREGEX_COMMENTS;
    if (options & UnicodeWordBoundaries)
        flags |= UREGEX_UWORD;
    return flags;
}

std::shared_ptr<const icu::RegexPattern> compileCached(const QString &pattern, unsigned options)
{
    static QMutex mutex;
    static QHash<QPair<QString, unsigned>, std::shared_ptr<const icu::RegexPattern>> cache;
    const auto key = qMakePair(pattern, options);
    {
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()),
                                    int32_t(pattern.size()));
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(source, icuFlags(options), parseError, status));
    if (U_FAILURE(status))
        compiled.reset();
    QMutexLocker lock(&mutex);
    cache.insert(key, compiled);
    return compiled;
}

Match toMatch(const icu::RegexMatcher &matcher)
{
    Match m;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t groups = matcher.groupCount();
    m.starts.reserve(groups + 1);
    m.ends.reserve(groups + 1);
    for (int32_t g = 0; g <= groups; ++g) {
        status = U_ZERO_ERROR;
        const int32_t s = matcher.start(g, status);
        const int32_t e = matcher.end(g, status);
        m.starts.append(U_SUCCESS(status) ? s : -1);
        m.ends.append(U_SUCCESS(status) ? e : -1);
    }
    return m;
}

} // namespace

QString Match::captured(const QString &text, int group) const
{
    if (!hasGroup(group))
        return QString();
    return text.mid(start(group), end(group) - start(group));
}

Regex::Regex(const QString &pattern, unsigned options)
    : m_source(pattern), m_pattern(compileCached(pattern, options))
{
}

std::optional<Match> Regex::firstMatch(const QString &text, qsizetype from, qsizetype to,
                                       bool anchored) const
{
    if (!m_pattern)
        return std::nullopt;
    const qsizetype length = text.size();
    if (to < 0 || to > length)
        to = length;
    if (from < 0 || from > to)
        return std::nullopt;
    // Read-only alias of the QString's buffer: no copy, offsets stay UTF-16 indices.
    const icu::UnicodeString input(false, reinterpret_cast<const UChar *>(text.utf16()),
                                   int32_t(length));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return std::nullopt;
    matcher->setTimeLimit(timeLimitFor(to - from), status);
    matcher->setStackLimit(kStackLimit, status);
    matcher->region(int32_t(from), int32_t(to), status);
    if (U_FAILURE(status))
        return std::nullopt;
    const bool found = anchored ? matcher->lookingAt(status) : matcher->find(status);
    if (U_FAILURE(status) || !found)
        return std::nullopt;
    return toMatch(*matcher);
}

QList<Match> Regex::allMatches(const QString &text, qsizetype from, qsizetype to) const
{
    QList<Match> result;
    if (!m_pattern)
        return result;
    const qsizetype length = text.size();
    if (to < 0 || to > length)
        to = length;
    if (from < 0 || from > to)
        return result;
    const icu::UnicodeString input(false, reinterpret_cast<const UChar *>(text.utf16()),
                                   int32_t(length));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return result;
    matcher->setTimeLimit(timeLimitFor(to - from), status);
    matcher->setStackLimit(kStackLimit, status);
    matcher->region(int32_t(from), int32_t(to), status);
    if (U_FAILURE(status))
        return result;
    // An engine error midway (a time-out) drops the whole result: no partial answer.
    while (matcher->find(status)) {
        if (U_FAILURE(status))
            return {};
        result.append(toMatch(*matcher));
    }
    if (U_FAILURE(status))
        return {};
    return result;
}

} // namespace IcuRegex
