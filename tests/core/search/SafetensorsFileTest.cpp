// Reading safetensors files: tensors read back as written, and damaged files refused with a reason.

#include "search/SafetensorsFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

// One tensor as validFile() pastes it into the header. The strings go in without escaping and
// nothing compares shape with data, so the caller must keep the two in step.
struct Written {
    QByteArray name;
    QByteArray dtype;
    QByteArray shape; // JSON list
    QByteArray data;
};

// Writes the lowest byte first by shifting, so the result is the same on a host of either byte
// order: 200 becomes C8 followed by seven zero bytes.
QByteArray lengthPrefix(uint64_t length)
{
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((length >> (8 * i)) & 0xff);
    return bytes;
}

// A file from its header text and data section.
QByteArray fileOf(const QByteArray &header, const QByteArray &data = {})
{
    // The prefix counts the header text alone, including its padding, and neither the eight prefix
    // bytes nor the data.
    return lengthPrefix(uint64_t(header.size())) + header + data;
}

// A valid file: tensors laid out one after another, the header padded with spaces so that the data
// starts `misalign` bytes past a multiple of 8.
QByteArray validFile(const std::vector<Written> &tensors, const QByteArray &metadata = {},
                     int misalign = 0)
{
    QByteArray header = "{";
    QByteArray data;
    if (!metadata.isEmpty())
        header += "\"__metadata__\":" + metadata + ",";
    for (const Written &t : tensors) {
        // Offsets count from the start of the data section, not of the file. The begin is the size
        // of the data so far, so t.data may be appended only after this line. In the first test
        // below, the tensors get [0,24], [24,36], [36,52], [52,52] and [52,53].
        header += "\"" + t.name + "\":{\"dtype\":\"" + t.dtype + "\",\"shape\":" + t.shape
            + ",\"data_offsets\":[" + QByteArray::number(data.size()) + ","
            + QByteArray::number(data.size() + t.data.size()) + "]},";
        data += t.data;
    }
    // Metadata and tensors both leave a comma behind them, which JSON does not allow before the
    // closing brace. With neither present, the header is a bare "{" and nothing is cut.
    if (header.endsWith(','))
        header.chop(1);
    header += "}";
    // The 8 stands for the length prefix, which comes before the header. `misalign` must be 0 to
    // 7, since no other remainder can come up and the loop would not end.
    while ((8 + header.size()) % 8 != misalign)
        header += ' ';
    return fileOf(header, data);
}

// The floats are copied in the byte order of the host, which matches the format's little-endian
// data only on a little-endian machine.
QByteArray floatsOf(std::initializer_list<float> values)
{
    QByteArray bytes(qsizetype(values.size() * sizeof(float)), '\0');
    std::memcpy(bytes.data(), values.begin(), size_t(bytes.size()));
    return bytes;
}

class SafetensorsFileTest : public ::testing::Test {
protected:
    // Each call gets a new numbered name, so a file that an earlier result may still be using is
    // not overwritten. The QFile closes on return, which flushes the bytes before the caller opens
    // the path.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("model-%1.safetensors").arg(++count));
        QFile file(path);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
        // return a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Deletes the folder and the files in it when the fixture is destroyed, after the test body
    // has ended.
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(SafetensorsFileTest, ReadsNamesShapesValuesAndMetadata)
{
    // The explicit length of 16 is needed because the bytes contain zeros, at which a plain string
    // literal would end. They are the little-endian 64-bit integers 1 and -1.
    const QByteArray ids("\x01\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff", 16);
    const QString path = write(validFile(
        {
            { "encoder.weight", "F32", "[2, 3]", floatsOf({ 1, 2, 3, 4, 5, -6.5f }) },
            { "encoder.bias", "F32", "[3]", floatsOf({ 0.25f, 0, -1 }) },
            { "ids", "I64", "[2]", ids },
            { "empty", "F16", "[0, 4]", {} },
            { "scalar", "U8", "[]", "\x07" },
        },
        R"({"format":"pt","note":"x"})"));

    auto opened = SafetensorsFile::open(path);
    // The message is evaluated only when the assertion fails. On success the variant holds no
    // QString, and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<SafetensorsFile>(opened))
        << std::get<QString>(opened).toStdString();
    const SafetensorsFile file = std::move(std::get<SafetensorsFile>(opened));

    // Five tensors went in, so the __metadata__ entry of the header must not be counted as a
    // sixth.
    ASSERT_EQ(file.tensors().size(), 5u);
    const auto *weight = file.tensor(QStringLiteral("encoder.weight"));
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->dtype, SafetensorsFile::DType::F32);
    EXPECT_EQ(weight->shape, (std::vector<int64_t> { 2, 3 }));
    const auto values = weight->floats();
    EXPECT_EQ(std::vector<float>(values.begin(), values.end()),
              (std::vector<float> { 1, 2, 3, 4, 5, -6.5f }));
    const auto bias = file.tensor(QStringLiteral("encoder.bias"))->floats();
    EXPECT_EQ(std::vector<float>(bias.begin(), bias.end()), (std::vector<float> { 0.25f, 0, -1 }));

