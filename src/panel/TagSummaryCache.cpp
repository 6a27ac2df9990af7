/*
 * Computes two lists on demand and drops both when the notes change: summaries() asks the store,
 * caselessNames() builds on summaries(), and the first reader after a change pays for the new
 * pass.
 */
#include "panel/TagSummaryCache.h"

#include "notes/NoteStore.h"
#include "search/TextContainment.h"

TagSummaryCache *TagSummaryCache::of(NoteStore *store)
{
    if (!store)
        return nullptr;
    if (auto *cache = store->findChild<TagSummaryCache *>(QString(), Qt::FindDirectChildrenOnly))
        return cache;
    return new TagSummaryCache(store);
}

TagSummaryCache::TagSummaryCache(NoteStore *store)
    : QObject(store)
    , m_store(store)
{
    connect(store, &NoteStore::notesChanged, this, &TagSummaryCache::notesChanged);
}

const QList<TagSummary> &TagSummaryCache::summaries()
{
    if (!m_summaries)
        m_summaries = m_store->tagSummaries();
    return *m_summaries;
}

const QStringList &TagSummaryCache::caselessNames()
{
    // The forms depend on the folding in use, so a locale switch alone, without a change of the
    // notes, must rebuild them.
    const bool turkic = TextContainment::usesTurkicCaseFolding();
    if (!m_caselessNames || m_caselessTurkic != turkic) {
        QStringList names;
        names.reserve(summaries().size());
        for (const TagSummary &summary : summaries())
            names.append(TextContainment::caselessForm(summary.name));
        m_caselessNames = std::move(names);
        m_caselessTurkic = turkic;
    }
    return *m_caselessNames;
}

void TagSummaryCache::notesChanged()
{
    // References handed out earlier end here; listeners must fetch the lists again.
    m_summaries.reset();
    m_caselessNames.reset();
    emit changed();
}
