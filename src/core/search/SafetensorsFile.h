#pragma once
// A model's weights in the safetensors format, memory-mapped read-only: an 8-byte little-endian
// header length, a JSON header naming each tensor's dtype, shape and byte range, then the data.
// Failure: open() checks the whole header (lengths, JSON, dtypes, shapes, offsets, sizes, overlaps)
// before anything is handed out and answers a damaged or truncated file with an error text; it
// never throws. A file truncated by someone else after open() can still fault on access (SIGBUS),
// as any mapping can; weights are not expected to change under a running app.
// Threading: read-only after open(), so any thread may read it at the same time. Movable, not
// copyable (a moved-from object may only be assigned or destroyed); the map is released on
// destruction.

#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

class SafetensorsFile {
public:
    enum class DType {
        F64,
        F32,
        F16,
        BF16,
        F8_E4M3,
        F8_E5M2,
        I64,
        I32,
        I16,
        I8,
        U64,
        U32,
        U16,
        U8,
        BOOL
    };

    struct Tensor {
        QString name;
        DType dtype = DType::F32;
        std::vector<int64_t> shape;
        // The tensor's bytes: inside the map, or in a copy when they are not aligned to the size of
        // their element there (then `copied` is true).
        std::span<const std::byte> bytes;
        bool copied = false;

        // The data as floats when the dtype is F32, else empty.
        std::span<const float> floats() const;
    };

    static std::variant<SafetensorsFile, QString> open(const QString &path);

    SafetensorsFile(SafetensorsFile &&) noexcept;
    SafetensorsFile &operator=(SafetensorsFile &&) noexcept;
    SafetensorsFile(const SafetensorsFile &) = delete;
    SafetensorsFile &operator=(const SafetensorsFile &) = delete;
    ~SafetensorsFile();

    // In the header's order of names (sorted).
    const std::vector<Tensor> &tensors() const;
    const Tensor *tensor(const QString &name) const;
    // The header's "__metadata__" map, empty when it has none.
    const QHash<QString, QString> &metadata() const;

    // Nothing when the tensor exists with this dtype and shape, else the reason, e.g.
    // "x.weight must be F32 [384, 384], is F32 [384, 385]" or "x.weight is missing".
    std::optional<QString> check(const QString &name, DType dtype,
                                 const std::vector<int64_t> &shape) const;

    static QString dtypeName(DType dtype);
    static std::optional<DType> dtypeFromName(const QString &name);
    static size_t dtypeSize(DType dtype);
    static QString describe(DType dtype, const std::vector<int64_t> &shape); // "F32 [384, 384]"

    static constexpr uint64_t maxHeaderBytes = 100 * 1000 * 1000;

private:
    struct State;
    explicit SafetensorsFile(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};