    const auto *idTensor = file.tensor(QStringLiteral("ids"));
    ASSERT_TRUE(idTensor);
    // Only the dtype differs from the tensors above: floats() gives an empty span for I64 instead
    // of reading the integers as floats.
    EXPECT_TRUE(idTensor->floats().empty());
    int64_t second = 0;
    // The ids start at data offset 36, which is no multiple of 8, so the value is copied out
    // instead of being read through an int64_t pointer. Byte 8 is where the second integer starts.
    std::memcpy(&second, idTensor->bytes.data() + 8, 8);
    EXPECT_EQ(second, -1);

    // A zero in the shape gives zero elements, so equal begin and end offsets are valid here.
    EXPECT_EQ(file.tensor(QStringLiteral("empty"))->bytes.size(), 0u);
    // An empty shape means one element, not none: the U8 scalar takes exactly one byte.
    EXPECT_EQ(file.tensor(QStringLiteral("scalar"))->shape, std::vector<int64_t> {});
    EXPECT_EQ(file.tensor(QStringLiteral("scalar"))->bytes[0], std::byte { 7 });
    EXPECT_EQ(file.tensor(QStringLiteral("missing")), nullptr);

    EXPECT_EQ(file.metadata().value(QStringLiteral("format")), QStringLiteral("pt"));
    EXPECT_EQ(file.metadata().size(), 2);
}

TEST_F(SafetensorsFileTest, CheckNamesWhatIsExpectedAndWhatIsThere)
{
    const QString path
        = write(validFile({ { "w", "F32", "[2, 3]", floatsOf({ 1, 2, 3, 4, 5, 6 }) } }));
    auto opened = SafetensorsFile::open(path);
    ASSERT_TRUE(std::holds_alternative<SafetensorsFile>(opened));
    const auto &file = std::get<SafetensorsFile>(opened);
    using DT = SafetensorsFile::DType;
    // check() answers nullopt when dtype and shape both match. Otherwise it returns the message as
    // an optional string, which the next cases compare word for word, including the space after
    // each comma.
    EXPECT_EQ(file.check(QStringLiteral("w"), DT::F32, { 2, 3 }), std::nullopt);
    EXPECT_EQ(file.check(QStringLiteral("w"), DT::F32, { 2, 2 }),
              QStringLiteral("w must be F32 [2, 2], is F32 [2, 3]"));
    // The shape agrees here and only the dtype is wrong, yet the message still gives both in full
    // on either side.
    EXPECT_EQ(file.check(QStringLiteral("w"), DT::F16, { 2, 3 }),
              QStringLiteral("w must be F16 [2, 3], is F32 [2, 3]"));
    EXPECT_EQ(file.check(QStringLiteral("v"), DT::F32, { 2, 3 }), QStringLiteral("v is missing"));
}

// A header whose length leaves the data misaligned: the floats are copied out and still read back.
TEST_F(SafetensorsFileTest, MisalignedFloatsAreCopiedAndStayValidAfterMove)
{
    // With `misalign` 2 the data starts two bytes past a multiple of 8, so `w` begins at an offset
    // that does not divide by alignof(float), which is 4. The tensor `b` follows at data offset
    // 12.
    const QString path = write(validFile(
        { { "w", "F32", "[3]", floatsOf({ 1.5f, -2, 3 }) }, { "b", "U8", "[1]", "x" } }, {}, 2));
    auto opened = SafetensorsFile::open(path);
    ASSERT_TRUE(std::holds_alternative<SafetensorsFile>(opened));
    // The move comes before the lookup, so the views must still point at live bytes once the
    // object that open() returned has been emptied.
    SafetensorsFile moved = std::move(std::get<SafetensorsFile>(opened));
    const auto *w = moved.tensor(QStringLiteral("w"));
    ASSERT_TRUE(w);
    const bool aligned = reinterpret_cast<uintptr_t>(w->bytes.data()) % alignof(float) == 0;
    EXPECT_TRUE(aligned);
    const auto values = w->floats();
    EXPECT_EQ(std::vector<float>(values.begin(), values.end()),
              (std::vector<float> { 1.5f, -2, 3 }));
    EXPECT_TRUE(w->copied);
    EXPECT_FALSE(moved.tensor(QStringLiteral("b"))->copied); // single bytes never need a copy
}

