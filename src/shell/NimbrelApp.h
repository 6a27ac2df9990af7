#pragma once
// Start-up: creates the two stores from their default files, in order, and links them.

#include "notes/NoteStore.h"
#include "reminders/ReminderStore.h"

#include <memory>

class NimbrelApp {
public:
    // The reminder store is made first (its default file runs the legacy migration, so a moved
    // reminders.json is read at once), then the note store, which gets a weak link to it.
    NimbrelApp(std::shared_ptr<NotificationScheduling> scheduler,
               std::shared_ptr<SentenceEmbeddingProviding> embeddingProvider);

    NoteStore &store() { return *m_store; }
    ReminderStore &reminderStore() { return *m_reminderStore; }

private:
    std::unique_ptr<ReminderStore> m_reminderStore;
    std::unique_ptr<NoteStore> m_store;
};
