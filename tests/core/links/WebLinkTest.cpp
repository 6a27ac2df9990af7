#include "links/WebLink.h"

#include "core/links/DetectionCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <zlib.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

std::string show(const std::optional<QString> &value)
{
    return value ? '"' + value->toStdString() + '"' : std::string("nothing");
}

} // namespace

TEST(WebLink, DetectsATextThatIsOneWebAddress)
{
    const DetectionRow rows[] = {
        { "https://example.com", "https://example.com" },
        { "  https://example.com/a?b=1#c \n", "https://example.com/a?b=1#c" },
        { "\u3000http://example.com/\u00a0", "http://example.com/" },
        { "HTTPS://Example.COM/Path", "HTTPS://Example.COM/Path" }, // kept as typed
        { "https://user@example.com:8443/x%20y", "https://user@example.com:8443/x%20y" },
        { "http://127.0.0.1:8080/", "http://127.0.0.1:8080/" },
        { "https://example.com/a b", "" },
        { "see https://example.com", "" },
        { "https://example.com\nmore", "" },
        { "https://exa\u3000mple.com", "" },
        { "example.com", "" },
        { "www.example.com/page", "" },
        { "ftp://example.com/file", "" },
        { "mailto:someone@example.com", "" },
        { "http://", "" },
        { "https:example.com", "" },
        { "http:///path", "" },
        { "https://exa mple.com", "" },
        { "", "" },
        { " \n ", "" },
    };
    for (const DetectionRow &row : rows) {
        const auto url = WebLink::detect(QString::fromUtf8(row.text));
        expectDetected(row.text, url, QString::fromUtf8(row.url));
    }
}

TEST(WebLink, ParsesTitles)
{
    struct Row {
        const char *html;
        std::optional<const char *> title;
    };
    const Row rows[] = {
        { "<html><head><title>Hello</title></head></html>", "Hello" },
        { "<HTML><HEAD><TITLE>Caps</TITLE></HEAD>", "Caps" },
        { "<title data-x=\"1\">With attribute</title>", "With attribute" },
        { "<title>\n    Line one\n\t  line two\r\n  </title>", "Line one line two" },
        { "<title>会议\u3000纪要</title>", "会议 纪要" },
        { "<svg><title>Icon</title></svg><title>Page</title>", "Icon" }, // the first one anywhere
        // Any tag whose name begins with "title" opens it.
        { "<titlebar>x</titlebar><title>y</title>", "x</titlebar><title>y" },
        { "<title></title>", std::nullopt },
        { "<title> \n\t </title>", std::nullopt },
        { "<title>&nbsp;</title>", std::nullopt },
        { "<html><body>No title</body></html>", std::nullopt },
        { "<title>Unclosed", std::nullopt },
        { "<title", std::nullopt },
        { "", std::nullopt },
        // References are decoded after white space is collapsed, so "nbsp" blanks stay doubled.
        { "<title>Tom &amp; Jerry</title>", "Tom & Jerry" },
        { "<title>a&nbsp;&nbsp;b &nbsp;x&nbsp;</title>", "a  b  x" },
        { "<title>&lt;b&gt; &quot;q&quot; &apos;s&apos;</title>", "<b> \"q\" 's'" },
        { "<title>&AMP; &Amp;</title>", "&AMP; &Amp;" },
        { "<title>&#x4E2D;&#25991; &#X41;&#x61;</title>", "中文 Aa" },
        { "<title>&#xD800; &#xDFFF; &#x110000; &#4294967296; &#x;&#;</title>",
          "&#xD800; &#xDFFF; &#x110000; &#4294967296; &#x;&#;" },
        { "<title>&#+65;&#x+41;&#-0;x &#-1;</title>", "AA\u0000x &#-1;" },
        { "<title>&#00000065; &#000000065;</title>",
          "A &#000000065;" }, // 10 from "&" to ";" at most
        { "<title>&abcdefghij; &bogus; a&b</title>", "&abcdefghij; &bogus; a&b" },
        { "<title>&&amp;;&amp</title>", "&&;&amp" },
        { "<title>x &amp;\u0301 y</title>", "x &amp;\u0301 y" }, // ";" joined to a mark is no ";"
    };
    for (const Row &row : rows) {
        const std::optional<QString> expected
            = row.title ? std::optional<QString>(QString::fromUtf8(*row.title)) : std::nullopt;
        // The one row with U+0000 needs its length given.
        const QString html = QString::fromUtf8(row.html);
        std::optional<QString> title = WebLink::parseTitle(html);
        if (expected && expected->contains(QStringLiteral("AA")))
            EXPECT_EQ(title, QStringLiteral("AA") + QChar(0) + QStringLiteral("x &#-1;"));
        else
            EXPECT_EQ(title, expected) << row.html << " gave " << show(title);
    }
}

