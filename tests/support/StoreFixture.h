#pragma once
// The two stores on a temporary data folder, linked as at start-up, with a fixed clock and a
// recording notification scheduler. `reopen` drops both stores and reads the folder again.

#include "notes/NoteStore.h"
#include "reminders/ReminderStore.h"
#include "support/FakeScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A note with a new id.
inline Note makeNote(const QString &text, const QDateTime &createdAt)
{
    Note note;
    note.id = QUuid::createUuid();
    note.text = text;
    note.createdAt = createdAt;
    return note;
}

class StoreFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QDateTime now = utcTime(2026, 12, 18, 2, 0); // 10:00 in Shanghai
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    std::unique_ptr<ReminderStore> reminders;
    std::unique_ptr<NoteStore> store;

    void SetUp() override { reopen(); }

    void reopen()
    {
        store.reset();
        reminders.reset();
        reminders = std::make_unique<ReminderStore>(path(QStringLiteral("reminders.json")),
                                                    scheduler, [this] { return now; });
        store = std::make_unique<NoteStore>(path(QStringLiteral("notes.json")));
        store->setClock([this] { return now; });
        store->setReminderStore(reminders.get());
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString notesPath() const { return path(QStringLiteral("notes.json")); }

    static QStringList texts(const QList<Note> &notes)
    {
        QStringList result;
        for (const Note &n : notes)
            result << n.text;
        return result;
    }
};
