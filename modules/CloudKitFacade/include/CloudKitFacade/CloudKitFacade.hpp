#pragma once

#include <platform/async/Promise.hpp>
#include <platform/cloud/Database.hpp>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace cloud_kit_facade {

// Downloads one tutorial into a folder: its page "index.html" with the page's files and, when it has a
// project, "project.json" with the project's media. The fetches run on the store's queues and the file work
// on the background queue; progress reaches the handler on the main queue, counted as three equal stages
// (tutorial record, project record, asset records). Keeps nothing between calls.
//
// Every name from a record becomes a file name in the folder only as a bare name (no separators, no "..");
// another fails the step with the file layer's error.
class CloudKitFacade {
public:
    using ProgressHandler = std::function<void(double)>;

    explicit CloudKitFacade(std::shared_ptr<platform::cloud::Database> database);

    // Over the application's public database.
    static CloudKitFacade& shared();

    // Deletes and re-creates `directory` (only once the tutorial record has been fetched and checked), then
    // fills it. The caller's handlers run on the main queue.
    [[nodiscard]] platform::async::Promise<void> downloadTutorial(
        const QString& recordName, const QString& directory, ProgressHandler progressHandler) const;
    // Writes a project record's document and media into an existing folder.
    [[nodiscard]] platform::async::Promise<void> fetchProject(
        const QString& recordName, const QString& directory, ProgressHandler progressHandler) const;
    // Copies asset records' files into an existing folder. A list naming a record twice is refused before
    // anything is fetched.
    [[nodiscard]] platform::async::Promise<void> fetchAssets(
        const QStringList& recordNames, const QString& directory, ProgressHandler progressHandler) const;

private:
    std::shared_ptr<platform::cloud::Database> database_;
};

} // namespace cloud_kit_facade
