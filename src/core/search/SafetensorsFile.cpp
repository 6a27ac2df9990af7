/*
 * Opens a safetensors file by mapping it read-only and checking its JSON header before any tensor
 * gets its bytes. open() works through the 8-byte length, the header and then the ranges in the
 * data section, and returns either the file or a message that starts with the path. State owns the
 * mapping and the copies, so the byte views in the tensors live as long as the SafetensorsFile
 * that holds it, through moves too.
 */
#include "search/SafetensorsFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DTypeInfo {
    SafetensorsFile::DType dtype;
    const char *name;
    size_t size;
};

using DT = SafetensorsFile::DType;
// Ties a dtype to its header name and element size; the name lookup, the shape arithmetic and the
// alignment check in open() read from it. Row 1 is also what infoOf() falls back to, so F32 has to
// stay there.
constexpr DTypeInfo dtypeTable[] = {
    { DT::F64, "F64", 8 },   { DT::F32, "F32", 4 },         { DT::F16, "F16", 2 },
    { DT::BF16, "BF16", 2 }, { DT::F8_E4M3, "F8_E4M3", 1 }, { DT::F8_E5M2, "F8_E5M2", 1 },
    { DT::I64, "I64", 8 },   { DT::I32, "I32", 4 },         { DT::I16, "I16", 2 },
    { DT::I8, "I8", 1 },     { DT::U64, "U64", 8 },         { DT::U32, "U32", 4 },
    { DT::U16, "U16", 2 },   { DT::U8, "U8", 1 },           { DT::BOOL, "BOOL", 1 },
};

const DTypeInfo &infoOf(DT dtype)
{
    for (const auto &info : dtypeTable) {
        if (info.dtype == dtype)
            return info;
    }
    return dtypeTable[1];
}

// A JSON integer that fits in 64 bits; fractions and out-of-range numbers parse as double.
std::optional<int64_t> integerOf(const QJsonValue &value)
{
    // isDouble() holds for integers and fractions alike, so the type of the variant is what tells
    // them apart.
    if (!value.isDouble() || value.toVariant().metaType().id() != QMetaType::LongLong)
        return std::nullopt;
    return value.toInteger();
}

} // namespace

// Held by a unique_ptr, so an early return in open() also unmaps the file. The index stores
// positions in `tensors`, and a block in `copies` keeps its address when that vector grows.
struct SafetensorsFile::State {
    const std::byte *map = nullptr;
    size_t mapSize = 0;
    std::vector<Tensor> tensors;
    QHash<QString, qsizetype> index;
    QHash<QString, QString> metadata;
    std::vector<std::unique_ptr<std::byte[]>> copies;

    ~State()
    {
        if (map)
            munmap(const_cast<std::byte *>(map), mapSize);
    }
};

// Empty for a dtype other than F32, and also for an F32 tensor without elements. The cast relies
// on open() having copied data that was not aligned for its dtype.
std::span<const float> SafetensorsFile::Tensor::floats() const
{
    if (dtype != DType::F32)
        return {};
    return { reinterpret_cast<const float *>(bytes.data()), bytes.size() / sizeof(float) };
}

SafetensorsFile::SafetensorsFile(std::unique_ptr<State> state)
    : d(std::move(state))
{
}
// Defaulted after State is defined, since destroying the unique_ptr needs the complete type. A
// moved-from object has no State, so its accessors must not be called.
SafetensorsFile::SafetensorsFile(SafetensorsFile &&) noexcept = default;
SafetensorsFile &SafetensorsFile::operator=(SafetensorsFile &&) noexcept = default;
SafetensorsFile::~SafetensorsFile() = default;

const std::vector<SafetensorsFile::Tensor> &SafetensorsFile::tensors() const
{
    return d->tensors;
}

const SafetensorsFile::Tensor *SafetensorsFile::tensor(const QString &name) const
{
    const auto it = d->index.constFind(name);
    return it == d->index.constEnd() ? nullptr : &d->tensors[size_t(*it)];
}

const QHash<QString, QString> &SafetensorsFile::metadata() const
{
    return d->metadata;
}

// Returns nothing on a match and a message otherwise, such as "x must be F32 [2, 3], is F16 [2,
// 3]".
std::optional<QString> SafetensorsFile::check(const QString &name, DType dtype,
                                              const std::vector<int64_t> &shape) const
{
    const Tensor *found = tensor(name);
    if (!found)
        return QStringLiteral("%1 is missing").arg(name);
    if (found->dtype == dtype && found->shape == shape)
        return std::nullopt;
    return QStringLiteral("%1 must be %2, is %3")
        .arg(name, describe(dtype, shape), describe(found->dtype, found->shape));
}