TEST(WebLink, ParsesAVeryLongTitleWhole)
{
    QString words;
    for (int i = 0; i < 50000; ++i)
        words += QStringLiteral("word%1 \n\t").arg(i);
    const auto title = WebLink::parseTitle(QStringLiteral("<title>") + words + "</title>");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->startsWith(QStringLiteral("word0 word1 word2 ")));
    EXPECT_TRUE(title->endsWith(QStringLiteral(" word49999")));
    EXPECT_EQ(title->count(u' '), 49999);
    EXPECT_FALSE(title->contains(u'\n'));
}

TEST(WebLink, DecodesBodiesByCharset)
{
    const QByteArray gb(
        "<title>\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2 \x95\x32\x82\x36</title>"); // 中文标题 𠀀
    const QByteArray sjis("<title>\x93\xFA\x96\x7B\x8C\xEA</title>"); // 日本語
    const QByteArray latin1("<title>Caf\xE9</title>");
    const QByteArray utf8("<title>Caf\xC3\xA9 中文</title>");
    const QString gbText = QStringLiteral("<title>中文标题 𠀀</title>");
    const QString sjisText = QStringLiteral("<title>日本語</title>");
    // Shift_JIS bytes are no UTF-8, so without a usable charset they are read as GB 18030.
    const QString sjisAsGb = QStringLiteral("<title>擔杮岅</title>");

    struct Row {
        const char *label;
        QByteArray body;
        std::optional<QString> contentType;
        std::optional<QString> text;
    };
    const Row rows[] = {
        { "utf-8, no type", utf8, std::nullopt, QStringLiteral("<title>Café 中文</title>") },
        { "gb, no type", gb, std::nullopt, gbText },
        { "gb, no charset", gb, QStringLiteral("text/html"), gbText },
        { "gb, labelled", gb, QStringLiteral("text/html; charset=GB18030"), gbText },
        { "gb, labelled utf-8", gb, QStringLiteral("text/html; charset=utf-8"), gbText },
        { "sjis, labelled", sjis, QStringLiteral("text/html; charset=Shift_JIS"), sjisText },
        { "sjis, labelled in capitals", sjis, QStringLiteral("TEXT/HTML;CHARSET=SHIFT_JIS"),
          sjisText },
        { "sjis, alias", sjis, QStringLiteral("text/html;\t charset=MS_Kanji ;"), sjisText },
        { "sjis, no charset", sjis, QStringLiteral("text/html"), sjisAsGb },
        { "sjis, quoted", sjis, QStringLiteral("text/html; charset=\"Shift_JIS\""), sjisAsGb },
        { "sjis, unknown name", sjis, QStringLiteral("text/html; charset=x-nimbrel"), sjisAsGb },
        { "latin-1, labelled", latin1, QStringLiteral("text/html; charset=ISO-8859-1"),
          QStringLiteral("<title>Café</title>") },
        { "latin-1, alias", latin1, QStringLiteral("text/html; charset=latin1"),
          QStringLiteral("<title>Café</title>") },
        { "utf-8 read as latin-1", QByteArray("Caf\xC3\xA9"),
          QStringLiteral("text/html; charset=latin1"), QStringLiteral("CafÃ©") },
        // E9 3C is neither UTF-8 nor GB 18030: nothing decodes it.
        { "latin-1, no charset", latin1, QStringLiteral("text/html"), std::nullopt },
        { "ascii with a high byte", latin1, QStringLiteral("text/html; charset=us-ascii"),
          std::nullopt },
        { "empty body", QByteArray(), QStringLiteral("text/html"), QString() },
    };
    for (const Row &row : rows) {
        const auto text = WebLink::decodeHTML(row.body, row.contentType);
        EXPECT_EQ(text, row.text) << row.label << " gave " << show(text);
    }
}

