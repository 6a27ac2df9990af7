/*
 * Answers every request with no vector, whatever the text is.
 */
#include "search/NoModelEmbeddingProvider.h"

std::optional<QList<double>> NoModelEmbeddingProvider::vector(const QString &)
{
    return std::nullopt;
}
