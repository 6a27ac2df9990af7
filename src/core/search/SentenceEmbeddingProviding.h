#pragma once
// Where sentence vectors come from: a text in, its vector out, or nothing when none can be made.
// Vectors of one provider all have the same length.

#include <QList>
#include <QString>

#include <optional>

class SentenceEmbeddingProviding {
public:
    virtual ~SentenceEmbeddingProviding() = default;
    virtual std::optional<QList<double>> vector(const QString &text) = 0;
};
