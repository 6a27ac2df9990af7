/*
 * Finds "#tag" tokens in a text and counts, renames or removes them. One scan, tokens, decides
 * what a tag is, and the counting and rewriting functions all work from its result. Both rewriters
 * rebuild the text from left to right: a cursor marks how much of the input has been dealt with,
 * the stretch between tokens is copied unchanged, and the rest after the last token is added at
 * the end. Names are passed without the "#".
 */
#include "notes/TagEditing.h"

#include "text/IcuRegex.h"
#include "text/TextUtil.h"

namespace TagEditing {

namespace {

// The width in units of the code point at `at` when it can stand in a tag, else 0.
int tagCharacterWidth(const QString &text, qsizetype at)
{
    const QChar unit = text.at(at);
    if (unit == u'#' || unit == u'@')
        return 0;
    qsizetype width = 1;
    const char32_t c = TextUtil::codePointAt(text, at, &width);
    return TextUtil::isWhitespaceOrNewline(c) ? 0 : int(width);
}

struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

QList<Token> tokensWithText(const QString &text)
{
    QList<Token> result;
    for (const TagToken &token : tokens(text))
        result.append(
            Token { token.start, token.end, text.mid(token.start, token.end - token.start) });
    return result;
}

// One unit is enough to test, since no white space character in Unicode needs a surrogate pair.
bool isWhiteSpaceAt(const QString &text, qsizetype index)
{
    return TextUtil::isWhitespaceOrNewline(text.at(index).unicode());
}

} // namespace

// In "#a#b" the first token is [0, 2) and the second [2, 4). In "##x" the first "#" has nothing
// after it and gives no token, and the search goes on at 1 to find [1, 3). A "#" at the very end
// of the text ends the loop.
QList<TagToken> tokens(const QString &text)
{
    QList<TagToken> result;
    const qsizetype size = text.size();
    for (qsizetype at = text.indexOf(u'#'); at >= 0 && at + 1 < size;) {
        qsizetype end = at + 1;
        while (end < size) {
            const int width = tagCharacterWidth(text, end);
            if (width == 0)
                break;
            end += width;
        }
        if (end > at + 1)
            result.append(TagToken { at, end });
        at = text.indexOf(u'#', end); // a "#" that ends a token may open the next one
    }
    return result;
}

// Compares whole tokens, so "work" is not found in "#workshop".
qsizetype occurrences(const QString &name, const QString &text)
{
    const QString wanted = u'#' + name;
    qsizetype count = 0;
    for (const Token &token : tokensWithText(text))
        count += token.text == wanted;
    return count;
}

QString replacingTag(const QString &text, const QString &oldName, const QString &newName)
{
    const QString wanted = u'#' + oldName;
    QString output;
    qsizetype cursor = 0;
    for (const Token &token : tokensWithText(text)) {
        output += QStringView(text).mid(cursor, token.start - cursor);
        output += token.text == wanted ? u'#' + newName : token.text;
        cursor = token.end;
    }
    output += QStringView(text).mid(cursor);
    return output;
}

// Removing "x" from "buy #x milk" copies "buy ", skips the blank after the tag and adds "milk",
// giving "buy milk". In "#x milk" or "buy #x" the blank left at the edge is taken off by the final
// trim.
QString removingTag(const QString &text, const QString &name)
{
    const QString wanted = u'#' + name;
    QString output;
    qsizetype cursor = 0;
    for (const Token &token : tokensWithText(text)) {
        output += QStringView(text).mid(cursor, token.start - cursor);
        if (token.text != wanted) {
            output += token.text;
            cursor = token.end;
            continue;
        }
        cursor = token.end;
        // The blank before the tag stays; the blanks after it go, so two words keep one blank.
        if (!output.isEmpty() && isWhiteSpaceAt(output, output.size() - 1)
            && token.end != text.size()) {
            // Stops at the next "#" at the latest, so the cursor cannot pass the start of the next
            // token and the length of the next copied stretch is not negative.
            while (cursor < text.size() && isWhiteSpaceAt(text, cursor))
                ++cursor;
        }
    }
    output += QStringView(text).mid(cursor);
    return TextUtil::blankTrimmed(output);
}

// Guards renaming: a name containing one of these characters would be cut short when the text is
// scanned again, leaving a different tag.
bool isValidTagName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'#' || c == u'@' || TextUtil::isWhitespaceOrNewline(c.unicode()))
            return false;
    }
    // Whatever else ICU's \s counts as a separator must not stand inside a tag either.
    static const IcuRegex::Regex separator(QStringLiteral("\\s"));
    return !separator.matches(name);
}

} // namespace TagEditing