// --- Fetching from a server on the loopback address -------------------------------------------

namespace {

// A small HTTP/1.1 server for the fetch tests. Each path answers in one of a few ways; the
// server records the requests it saw.
class TestServer {
public:
    enum class Mode {
        once, // head and body, then the connection is closed
        endless, // head and body, then filler for as long as the client reads
        silent, // never answers
        held, // head and part of the body, then the connection stays open and quiet
        trickle, // head and body, then one filler byte at a time, never quiet for long
        dribble, // head and body one byte at a time, then filler the same way
    };
    struct Route {
        QByteArray head; // status line and headers, without the blank line; the server adds
                         // "Connection: close" and, for a single answer, its length
        QByteArray body;
        Mode mode = Mode::once;
        QByteArray filler = QByteArray(64 * 1024, 'x');
    };

    TestServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        m_listening = m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return m_listening; }
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void route(const QByteArray &path, Route route) { m_routes.insert(path, std::move(route)); }
    QByteArray userAgentOf(const QByteArray &path) const { return m_userAgents.value(path); }
    qint64 bytesSent(const QByteArray &path) const { return m_sent.value(path); }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                if (buffer->endsWith("\r\n\r\n") && buffer->contains(" HTTP/"))
                    return; // already answered
                buffer->append(socket->readAll());
                if (buffer->contains("\r\n\r\n"))
                    answer(socket, *buffer);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket *socket, const QByteArray &request)
    {
        const QList<QByteArray> lines = request.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        const QByteArray path = first.value(1);
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("user-agent:"))
                m_userAgents.insert(path, line.mid(11).trimmed());
        }
        const auto route = m_routes.constFind(path);
        if (route == m_routes.constEnd()) {
            socket->write(
                "HTTP/1.1 500 No Route\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        if (route->mode == Mode::silent)
            return;
        if (route->mode == Mode::trickle || route->mode == Mode::dribble) {
            const QByteArray whole = route->head + "\r\nConnection: close\r\n\r\n" + route->body;
            if (route->mode == Mode::trickle)
                socket->write(whole);
            drip(socket, route->mode == Mode::dribble ? whole : QByteArray());
            return;
        }
        QByteArray head = route->head + "\r\nConnection: close";
        if (route->mode == Mode::once && !head.toLower().contains("content-length:"))
            head += "\r\nContent-Length: " + QByteArray::number(route->body.size());
        socket->write(head + "\r\n\r\n" + route->body);
        m_sent[path] += route->body.size();
        if (route->mode == Mode::once)
            socket->disconnectFromHost();
        if (route->mode != Mode::endless)
            return;
        // Keeps a little filler queued; stops by itself at 256 MiB so a broken client cannot make
        // the test run for ever.
        const QByteArray filler = route->filler;
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, path, filler] {
            if (socket->bytesToWrite() > 256 * 1024)
                return;
            if (m_sent[path] > 256ll * 1024 * 1024) {
                socket->disconnectFromHost();
                return;
            }
            socket->write(filler);
            m_sent[path] += filler.size();
        });
    }

    // Sends `data` and then filler one byte every 10 ms, each well inside any silence limit; it
    // stops when the client goes, or after a minute so a broken client cannot hold the test.
    void drip(QTcpSocket *socket, const QByteArray &data)
    {
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, data, sent] {
            if (*sent >= 6000 || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            socket->write(*sent < data.size() ? data.mid(*sent, 1) : QByteArray(" "));
            ++*sent;
        });
        timer->start(10);
    }

    QTcpServer m_server;
    bool m_listening = false;
    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, QByteArray> m_userAgents;
    QHash<QByteArray, qint64> m_sent;
};

