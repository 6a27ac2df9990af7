// The model tokenizer: the ids of fixture texts in our languages equal those the model's own
// tokenizer gave (tests/data/embeddings/make_tokenizer_ids.py), truncation, batches, and load
// failures.
//
// The model file is not in the repository: these tests read it from NIMBREL_MODEL_DIR (or the data
// home's model folder) and are skipped without it. The load-failure tests always run.

#include "search/SentencePieceTokenizer.h"

#include "support/GoldenFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

const QString modelName = QStringLiteral("paraphrase-multilingual-MiniLM-L12-v2");
const QString modelFileName = QStringLiteral("sentencepiece.bpe.model");

QString modelFile()
{
    const QString fromEnvironment = qEnvironmentVariable("NIMBREL_MODEL_DIR");
    const QString folder = !fromEnvironment.isEmpty()
        ? fromEnvironment
        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Nimbrel/models/") + modelName;
    return QDir(folder).filePath(modelFileName);
}

class SentencePieceTokenizerModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = modelFile();
        if (!QFile::exists(path))
            GTEST_SKIP() << "no model file at " << path.toStdString()
                         << "; set NIMBREL_MODEL_DIR to the folder of " << modelName.toStdString();
        QString error;
        tokenizer = SentencePieceTokenizer::load(path, &error);
        ASSERT_TRUE(tokenizer) << error.toStdString();
    }

    QString path;
    std::unique_ptr<SentencePieceTokenizer> tokenizer;
};

struct ReferenceCase {
    QString name;
    QString text;
    std::vector<std::int32_t> ids;
};

std::vector<ReferenceCase> referenceCases()
{
    const QJsonObject root
        = QJsonDocument::fromJson(goldenFile(QStringLiteral("embeddings/tokenizer_ids.json")))
              .object();
    std::vector<ReferenceCase> cases;
    for (const QJsonValue &value : root.value(QStringLiteral("cases")).toArray()) {
        const QJsonObject object = value.toObject();
        ReferenceCase c { object.value(QStringLiteral("name")).toString(),
                          object.value(QStringLiteral("text")).toString(),
                          {} };
        for (const QJsonValue &id : object.value(QStringLiteral("ids")).toArray())
            c.ids.push_back(std::int32_t(id.toInt()));
        cases.push_back(std::move(c));
    }
    return cases;
}

TEST_F(SentencePieceTokenizerModelTest, IdsEqualTheModelTokenizer)
{
    const std::vector<ReferenceCase> cases = referenceCases();
    ASSERT_FALSE(cases.empty()) << "tests/data/embeddings/tokenizer_ids.json is missing or empty";
    for (const ReferenceCase &c : cases)
        EXPECT_EQ(tokenizer->ids(c.text), c.ids)
            << c.name.toStdString() << ": " << c.text.toStdString();
}

TEST_F(SentencePieceTokenizerModelTest, SpecialIdsAndVocabulary)
{
    EXPECT_EQ(tokenizer->vocabularySize(), 250002);
    EXPECT_EQ(tokenizer->maskId(), 250001);
    EXPECT_EQ(tokenizer->maxLength(), 128);
    // A script the vocabulary lacks is the model's <unk>, one per unknown run.
    EXPECT_EQ(tokenizer->ids(QStringLiteral("ᚠᚢ")), (std::vector<std::int32_t> { 0, 6, 3, 2 }));
}

TEST_F(SentencePieceTokenizerModelTest, TruncationKeepsTheClosingToken)
{
    const QString text = QStringLiteral("one two three four five six seven eight nine ten");
    const std::vector<std::int32_t> full = tokenizer->ids(text);
    ASSERT_GT(full.size(), 8u);
    for (int maxLength : { 2, 8, int(full.size()) }) {
        auto shortTokenizer = SentencePieceTokenizer::load(path, nullptr, maxLength);
        ASSERT_TRUE(shortTokenizer);
        const std::vector<std::int32_t> cut = shortTokenizer->ids(text);
        const size_t expectedSize = std::min(full.size(), size_t(maxLength));
        ASSERT_EQ(cut.size(), expectedSize) << maxLength;
        EXPECT_EQ(cut.back(), SentencePieceTokenizer::eosId) << maxLength;
        EXPECT_TRUE(std::equal(cut.begin(), cut.end() - 1, full.begin())) << maxLength;
    }
}

