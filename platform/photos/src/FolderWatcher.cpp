#include "FolderWatcher.hpp"

namespace platform::photos::detail {

namespace {

// Copying a file reports several times; one listing after the copy is enough.
constexpr int settleMilliseconds = 150;

} // namespace

void ChangeObservers::notify(const LibraryChange& change)
{
    std::vector<std::function<void(const LibraryChange&)>> listeners;
    {
        const std::lock_guard lock(mutex);
        for (const auto& [key, observer] : byKey) {
            listeners.push_back(observer);
        }
    }
    for (const auto& observer : listeners) {
        observer(change);
    }
}

FolderWatcher::FolderWatcher(std::function<void()> changed)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    QObject::connect(&settle_, &QTimer::timeout, &settle_, std::move(changed));
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, [this] { settle_.start(); });
}

void FolderWatcher::watch(const QStringList& folders)
{
    const QStringList watched = watcher_.directories();
    QStringList gone;
    for (const QString& folder : watched) {
        if (!folders.contains(folder)) {
            gone.push_back(folder);
        }
    }
    if (!gone.isEmpty()) {
        watcher_.removePaths(gone);
    }
    QStringList added;
    for (const QString& folder : folders) {
        if (!watched.contains(folder)) {
            added.push_back(folder);
        }
    }
    if (!added.isEmpty()) {
        watcher_.addPaths(added);
    }
}

} // namespace platform::photos::detail
