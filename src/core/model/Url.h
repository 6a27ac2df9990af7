#pragma once
// A URL that keeps its exact text (percent-escapes and case included), as notes store it.
// QUrl normalises (it decodes %20 in its default form, lower-cases hosts), so the text is the value
// and QUrl is only a view of it.

#include <QString>
#include <QUrl>

#include <optional>

class Url {
public:
    Url() = default;
    // Nothing when the text does not parse as a URL (an empty text, a bad escape, a space …).
    static std::optional<Url> parse(const QString &text);
    // The URL of a local file path (absolute), percent-encoded as a file URL.
    static Url fromLocalFile(const QString &path);
    static Url fromQUrl(const QUrl &url);

    const QString &text() const { return m_text; }
    QUrl toQUrl() const { return QUrl(m_text, QUrl::StrictMode); }
    QString scheme() const { return toQUrl().scheme(); }
    bool isFileURL() const { return toQUrl().isLocalFile(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    friend bool operator==(const Url &a, const Url &b) { return a.m_text == b.m_text; }

private:
    explicit Url(QString text) : m_text(std::move(text)) { }
    QString m_text;
};
