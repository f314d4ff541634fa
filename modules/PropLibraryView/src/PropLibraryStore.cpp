#include <PropLibraryView/PropLibraryStore.hpp>

#include <PropLibraryView/CloudKitPropLibraryManager.hpp>

#include <Common/DebugLog.hpp>

#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/Container.hpp>
#include <platform/cloud/FolderDatabase.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Outside any namespace, as Qt's resource initialisation requires.
static void initialiseStarterSetResources()
{
    Q_INIT_RESOURCE(PropLibraryStarterSet);
}

namespace prop_library_view {

QString PropLibraryStore::starterSet()
{
    initialiseStarterSetResources();
    return starterSetResource;
}

bool PropLibraryStore::seed(const QString& source, const QString& folder)
{
    bool complete = QDir().mkpath(folder);
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = QDir(source).relativeFilePath(from);
        const QString to = QDir(folder).filePath(relative);
        if (QFileInfo::exists(to)) {
            continue;
        }
        const QString partial = to + QStringLiteral(".partial");
        QFile::remove(partial);
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, partial) || !QFile::rename(partial, to)) {
            QFile::remove(partial);
            complete = false;
            continue;
        }
        // Copies out of the built-in resources are read-only; the store may replace its files.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
    return complete;
}

std::shared_ptr<platform::cloud::Database> PropLibraryStore::standard()
{
    if (auto server = platform::cloud::serverDatabaseFromSettings(containerURLSettingKey, containerTokenSettingKey)) {
        return server;
    }
    QString folder;
    try {
        folder = QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("PropLibrary"));
    } catch (const std::exception&) {
        return platform::cloud::unavailableDatabase(platform::cloud::CloudError::notConfigured);
    }
    if (!seed(starterSet(), folder)) {
        common::debugLog(common::DLogWarningLevel::error, QStringLiteral("ERROR: the prop library is incomplete"));
    }
    return std::make_shared<platform::cloud::FolderDatabase>(folder);
}

PropLibraryEnvironment PropLibraryEnvironment::standard()
{
    PropLibraryEnvironment environment;
    environment.database = PropLibraryStore::standard();
    environment.cachesFolder = []() -> std::optional<QString> {
        try {
            return platform::files::cachesFolder();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    environment.temporaryFolder = []() -> std::optional<QString> {
        try {
            return platform::files::temporaryFolder();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    environment.debugLine = [](const QString& line) { common::debugLog(common::DLogWarningLevel::notice, line); };
    return environment;
}

} // namespace prop_library_view