QByteArray page(const QByteArray &title)
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title
        + "</title></head><body><p>Body</p></body></html>";
}

// The data compressed in gzip (windowBits 31), zlib (15) or bare deflate (-15) form.
QByteArray compressed(const QByteArray &data, int windowBits)
{
    z_stream stream {};
    if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

struct Fetch {
    bool delivered = false;
    bool onContextThread = false;
    std::optional<QString> title;
};

std::shared_ptr<Fetch> startFetch(const QString &address, QObject *context,
                                  std::chrono::milliseconds timeout = WebLink::titleFetchTimeout,
                                  std::chrono::milliseconds deadline = WebLink::titleFetchDeadline)
{
    auto fetch = std::make_shared<Fetch>();
    const auto url = Url::parse(address);
    EXPECT_TRUE(url) << address.toStdString();
    if (!url)
        return fetch;
    WebLink::fetchTitle(
        *url, context,
        [fetch, context](std::optional<QString> title) {
            fetch->delivered = true;
            fetch->onContextThread = QThread::currentThread() == context->thread();
            fetch->title = std::move(title);
        },
        timeout, deadline);
    return fetch;
}

} // namespace

TEST(WebLinkFetch, TitlesFromALocalServer)
{
    TestServer server;
    ASSERT_TRUE(server.listening());
    using Mode = TestServer::Mode;
    const QByteArray okHtml = "HTTP/1.1 200 OK\r\nContent-Type: text/html";
    const QByteArray gbTitle("\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2"); // 中文标题
    const QByteArray sjisTitle(
        "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x79\x81\x5B\x83\x57"); // 日本語のページ
    const QByteArray filler = QByteArray("<p>filler</p>\n").repeated(4096); // 56 KiB
    const QByteArray nearCap = filler.repeated(36).left(WebLink::maxBodyBytes - 200);
    // UTF-8 text whose cut at the cap falls inside a three-byte character.
    QByteArray chineseHead = page("中文标题").replace("</body></html>", "");
    while ((WebLink::maxBodyBytes - chineseHead.size()) % 3 != 1)
        chineseHead += ' ';
    const QByteArray chinese = chineseHead + QByteArray("中").repeated(1024 * 1024);
    // Compressed pages: small on the wire, far beyond the cap (and the manager's own bomb
    // threshold of 10 MiB) once inflated.
    const QByteArray blanks(20 * 1024 * 1024, ' ');
    const QByteArray gzipHuge = compressed(page("Compressed") + blanks, 31);
    const QByteArray gzipLate = compressed(blanks.left(3 * 1024 * 1024) + page("Too late"), 31);
    const QByteArray gzipOk
        = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: gzip";
    const QByteArray deflateOk
        = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: deflate";
    QByteArray gzipCorrupt = compressed(page("Broken later") + filler.repeated(4), 31);
    gzipCorrupt.replace(gzipCorrupt.size() / 2, 64, QByteArray(64, '\xFF'));

    struct Row {
        const char *path;
        TestServer::Route answer;
        std::optional<QString> title;
    };
    const Row rows[] = {
        { "/page",
          { okHtml + "; charset=utf-8", page("Hello &amp; welcome") },
          QStringLiteral("Hello & welcome") },
        { "/no-type", { "HTTP/1.1 200 OK", page("No type") }, QStringLiteral("No type") },
        { "/xhtml",
          { "HTTP/1.1 200 OK\r\ncontent-type: application/xhtml+xml", page("XHTML") },
          QStringLiteral("XHTML") },
        { "/gb", { okHtml, page(gbTitle) }, QStringLiteral("中文标题") },
        { "/gb-labelled",
          { okHtml + "; charset=GB18030", page(gbTitle) },
          QStringLiteral("中文标题") },
        // Without a charset, Shift_JIS is no UTF-8 and is read as GB 18030.
        { "/sjis", { okHtml, page(sjisTitle) }, QStringLiteral("擔杮岅偺儁乕僕") },
        { "/sjis-labelled",
          { okHtml + "; charset=Shift_JIS", page(sjisTitle) },
          QStringLiteral("日本語のページ") },
        { "/redirect",
          { "HTTP/1.1 302 Found\r\nLocation: /page", {} },
          QStringLiteral("Hello & welcome") },
        { "/redirect-loop",
          { "HTTP/1.1 301 Moved\r\nLocation: /redirect-loop", {} },
          std::nullopt },
        { "/missing",
          { "HTTP/1.1 404 Not Found\r\nContent-Type: text/html", page("Not Found") },
          std::nullopt },
        { "/error",
          { "HTTP/1.1 500 Internal\r\nContent-Type: text/html", page("Oops") },
          std::nullopt },
        { "/json",
          { "HTTP/1.1 200 OK\r\ncontent-type: application/json", page("JSON") },
          std::nullopt },
        { "/empty", { okHtml, {} }, std::nullopt },
        // The cap: a body just under it is read whole, a title beyond it is never seen, and an
        // answer that does not end still gives the title of its head.
        { "/near-cap", { okHtml, nearCap + page("Near the cap") }, QStringLiteral("Near the cap") },
        { "/late-title", { okHtml, filler.repeated(64) + page("Too late") }, std::nullopt },
        { "/cut-character", { okHtml + "; charset=utf-8", chinese }, QStringLiteral("中文标题") },
        { "/endless",
          { okHtml, page("Endless stream"), Mode::endless },
          QStringLiteral("Endless stream") },
        // Content codings are inflated here, to the same cap.
        { "/gzip-huge", { gzipOk, gzipHuge }, QStringLiteral("Compressed") },
        { "/gzip-late", { gzipOk, gzipLate }, std::nullopt },
        { "/gzip-endless",
          { gzipOk, compressed(page("Endless gzip"), 31), Mode::endless },
          QStringLiteral("Endless gzip") },
        { "/gzip-corrupt", { gzipOk, gzipCorrupt }, QStringLiteral("Broken later") },
        { "/x-gzip",
          { "HTTP/1.1 200 OK\r\nContent-Encoding: X-GZIP", compressed(page("x-gzip"), 31) },
          QStringLiteral("x-gzip") },
        { "/deflate", { deflateOk, compressed(page("Zlib"), 15) }, QStringLiteral("Zlib") },
        { "/raw-deflate",
          { deflateOk, compressed(page("Raw deflate"), -15) },
          QStringLiteral("Raw deflate") },
        { "/redirect-gzip",
          { "HTTP/1.1 302 Found\r\nLocation: /gzip-huge", {} },
          QStringLiteral("Compressed") },
        { "/brotli",
          { "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: br", page("Br") },
          std::nullopt },
        // A failed or non-HTML answer is dropped at its headers, however much body follows.
        { "/endless-binary",
          { "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream", {}, Mode::endless },
          std::nullopt },
        { "/endless-404",
          { "HTTP/1.1 404 Not Found\r\nContent-Type: text/html", page("Missing"), Mode::endless },
          std::nullopt },
    };
    for (const Row &row : rows)
        server.route(row.path, row.answer);

    // All at once: the fetches share one worker and must not wait for each other.
    QObject context;
    QList<std::shared_ptr<Fetch>> fetches;
    for (const Row &row : rows)
        fetches.append(startFetch(server.url(row.path), &context));
    for (const auto &fetch : fetches)
        EXPECT_FALSE(fetch->delivered); // never synchronously
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(fetches.begin(), fetches.end(),
                               [](const auto &f) { return f->delivered; });
        },
        20000));

    for (qsizetype i = 0; i < fetches.size(); ++i) {
        EXPECT_EQ(fetches[i]->title, rows[i].title)
            << rows[i].path << " gave " << show(fetches[i]->title);
        EXPECT_TRUE(fetches[i]->onContextThread) << rows[i].path;
    }
    EXPECT_EQ(server.userAgentOf("/page"),
              "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
              "Gecko) Version/17.4 Safari/605.1.15");
    // The endless answers were cut off by the client (the server would go on to 256 MiB); what
    // went beyond the cap is what the socket buffers took in.
    for (const char *path : { "/endless", "/endless-binary", "/endless-404" })
        EXPECT_LT(server.bytesSent(path), 16ll * 1024 * 1024) << path;
}

