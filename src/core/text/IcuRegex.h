#pragma once
// A small wrapper around ICU's regex engine, working on a QString's UTF-16 buffer so that every
// position is a UTF-16 offset (a QString index). Compiled patterns are cached and shared; matchers
// are made per search, so the wrapper is safe to use from several threads.

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace IcuRegex {

enum Option : unsigned {
    NoOptions = 0,
    CaseInsensitive = 1u << 0,
    AnchorsMatchLines = 1u << 1, // ^ and $ at line boundaries
    DotMatchesLineSeparators = 1u << 2,
    AllowCommentsAndWhitespace = 1u << 3,
    UnicodeWordBoundaries = 1u << 4,
};

// One match: the whole match is group 0. A group that did not take part has start and end -1.
struct Match {
    QList<qsizetype> starts;
    QList<qsizetype> ends;

    qsizetype start(int group = 0) const { return group < starts.size() ? starts[group] : -1; }
    qsizetype end(int group = 0) const { return group < ends.size() ? ends[group] : -1; }
    qsizetype length(int group = 0) const { return hasGroup(group) ? end(group) - start(group) : 0; }
    bool hasGroup(int group) const { return start(group) >= 0; }
    int groupCount() const { return int(starts.size()) - 1; }
    // The group's text, or a null QString when the group did not take part.
    QString captured(const QString &text, int group = 0) const;
};

class Regex {
public:
    Regex() = default;
    explicit Regex(const QString &pattern, unsigned options = NoOptions);

    bool isValid() const { return m_pattern != nullptr; }
    const QString &pattern() const { return m_source; }

    // The first match that starts at or after `from` (and, when anchored, exactly at `from`),
    // searching up to `to` (-1: the end of the text). Errors, time-outs and stack overflows of
    // the engine count as no match. The time limit grows with the length searched, so only a
    // runaway (backtracking) search reaches it, whatever the text's size.
    std::optional<Match> firstMatch(const QString &text, qsizetype from = 0, qsizetype to = -1,
                                    bool anchored = false) const;
    // Every non-overlapping match, in text order.
    QList<Match> allMatches(const QString &text, qsizetype from = 0, qsizetype to = -1) const;
    bool matches(const QString &text) const { return firstMatch(text).has_value(); }

private:
    QString m_source;
    std::shared_ptr<const icu::RegexPattern> m_pattern;
};

} // namespace IcuRegex
