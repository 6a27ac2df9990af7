#pragma once
// What the lexical score reads from a text: its lower-cased form, its word tokens and its pairs of
// adjacent letters or digits. Words and characters are interned into small integers, so that the
// score counts shared words and pairs with integer look-ups instead of string comparisons.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace TextFeatures {

// Appends the word tokens of `text` (which should be in canonical composition) to `tokens`: the
// tokenizer's words (not blanks or punctuation), lower-cased, kept when at least two characters
// long and free of white space. Duplicates are appended again.
void appendWordTokens(const QString &text, QList<QString> &tokens);

// Appends, in order, the user-perceived characters of `text` whose first code point is a letter
// or a number, as views into `text`.
void appendLettersAndDigits(const QString &text, std::vector<QStringView> &characters);

// Interned words, characters and pairs of characters. A character of one code point is its own
// id; longer characters (a letter with combining marks, a Hangul syllable in jamo) get ids above
// the code point range. A pair (first character id << 32 | second) gets the next free pair id, so
// that a text keeps 32 bits per pair.
class Vocabulary {
public:
    uint32_t word(const QString &token);
    std::optional<uint32_t> findWord(const QString &token) const;
    uint32_t character(QStringView character);
    std::optional<uint32_t> findCharacter(QStringView character) const;
    uint32_t pair(uint64_t characters);
    std::optional<uint32_t> findPair(uint64_t characters) const;
    qsizetype size() const { return m_words.size() + m_characters.size() + m_pairs.size(); }

private:
    QHash<QString, uint32_t> m_words;
    QHash<QString, uint32_t> m_characters;
    QHash<uint64_t, uint32_t> m_pairs;
};

struct Features {
    QString lowered; // lower-cased, canonical composition: what the containment score searches
    std::vector<uint32_t> words; // ascending, distinct
    std::vector<uint32_t> pairs; // pair ids, ascending, distinct
    uint64_t wordMask = 0; // one bit per word id: no common bit means no common word
    uint64_t pairMask = 0;
};

enum class Interning { add, lookUp };

// The features in two steps: the text's segments, which any thread may compute, and their ids,
// which only the vocabulary's thread may add.
struct Segments {
    QString lowered;
    QList<QString> tokens;
    std::vector<std::pair<qsizetype, qsizetype>> characters; // (start, length) in `lowered`
};
Segments segment(const QString &text);
Features intern(Segments segments, Vocabulary &vocabulary, Interning interning);

// The features of `text` (not yet lower-cased). With Interning::lookUp, words, characters and
// pairs the vocabulary does not know are left out: no interned text can share them.
Features features(const QString &text, Vocabulary &vocabulary, Interning interning);

// The lexical score of candidates against one query: (containment 100 + 3 per shared word) +
// 1 per shared pair. The query's words and pairs sit in small hash tables, so a candidate costs
// one look-up per word and pair of its own.
class LexicalScorer {
public:
    explicit LexicalScorer(const Features &query);
    double operator()(const Features &candidate) const;
    // The same from a candidate's parts, its containment of the query already known.
    double operator()(bool containsQuery, const uint32_t *words, size_t wordCount,
                      uint64_t wordMask, const uint32_t *pairs, size_t pairCount,
                      uint64_t pairMask) const;

private:
    template <class Key> struct Table {
        std::vector<Key> cells; // keys plus one; 0 marks an empty cell
        uint64_t mask = 0;
        void build(const std::vector<Key> &keys);
        bool contains(Key key) const;
    };
    QString m_lowered;
    uint64_t m_wordMask = 0;
    uint64_t m_pairMask = 0;
    Table<uint32_t> m_words;
    Table<uint32_t> m_pairs;
};

} // namespace TextFeatures
