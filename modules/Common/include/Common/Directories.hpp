#pragma once

#include <Common/PendingMedia.hpp>

#include <QString>
#include <QUrl>

#include <functional>
#include <mutex>
#include <optional>
#include <system_error>

namespace common {

// Where the standard folders come from: each function returns an absolute folder path or throws
// (platform::files::FilesException). The standard source is the application's own folders (platform::files).
struct DirectorySource {
    std::function<QString()> applicationSupport;
    std::function<QString()> caches;
    std::function<QString()> documents;

    [[nodiscard]] static DirectorySource standard();
};

// The application's folders and the asset and mask files under Application Support. Each standard folder is
// worked out once, on first use from any thread, and kept for the life of the object, a failure included.
// Folder URLs end with "/". Names given here (asset folders, file names, mask names) come from stored or
// imported text and pass the checked join: a name that would leave its folder yields absent.
class Directories {
public:
    explicit Directories(DirectorySource source);
    Directories(const Directories&) = delete;
    Directories& operator=(const Directories&) = delete;

    // The process-wide folders of the application.
    [[nodiscard]] static const Directories& shared();

    [[nodiscard]] std::optional<QUrl> applicationSupportDirectoryURL() const;
    // Created when missing.
    [[nodiscard]] std::optional<QUrl> cachesDirectoryURL() const;
    [[nodiscard]] std::optional<QUrl> documentsDirectoryURL() const;

    // Application Support/Assets/<name>/; nothing is created.
    [[nodiscard]] std::optional<QUrl> assetsDirectoryURL(const QString& name) const;
    // Application Support/Assets/<name>/<fileName>; with `create`, the folder (never the file) is made when
    // missing, and a failure to make it yields absent.
    [[nodiscard]] std::optional<QUrl> assetsDirectoryURL(
        const QString& name, const QString& fileName, bool create) const;
    // Application Support/Masks/<name>.PNG; with `create`, the Masks folder is made when missing.
    [[nodiscard]] std::optional<QUrl> maskImageURL(const QString& name, bool create) const;
    // Notes in Application Support's journal the media that work is about to write before the records naming it are
    // committed (see PendingMediaJournal); nothing without Application Support.
    void notePendingMedia(PendingMediaKind kind, const QString& name) const;
    // The note is settled: a record naming the media is committed.
    void settlePendingMedia(PendingMediaKind kind, const QString& name) const;

private:
    struct Lazy {
        std::once_flag once;
        std::optional<QString> path;
    };

    static std::optional<QUrl> resolve(Lazy& lazy, const std::function<QString()>& locate, const char* logPrefix);

    DirectorySource source_;
    mutable Lazy applicationSupport_;
    mutable Lazy caches_;
    mutable Lazy documents_;
};

// The same operations on the process-wide folders.
[[nodiscard]] std::optional<QUrl> applicationSupportDirectoryURL();
[[nodiscard]] std::optional<QUrl> cachesDirectoryURL();
[[nodiscard]] std::optional<QUrl> documentsDirectoryURL();
[[nodiscard]] std::optional<QUrl> assetsDirectoryURL(const QString& name);
[[nodiscard]] std::optional<QUrl> assetsDirectoryURL(const QString& name, const QString& fileName, bool create);
[[nodiscard]] std::optional<QUrl> maskImageURL(const QString& name, bool create);
void notePendingMedia(PendingMediaKind kind, const QString& name);
void settlePendingMedia(PendingMediaKind kind, const QString& name);

// Removes the file, or the folder with its contents, when something is at the path. Nothing there is
// success. A failure is handed to the debug log and returned; callers that do not care discard it explicitly
// (std::ignore = deleteFileIfExists(...)).
[[nodiscard]] std::error_code deleteFileIfExists(const QString& path);
[[nodiscard]] std::error_code deleteFileIfExists(const QUrl& url);

namespace Constants {

// The file URL of the path "\", for fields that must hold a file URL where no file exists.
[[nodiscard]] const QUrl& placeholderFileURL();

} // namespace Constants

} // namespace common
