#pragma once
// The note store's tag summaries (every tag of the live notes with its count, in the store's
// order) and each name's caseless form, computed once per change of the notes and shared by every
// tags page: opening the page again reads them as they are. The cache is a child of its store and
// goes with it.
//
// changed() follows each change of the notes, after the cache has forgotten the old summaries, so
// whoever listens to it reads the new ones.
//
// Main thread only.

#include "model/Note.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class NoteStore;

class TagSummaryCache : public QObject {
    Q_OBJECT
public:
    // The store's cache, made on first use.
    static TagSummaryCache *of(NoteStore *store);

    const QList<TagSummary> &summaries();
    // TextContainment::caselessForm of each summary's name, in the same order, for the locale
    // now in use.
    const QStringList &caselessNames();

signals:
    void changed();

private:
    explicit TagSummaryCache(NoteStore *store);
    void notesChanged();

    NoteStore *m_store;
    std::optional<QList<TagSummary>> m_summaries;
    std::optional<QStringList> m_caselessNames;
    bool m_caselessTurkic = false;
};
