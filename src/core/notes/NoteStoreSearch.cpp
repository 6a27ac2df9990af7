// The note store's search operations. They live with the search code; the store holds the search
// index that keeps their work between calls.

#include "notes/NoteStore.h"
#include "search/SearchIndex.h"

namespace {

SearchIndex &indexIn(std::shared_ptr<SearchIndex> &index)
{
    if (!index)
        index = std::make_shared<SearchIndex>();
    return *index;
}

} // namespace

QList<DaySection> NoteStore::daySections(const QString &text) const
{
    return indexIn(m_searchIndex).daySections(m_notes, text);
}

QList<DaySection> NoteStore::daySections(const QList<SemanticHit> &hits) const
{
    QList<Note> notes;
    notes.reserve(hits.size());
    for (const SemanticHit &hit : hits)
        notes.append(hit.note);
    return groupByDay(notes);
}

QList<SemanticHit> NoteStore::semanticMatches(const QString &text, int limit)
{
    return indexIn(m_searchIndex)
        .semanticMatches(m_notes, m_embeddingCache, m_embeddingProvider.get(), text, limit);
}

QList<Note> NoteStore::relatedNotes(const Note &note, int limit)
{
    return indexIn(m_searchIndex)
        .relatedNotes(m_notes, m_embeddingCache, m_embeddingProvider.get(), note, limit);
}

std::optional<QList<double>> NoteStore::vector(const Note &note)
{
    return SearchIndex::vector(m_embeddingCache, m_embeddingProvider.get(), note);
}