TEST(WebLinkFetch, SilentServersTimeOutAndFailuresGiveNothing)
{
    TestServer server;
    ASSERT_TRUE(server.listening());
    server.route("/silent", { {}, {}, TestServer::Mode::silent });
    server.route("/stalled",
                 { "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000",
                   "<html><head><title>Half", TestServer::Mode::held });
    // A port nobody listens on: open one, then close it.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    QObject context;
    const auto silent = startFetch(server.url("/silent"), &context, 300ms);
    const auto refused
        = startFetch(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), &context);
    const auto notWeb = startFetch(QStringLiteral("file:///etc/hostname"), &context);
    EXPECT_FALSE(notWeb->delivered);
    // Well inside the ordinary 10 seconds, so only the shortened timeout can end these.
    ASSERT_TRUE(waitUntil(
        [&] { return silent->delivered && refused->delivered && notWeb->delivered; }, 5000));
    EXPECT_EQ(silent->title, std::nullopt);
    EXPECT_EQ(refused->title, std::nullopt);
    EXPECT_EQ(notWeb->title, std::nullopt);

    // The timeout counts inactivity: an answer that stops halfway gives nothing.
    const auto stalled = startFetch(server.url("/stalled"), &context, 300ms);
    ASSERT_TRUE(waitUntil([&] { return stalled->delivered; }, 5000));
    EXPECT_EQ(stalled->title, std::nullopt);
}

