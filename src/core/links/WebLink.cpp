#include "links/WebLink.h"

#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <unicode/ucnv.h>
#include <unicode/uenum.h>

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace WebLink {

namespace {

const char userAgent[] = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
                         "(KHTML, like Gecko) Version/17.4 Safari/605.1.15";

// --- Character sets -------------------------------------------------------------------------

// The ICU converter for a name that is one of the IANA (or MIME) names of a character set, compared
// without regard to case. ICU's own alias matching is looser (it skips punctuation, so a quoted
// "\"utf-8\"" would pass), hence the exact check against the converter's registered names.
QByteArray ianaConverterName(const QString &name)
{
    if (name.isEmpty())
        return {};
    for (const QChar c : name) {
        if (c.unicode() >= 0x80 || c.unicode() <= 0x20)
            return {};
    }
    const QByteArray ascii = name.toLatin1();
    for (const char *standard : { "IANA", "MIME" }) {
        UErrorCode status = U_ZERO_ERROR;
        const char *converter = ucnv_getCanonicalName(ascii.constData(), standard, &status);
        if (U_FAILURE(status) || !converter)
            continue;
        UEnumeration *names = ucnv_openStandardNames(converter, standard, &status);
        if (U_FAILURE(status) || !names)
            continue;
        bool registered = false;
        while (const char *alias = uenum_next(names, nullptr, &status)) {
            if (U_FAILURE(status))
                break;
            if (qstricmp(alias, ascii.constData()) == 0) {
                registered = true;
                break;
            }
        }
        uenum_close(names);
        if (registered)
            return QByteArray(converter);
    }
    return {};
}

// Decodes the whole of data, stopping at the first byte sequence that is not valid in the
// character set. A body cut short by the size cap may end inside a character: with complete false
// that unfinished tail is dropped instead of counting as an error.
std::optional<QString> decodeWith(const char *converterName, const QByteArray &data, bool complete)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter *)> converter(ucnv_open(converterName, &status),
                                                                  ucnv_close);
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status))
        return std::nullopt;

    QString out;
    out.resize(data.size() + 16);
    const char *source = data.constData();
    const char *const sourceLimit = source + data.size();
    qsizetype written = 0;
    while (true) {
        UChar *target = reinterpret_cast<UChar *>(out.data()) + written;
        UChar *const targetLimit = reinterpret_cast<UChar *>(out.data()) + out.size();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, targetLimit, &source, sourceLimit, nullptr,
                       complete, &status);
        written = target - reinterpret_cast<UChar *>(out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status))
            return std::nullopt;
        break;
    }
    out.resize(written);
    return out;
}

std::optional<QString> decodeBody(const QByteArray &data, const std::optional<QString> &contentType,
                                  bool complete)
{
    if (contentType) {
        const QStringList parts = contentType->split(u';', Qt::SkipEmptyParts);
        for (const QString &rawPart : parts) {
            qsizetype begin = 0;
            qsizetype end = rawPart.size();
            while (begin < end && (rawPart.at(begin) == u' ' || rawPart.at(begin) == u'\t'))
                ++begin;
            while (end > begin && (rawPart.at(end - 1) == u' ' || rawPart.at(end - 1) == u'\t'))
                --end;
            const QString part = rawPart.mid(begin, end - begin);
            if (!TextUtil::lowercased(part).startsWith(QLatin1String("charset=")))
                continue;
            const QByteArray converter = ianaConverterName(part.mid(8));
            if (!converter.isEmpty()) {
                if (auto text = decodeWith(converter.constData(), data, complete))
                    return text;
            }
            break;
        }
    }
    if (auto text = decodeWith("UTF-8", data, complete))
        return text;
    return decodeWith("GB18030", data, complete);
}

// --- Character references -------------------------------------------------------------------

const QHash<QString, QString> &namedEntities()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("amp"), QStringLiteral("&") },
        { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") },
        { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") },
        { QStringLiteral("nbsp"), QStringLiteral(" ") },
    };
    return table;
}

