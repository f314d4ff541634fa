#pragma once

#include <platform/photos/PhotoChangeDetails.hpp>

#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <mutex>

namespace platform::photos::detail {

// The registered change observers of one library, shared with the registrations so that a registration that
// outlives its library ends quietly.
struct ChangeObservers {
    std::mutex mutex;
    int nextKey = 0;
    std::map<int, std::function<void(const LibraryChange&)>> byKey;

    void notify(const LibraryChange& change);
};

// Watches folders and their sub-folders and calls back once a burst of changes has settled. Lives on the thread
// that made it.
class FolderWatcher {
public:
    explicit FolderWatcher(std::function<void()> changed);
    // Watches exactly these folders from now on.
    void watch(const QStringList& folders);

private:
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

} // namespace platform::photos::detail