TEST_F(SentencePieceTokenizerModelTest, BatchPadsToTheLongest)
{
    const QStringList texts { QStringLiteral("明天开会"), QString(),
                              QStringLiteral("Meeting with the design team tomorrow") };
    const SentencePieceTokenizer::Batch batch = tokenizer->batch(texts);
    ASSERT_EQ(batch.rows, 3);
    const std::vector<std::int32_t> longest = tokenizer->ids(texts[2]);
    ASSERT_EQ(batch.length, int(longest.size()));
    ASSERT_EQ(batch.ids.size(), size_t(3 * batch.length));
    ASSERT_EQ(batch.attentionMask.size(), batch.ids.size());
    for (int r = 0; r < batch.rows; ++r) {
        const std::vector<std::int32_t> own = tokenizer->ids(texts[r]);
        for (int c = 0; c < batch.length; ++c) {
            const size_t at = size_t(r * batch.length + c);
            const bool real = c < int(own.size());
            EXPECT_EQ(batch.ids[at], real ? own[size_t(c)] : SentencePieceTokenizer::padId)
                << r << "," << c;
            EXPECT_EQ(batch.attentionMask[at], real ? 1 : 0) << r << "," << c;
        }
    }
    EXPECT_EQ(tokenizer->batch({}).rows, 0);
}

// Bad model files give no tokenizer and a reason naming the file, never a crash.
TEST(SentencePieceTokenizerTest, MissingOrDamagedFileIsAClearError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(14);
    QByteArray noise(4096, '\0');
    for (char &byte : noise)
        byte = char(random());
    // Cuts of the real file when it is here: at a piece record's end (it still parses, as a smaller
    // vocabulary with no normaliser), inside a record, and before the last byte. Otherwise the
    // start of a model file: one whole piece record (<unk>, score 0), and cuts of it.
    QByteArray atRecordEnd = QByteArray::fromHex("0a0e0a053c756e6b3e15000000001802");
    QByteArray inRecord = atRecordEnd.left(10);
    QByteArray lastByte = atRecordEnd.left(atRecordEnd.size() - 1);
    const QByteArray real = readFile(modelFile());
    if (!real.isEmpty()) {
        atRecordEnd = real.left(2534525); // a piece record ends here
        inRecord = real.left(2534520);
        lastByte = real.left(real.size() - 1);
    }

    struct Row {
        const char *name;
        std::optional<QByteArray> bytes; // nullopt: no file at all
    };
    const Row rows[] = {
        { "missing", std::nullopt },
        { "empty", QByteArray() },
        { "noise", noise },
        { "text", QByteArray("this is not a SentencePiece model\n") },
        { "cut at a record's end", atRecordEnd },
        { "cut inside a record", inRecord },
        { "cut before the last byte", lastByte },
    };
    for (const Row &row : rows) {
        const QString path = dir.filePath(QString::fromLatin1(row.name) + QStringLiteral(".model"));
        if (row.bytes) {
            ASSERT_TRUE(writeFile(path, *row.bytes));
        }
        QString error;
        EXPECT_EQ(SentencePieceTokenizer::load(path, &error), nullptr) << row.name;
        EXPECT_TRUE(error.contains(path)) << row.name << ": " << error.toStdString();
    }
    // A folder is no model file either.
    QString error;
    EXPECT_EQ(SentencePieceTokenizer::load(dir.path(), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(SentencePieceTokenizerTest, LengthWithoutRoomForTheSpecialsIsRefused)
{
    QString error;
    EXPECT_EQ(SentencePieceTokenizer::load(modelFile(), &error, 1), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