std::optional<QString> decodeEntity(const QString &name)
{
    const auto named = namedEntities().constFind(name);
    if (named != namedEntities().constEnd())
        return *named;
    if (!name.startsWith(u'#'))
        return std::nullopt;

    QStringView number = QStringView(name).mid(1);
    int base = 10;
    if (!number.isEmpty() && (number.front() == u'x' || number.front() == u'X')) {
        base = 16;
        number = number.mid(1);
    }
    // Read as an unsigned 32-bit number; like the usual unsigned parsers, a plus sign is taken, and
    // a minus sign before zero.
    bool negative = false;
    if (!number.isEmpty() && (number.front() == u'+' || number.front() == u'-')) {
        negative = number.front() == u'-';
        number = number.mid(1);
    }
    if (number.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    const char32_t scalar = char32_t(value);
    return QString::fromUcs4(&scalar, 1);
}

// --- The fetch ------------------------------------------------------------------------------

// One worker thread for the whole process, owning the network manager that all fetches share. It
// is stopped from QCoreApplication's destructor, so no thread outlives the application.
class TitleFetcher {
public:
    static TitleFetcher *instance()
    {
        std::lock_guard lock(s_mutex);
        if (!s_instance && !s_stopped && QCoreApplication::instance()) {
            s_instance = new TitleFetcher;
            qAddPostRoutine(&TitleFetcher::stop);
        }
        return s_instance;
    }

    // Runs job on the worker thread, handing it the shared network manager.
    template <typename Job> void post(QObject *relay, Job job)
    {
        relay->moveToThread(&m_thread);
        QObject *worker = m_worker;
        QMetaObject::invokeMethod(
            worker,
            [worker, relay, job = std::move(job)]() mutable {
                relay->setParent(worker); // so an unfinished fetch is cleaned up with the thread
                auto *manager = worker->findChild<QNetworkAccessManager *>(
                    QString(), Qt::FindDirectChildrenOnly);
                if (!manager)
                    manager = new QNetworkAccessManager(worker);
                job(manager);
            },
            Qt::QueuedConnection);
    }

private:
    TitleFetcher()
    {
        m_thread.setObjectName(QStringLiteral("TitleFetch"));
        m_worker = new QObject;
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread.start();
    }

    static void stop()
    {
        std::lock_guard lock(s_mutex);
        s_stopped = true;
        if (!s_instance)
            return;
        s_instance->m_thread.quit();
        s_instance->m_thread.wait();
        delete s_instance;
        s_instance = nullptr;
    }

    QThread m_thread;
    QObject *m_worker = nullptr;

    static inline std::mutex s_mutex;
    static inline TitleFetcher *s_instance = nullptr;
    static inline bool s_stopped = false;
};

// --- Content codings -------------------------------------------------------------------------

// The request asks for gzip and deflate itself, so the manager hands over the body as sent and it
// is inflated here, into a bounded buffer: the manager's own inflation would run ahead of what is
// read (and fails a page that inflates past its bomb threshold, dropping the body read so far).
const char acceptedCodings[] = "gzip, deflate";

enum class Coding { identity, gzip, deflate };

std::optional<Coding> contentCoding(const QNetworkReply *reply)
{
    if (!reply->hasRawHeader("Content-Encoding"))
        return Coding::identity;
    const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return Coding::identity;
    if (coding == "gzip" || coding == "x-gzip")
        return Coding::gzip;
    if (coding == "deflate")
        return Coding::deflate;
    return std::nullopt;
}

// A streaming zlib inflater. "deflate" is meant to be a zlib stream, but some servers send bare
// deflate data: the first two bytes tell which.
class Inflater {
public:
    enum class State { running, ended, broken };

    explicit Inflater(Coding coding)
        : m_coding(coding)
    {
    }
    ~Inflater()
    {
        if (m_open)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    State state() const { return m_state; }

    // Inflates input onto out, never past `cap` bytes of out; input beyond the cap is dropped.
    void feed(const QByteArray &input, QByteArray &out, qsizetype cap)
    {
        if (m_state != State::running)
            return;
        m_pending.append(input);
        if (!m_open && !open())
            return;
        m_stream.next_in = reinterpret_cast<Bytef *>(m_pending.data());
        m_stream.avail_in = uInt(m_pending.size());
        while (out.size() < cap) {
            const qsizetype room = std::min<qsizetype>(cap - out.size(), 64 * 1024);
            const qsizetype before = out.size();
            out.resize(before + room);
            m_stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
            m_stream.avail_out = uInt(room);
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            out.resize(before + room - qsizetype(m_stream.avail_out));
            if (status == Z_STREAM_END) {
                m_state = State::ended;
                break;
            }
            if (status != Z_OK && status != Z_BUF_ERROR) {
                m_state = State::broken;
                break;
            }
            // Room left over means the input is used up; a full buffer may have more to come.
            if (m_stream.avail_out > 0)
                break;
        }
        m_pending.clear();
    }

private:
    bool open()
    {
        int windowBits = 15 + 16; // gzip
        if (m_coding == Coding::deflate) {
            if (m_pending.size() < 2)
                return false; // not yet told
            const auto first = uchar(m_pending.at(0));
            const auto second = uchar(m_pending.at(1));
            const bool zlibHeader
                = (first & 0x0F) == Z_DEFLATED && (first * 256 + second) % 31 == 0;
            windowBits = zlibHeader ? 15 : -15;
        }
        m_stream = z_stream {};
        if (inflateInit2(&m_stream, windowBits) != Z_OK) {
            m_state = State::broken;
            return false;
        }
        m_open = true;
        return true;
    }

    Coding m_coding;
    z_stream m_stream {};
    bool m_open = false;
    State m_state = State::running;
    QByteArray m_pending;
};

enum class Verdict { pending, accepted, rejected };

// Judges an answer by its headers alone. A redirect with a target is not the answer yet: the
// manager follows it (its headers arrive before the manager has decided), and one it does not
// follow ends the reply with its 3xx status, rejected then.
Verdict judgeHeaders(QNetworkReply *reply)
{
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid())
        return reply->isFinished() ? Verdict::rejected : Verdict::pending;
    const int status = statusValue.toInt();
    if (status >= 300 && status < 400 && !reply->isFinished() && reply->hasRawHeader("Location"))
        return Verdict::pending;
    if (status < 200 || status > 299)
        return Verdict::rejected;
    if (reply->hasRawHeader("Content-Type")) {
        const QString type
            = TextUtil::lowercased(QString::fromLatin1(reply->rawHeader("Content-Type")));
        if (!type.contains(QLatin1String("text/html"))
            && !type.contains(QLatin1String("application/xhtml")))
            return Verdict::rejected;
    }
    if (!contentCoding(reply))
        return Verdict::rejected;
    return Verdict::accepted;
}

constexpr qint64 readChunk = 64 * 1024;

struct FetchState {
    QNetworkReply *reply = nullptr;
    QObject *relay = nullptr;
    std::shared_ptr<std::optional<QString>> result;
    Verdict verdict = Verdict::pending;
    QByteArray body; // as decoded from its content coding
    qint64 received = 0; // bytes of body read from the reply
    std::unique_ptr<Inflater> inflater; // for a gzip or deflate body
    bool done = false;
};

// Ends a fetch once: hands the title over and lets the reply go. Destroying a reply that is still
// running ends its transfer; abort() would do the same but leaves the manager to report errors of
// its own that were already on their way.
void complete(FetchState &fetch, std::optional<QString> title)
{
    if (fetch.done)
        return;
    fetch.done = true;
    *fetch.result = std::move(title);
    delete fetch.relay; // hands the result to the caller's thread (see fetchTitle)
    fetch.reply->deleteLater();
}

// The title of what has been read; `whole` is false when the body was cut at the cap.
std::optional<QString> titleOf(const FetchState &fetch, bool whole)
{
    std::optional<QString> contentType;
    if (fetch.reply->hasRawHeader("Content-Type"))
        contentType = QString::fromLatin1(fetch.reply->rawHeader("Content-Type"));
    const auto html = decodeBody(fetch.body, contentType, whole);
    return html ? parseTitle(*html) : std::nullopt;
}

// Whether more of the body is wanted: neither cap is reached and a compressed stream goes on.
bool wantsMore(const FetchState &fetch)
{
    return fetch.body.size() < maxBodyBytes && fetch.received < maxBodyBytes
        && (!fetch.inflater || fetch.inflater->state() == Inflater::State::running);
}

// Reads what has arrived, never beyond the caps. Returns false when no more is wanted.
bool drain(FetchState &fetch)
{
    if (!fetch.inflater && fetch.verdict == Verdict::accepted) {
        const auto coding = contentCoding(fetch.reply);
        if (coding && *coding != Coding::identity)
            fetch.inflater = std::make_unique<Inflater>(*coding);
    }
    while (fetch.reply->bytesAvailable() > 0) {
        if (!wantsMore(fetch))
            return false;
        const QByteArray chunk
            = fetch.reply->read(std::min(maxBodyBytes - fetch.received, readChunk));
        fetch.received += chunk.size();
        if (fetch.inflater)
            fetch.inflater->feed(chunk, fetch.body, maxBodyBytes);
        else
            fetch.body.append(chunk);
    }
    return wantsMore(fetch);
}

// Whether the body read is all there is: the reply has ended (finished) with nothing cut off.
bool isWhole(const FetchState &fetch)
{
    if (fetch.inflater)
        return fetch.inflater->state() == Inflater::State::ended
            && fetch.body.size() < maxBodyBytes;
    return fetch.reply->bytesAvailable() == 0 && fetch.received < maxBodyBytes;
}

void startFetch(QNetworkAccessManager *manager, const Url &url, std::chrono::milliseconds timeout,
                std::chrono::milliseconds deadline, QObject *relay,
                std::shared_ptr<std::optional<QString>> result)
{
    QNetworkRequest request(url.toQUrl());
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(userAgent));
    request.setRawHeader("Accept-Encoding", acceptedCodings);
    request.setTransferTimeout(int(timeout.count()));
    auto fetch = std::make_shared<FetchState>();
    fetch->reply = manager->get(request);
    fetch->relay = relay;
    fetch->result = std::move(result);
    // Back-pressure: the manager stops reading from the socket while this much is unread, so a
    // fast sender cannot pile data up between two reads.
    fetch->reply->setReadBufferSize(readChunk);

    // The headers decide at once: a failed or non-HTML answer is dropped before its body.
    const auto judge = [fetch]() {
        if (fetch->verdict == Verdict::pending)
            fetch->verdict = judgeHeaders(fetch->reply);
        if (fetch->verdict == Verdict::rejected)
            complete(*fetch, std::nullopt);
        return fetch->verdict;
    };
    QObject::connect(fetch->reply, &QNetworkReply::metaDataChanged, fetch->reply, [fetch, judge]() {
        if (!fetch->done)
            judge();
    });
    QObject::connect(fetch->reply, &QNetworkReply::readyRead, fetch->reply, [fetch, judge]() {
        if (fetch->done)
            return;
        switch (judge()) {
        case Verdict::accepted:
            if (!drain(*fetch))
                complete(*fetch, titleOf(*fetch, isWhole(*fetch))); // the title is in the head
            break;
        case Verdict::pending:
            fetch->reply->skip(fetch->reply->bytesAvailable()); // a redirect's own body
            break;
        case Verdict::rejected:
            break;
        }
    });
    QObject::connect(fetch->reply, &QNetworkReply::finished, fetch->reply, [fetch]() {
        if (fetch->done)
            return;
        if (fetch->reply->error() != QNetworkReply::NoError
            || judgeHeaders(fetch->reply) != Verdict::accepted) {
            complete(*fetch, std::nullopt);
            return;
        }
        fetch->verdict = Verdict::accepted;
        drain(*fetch);
        complete(*fetch, titleOf(*fetch, isWhole(*fetch)));
    });

    // The transfer timeout only counts silence; this ends a fetch that is fed slowly for ever.
    auto *overall = new QTimer(fetch->reply);
    overall->setSingleShot(true);
    QObject::connect(overall, &QTimer::timeout, fetch->reply, [fetch]() {
        if (fetch->done)
            return;
        if (fetch->verdict != Verdict::accepted) {
            complete(*fetch, std::nullopt);
            return;
        }
        drain(*fetch);
        complete(*fetch, titleOf(*fetch, false));
    });
    overall->start(deadline);
}

} // namespace

