#include "shell/NimbrelApp.h"

NimbrelApp::NimbrelApp(std::shared_ptr<NotificationScheduling> scheduler,
                       std::shared_ptr<SentenceEmbeddingProviding> embeddingProvider)
{
    m_reminderStore
        = std::make_unique<ReminderStore>(ReminderStore::defaultFileURL(), std::move(scheduler));
    m_store
        = std::make_unique<NoteStore>(NoteStore::defaultFileURL(), std::move(embeddingProvider));
    m_store->setReminderStore(m_reminderStore.get());
    // No reminder fires for a note that is in the trash or gone.
    m_store->cancelRemindersOfMissingNotes();
}
