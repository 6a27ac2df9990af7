#include "links/LocalFile.h"

#include "text/TextUtil.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace LocalFile {

namespace {

QString stripSurroundingQuotes(const QString &text)
{
    if (text.size() < 2)
        return text;
    const QChar first = text.front();
    if (first != text.back() || (first != u'\'' && first != u'"'))
        return text;
    if (!TextUtil::standsAlone(text, 0) || !TextUtil::standsAlone(text, text.size() - 1))
        return text;
    return text.mid(1, text.size() - 2);
}

// Undoes the escaping with which a terminal prints a path ("\ " for a blank, "\\" for a backslash).
QString unescapingBackslashes(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\\' && i + 1 < text.size()) {
            ++i;
            out.append(text.at(i));
            continue;
        }
        out.append(text.at(i));
    }
    return out;
}

QString homeOf(const QString &user)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry {};
    passwd *found = nullptr;
    const QByteArray name = user.toLocal8Bit();
    if (getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_dir)
        return QString();
    return QString::fromLocal8Bit(found->pw_dir);
}

// "~" and "~/…" become the user's home folder; "~name/…" that user's. An unknown user leaves the
// text as it is.
QString expandingTilde(const QString &text)
{
    const qsizetype slash = text.indexOf(u'/');
    const QString user = text.mid(1, slash < 0 ? -1 : slash - 1);
    const QString rest = slash < 0 ? QString() : text.mid(slash);
    const QString home = user.isEmpty() ? QDir::homePath() : homeOf(user);
    if (home.isEmpty())
        return text;
    QString expanded = home;
    if (expanded.endsWith(u'/') && rest.startsWith(u'/'))
        expanded.chop(1);
    return expanded + rest;
}

// No file name holds a NUL: such a path is answered here, since Qt would warn about it on every
// keystroke (and the system calls would cut the name at the NUL).
bool exists(const QString &path)
{
    return !path.isEmpty() && !path.contains(QChar(u'\0')) && QFileInfo::exists(path);
}

// The URL of an existing path; a folder's carries a trailing slash.
Url fileUrl(const QString &path)
{
    QString p = path;
    if (QFileInfo(p).isDir() && !p.endsWith(u'/'))
        p.append(u'/');
    return Url::fromLocalFile(p);
}

} // namespace

std::optional<Url> detect(const QString &text)
{
    // Checked first, before a "~name" is looked up under a name cut short at the NUL.
    if (text.contains(QChar(u'\0')))
        return std::nullopt;
    QString s = stripSurroundingQuotes(TextUtil::trimmed(text));
    if (s.isEmpty())
        return std::nullopt;

    if (TextUtil::lowercased(s).startsWith(QLatin1String("file://"))) {
        const auto url = Url::parse(s);
        if (url && url->isFileURL()) {
            const QString path = url->toQUrl().path(QUrl::FullyDecoded);
            if (exists(path))
                return fileUrl(path);
            return std::nullopt;
        }
    }

    if (s.startsWith(u'~'))
        s = expandingTilde(s);

    if (!s.startsWith(u'/'))
        return std::nullopt;
    if (exists(s))
        return fileUrl(s);
    const QString unescaped = unescapingBackslashes(s);
    if (unescaped != s && exists(unescaped))
        return fileUrl(unescaped);
    return std::nullopt;
}

} // namespace LocalFile
