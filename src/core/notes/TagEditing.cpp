#include "notes/TagEditing.h"

#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <QList>

namespace TagEditing {

namespace {

struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

QList<Token> tokens(const QString &text)
{
    static const IcuRegex::Regex expression(QStringLiteral("#[^\\s#@]+"));
    QList<Token> result;
    for (const IcuRegex::Match &m : expression.allMatches(text))
        result.append(Token{m.start(), m.end(), m.captured(text)});
    return result;
}

bool isWhiteSpaceAt(const QString &text, qsizetype index)
{
    return TextUtil::isWhitespaceOrNewline(text.at(index).unicode());
}

} // namespace

qsizetype occurrences(const QString &name, const QString &text)
{
    const QString wanted = u'#' + name;
    qsizetype count = 0;
    for (const Token &token : tokens(text))
        count += token.text == wanted;
    return count;
}

QString replacingTag(const QString &text, const QString &oldName, const QString &newName)
{
    const QString wanted = u'#' + oldName;
    QString output;
    qsizetype cursor = 0;
    for (const Token &token : tokens(text)) {
        output += QStringView(text).mid(cursor, token.start - cursor);
        output += token.text == wanted ? u'#' + newName : token.text;
        cursor = token.end;
    }
    output += QStringView(text).mid(cursor);
    return output;
}

QString removingTag(const QString &text, const QString &name)
{
    const QString wanted = u'#' + name;
    QString output;
    qsizetype cursor = 0;
    for (const Token &token : tokens(text)) {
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
            while (cursor < text.size() && isWhiteSpaceAt(text, cursor))
                ++cursor;
        }
    }
    output += QStringView(text).mid(cursor);
    return TextUtil::blankTrimmed(output);
}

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
