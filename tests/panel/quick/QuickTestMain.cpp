// The composer and the root view driven through QML: keys and input-method text go to the real
// field, and the stores on a temporary data folder show what Return wrote.

#include "notes/NoteStore.h"
#include "panel/NoteStyle.h"
#include "reminders/ReminderStore.h"
#include "support/FakeScheduler.h"

#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

// What the QML tests see of the stores, and the input-method events they cannot send themselves.
class TestStores : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *noteStore READ noteStore CONSTANT)
    Q_PROPERTY(QObject *reminderStore READ reminderStore CONSTANT)
    Q_PROPERTY(QString notesPath READ notesPath CONSTANT)
    Q_PROPERTY(QString remindersPath READ remindersPath CONSTANT)
    Q_PROPERTY(QString trashPath READ trashPath CONSTANT)
public:
    TestStores()
    {
        m_reminders
            = std::make_unique<ReminderStore>(remindersPath(), std::make_shared<FakeScheduler>());
        m_notes = std::make_unique<NoteStore>(notesPath());
        m_notes->setReminderStore(m_reminders.get());
    }

    QObject *noteStore() const { return m_notes.get(); }
    QObject *reminderStore() const { return m_reminders.get(); }
    QString notesPath() const { return m_dir.filePath(QStringLiteral("notes.json")); }
    QString remindersPath() const { return m_dir.filePath(QStringLiteral("reminders.json")); }
    QString trashPath() const { return m_notes->trashFileURL(); }

    Q_INVOKABLE void addNote(const QString &text) { m_notes->add(text); }
    // The desktop's colour scheme as the portal would announce it.
    Q_INVOKABLE void setDark(bool dark) const { NoteStyle::instance()->setDesktopPreference(dark); }
    Q_INVOKABLE void trashNewest() { m_notes->remove(m_notes->notes().first().id); }
    Q_INVOKABLE int noteCount() const { return int(m_notes->notes().size()); }
    Q_INVOKABLE QString readFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Text committed by an input method, as a Chinese one delivers it.
    Q_INVOKABLE void commitText(QQuickItem *item, const QString &text) const
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(item, &event);
    }
    // Text the input method is still composing.
    Q_INVOKABLE void composeText(QQuickItem *item, const QString &preedit) const
    {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(item, &event);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ReminderStore> m_reminders;
    std::unique_ptr<NoteStore> m_notes;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { QQuickStyle::setStyle(QStringLiteral("Basic")); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // One pair of stores per test file, on its own folder.
        auto *stores = new TestStores;
        stores->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testStores"), stores);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(panel_quick, Setup)

#include "QuickTestMain.moc"
