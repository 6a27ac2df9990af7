#pragma once
// One Nimbrel per session and per data folder. The first process owns a well-known name on the
// session bus and answers Toggle there; a later start finds the name taken, asks the owner to
// toggle its panel and ends. Independently of the bus (two sessions, or none), a lock file in the
// data folder keeps a second process from writing the same files.
//
// Failures: without a session bus claim() reports noBus and the lock alone guards the folder; a
// Toggle call that gets no answer within the time-out reports false. Main thread only; a Toggle
// call arrives through the event loop, so connecting to toggleRequested before exec() is in time.

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.nimbrel.Nimbrel")
public:
    static const QString &serviceName(); // "app.nimbrel.Nimbrel"
    static const QString &objectPath(); // "/app/nimbrel/Nimbrel"

    enum class Claim {
        primary, // the name is ours: this process is the one instance
        taken, // another process owns it
        noBus, // no session bus: nothing to ask, nothing to answer
    };

    explicit SingleInstance(QDBusConnection bus = QDBusConnection::sessionBus(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // Registers the Toggle object, then asks for the name (never queued behind its owner).
    Claim claim();
    // Asks the owner of the name to toggle its panel and waits for its answer.
    bool toggleRunning(int timeoutMs = 5000);
    // Takes the data folder's lock ("nimbrel.lock" in `folder`); false when another live process
    // holds it (a lock left by a dead process is taken over).
    bool lockDataFolder(const QString &folder);

public slots:
    // Called over the bus by a second start or `nimbrel --toggle`.
    Q_SCRIPTABLE void Toggle();

signals:
    void toggleRequested();

private:
    QDBusConnection m_bus;
    bool m_registered = false;
    bool m_ownsName = false;
    std::unique_ptr<QLockFile> m_lock;
};
