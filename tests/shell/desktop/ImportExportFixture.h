#pragma once
// A note store in a temporary folder with a fixed clock, a scripted stand-in for the dialogs and
// alerts, and a driver for the real modal widgets (file dialogs, message boxes) as they open.

#include "notes/NoteStore.h"
#include "shell/ImportExport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

struct Alert {
    QString message;
    QString informative;
    friend bool operator==(const Alert &, const Alert &) = default;
    friend void PrintTo(const Alert &a, std::ostream *os)
    {
        *os << '{' << a.message.toStdString() << " / " << a.informative.toStdString() << '}';
    }
};

// Answers the dialogs as set up and records what was asked and shown.
class ScriptedUi : public ImportExport::ImportExportUi {
public:
    std::optional<ImportExport::ExportTarget> exportAnswer;
    std::optional<QString> importAnswer;
    QStringList exportBaseNames;
    int importAsks = 0;
    QList<Alert> alerts;

    std::optional<ImportExport::ExportTarget> chooseExportFile(const QString &baseName) override
    {
        exportBaseNames.append(baseName);
        return exportAnswer;
    }
    std::optional<QString> chooseImportFile() override
    {
        ++importAsks;
        return importAnswer;
    }
    void inform(const QString &message, const QString &informative) override
    {
        alerts.append({ message, informative });
    }
};

inline QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

inline QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

inline Note noteAt(const QString &text, const QDateTime &createdAt)
{
    Note note;
    note.id = QUuid::createUuid();
    note.text = text;
    note.createdAt = createdAt;
    return note;
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Sets the default locale for one scope.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

// Hands each modal widget, once, as it opens, to the next step; a modal widget with no step left
// is recorded in `unexpected` and closed, so a test never hangs on a dialog it did not expect.
class ModalScript {
public:
    using Step = std::function<void(QWidget *)>;

    explicit ModalScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
        m_started.start();
    }

    QStringList unexpected;
    int stepsRun() const { return m_next; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A step that left its dialog open fails the test instead of hanging it.
        if (m_started.hasExpired(10000)) {
            unexpected.append(QStringLiteral("still open: ") + modal->windowTitle());
            modal->close();
            return;
        }
        for (const QPointer<QWidget> &seen : m_seen) {
            if (seen == modal)
                return;
        }
        m_seen.append(modal);
        QPointer<QWidget> target = modal;
        if (m_next >= m_steps.size()) {
            unexpected.append(modal->metaObject()->className() + QStringLiteral(": ")
                              + modal->windowTitle());
            QTimer::singleShot(0, modal, [target] {
                if (target)
                    target->close();
            });
            return;
        }
        // Run the step from its own event, so this timer keeps polling while the step waits in
        // a modal loop of its own.
        Step step = m_steps.at(m_next++);
        QTimer::singleShot(0, modal, [target, step] {
            if (target)
                step(target);
        });
    }

    QList<Step> m_steps;
    int m_next = 0;
    QList<QPointer<QWidget>> m_seen;
    QTimer m_timer;
    QElapsedTimer m_started;
};

class ImportExportFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QDateTime now = utc(2026, 12, 18, 2, 0); // 10:00 in Shanghai
    std::unique_ptr<NoteStore> store;
    ScriptedUi ui;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("data"));
        store = std::make_unique<NoteStore>(notesPath());
        store->setClock([this] { return now; });
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString notesPath() const { return path(QStringLiteral("data/notes.json")); }

    static QStringList texts(const QList<Note> &notes)
    {
        QStringList result;
        for (const Note &n : notes)
            result << n.text;
        return result;
    }
};
