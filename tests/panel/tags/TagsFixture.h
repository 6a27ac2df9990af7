#pragma once
// A tag list on a note store in a temporary folder, with the root state it selects into, a short
// double-click interval and confirmations answered by the test (each question is recorded).

#include "notes/NoteStore.h"
#include "panel/PanelRootState.h"
#include "panel/TagListModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TagsFixture : public ::testing::Test {
protected:
    static constexpr int doubleClickMs = 40;

    QTemporaryDir dir;
    std::unique_ptr<NoteStore> store;
    PanelRootState root;
    std::unique_ptr<TagListModel> model;
    QList<ConfirmationRequest> asked;
    bool answer = false;
    // Runs inside the question, as whatever the nested loop would do.
    std::function<void()> whileAsking;

    void SetUp() override { reopen(); }

    // A new, empty store and a new page on it.
    void reopen()
    {
        model.reset();
        root.setNoteStore(nullptr);
        store.reset();
        QFile::remove(dir.filePath(QStringLiteral("notes.json")));
        QFile::remove(dir.filePath(QStringLiteral("trash.json")));
        store = std::make_unique<NoteStore>(dir.filePath(QStringLiteral("notes.json")));
        root.setNoteStore(store.get());
        root.setMode(PanelRootState::PanelMode::Tags);
        model = makeModel();
    }

    std::unique_ptr<TagListModel> makeModel()
    {
        auto made = std::make_unique<TagListModel>();
        made->setNoteStore(store.get());
        made->setRootState(&root);
        made->setDoubleClickInterval(doubleClickMs);
        made->setConfirm([this](const ConfirmationRequest &request) {
            asked.append(request);
            if (whileAsking)
                whileAsking();
            return answer;
        });
        return made;
    }

    // Live notes, the first given the oldest.
    void addNotes(const QStringList &texts)
    {
        for (const QString &text : texts)
            store->add(text);
    }
    // A note that goes straight to the trash.
    void addTrashed(const QString &text)
    {
        store->add(text);
        store->remove(store->notes().first().id);
    }

    QStringList names() const
    {
        QStringList result;
        for (const TagSummary &summary : model->summaries())
            result.append(summary.name);
        return result;
    }
    QStringList liveTexts() const { return texts(store->notes()); }
    QStringList trashTexts() const { return texts(store->trash()); }
    static QStringList texts(const QList<Note> &notes)
    {
        QStringList result;
        for (const Note &note : notes)
            result.append(note.text);
        return result;
    }

    // Lets queued work run (a question, its answer) for `ms` milliseconds at least.
    static void settle(int ms = 0)
    {
        QElapsedTimer clock;
        clock.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (clock.elapsed() < ms);
        QCoreApplication::processEvents();
    }
};
