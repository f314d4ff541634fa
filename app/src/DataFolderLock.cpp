#include "App/DataFolderLock.hpp"

#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>

#include <platform/files/InstanceLock.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace app {

DataFolderLock::DataFolderLock(const QString& folder)
    : folder_(folder)
{
    if (!QDir().mkpath(folder_)) {
        return;
    }
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(QLatin1String(platform::files::instanceLockFileName)));
    // Never stale while its process lives, however long that runs.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock()) {
        state_ = State::held;
        return;
    }
    state_ = lock_->error() == QLockFile::LockFailedError ? State::heldByAnotherInstance : State::folderNotWritable;
    lock_.reset();
}

DataFolderLock::DataFolderLock()
    : DataFolderLock(platform::files::applicationSupportFolder())
{
}

std::optional<int> refuseStartUnlessHeld(const DataFolderLock& lock)
{
    common::installTranslations(*QCoreApplication::instance());
    std::unique_ptr<QMessageBox> alert;
    int exitCode = 0;
    switch (lock.state()) {
    case DataFolderLock::State::held:
        return std::nullopt;
    case DataFolderLock::State::heldByAnotherInstance:
        // Nothing failed: the running one is the one to use.
        alert = common::noticeAlert(common::localizedString(QStringLiteral("app.already-running.message")));
        break;
    case DataFolderLock::State::folderNotWritable:
        alert = common::okayAlert(common::localizedString(QStringLiteral("alert.failure.title")),
            common::localizedString(QStringLiteral("app.data-folder-not-writable.message"))
                .arg(QDir::toNativeSeparators(lock.folder())));
        exitCode = 1;
        break;
    }
    alert->exec();
    return exitCode;
}

} // namespace app
