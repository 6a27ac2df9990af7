#include "search/SentencePieceTokenizer.h"

#include <QFile>

#include <sentencepiece_processor.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// fairseq puts <s> <pad> </s> <unk> first, so every SentencePiece id moves up by one;
// SentencePiece's own <unk> (its id 0) becomes the model's 3.
constexpr std::int32_t fairseqOffset = 1;

struct SpecialToken {
    QStringView text;
    std::int32_t id; // -1: <mask>, whose id depends on the vocabulary's size
    bool
        stripsLeft; // takes the white space before it, as the model's tokenizer declares for <mask>
};

constexpr std::array specialTokens {
    SpecialToken { u"<s>", SentencePieceTokenizer::bosId, false },
    SpecialToken { u"<pad>", SentencePieceTokenizer::padId, false },
    SpecialToken { u"</s>", SentencePieceTokenizer::eosId, false },
    SpecialToken { u"<unk>", SentencePieceTokenizer::unkId, false },
    SpecialToken { u"<mask>", -1, true },
};

bool isWhiteSpace(char32_t c)
{
    return u_isUWhiteSpace(UChar32(c));
}

// The bytes of the first length-delimited field `field` of a serialized protobuf message, or
// nullopt when the message has none or is malformed.
std::optional<std::string_view> protobufField(std::string_view message, std::uint64_t field,
                                              size_t *fieldStart = nullptr)
{
    const auto *p = reinterpret_cast<const unsigned char *>(message.data());
    const auto *end = p + message.size();
    auto varint = [&](std::uint64_t &value) {
        value = 0;
        for (int shift = 0; shift < 64 && p < end; shift += 7) {
            const unsigned char byte = *p++;
            value |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    };
    while (p < end) {
        const size_t start = size_t(p - reinterpret_cast<const unsigned char *>(message.data()));
        std::uint64_t tag = 0;
        std::uint64_t value = 0;
        if (!varint(tag))
            return std::nullopt;
        switch (tag & 7) {
        case 0:
            if (!varint(value))
                return std::nullopt;
            break;
        case 1:
            if (end - p < 8)
                return std::nullopt;
            p += 8;
            break;
        case 2:
            if (!varint(value) || value > std::uint64_t(end - p))
                return std::nullopt;
            if ((tag >> 3) == field && fieldStart)
                *fieldStart = start;
            if ((tag >> 3) == field)
                return std::string_view(reinterpret_cast<const char *>(p), size_t(value));
            p += value;
            break;
        case 5:
            if (end - p < 4)
                return std::nullopt;
            p += 4;
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The model's precompiled normalisation map (a darts-clone trie from byte strings to offsets of
// NUL-terminated replacements), read only to mirror one habit of the model's tokenizer (see
// graphemePrefixRule below); SentencePiece itself does the normalising.
class CharsMap {
public:
    bool load(std::string_view blob)
    {
        if (blob.size() < 4)
            return false;
        std::uint32_t trieBytes = 0;
        std::memcpy(&trieBytes, blob.data(), 4);
        if (trieBytes % 4 != 0 || trieBytes > blob.size() - 4 || trieBytes == 0)
            return false;
        m_units.resize(trieBytes / 4);
        std::memcpy(m_units.data(), blob.data() + 4, trieBytes);
        m_normalized = std::string(blob.substr(4 + trieBytes));
        return true;
    }

    // The replacement of the shortest key that starts `bytes`, and that key's length.
    std::optional<std::pair<std::string_view, size_t>> shortestPrefix(std::string_view bytes) const
    {
        if (m_units.empty())
            return std::nullopt;
        size_t node = offset(m_units[0]);
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto label = std::uint32_t(static_cast<unsigned char>(bytes[i]));
            node ^= label;
            if (node >= m_units.size())
                return std::nullopt;
            const std::uint32_t unit = m_units[node];
            if ((unit & ((1u << 31) | 0xffu)) != label)
                return std::nullopt;
            node ^= offset(unit);
            if (node >= m_units.size())
                return std::nullopt;
            if ((unit >> 8) & 1u) {
                const size_t at = m_units[node] & ((1u << 31) - 1);
                if (at >= m_normalized.size())
                    return std::nullopt;
                const size_t stop = m_normalized.find('\0', at);
                return std::pair {
                    std::string_view(m_normalized)
                        .substr(at, stop == std::string::npos ? std::string::npos : stop - at),
                    i + 1
                };
            }
        }
        return std::nullopt;
    }

private:
    static size_t offset(std::uint32_t unit)
    {
        return size_t((unit >> 10) << ((unit & (1u << 9)) >> 6));
    }

    std::vector<std::uint32_t> m_units;
    std::string m_normalized;
};

} // namespace

struct SentencePieceTokenizer::Impl {
    sentencepiece::SentencePieceProcessor processor;
    int maxLength = defaultMaxLength;
    int sentencePieceUnk = 0;
    int pieceCount = 0;
    CharsMap charsMap;
    std::unique_ptr<icu::BreakIterator> graphemes; // a clone per call: break iterators keep state

    // The text as the model's tokenizer normalises it, with every white space character as a space.
    // It applies the map per grapheme cluster: a cluster under 6 UTF-8 bytes that some key of the
    // map starts becomes that (shortest) key's replacement as a whole, dropping the rest of the
    // cluster
    // ("Ｂ" + U+0308 gives "B"); a longer one goes code point by code point, never composing across
    // them. SentencePiece's own normaliser would match the longest key anywhere, so it is turned
    // off (see load) and this runs instead; SentencePiece then only drops extra spaces and adds the
    // leading one, and a word ends at the space alone where the model's tokenizer splits at any
    // white space.
    QString normalized(QStringView text) const
    {
        std::string out;
        out.reserve(size_t(text.size()) * 3);
        auto appendMapped = [&](std::string_view bytes) {
            const auto match = charsMap.shortestPrefix(bytes);
            if (match)
                out.append(match->first);
            return bool(match);
        };
        std::unique_ptr<icu::BreakIterator> it(graphemes->clone());
        const icu::UnicodeString unicode(false, reinterpret_cast<const UChar *>(text.utf16()),
                                         int32_t(text.size()));
        it->setText(unicode);
        int32_t start = it->first();
        for (int32_t end = it->next(); end != icu::BreakIterator::DONE;
             start = end, end = it->next()) {
            const QStringView cluster = text.mid(start, end - start);
            const QByteArray utf8 = cluster.toUtf8();
            if (utf8.size() < 6
                && appendMapped(std::string_view(utf8.constData(), size_t(utf8.size()))))
                continue;
            for (qsizetype i = 0; i < cluster.size();) {
                const qsizetype width
                    = cluster.at(i).isHighSurrogate() && i + 1 < cluster.size() ? 2 : 1;
                const QByteArray point = cluster.mid(i, width).toUtf8();
                if (!appendMapped(std::string_view(point.constData(), size_t(point.size()))))
                    out.append(point.constData(), size_t(point.size()));
                i += width;
            }
        }
        QString result = QString::fromUtf8(out.data(), qsizetype(out.size()));
        for (qsizetype i = 0; i < result.size(); ++i) {
            if (u_isUWhiteSpace(result.at(i).unicode()))
                result[i] = QLatin1Char(' ');
        }
        return result;
    }

    // Appends the model ids of text with no special strings in it.
    void appendPieces(QStringView text, std::vector<std::int32_t> &out) const
    {
        if (text.isEmpty())
            return;
        const QByteArray utf8 = normalized(text).toUtf8();
        std::vector<int> pieces;
        if (!processor.Encode(std::string_view(utf8.constData(), size_t(utf8.size())), &pieces)
                 .ok())
            return;
        for (int piece : pieces)
            out.push_back(piece == sentencePieceUnk ? unkId : std::int32_t(piece) + fairseqOffset);
    }
};

SentencePieceTokenizer::SentencePieceTokenizer(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

SentencePieceTokenizer::~SentencePieceTokenizer() = default;

std::unique_ptr<SentencePieceTokenizer> SentencePieceTokenizer::load(const QString &modelFile,
                                                                     QString *error, int maxLength)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<SentencePieceTokenizer>();
    };
    if (maxLength < 2)
        return fail(
            QStringLiteral("maximum length %1 leaves no room for <s> and </s>").arg(maxLength));
    QFile file(modelFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the SentencePiece model %1: %2")
                        .arg(modelFile, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read the SentencePiece model %1: %2")
                        .arg(modelFile, file.errorString()));

    auto impl = std::make_unique<Impl>();
    // Read here rather than by sentencepiece's own file loader so a path in any encoding works and
    // the error names the file.
    const auto status = impl->processor.LoadFromSerializedProto(
        std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!status.ok())
        return fail(QStringLiteral("damaged SentencePiece model %1: %2")
                        .arg(modelFile, QString::fromStdString(status.ToString())));
    const std::string_view model(bytes.constData(), size_t(bytes.size()));
    size_t specStart = 0;
    const std::optional<std::string_view> normalizerSpec = protobufField(model, 3, &specStart);
    if (!normalizerSpec)
        return fail(
            QStringLiteral(
                "damaged SentencePiece model %1: it ends before its normaliser (a cut file?)")
                .arg(modelFile));
    const auto charsMap = protobufField(*normalizerSpec, 2);
    if (!charsMap || !impl->charsMap.load(*charsMap))
        return fail(QStringLiteral("SentencePiece model %1 has no usable normalisation map")
                        .arg(modelFile));
    // The same model with SentencePiece's normaliser set to identity (keeping its space handling:
    // leading space, no extra spaces), since normalized() does the model tokenizer's normalising.
    const size_t specEnd = size_t(normalizerSpec->data() + normalizerSpec->size() - model.data());
    std::string identityModel(model.substr(0, specStart));
    identityModel += std::string_view("\x1a\x10\x0a\x08identity\x18\x01\x20\x01\x28\x01", 18);
    identityModel += model.substr(specEnd);
    const auto identityStatus = impl->processor.LoadFromSerializedProto(identityModel);
    if (!identityStatus.ok())
        return fail(QStringLiteral("damaged SentencePiece model %1: %2")
                        .arg(modelFile, QString::fromStdString(identityStatus.ToString())));
    impl->pieceCount = impl->processor.GetPieceSize();
    impl->sentencePieceUnk = impl->processor.unk_id();
    // The fairseq layout assumes SentencePiece's <unk> <s> </s> at 0, 1, 2.
    if (impl->pieceCount <= 3 || impl->sentencePieceUnk != 0 || impl->processor.bos_id() != 1
        || impl->processor.eos_id() != 2)
        return fail(
            QStringLiteral(
                "%1 is not an XLM-R SentencePiece model (%2 pieces, <unk> %3, <s> %4, </s> %5)")
                .arg(modelFile)
                .arg(impl->pieceCount)
                .arg(impl->sentencePieceUnk)
                .arg(impl->processor.bos_id())
                .arg(impl->processor.eos_id()));
    UErrorCode icuStatus = U_ZERO_ERROR;
    impl->graphemes.reset(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), icuStatus));
    if (U_FAILURE(icuStatus) || !impl->graphemes)
        return fail(QStringLiteral("no grapheme break rules: %1")
                        .arg(QString::fromLatin1(u_errorName(icuStatus))));
    impl->maxLength = maxLength;
    return std::unique_ptr<SentencePieceTokenizer>(new SentencePieceTokenizer(std::move(impl)));
}

