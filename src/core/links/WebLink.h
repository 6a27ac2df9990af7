#pragma once
// Web links in the composer: recognising a text that is nothing but an http(s) address, and
// fetching the page's title to put in its place.

#include "model/Url.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace WebLink {

// The address when the trimmed text is one http or https URL with a host and no white space in it.
// The URL keeps the text as typed.
std::optional<Url> detect(const QString &text);

// The inactivity limit of a title fetch, its overall limit, and the most of a page's body that it
// reads (from the network, and once decompressed).
inline constexpr std::chrono::milliseconds titleFetchTimeout { 10000 };
inline constexpr std::chrono::milliseconds titleFetchDeadline { 15000 };
inline constexpr qsizetype maxBodyBytes = 2 * 1024 * 1024;

// Fetches the page at an http or https address and delivers its title, or nothing, to `done` in
// the thread of `context`; any other address gives nothing.
//
// The request, the waiting and the decoding run on one worker thread of the process, which owns its
// own QNetworkAccessManager; the caller's thread is never blocked and `done` is always called
// asynchronously, once, through `context`'s event loop (so that thread must run one). If `context`
// is destroyed first, `done` is not called; a null context fetches nothing. Every failure (no
// network, a refused or timed-out connection, a status outside 200-299 after redirects, a type that
// is not HTML, a content coding other than gzip or deflate, a body that does not decode, no title)
// gives nothing, silently.
//
// The status and "Content-Type" are judged as soon as the headers arrive and a failed or non-HTML
// answer is dropped at once. At most maxBodyBytes of body are read, and a gzip or deflate body is
// inflated here, to at most maxBodyBytes: a longer or endless body is cut there and the title
// looked for in what was read (it is in the head), so no download and no compressed bomb can fill
// memory. `timeout` counts inactivity; `deadline` bounds the whole fetch, so a server that trickles
// bytes cannot keep it open: when it passes, the title is looked for in what was read, as at the
// cap. Both can only be made shorter than their defaults (tests).
void fetchTitle(const Url &url, QObject *context,
                std::function<void(std::optional<QString> title)> done,
                std::chrono::milliseconds timeout = titleFetchTimeout,
                std::chrono::milliseconds deadline = titleFetchDeadline);

// The text of an HTML body: in the charset of the content type's "charset=" parameter when that
// names an IANA character set and the body decodes in it, else as UTF-8, else as GB 18030. Nothing
// when not even GB 18030 decodes it. A charset given only inside the page is not looked at.
std::optional<QString> decodeHTML(const QByteArray &data,
                                  const std::optional<QString> &contentType);

// The first title element's text as plain text: white space collapsed, character references
// decoded, trimmed. Nothing when there is none or it is blank.
std::optional<QString> parseTitle(const QString &html);

// Replaces the named references amp, lt, gt, quot, apos, nbsp (as a plain space) and numeric
// references (decimal or hexadecimal); anything else is left as written.
QString decodeEntities(const QString &text);

} // namespace WebLink
