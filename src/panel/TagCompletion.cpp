/*
 * Finds the tag being typed at the caret, matches known names against it, and keeps the resulting
 * candidates, selection and token. update() drives this from the draft, the caret and the tag
 * list; no token or no match dismisses the completion. apply() returns the new text and caret
 * without changing the draft itself, and makes the next update() a no-op. Offsets are UTF-16
 * units, which QString and ICU share. The matching functions use one break iterator per thread, so
 * each sets its own text before moving it.
 */
#include "panel/TagCompletion.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <memory>

namespace {

// One character break iterator per thread, reused: making one costs far more than a keystroke.
icu::BreakIterator *characterIterator()
{
    // The initialiser runs once per thread. If ICU can't create the iterator, null is kept for
    // that thread, so callers have to test the result.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// A read-only ICU view of the QString's buffer; `text` must outlive it.
icu::UnicodeString alias(const QString &text)
{
    // No characters are copied. The first argument says not to rely on a terminating null, so ICU
    // goes by the length.
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()),
                              int32_t(text.size()));
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Canonical caseless form: NFD(fold(NFD(text))), locale-free default folding.
QString caselessCanonical(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return text;
    // "É" becomes "E" plus a combining acute, then "e" plus the acute, the same form "é" gets.
    // Folding can leave text that is no longer in NFD, hence the second pass. If ICU fails, the
    // text comes back unchanged and the comparison is an exact one.
    icu::UnicodeString s = nfd->normalize(alias(text), status);
    s.foldCase(U_FOLD_CASE_DEFAULT);
    s = nfd->normalize(s, status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

} // namespace

namespace TagCompletion {

std::optional<TagToken> activeToken(const QString &text, qsizetype cursor)
{
    if (cursor < 0 || cursor > text.size())
        return std::nullopt;
    icu::BreakIterator *characters = characterIterator();
    if (!characters)
        return std::nullopt;
    const icu::UnicodeString view = alias(text);
    // The iterator refers to the view rather than owning the text, so the view must live as long
    // as the iterator is being moved over it.
    characters->setText(view);
    qsizetype end = cursor;
    // A caret inside a cluster counts from the cluster's start (ICU itself would move one
    // between two surrogates to the code point's start first).
    if (end > 0 && end < text.size() && text.at(end).isLowSurrogate()
        && text.at(end - 1).isHighSurrogate())
        --end;
    if (end > 0 && end < text.size() && !characters->isBoundary(int32_t(end)))
        end = characters->preceding(int32_t(end));
    // Walks back one cluster at a time. For "a #wo" with the caret at 5 it passes "o" and "w",
    // meets '#' at 2 and returns start 3, end 5, prefix "wo": the start lies just after the '#'.
    qsizetype position = end;
    while (position > 0) {
        const int32_t previous = characters->preceding(int32_t(position));
        if (previous == icu::BreakIterator::DONE)
            return std::nullopt;
        const qsizetype length = position - previous;
        const QChar first = text.at(previous);
        // The '#' must be a cluster by itself; one with a combining mark attached has a greater
        // length and opens no token.
        if (length == 1 && first == u'#')
            return TagToken { position, end, text.mid(position, end - position) };
        char32_t c = first.unicode();
        if (first.isHighSurrogate() && length >= 2 && text.at(previous + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(first, text.at(previous + 1));
        // White space or a lone '@' before any '#' ends the search, so "#a b" and "#a@b" with the
        // caret at the end give no token.
        if (u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE))
            return std::nullopt;
        if (length == 1 && first == u'@')
            return std::nullopt;
        position = previous;
    }
    return std::nullopt;
}

bool nameStartsWith(const QString &name, const QString &prefix)
{
    // A bare '#' gives an empty prefix, which matches every name.
    if (prefix.isEmpty())
        return true;
    if (isAscii(name) && isAscii(prefix)) {
        const qsizetype n = prefix.size();
        // A prefix longer than the name fails here, so name.at(n) below is in range whenever n
        // differs from the name's size.
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            return false;
        // CR LF is the one pair of ASCII characters that forms one cluster.
        return n == name.size() || !(name.at(n - 1) == u'\r' && name.at(n) == u'\n');
    }
    const QString wanted = caselessCanonical(prefix);
    if (!caselessCanonical(name).startsWith(wanted))
        return false;
    // Find the character boundary of the name whose leading part has exactly the prefix's form.
    icu::BreakIterator *characters = characterIterator();
    if (!characters)
        return false;
    const icu::UnicodeString view = alias(name);
    characters->setText(view);
    // Matching folded forms isn't enough, because the prefix must end on a character boundary of
    // the name. "e" starts the decomposed form of "é", but the first boundary already yields two
    // units against one, so the answer is no. Folding can also change lengths ("ß" becomes "ss"),
    // so the prefix's size can't serve as an offset into the name.
    for (int32_t b = characters->following(0); b != icu::BreakIterator::DONE;
         b = characters->next()) {
        const QString form = caselessCanonical(name.left(b));
        if (form.size() >= wanted.size())
            return form == wanted;
    }
    return false;
}

} // namespace TagCompletion

QPointer<TagCompletionState> TagCompletionState::s_active;

TagCompletionState::TagCompletionState(QObject *parent)
    : QObject(parent)
{
    // The most recently constructed state is the one active() returns; the QPointer becomes null
    // when that object is destroyed.
    s_active = this;
}

TagCompletionState *TagCompletionState::active()
{
    return s_active.data();
}

void TagCompletionState::update(const QString &draft, qsizetype cursor, const QStringList &tags)
{
    // Armed by apply() and used up by one call. The inserted name is itself a token that matches a
    // known tag, so updating right after the insertion would open the list again.
    if (m_suppressNextUpdate) {
        m_suppressNextUpdate = false;
        return;
    }
    std::optional<TagCompletion::TagToken> token = TagCompletion::activeToken(draft, cursor);
    if (!token) {
        dismiss();
        return;
    }
    QStringList found;
    for (const QString &name : tags) {
        // Candidates keep the order of the given tags, and the scan stops once the limit is
        // reached.
        if (found.size() == maxCandidates)
            break;
        if (TagCompletion::nameStartsWith(name, token->prefix))
            found.append(name);
    }
    if (found.isEmpty()) {
        dismiss();
        return;
    }
    setToken(std::move(token));
    setCandidates(std::move(found));
    setSelection(0);
    // Activated last, so a slot on isActiveChanged() sees the new token, candidates and selection.
    // dismiss() goes the other way round and deactivates first.
    setIsActive(true);
}

void TagCompletionState::dismiss()
{
    setIsActive(false);
    setCandidates({});
    setSelection(0);
    setToken(std::nullopt);
}

void TagCompletionState::moveSelection(int delta)
{
    if (!m_isActive || m_candidates.isEmpty())
        return;
    const qsizetype count = m_candidates.size();
    // Wraps both ways; C++'s % keeps the sign of a negative left side, so fold it back.
    qsizetype next = (m_selection + delta + count) % count;
    if (next < 0)
        next += count;
    setSelection(int(next));
}

std::optional<QString> TagCompletionState::selectedCandidate() const
{
    // The range test matters while update() is running: the candidates are replaced before the
    // selection is reset, so an old index may lie past the end of a shorter list.
    if (m_isActive && m_selection >= 0 && m_selection < m_candidates.size())
        return m_candidates.at(m_selection);
    return std::nullopt;
}

std::optional<TagCompletionState::Applied> TagCompletionState::apply(const QString &candidate,
                                                                     const QString &text)
{
    if (!m_isActive || !m_token)
        return std::nullopt;
    const TagCompletion::TagToken token = *m_token;
    // A token follows its '#', so it starts at 1 or later. The end is checked against the text
    // passed in, which may be shorter than the draft the token came from. A refusal leaves the
    // state as it was.
    if (token.start < 1 || token.start > token.end || token.end > text.size())
        return std::nullopt;
    Applied result;
    // The '#' stays in place: in "a #wo b" the token 3 to 5 replaced by "work" gives "a #work b",
    // with the caret at 3 + 4 = 7.
    result.text = text.left(token.start) + candidate + text.mid(token.end);
    result.cursorUTF16 = token.start + candidate.size();
    m_suppressNextUpdate = true;
    dismiss();
    return result;
}

// Like the three setters after it, this signals without comparing old and new values, so repeated
// updates or dismissals notify again.
void TagCompletionState::setToken(std::optional<TagCompletion::TagToken> token)
{
    m_token = std::move(token);
    emit tokenChanged();
}

void TagCompletionState::setCandidates(QStringList candidates)
{
    m_candidates = std::move(candidates);
    emit candidatesChanged();
}

void TagCompletionState::setSelection(int selection)
{
    m_selection = selection;
    emit selectionChanged();
}

void TagCompletionState::setIsActive(bool active)
{
    m_isActive = active;
    emit isActiveChanged();
}
