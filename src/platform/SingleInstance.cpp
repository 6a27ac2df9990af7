/*
 * Lets a process find out whether another instance already runs, by a session bus name and by a
 * lock file that do not depend on each other. claim() exports the object and takes the name; a
 * process that finds it taken can call toggleRunning(), which reaches Toggle() in the owner and
 * there emits toggleRequested(). The destructor gives back what m_ownsName and m_registered record
 * as held.
 */
#include "platform/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>

const QString &SingleInstance::serviceName()
{
    static const QString name = QStringLiteral("app.nimbrel.Nimbrel");
    return name;
}

const QString &SingleInstance::objectPath()
{
    static const QString path = QStringLiteral("/app/nimbrel/Nimbrel");
    return path;
}

SingleInstance::SingleInstance(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

SingleInstance::~SingleInstance()
{
    // The reverse of claim()'s order: the name goes first, so no caller finds it without its
    // object.
    if (m_ownsName)
        m_bus.unregisterService(serviceName());
    if (m_registered)
        m_bus.unregisterObject(objectPath());
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return Claim::noBus;
    // The object first: a caller that sees the name already finds someone to answer.
    if (!m_registered)
        m_registered
            = m_bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = m_bus.interface()->registerService(serviceName(),
                                             QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return Claim::noBus;
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        // This process must not answer Toggle; clearing the flag lets a later claim() export the
        // object again.
        m_bus.unregisterObject(objectPath());
        m_registered = false;
        return Claim::taken;
    }
    m_ownsName = true;
    return Claim::primary;
}

bool SingleInstance::toggleRunning(int timeoutMs)
{
    if (!m_bus.isConnected())
        return false;
    // The service name doubles as the interface name and must equal the Q_CLASSINFO entry in the
    // header.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName(), objectPath(), serviceName(), QStringLiteral("Toggle"));
    const QDBusMessage answer = m_bus.call(call, QDBus::Block, timeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

bool SingleInstance::lockDataFolder(const QString &folder)
{
    // QLockFile does not create missing folders.
    QDir().mkpath(folder);
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("nimbrel.lock")));
    // A lock whose process is gone is stale at once; one held by a live process never is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    // Kept as a member because QLockFile unlocks when destroyed.
    m_lock = std::move(lock);
    return true;
}

void SingleInstance::Toggle()
{
    emit toggleRequested();
}
