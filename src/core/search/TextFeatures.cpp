/*
 * Reduces a text to sorted integer ids of its words and adjacent character pairs, and scores a
 * candidate by the ids it shares with a query. segment does the text work without touching a
 * vocabulary, intern turns the segments into ids, and LexicalScorer puts the query's ids in hash
 * tables that it probes with the candidate's. Ids are handed out in order of first arrival, so
 * query and candidate are comparable only when both were interned with the same Vocabulary.
 */
#include "search/TextFeatures.h"

#include "search/TextContainment.h"
#include "text/BreakIterators.h"
#include "text/TextUtil.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace TextFeatures {

namespace {

// One above the last Unicode code point, 0x10FFFF, so ids of longer characters cannot collide with
// those that are code points.
constexpr uint32_t firstLongCharacterId = 0x110000;

bool hasTwoCharacters(const QString &text)
{
    if (text.size() < 2)
        return false;
    // Characters below U+0300 never combine with a neighbour (CR LF aside, and a token holds no
    // line breaks).
    if (text[0].unicode() < 0x300 && text[1].unicode() < 0x300)
        return true;
    // Two units may still be one character, such as a letter with a combining mark or a surrogate
    // pair, so the boundaries decide.
    icu::BreakIterator *iterator = TextUtil::characterIterator();
    if (!iterator || !TextUtil::setText(*iterator, text))
        return text.size() >= 2;
    iterator->first();
    // The first next() gives the end of the first character; the second reaches another boundary
    // only if a second character follows.
    return iterator->next() != icu::BreakIterator::DONE
        && iterator->next() != icu::BreakIterator::DONE;
}

std::optional<uint32_t> singleCodePoint(QStringView character)
{
    if (character.size() == 1)
        return character[0].unicode();
    if (character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return std::nullopt;
}

uint64_t maskBit(uint64_t value)
{
    // The multiplication mixes the id into the top bits and the shift keeps six of them, so the
    // bit number stays within 0 to 63. Id 1 sets bit 39, id 2 bit 15. Different ids may share a
    // bit.
    return uint64_t(1) << ((value * 0x9E3779B97F4A7C15ull) >> 58);
}

template <class T> void sortDistinct(std::vector<T> &values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

void appendWordTokens(const QString &text, QList<QString> &tokens)
{
    icu::BreakIterator *iterator = TextUtil::wordIterator();
    if (text.isEmpty() || !iterator || !TextUtil::setText(*iterator, text))
        return;
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        // Blanks and punctuation come out as segments too; only words are tokens.
        if (iterator->getRuleStatus() < UBRK_WORD_NONE_LIMIT)
            continue;
        QString token = TextUtil::lowercased(text.mid(start, end - start));
        if (!TextUtil::containsWhitespace(token) && hasTwoCharacters(token))
            tokens.append(std::move(token));
    }
}

void appendLettersAndDigits(const QString &text, std::vector<QStringView> &characters)
{
    icu::BreakIterator *iterator = TextUtil::characterIterator();
    if (text.isEmpty() || !iterator || !TextUtil::setText(*iterator, text))
        return;
    const QStringView view(text);
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        const uint32_t mask = U_GET_GC_MASK(UChar32(TextUtil::codePointAt(view, start)));
        if (mask & (U_GC_L_MASK | U_GC_N_MASK))
            characters.push_back(view.mid(start, end - start));
    }
}

namespace {

// The id of `key` in `table`, given the next free one (counting from `firstId`) when new.
template <class Key>
uint32_t interned(QHash<Key, uint32_t> &table, const Key &key, uint32_t firstId = 0)
{
    const auto found = table.constFind(key);
    if (found != table.constEnd())
        return *found;
    // The size is read before the insertion, so new ids run on without gaps: 0, 1, 2 for words,
    // 0x110000, 0x110001 for long characters. Removing entries would make ids repeat.
    const uint32_t id = firstId + uint32_t(table.size());
    table.insert(key, id);
    return id;
}

template <class Key>
std::optional<uint32_t> foundIn(const QHash<Key, uint32_t> &table, const Key &key)
{
    const auto found = table.constFind(key);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

uint32_t Vocabulary::word(const QString &token)
{
    return interned(m_words, token);
}

std::optional<uint32_t> Vocabulary::findWord(const QString &token) const
{
    return foundIn(m_words, token);
}

uint32_t Vocabulary::character(QStringView character)
{
    if (const auto codePoint = singleCodePoint(character))
        return *codePoint;
    return interned(m_characters, character.toString(), firstLongCharacterId);
}

std::optional<uint32_t> Vocabulary::findCharacter(QStringView character) const
{
    if (const auto codePoint = singleCodePoint(character))
        return *codePoint;
    return foundIn(m_characters, character.toString());
}

uint32_t Vocabulary::pair(uint64_t characters)
{
    return interned(m_pairs, characters);
}

std::optional<uint32_t> Vocabulary::findPair(uint64_t characters) const
{
    return foundIn(m_pairs, characters);
}

Segments segment(const QString &text)
{
    Segments out;
    // Composition comes after lower-casing, so the stored form is composed whatever lower-casing
    // yields. Tokens and character offsets are both taken from this final form.
    out.lowered = TextUtil::nfc(TextUtil::lowercased(text));
    appendWordTokens(out.lowered, out.tokens);
    std::vector<QStringView> characters;
    appendLettersAndDigits(out.lowered, characters);
    out.characters.reserve(characters.size());
    // Offsets replace the views because they stay valid when the segments, and later the string
    // itself, are moved or copied.
    for (QStringView character : characters)
        out.characters.push_back({ character.data() - out.lowered.constData(), character.size() });
    return out;
}

Features intern(Segments segments, Vocabulary &vocabulary, Interning interning)
{
    Features out;
    out.lowered = std::move(segments.lowered);
    out.words.reserve(size_t(segments.tokens.size()));
    for (const QString &token : std::as_const(segments.tokens)) {
        if (interning == Interning::add) {
            out.words.push_back(vocabulary.word(token));
        } else if (const auto id = vocabulary.findWord(token)) {
            out.words.push_back(*id);
        }
    }
    // A word repeated in the text is kept once, so it counts once in the score.
    sortDistinct(out.words);

    const QStringView lowered(out.lowered);
    std::optional<uint32_t> previous;
    for (const auto &[start, length] : segments.characters) {
        const QStringView character = lowered.mid(start, length);
        const std::optional<uint32_t> id = interning == Interning::add
            ? std::optional<uint32_t>(vocabulary.character(character))
            : vocabulary.findCharacter(character);
        // Neighbours are taken from the list of letters and digits, so a pair can span a blank or
        // punctuation: "a-b" gives the same pair as "ab", 0x61 << 32 | 0x62.
        if (previous && id) {
            const uint64_t characters = uint64_t(*previous) << 32 | *id;
            if (interning == Interning::add) {
                out.pairs.push_back(vocabulary.pair(characters));
            } else if (const auto pairId = vocabulary.findPair(characters)) {
                out.pairs.push_back(*pairId);
            }
        }
        // An unknown character clears `previous`, so its two neighbours are not joined into a pair
        // the text does not have.
        previous = id;
    }
    sortDistinct(out.pairs);

    for (uint32_t id : out.words)
        out.wordMask |= maskBit(id);
    for (uint32_t pair : out.pairs)
        out.pairMask |= maskBit(pair);
    return out;
}

Features features(const QString &text, Vocabulary &vocabulary, Interning interning)
{
    return intern(segment(text), vocabulary, interning);
}

namespace {

// Tables pick a cell by the low bits. For a 32-bit id the first shift changes nothing; the
// multiplication spreads the id upwards and the last shift brings high bits down to where the mask
// reads them.
uint64_t spread(uint64_t key)
{
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return key;
}

} // namespace

template <class Key> void LexicalScorer::Table<Key>::build(const std::vector<Key> &keys)
{
    // A power of two lets `mask` replace a modulo. At least four cells per key leave empty ones,
    // which is what ends the probing here and in contains(). Five keys need 20 cells and get 32.
    size_t capacity = 16;
    while (capacity < keys.size() * 4)
        capacity *= 2;
    cells.assign(capacity, 0);
    mask = capacity - 1;
    for (Key key : keys) {
        for (uint64_t cell = spread(key) & mask;; cell = (cell + 1) & mask) {
            if (cells[cell] == 0) {
                cells[cell] = key + 1;
                break;
            }
        }
    }
}

// Follows the same probe path as build(), so an empty cell proves the key absent. The table must
// have been built; the constructor does so even for a query without ids, which still gets 16 empty
// cells.
template <class Key> bool LexicalScorer::Table<Key>::contains(Key key) const
{
    const Key stored = key + 1;
    for (uint64_t cell = spread(key) & mask;; cell = (cell + 1) & mask) {
        if (cells[cell] == stored)
            return true;
        if (cells[cell] == 0)
            return false;
    }
}

LexicalScorer::LexicalScorer(const Features &query)
    : m_lowered(query.lowered)
    , m_wordMask(query.wordMask)
    , m_pairMask(query.pairMask)
{
    m_words.build(query.words);
    m_pairs.build(query.pairs);
}

double LexicalScorer::operator()(const Features &candidate) const
{
    // Both lowered forms come from segment(), so they can be searched without further preparation.
    return (*this)(TextContainment::containsPrepared(candidate.lowered, m_lowered),
                   candidate.words.data(), candidate.words.size(), candidate.wordMask,
                   candidate.pairs.data(), candidate.pairs.size(), candidate.pairMask);
}

double LexicalScorer::operator()(bool containsQuery, const uint32_t *words, size_t wordCount,
                                 uint64_t wordMask, const uint32_t *pairs, size_t pairCount,
                                 uint64_t pairMask) const
{
    int sharedWords = 0;
    // Without a common bit no look-up can succeed, so the loop is skipped. A common bit may be a
    // coincidence, so the ids are still looked up. The candidate's ids must be distinct, or a
    // repeated one would count twice.
    if (m_wordMask & wordMask) {
        for (size_t k = 0; k < wordCount; ++k)
            sharedWords += m_words.contains(words[k]);
    }
    int sharedPairs = 0;
    if (m_pairMask & pairMask) {
        for (size_t k = 0; k < pairCount; ++k)
            sharedPairs += m_pairs.contains(pairs[k]);
    }
    // A candidate that contains the query and shares 2 words and 5 pairs scores 100 + 6 + 5 = 111.
    return ((containsQuery ? 100.0 : 0.0) + 3.0 * sharedWords) + sharedPairs;
}

} // namespace TextFeatures