TEST(WebLinkFetch, ADeadlineEndsAFetchThatIsFedSlowly)
{
    TestServer server;
    ASSERT_TRUE(server.listening());
    // Each byte comes well inside the silence limit, so only the deadline can end these.
    server.route("/trickle",
                 { "HTTP/1.1 200 OK\r\nContent-Type: text/html",
                   "<html><head><title>Trickle</title>", TestServer::Mode::trickle });
    // Its head alone takes over two seconds.
    server.route(
        "/dribble",
        { "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX-Padding: " + QByteArray(200, 'x'),
          page("Dribble"), TestServer::Mode::dribble });

    QObject context;
    const auto trickle = startFetch(server.url("/trickle"), &context, 300ms, 800ms);
    const auto dribble = startFetch(server.url("/dribble"), &context, 300ms, 800ms);
    ASSERT_TRUE(waitUntil([&] { return trickle->delivered && dribble->delivered; }, 5000));
    // What was read by then is looked at: a title that arrived counts, headers that did not
    // all arrive give nothing.
    EXPECT_EQ(trickle->title, QStringLiteral("Trickle"));
    EXPECT_EQ(dribble->title, std::nullopt);
}

TEST(WebLinkFetch, NothingIsDeliveredToAContextThatIsGone)
{
    TestServer server;
    ASSERT_TRUE(server.listening());
    server.route("/page", { "HTTP/1.1 200 OK\r\nContent-Type: text/html", page("Late") });
    server.route("/silent", { {}, {}, TestServer::Mode::silent });

    auto *gone = new QObject;
    const auto early = startFetch(server.url("/silent"), gone, 200ms);
    const auto finished = startFetch(server.url("/page"), gone);
    delete gone;
    QObject context;
    const auto witness = startFetch(server.url("/silent"), &context, 400ms);
    ASSERT_TRUE(waitUntil([&] { return witness->delivered; }, 5000));
    EXPECT_FALSE(early->delivered);
    EXPECT_FALSE(finished->delivered);
}
