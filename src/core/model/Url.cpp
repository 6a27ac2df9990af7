/*
 * Builds a Url from typed text, a local path or a QUrl; typed text is kept as given, the others
 * are percent-encoded first.
 */
#include "model/Url.h"

std::optional<Url> Url::parse(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return Url(text);
}

Url Url::fromLocalFile(const QString &path)
{
    return Url(QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()));
}

Url Url::fromQUrl(const QUrl &url)
{
    return Url(QString::fromUtf8(url.toEncoded()));
}
