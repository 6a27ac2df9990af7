/*
 * Decides which language a reminder text is in by asking a series of questions, where the first
 * that fires wins. The scripts come first: Hangul and kana settle the matter alone, Han needs a
 * look at marker words, and everything else goes to the Latin cascade. That cascade collects the
 * hits of all its word lists in one scan of the lowercased text and then only tests bits, mixed
 * with three hour patterns. The order of the tests is therefore the real rule, and moving one
 * changes the answer for texts that fit several languages.
 */
#include "reminders/ReminderLanguage.h"

#include "reminders/languages/LanguageRules.h"
#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <QHash>

#include <algorithm>

namespace ReminderLanguages {

namespace {

using namespace LanguageRules;

// Single bits, so that one mask can hold several scripts of a mixed text.
enum Script : unsigned { hangul = 1, kana = 2, han = 4 };

unsigned scriptOf(char32_t c)
{
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xD7B0 && c <= 0xD7FF)
        || (c >= 0xFFA0 && c <= 0xFFDC))
        return hangul;
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)
        || (c >= 0xFF66 && c <= 0xFF9F))
        return kana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)
        || (c >= 0x20000 && c <= 0x2A6DF) || (c >= 0xF900 && c <= 0xFAFF))
        return han;
    return 0;
}

// Which of the three scripts occur in the text, in one pass over its scalars.
unsigned scriptsIn(const QString &text)
{
    // 0x1100 is the lowest bound in scriptOf, so smaller units are skipped without decoding.
    // Surrogates lie above it, so pairs reach codePointAt, and `width` carries the step past the
    // whole character.
    unsigned scripts = 0;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length;) {
        if (text.at(i).unicode() < 0x1100) {
            ++i;
            continue;
        }
        qsizetype width = 1;
        scripts |= scriptOf(TextUtil::codePointAt(text, i, &width));
        i += width;
    }
    return scripts;
}

// The word lists of the cascade, in one index so that a text is scanned once for all of them.
enum WordList : unsigned {
    // Each value is a bit position in the masks of WordIndex. wordListCount has to stay last and
    // below the bit width of unsigned, because detectLatin shifts by it to build its mask.
    chineseMarkers,
    japaneseMarkers,
    portuguese,
    frenchAccent,
    germanSharp,
    scandinavianDate,
    scandinavianTime,
    swedishLetter,
    swedishWord,
    danishWord,
    norwegianWord,
    dutch,
    dutchOnly,
    italian,
    germanUmlaut,
    german,
    spanishAccent,
    spanish,
    french,
    wordListCount,
};

// Groups the words of all lists by their first code unit, so that each position of a text is
// compared only with words that can start there. It is filled in the constructor and only read
// afterwards.
class WordIndex {
public:
    WordIndex()
    {
        add(chineseMarkers, chineseHanMarkers());
        add(japaneseMarkers, japaneseKanjiMarkers());
        add(portuguese, portugueseSignals());
        add(frenchAccent, frenchAccents());
        add(germanSharp, germanSharpS());
        add(scandinavianDate, scandinavianDateSignals());
        add(scandinavianTime, scandinavianTimeSignals());
        add(swedishLetter, swedishLetters());
        add(swedishWord, swedishWords());
        add(danishWord, danishWords());
        add(norwegianWord, norwegianWords());
        add(dutch, dutchSignals());
        add(dutchOnly, dutchOnlySignals());
        add(italian, italianSignals());
        add(germanUmlaut, germanUmlauts());
        add(german, germanSignals());
        add(spanishAccent, spanishAccents());
        add(spanish, spanishSignals());
        add(french, frenchSignals());
    }

    // The lists (as bits) that have a word contained in `text`; both sides are composed, so
    // canonically equivalent spellings are found.
    unsigned hits(const QString &text, unsigned wanted) const
    {
        // Words count wherever they occur, also inside a longer word, since no word boundary is
        // tested here.
        unsigned found = 0;
        const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
        const qsizetype length = text.size();
        for (qsizetype i = 0; i < length; ++i) {
            const QList<Entry> *bucket = bucketFor(units[i]);
            if (!bucket)
                continue;
            for (const Entry &entry : *bucket) {
                const unsigned bit = 1u << entry.list;
                // A list that is not wanted or has already fired is skipped. The length test has
                // to come before std::equal, which would otherwise read past the end of the text.
                if ((wanted & bit) && !(found & bit) && entry.word.size() <= length - i
                    && std::equal(entry.word.begin(), entry.word.end(), units + i,
                                  [](QChar a, char16_t b) { return a.unicode() == b; }))
                    found |= bit;
            }
        }
        return found;
    }

private:
    struct Entry {
        QString word;
        unsigned list;
    };

    // Words are looked up by their first code unit; Latin letters straight from an array.
    static constexpr char16_t directUnits = 0x180;

    const QList<Entry> *bucketFor(char16_t unit) const
    {
        if (unit < directUnits)
            return m_direct[unit].isEmpty() ? nullptr : &m_direct[unit];
        const auto it = m_others.constFind(unit);
        return it == m_others.constEnd() ? nullptr : &*it;
    }

