#pragma once
// A deterministic sentence-embedding provider for tests and benchmarks. It answers from a table of
// exact vectors first; other texts get a generated vector (a hashed bag of the text's character
// pairs and words, so texts that share them point alike) when it has dimensions, else nothing.
// It counts and records its calls.

#include "search/SemanticSearch.h"
#include "search/SentenceEmbeddingProviding.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>

class FakeEmbeddingProvider final : public SentenceEmbeddingProviding {
public:
    explicit FakeEmbeddingProvider(int dimensions = 0)
        : m_dimensions(dimensions)
    {
    }

    QHash<QString, QList<double>> table; // exact answers by text
    QSet<QString> silent; // texts answered with nothing
    bool recordTexts = true;
    int calls = 0;
    QStringList asked;

    std::optional<QList<double>> vector(const QString &text) override
    {
        ++calls;
        if (recordTexts)
            asked.append(text);
        if (silent.contains(text))
            return std::nullopt;
        const auto found = table.constFind(text);
        if (found != table.constEnd())
            return *found;
        if (m_dimensions <= 0)
            return std::nullopt;
        return generated(text);
    }

    void resetCounts()
    {
        calls = 0;
        asked.clear();
    }

    QList<double> generated(const QString &text) const
    {
        QList<double> v(m_dimensions, 0.0);
        const auto add = [&](const QString &feature, double weight) {
            const uint64_t h = hash(feature);
            const qsizetype slot = qsizetype(h % uint64_t(m_dimensions));
            v[slot] += (h >> 63) ? -weight : weight;
        };
        for (const QString &pair : SemanticSearch::characterBigrams(text.toLower()))
            add(pair, 1.0);
        for (const QString &word : SemanticSearch::wordTokens(text))
            add(word, 2.0);
        // A little of the text's own direction, so that no two texts are quite alike.
        uint64_t state = hash(text);
        for (qsizetype i = 0; i < v.size(); ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            v[i] += double(int64_t(state >> 33) % 1000) / 4000.0;
        }
        return v;
    }

private:
    static uint64_t hash(const QString &text)
    {
        uint64_t h = 1469598103934665603ull;
        for (QChar c : text) {
            h ^= c.unicode();
            h *= 1099511628211ull;
        }
        return h;
    }

    int m_dimensions;
};