// One file that open() must refuse. The label identifies the case in a failure, as all cases share
// one loop.
struct Damaged {
    const char *label;
    QByteArray bytes;
    const char *reason; // a part of the error text
};

// Builds one header entry without the outer braces, so that entries can be joined by commas. The
// offsets are free text, unlike in validFile(), so they can contradict the shape or the data.
QByteArray entry(const QByteArray &name, const QByteArray &dtype, const QByteArray &shape,
                 const QByteArray &offsets)
{
    return "\"" + name + "\":{\"dtype\":\"" + dtype + "\",\"shape\":" + shape
        + ",\"data_offsets\":" + offsets + "}";
}

TEST_F(SafetensorsFileTest, DamagedFilesAreRefusedWithAReason)
{
    // Twelve bytes are exactly three F32 values, so shape [3] with offsets [0,12] would be
    // correct, and most entries below spoil a single part of that.
    const QByteArray twelve(12, 'a');
    const QByteArray good = validFile({ { "w", "F32", "[3]", floatsOf({ 1, 2, 3 }) } });
    // Some numbers sit right at a limit. 100'000'001 is one byte over 100 MB, and
    // 18446744073709551616 is 2^64, one more than 64 bits hold. The two overflowing shapes, 2^32
    // times 2^32 and 2^62 times 4, both come to 2^64 elements, which wraps to 0 in 64 bits and
    // would then agree with the empty range [0,0]. In the overlap case each tensor fits its own
    // shape, but both claim bytes 4 to 7.
    const std::vector<Damaged> cases = {
        { "empty", {}, "shorter than the 8-byte header length" },
        { "shorter than 8 bytes", QByteArray("\x05\x00\x00", 3), "shorter than the 8-byte" },
        { "header length past the end", lengthPrefix(200) + "{}", "runs past the end" },
        { "header length huge", lengthPrefix(~uint64_t(0)) + "{}", "over the limit" },
        { "header length over 100 MB", lengthPrefix(100'000'001) + "{}", "over the limit" },
        { "header empty", lengthPrefix(0), "not JSON" },
        { "header not JSON", fileOf("{\"w\": [1, 2"), "not JSON" },
        { "header binary", fileOf(QByteArray("\xff\xfe\x00\x01", 4)), "not JSON" },
        { "header not an object", fileOf("[1, 2, 3]"), "not a JSON object" },
        { "entry not an object", fileOf("{\"w\": 3}"), "entry is not an object" },
        { "dtype missing", fileOf("{\"w\":{\"shape\":[3],\"data_offsets\":[0,12]}}", twelve),
          "dtype is missing" },
        { "unknown dtype", fileOf("{" + entry("w", "F33", "[3]", "[0,12]") + "}", twelve),
          "unknown dtype \"F33\"" },
        { "shape missing", fileOf("{\"w\":{\"dtype\":\"F32\",\"data_offsets\":[0,12]}}", twelve),
          "shape is missing" },
        { "negative shape", fileOf("{" + entry("w", "F32", "[-3]", "[0,12]") + "}", twelve),
          "non-negative integer" },
        { "float shape", fileOf("{" + entry("w", "F32", "[1.5, 2]", "[0,12]") + "}", twelve),
          "non-negative integer" },
        { "string shape", fileOf("{" + entry("w", "F32", "[\"3\"]", "[0,12]") + "}", twelve),
          "non-negative integer" },
        { "offsets missing", fileOf("{\"w\":{\"dtype\":\"F32\",\"shape\":[3]}}", twelve),
          "data_offsets is not a list of two" },
        { "three offsets", fileOf("{" + entry("w", "F32", "[3]", "[0,12,12]") + "}", twelve),
          "data_offsets is not a list of two" },
        { "negative offset", fileOf("{" + entry("w", "F32", "[3]", "[-4,8]") + "}", twelve),
          "non-negative integers" },
        { "offsets reversed", fileOf("{" + entry("w", "F32", "[3]", "[12,0]") + "}", twelve),
          "reversed" },
        { "offsets past the end", fileOf("{" + entry("w", "F32", "[3]", "[4,16]") + "}", twelve),
          "run past the end" },
        { "offset beyond 64 bits",
          fileOf("{" + entry("w", "F32", "[3]", "[0,18446744073709551616]") + "}", twelve),
          "non-negative integers" },
        { "size mismatch", fileOf("{" + entry("w", "F32", "[4]", "[0,12]") + "}", twelve),
          "F32 [4] needs 16 bytes, data_offsets [0, 12] hold 12" },
        { "overlapping tensors",
          fileOf("{" + entry("a", "F32", "[2]", "[0,8]") + "," + entry("b", "F32", "[2]", "[4,12]")
                     + "}",
                 twelve),
          "tensors \"a\" and \"b\" overlap" },
        { "shape overflows",
          fileOf("{" + entry("w", "F32", "[4294967296, 4294967296]", "[0,0]") + "}"), "too large" },
        { "shape overflows to a small size",
          fileOf("{" + entry("w", "F32", "[4611686018427387904, 4]", "[0,0]") + "}"), "too large" },
        { "truncated data section", good.left(good.size() - 1), "run past the end" },
        { "metadata not strings", fileOf("{\"__metadata__\":{\"format\":3}}"),
          "__metadata__ entry \"format\" is not a string" },
        { "metadata not an object", fileOf("{\"__metadata__\":\"pt\"}"),
          "__metadata__ is not an object" },
    };
    for (const Damaged &c : cases) {
        const QString path = write(c.bytes);
        const auto opened = SafetensorsFile::open(path);
        // ASSERT, because the next line takes the QString out of the variant and would throw if
        // the file had been accepted.
        ASSERT_TRUE(std::holds_alternative<QString>(opened)) << c.label;
        const QString error = std::get<QString>(opened);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason)))
            << c.label << ": " << error.toStdString();
        // The text starts with the path, so an error shown on its own still tells which file it is
        // about.
        EXPECT_TRUE(error.startsWith(path)) << c.label;
    }
    // The good file these were cut from opens.
    const auto reopened = SafetensorsFile::open(write(good));
    ASSERT_TRUE(std::holds_alternative<SafetensorsFile>(reopened));
    // The header was padded to a multiple of 8, so the floats are already aligned and can be used
    // where they lie.
    EXPECT_FALSE(std::get<SafetensorsFile>(reopened).tensor(QStringLiteral("w"))->copied);
}

