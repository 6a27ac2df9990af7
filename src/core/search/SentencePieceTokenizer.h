#pragma once
// The input ids a sentence-embedding model of the XLM-R family is fed for a text, computed exactly
// as the model's own tokenizer does: the normalisation map of the model's sentencepiece.bpe.model
// applied per grapheme cluster as that tokenizer applies it, words split at any white space, the
// pieces from Debian's libsentencepiece on the same file, the ids shifted to the model's vocabulary
// (<s> 0, <pad> 1, </s> 2, <unk> 3, every other piece one above its SentencePiece id, <mask> after
// the last), the special strings such as "</s>" taken as their token when a text holds them
// literally, and <s> ... </s> around the pieces, cut to the model's maximum length (the pieces are
// cut, </s> stays).
//
// Failure: load() gives no tokenizer and says why for a missing, unreadable or damaged model file;
// nothing here throws or aborts on bad input.
// Threading: a loaded tokenizer is immutable; its const members may be called from several threads
// at once.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class SentencePieceTokenizer {
public:
    static constexpr int defaultMaxLength = 128;
    static constexpr std::int32_t bosId = 0;
    static constexpr std::int32_t padId = 1;
    static constexpr std::int32_t eosId = 2;
    static constexpr std::int32_t unkId = 3;

    // Several texts padded to the longest: row-major, rows × length, padded with padId and mask 0.
    struct Batch {
        int rows = 0;
        int length = 0;
        std::vector<std::int32_t> ids;
        std::vector<std::int32_t> attentionMask;
    };

    // The tokenizer of a SentencePiece model file; nullptr (and the reason in *error) when it
    // cannot be read or is not an XLM-R style unigram model. maxLength counts <s> and </s> and is
    // at least 2.
    static std::unique_ptr<SentencePieceTokenizer>
    load(const QString &modelFile, QString *error = nullptr, int maxLength = defaultMaxLength);
    ~SentencePieceTokenizer();

    // The model's input ids for one text; its attention mask is all ones, one per id.
    std::vector<std::int32_t> ids(const QString &text) const;
    Batch batch(const QStringList &texts) const;

    int maxLength() const;
    // Ids run from 0 to vocabularySize() - 1 (<mask> is the last).
    int vocabularySize() const;
    std::int32_t maskId() const;

private:
    struct Impl;
    explicit SentencePieceTokenizer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};