QString SafetensorsFile::dtypeName(DType dtype)
{
    return QString::fromLatin1(infoOf(dtype).name);
}

std::optional<SafetensorsFile::DType> SafetensorsFile::dtypeFromName(const QString &name)
{
    for (const auto &info : dtypeTable) {
        if (name == QLatin1String(info.name))
            return info.dtype;
    }
    return std::nullopt;
}

size_t SafetensorsFile::dtypeSize(DType dtype)
{
    return infoOf(dtype).size;
}

// A scalar has no dimensions and reads as "F32 []".
QString SafetensorsFile::describe(DType dtype, const std::vector<int64_t> &shape)
{
    QStringList dims;
    for (int64_t dim : shape)
        dims << QString::number(dim);
    return QStringLiteral("%1 [%2]").arg(dtypeName(dtype), dims.join(QStringLiteral(", ")));
}

std::variant<SafetensorsFile, QString> SafetensorsFile::open(const QString &path)
{
    // Path and reason go in through one arg() call, so a "%2" inside the path is not taken for a
    // place marker.
    const auto fail = [&](const QString &why) -> std::variant<SafetensorsFile, QString> {
        return QStringLiteral("%1: %2").arg(path, why);
    };

    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("cannot open: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    struct stat info { };
    // Opening a directory for reading can succeed, so the kind is checked here, before st_size is
    // used as the content length.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    const auto fileSize = uint64_t(info.st_size);
    if (fileSize < 8) {
        ::close(fd);
        return fail(
            QStringLiteral("%1 bytes, shorter than the 8-byte header length").arg(fileSize));
    }
    void *mapped = mmap(nullptr, size_t(fileSize), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd); // the mapping keeps the file
    if (mapped == MAP_FAILED)
        return fail(QStringLiteral("cannot map: %1").arg(QString::fromLocal8Bit(strerror(errno))));

    auto state = std::make_unique<State>();
    state->map = static_cast<const std::byte *>(mapped);
    state->mapSize = size_t(fileSize);

    // The length is little-endian. Shifting in from the highest byte gives the same result on any
    // host: bytes 16, 1 and six zeros make (1 << 8) | 16 = 272.
    uint64_t headerSize = 0;
    for (int i = 7; i >= 0; --i)
        headerSize = (headerSize << 8) | uint64_t(state->map[i]);
    if (headerSize > maxHeaderBytes)
        return fail(QStringLiteral("header length %1 is over the limit of %2 bytes")
                        .arg(headerSize)
                        .arg(maxHeaderBytes));
    // Written as a subtraction, which cannot wrap because the file has at least 8 bytes.
    if (headerSize > fileSize - 8)
        return fail(QStringLiteral("header length %1 runs past the end of the %2-byte file")
                        .arg(headerSize)
                        .arg(fileSize));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(state->map + 8),
                                qsizetype(headerSize)),
        &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("header is not JSON: %1 at byte %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    if (!document.isObject())
        return fail(QStringLiteral("header is not a JSON object"));

    const uint64_t dataStart = 8 + headerSize;
    const uint64_t dataSize = fileSize - dataStart;
    const QJsonObject header = document.object();

    // Offsets count from the start of the data section. The tensor is given by index because
    // `tensors` still grows while the ranges are gathered.
    struct Range {
        uint64_t begin, end;
        size_t tensor;
    };
    std::vector<Range> ranges;

    for (auto it = header.constBegin(); it != header.constEnd(); ++it) {
        const QString name = it.key();
        if (name == QLatin1String("__metadata__")) {
            if (!it.value().isObject())
                return fail(QStringLiteral("__metadata__ is not an object"));
            const QJsonObject metadata = it.value().toObject();
            for (auto m = metadata.constBegin(); m != metadata.constEnd(); ++m) {
                if (!m.value().isString())
                    return fail(
                        QStringLiteral("__metadata__ entry \"%1\" is not a string").arg(m.key()));
                state->metadata.insert(m.key(), m.value().toString());
            }
            continue;
        }
        const auto bad = [&](const QString &why) {
            return fail(QStringLiteral("tensor \"%1\": %2").arg(name, why));
        };
        if (!it.value().isObject())
            return bad(QStringLiteral("entry is not an object"));
        const QJsonObject entry = it.value().toObject();

        const QJsonValue dtypeValue = entry.value(QLatin1String("dtype"));
        if (!dtypeValue.isString())
            return bad(QStringLiteral("dtype is missing or not a string"));
        const auto dtype = dtypeFromName(dtypeValue.toString());
        if (!dtype)
            return bad(QStringLiteral("unknown dtype \"%1\"").arg(dtypeValue.toString()));

        const QJsonValue shapeValue = entry.value(QLatin1String("shape"));
        if (!shapeValue.isArray())
            return bad(QStringLiteral("shape is missing or not a list"));
        std::vector<int64_t> shape;
        // Starts at the element size, so an empty shape means one scalar. F32 [2, 3] goes 4, 8,
        // 24; a zero dimension gives 0 bytes.
        uint64_t bytes = dtypeSize(*dtype);
        for (const QJsonValue &dimValue : shapeValue.toArray()) {
            const auto dim = integerOf(dimValue);
            if (!dim || *dim < 0)
                return bad(
                    QStringLiteral("shape holds something other than a non-negative integer"));
            // Added before the overflow check so that the message shows the dimension that caused
            // it.
            shape.push_back(*dim);
            if (__builtin_mul_overflow(bytes, uint64_t(*dim), &bytes))
                return bad(QStringLiteral("shape %1 is too large").arg(describe(*dtype, shape)));
        }

        const QJsonValue offsetsValue = entry.value(QLatin1String("data_offsets"));
        const QJsonArray offsets = offsetsValue.toArray();
        if (!offsetsValue.isArray() || offsets.size() != 2)
            return bad(QStringLiteral("data_offsets is not a list of two integers"));
        const auto begin = integerOf(offsets[0]);
        const auto end = integerOf(offsets[1]);
        if (!begin || !end || *begin < 0 || *end < 0)
            return bad(QStringLiteral("data_offsets is not a list of two non-negative integers"));
        // The order of these checks matters: once begin <= end <= dataSize is settled, the
        // difference below cannot be negative and the range lies inside the map. data_offsets [0,
        // 24] fit F32 [2, 3].
        if (*begin > *end)
            return bad(QStringLiteral("data_offsets [%1, %2] are reversed").arg(*begin).arg(*end));
        if (uint64_t(*end) > dataSize)
            return bad(QStringLiteral("data_offsets [%1, %2] run past the end of the %3-byte data "
                                      "section (file truncated?)")
                           .arg(*begin)
                           .arg(*end)
                           .arg(dataSize));
        if (uint64_t(*end - *begin) != bytes)
            return bad(QStringLiteral("%1 needs %2 bytes, data_offsets [%3, %4] hold %5")
                           .arg(describe(*dtype, shape))
                           .arg(bytes)
                           .arg(*begin)
                           .arg(*end)
                           .arg(*end - *begin));

        // Has to come before the push below, while the size is still the index the new tensor will
        // get.
        ranges.push_back({ uint64_t(*begin), uint64_t(*end), state->tensors.size() });
        state->tensors.push_back({ name, *dtype, std::move(shape), {}, false });
    }

    // Once sorted by start, a range need only be compared with the last non-empty one, as the ends
    // rise too. After [0, 24), a start at 24 is accepted and one at 16 is an overlap. Gaps are let
    // through.
    std::sort(ranges.begin(), ranges.end(),
              [](const Range &a, const Range &b) { return a.begin < b.begin; });
    const Range *previous = nullptr;
    for (const Range &range : ranges) {
        if (range.begin == range.end)
            continue; // an empty tensor takes no bytes
        if (previous && range.begin < previous->end)
            return fail(
                QStringLiteral("tensors \"%1\" and \"%2\" overlap")
                    .arg(state->tensors[previous->tensor].name, state->tensors[range.tensor].name));
        previous = &range;
    }

    // All checked: hand out the bytes. Elements not aligned to their size in the map (the header's
    // length decides) are copied, since reading a float through a misaligned pointer is undefined.
    for (const Range &range : ranges) {
        Tensor &tensor = state->tensors[range.tensor];
        const std::byte *at = state->map + dataStart + range.begin;
        const size_t size = size_t(range.end - range.begin);
        // The map begins on a page boundary, so the offset decides. A 272-byte header puts the
        // data at 280, where F32 is aligned; a 273-byte one puts it at 281, and an F32 tensor at
        // offset 0 is copied.
        if (reinterpret_cast<uintptr_t>(at) % dtypeSize(tensor.dtype) != 0 && size > 0) {
            auto copy = std::make_unique<std::byte[]>(size); // new[] aligns for any scalar
            std::memcpy(copy.get(), at, size);
            at = copy.get();
            state->copies.push_back(std::move(copy));
            tensor.copied = true;
        }
        tensor.bytes = { at, size };
    }
    // Names are keys of one JSON object, so they are unique and no entry here replaces another.
    for (size_t i = 0; i < state->tensors.size(); ++i)
        state->index.insert(state->tensors[i].name, qsizetype(i));

    return SafetensorsFile(std::move(state));
}
