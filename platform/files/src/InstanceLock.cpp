#include <platform/files/InstanceLock.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

namespace platform::files {

bool holdsInstanceLock(const QString& folder)
{
    const QLockFile lock(QDir(folder).filePath(QLatin1String(instanceLockFileName)));
    qint64 owner = 0;
    QString hostName;
    QString application;
    return lock.getLockInfo(&owner, &hostName, &application) && owner == QCoreApplication::applicationPid();
}

} // namespace platform::files