// Every cut of a valid file is refused, never read past its end.
TEST_F(SafetensorsFileTest, EveryTruncationIsRefused)
{
    const QByteArray whole
        = validFile({ { "a", "F32", "[2]", floatsOf({ 1, 2 }) }, { "b", "I8", "[3]", "xyz" } },
                    R"({"format":"pt"})");
    // The cuts fall in the prefix, in the header and in the data. Even the last one, a single byte
    // short, must fail, because `b` ends at data offset 11 and only 10 bytes are left.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        const auto opened = SafetensorsFile::open(write(whole.left(size)));
        EXPECT_TRUE(std::holds_alternative<QString>(opened)) << "cut at " << size;
    }
    EXPECT_TRUE(std::holds_alternative<SafetensorsFile>(SafetensorsFile::open(write(whole))));
}

// A header that is cut off exactly at the end of a page: the parser must stop at the header's
// length (the next page is not mapped).
TEST_F(SafetensorsFileTest, UnterminatedHeaderAtAPageEndIsRefused)
{
    const qsizetype page = 4096;
    QByteArray header = "{\"w\":{\"dtype\":\"";
    // Fills the dtype string so that prefix and header make exactly 4096 bytes: 8 + 15 + 4073. The
    // closing quote never comes, so a parser looking for it would run on past the header.
    header += QByteArray(page - 8 - header.size(), 'F');
    const QByteArray bytes = fileOf(header);
    // Guards the sum above: with any other size the header would not end at the page boundary and
    // the test would prove nothing.
    ASSERT_EQ(bytes.size(), page);
    const auto opened = SafetensorsFile::open(write(bytes));
    ASSERT_TRUE(std::holds_alternative<QString>(opened));
    EXPECT_TRUE(std::get<QString>(opened).contains(QLatin1String("not JSON")));
}

TEST_F(SafetensorsFileTest, MissingFileOrFolderIsAnError)
{
    const auto missing = SafetensorsFile::open(dir.filePath(QStringLiteral("none.safetensors")));
    ASSERT_TRUE(std::holds_alternative<QString>(missing));
    EXPECT_TRUE(std::get<QString>(missing).contains(QLatin1String("cannot open")));
    // A folder exists, unlike the path before it, so it must be turned down for what it is and
    // gets a reason of its own.
    const auto folder = SafetensorsFile::open(dir.path());
    ASSERT_TRUE(std::holds_alternative<QString>(folder));
    EXPECT_TRUE(std::get<QString>(folder).contains(QLatin1String("not a regular file")));
}

} // namespace
