#pragma once
// The application's sentence-embedding provider. No sentence-embedding model can be had from this
// platform's package sources, so it has none and answers nothing: the search then ranks by lexical
// overlap alone. A provider backed by a model can take its place behind the same interface.

#include "search/SentenceEmbeddingProviding.h"

class NoModelEmbeddingProvider final : public SentenceEmbeddingProviding {
public:
    std::optional<QList<double>> vector(const QString &text) override;
};