std::vector<std::int32_t> SentencePieceTokenizer::ids(const QString &text) const
{
    std::vector<std::int32_t> out { bosId };
    // The model's tokenizer matches its special strings in the raw text first and tokenizes the
    // rest between them, each stretch on its own.
    qsizetype start = 0; // start of the stretch not yet tokenized
    qsizetype at = 0;
    while (at < text.size()) {
        const SpecialToken *found = nullptr;
        for (const SpecialToken &special : specialTokens) {
            if (QStringView(text).mid(at).startsWith(special.text)) {
                found = &special;
                break; // no special string is a prefix of another
            }
        }
        if (!found) {
            ++at;
            continue;
        }
        qsizetype stretchEnd = at;
        if (found->stripsLeft) {
            while (stretchEnd > start) {
                qsizetype previous = stretchEnd - 1;
                char32_t c = text.at(previous).unicode();
                if (text.at(previous).isLowSurrogate() && previous > start
                    && text.at(previous - 1).isHighSurrogate()) {
                    --previous;
                    c = QChar::surrogateToUcs4(text.at(previous), text.at(previous + 1));
                }
                if (!isWhiteSpace(c))
                    break;
                stretchEnd = previous;
            }
        }
        d->appendPieces(QStringView(text).mid(start, stretchEnd - start), out);
        out.push_back(found->id >= 0 ? found->id : maskId());
        at += found->text.size();
        start = at;
    }
    d->appendPieces(QStringView(text).mid(start), out);

    // Cut the pieces, never the closing </s>.
    if (out.size() + 1 > size_t(d->maxLength))
        out.resize(size_t(d->maxLength) - 1);
    out.push_back(eosId);
    return out;
}

SentencePieceTokenizer::Batch SentencePieceTokenizer::batch(const QStringList &texts) const
{
    std::vector<std::vector<std::int32_t>> rows;
    rows.reserve(size_t(texts.size()));
    size_t length = 0;
    for (const QString &text : texts) {
        rows.push_back(ids(text));
        length = std::max(length, rows.back().size());
    }
    Batch batch;
    batch.rows = int(rows.size());
    batch.length = int(length);
    batch.ids.assign(rows.size() * length, padId);
    batch.attentionMask.assign(rows.size() * length, 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::copy(rows[r].begin(), rows[r].end(), batch.ids.begin() + std::ptrdiff_t(r * length));
        std::fill_n(batch.attentionMask.begin() + std::ptrdiff_t(r * length), rows[r].size(), 1);
    }
    return batch;
}

int SentencePieceTokenizer::maxLength() const
{
    return d->maxLength;
}

int SentencePieceTokenizer::vocabularySize() const
{
    return maskId() + 1;
}

std::int32_t SentencePieceTokenizer::maskId() const
{
    return std::int32_t(d->pieceCount) + fairseqOffset;
}