std::optional<Url> detect(const QString &text)
{
    const QString t = TextUtil::trimmed(text);
    if (t.isEmpty() || TextUtil::containsWhitespace(t))
        return std::nullopt;
    const auto url = Url::parse(t);
    if (!url)
        return std::nullopt;
    const QUrl parsed = url->toQUrl();
    const QString scheme = TextUtil::lowercased(parsed.scheme());
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (parsed.host().isEmpty())
        return std::nullopt;
    return url;
}

void fetchTitle(const Url &url, QObject *context,
                std::function<void(std::optional<QString> title)> done,
                std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
{
    if (!context)
        return;
    // The result travels back through a relay object's destruction: its destroyed() signal is
    // queued to `context`, and Qt drops it by itself when `context` is gone by then.
    auto result = std::make_shared<std::optional<QString>>();
    auto *relay = new QObject;
    QObject::connect(
        relay, &QObject::destroyed, context,
        [result, done = std::move(done)]() {
            if (done)
                done(*result);
        },
        Qt::QueuedConnection);

    const QString scheme = TextUtil::lowercased(url.scheme());
    TitleFetcher *fetcher = (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        ? TitleFetcher::instance()
        : nullptr;
    if (!fetcher) {
        delete relay;
        return;
    }
    timeout = std::clamp(timeout, std::chrono::milliseconds(1), titleFetchTimeout);
    deadline = std::clamp(deadline, std::chrono::milliseconds(1), titleFetchDeadline);
    fetcher->post(relay, [url, timeout, deadline, relay, result](QNetworkAccessManager *manager) {
        startFetch(manager, url, timeout, deadline, relay, result);
    });
}

std::optional<QString> decodeHTML(const QByteArray &data, const std::optional<QString> &contentType)
{
    return decodeBody(data, contentType, true);
}

std::optional<QString> parseTitle(const QString &html)
{
    const qsizetype open = html.indexOf(QLatin1String("<title"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return std::nullopt;
    const qsizetype close = html.indexOf(u'>', open + 6);
    if (close < 0)
        return std::nullopt;
    const qsizetype end = html.indexOf(QLatin1String("</title>"), close + 1, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    const QString inner = html.mid(close + 1, end - close - 1);

    // White space is collapsed before references are decoded, so blanks from "nbsp" stay.
    static const IcuRegex::Regex whiteSpace(QStringLiteral("\\s+"));
    QString collapsed;
    collapsed.reserve(inner.size());
    qsizetype cursor = 0;
    for (const IcuRegex::Match &run : whiteSpace.allMatches(inner)) {
        collapsed.append(QStringView(inner).mid(cursor, run.start() - cursor));
        collapsed.append(u' ');
        cursor = run.end();
    }
    collapsed.append(QStringView(inner).mid(cursor));

    const QString title = TextUtil::trimmed(decodeEntities(collapsed));
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    // A reference is at most 10 characters from "&" to ";". Valid names are ASCII, one unit per
    // character, so looking 10 units ahead finds every reference that can decode.
    constexpr qsizetype maxDistance = 10;
    QString output;
    output.reserve(text.size());
    qsizetype cursor = 0;
    while (true) {
        const qsizetype amp = text.indexOf(u'&', cursor);
        if (amp < 0)
            break;
        output.append(QStringView(text).mid(cursor, amp - cursor));
        if (TextUtil::standsAlone(text, amp)) {
            const qsizetype limit = std::min(text.size(), amp + maxDistance + 1);
            qsizetype semicolon = -1;
            for (qsizetype i = amp + 1; i < limit; ++i) {
                if (text.at(i) == u';' && TextUtil::standsAlone(text, i)) {
                    semicolon = i;
                    break;
                }
            }
            if (semicolon > 0) {
                if (const auto replacement = decodeEntity(text.mid(amp + 1, semicolon - amp - 1))) {
                    output.append(*replacement);
                    cursor = semicolon + 1;
                    continue;
                }
            }
        }
        output.append(u'&');
        cursor = amp + 1;
    }
    output.append(QStringView(text).mid(cursor));
    return output;
}

} // namespace WebLink