    void add(unsigned list, const QStringList &words)
    {
        // Empty words are dropped: they have no first unit to be filed under. A word that stands
        // in two lists gets two entries, one for each list's bit.
        for (const QString &word : words) {
            if (word.isEmpty())
                continue;
            const char16_t first = word.at(0).unicode();
            (first < directUnits ? m_direct[first] : m_others[first]).append(Entry { word, list });
        }
    }

    QList<Entry> m_direct[directUnits];
    QHash<char16_t, QList<Entry>> m_others;
};

const WordIndex &wordIndex()
{
    // Built on the first call and shared from then on; C++ guarantees that a local static is
    // initialised once even with several threads.
    static const WordIndex index;
    return index;
}

constexpr unsigned bit(WordList list)
{
    return 1u << list;
}

const IcuRegex::Regex &klockSign()
{
    // Fits "kl. 9", "kl 9" and "kl9"; without a digit after it, "kl" says nothing.
    static const IcuRegex::Regex regex(uR"(\bkl\.?\s*\d)"_qs);
    return regex;
}

const IcuRegex::Regex &frenchHour()
{
    // The h must touch the digits: "15h30" fits, "15 h" does not and is left to spanishHour.
    static const IcuRegex::Regex regex(uR"(\d{1,2}h)"_qs);
    return regex;
}

const IcuRegex::Regex &spanishHour()
{
    static const IcuRegex::Regex regex(uR"(\d{1,2}\s+h)"_qs);
    return regex;
}

// A Scandinavian language is considered only after a date word, a time word or "kl" with a digit.
// Swedish is then tested before Danish and Danish before Norwegian; "kl. 9" with no telling word
// beside it ends as Danish.
std::optional<ReminderLanguage> detectScandinavian(const QString &t, unsigned hits)
{
    if (!(hits & (bit(scandinavianDate) | bit(scandinavianTime))) && !klockSign().matches(t))
        return std::nullopt;
    if (hits & (bit(swedishLetter) | bit(swedishWord)))
        return ReminderLanguage::swedish;
    if (hits & bit(danishWord))
        return ReminderLanguage::danish;
    if (hits & bit(norwegianWord))
        return ReminderLanguage::norwegian;
    return ReminderLanguage::danish;
}

ReminderLanguage detectLatin(const QString &text)
{
    const QString t = TextUtil::lowercasedNfc(text);
    // With 19 lists the shift sets bits 0 to 18, and the two marker lists for Han text are taken
    // out again.
    const unsigned latinLists
        = ((1u << wordListCount) - 1) & ~(bit(chineseMarkers) | bit(japaneseMarkers));
    const unsigned hits = wordIndex().hits(t, latinLists);
    if (hits & bit(portuguese))
        return ReminderLanguage::portuguese;
    if ((hits & bit(frenchAccent)) || frenchHour().matches(t))
        return ReminderLanguage::french;
    if (hits & bit(germanSharp))
        return ReminderLanguage::german;
    // Dutch is asked about twice: a word from dutchOnly beats the Scandinavian languages, while
    // one from the wider test below counts only after they have been ruled out.
    if (hits & bit(dutchOnly))
        return ReminderLanguage::dutch;
    if (const auto scandinavian = detectScandinavian(t, hits))
        return *scandinavian;
    if (hits & bit(dutch))
        return ReminderLanguage::dutch;
    if (hits & bit(italian))
        return ReminderLanguage::italian;
    // An hour such as "15 h" outranks the German and French words below, but not the languages
    // already tested above.
    if (spanishHour().matches(t))
        return ReminderLanguage::spanish;
    if (hits & (bit(germanUmlaut) | bit(german)))
        return ReminderLanguage::german;
    if (hits & (bit(spanishAccent) | bit(spanish)))
        return ReminderLanguage::spanish;
    if (hits & bit(french))
        return ReminderLanguage::french;
    return ReminderLanguage::english;
}

} // namespace

ReminderLanguage detect(const QString &text)
{
    // Hangul outranks kana and kana outranks Han, wherever they stand: a text of kanji with a
    // single kana is Japanese without a look at the markers.
    const unsigned scripts = scriptsIn(text);
    if (scripts & hangul)
        return ReminderLanguage::korean;
    if (scripts & kana)
        return ReminderLanguage::japanese;
    // Every Chinese and Japanese marker holds a Han character, so without one neither can fire.
    if (scripts & han) {
        // The index compares code unit by code unit, so the text is composed first. Chinese
        // markers win when both lists fire, and Han text with no marker at all counts as Chinese.
        const unsigned hits
            = wordIndex().hits(TextUtil::nfc(text), bit(chineseMarkers) | bit(japaneseMarkers));
        if (hits & bit(chineseMarkers))
            return ReminderLanguage::chinese;
        if (hits & bit(japaneseMarkers))
            return ReminderLanguage::japanese;
        return ReminderLanguage::chinese;
    }
    return detectLatin(text);
}

} // namespace ReminderLanguages
