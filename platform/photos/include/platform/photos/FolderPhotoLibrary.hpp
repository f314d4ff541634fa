#pragma once

#include <platform/photos/PhotoLibrary.hpp>
#include <platform/photos/PhotoLibraryIndex.hpp>

#include <QStringList>

#include <map>
#include <memory>
#include <mutex>

namespace platform::photos {

// A library over folders of image and movie files (the user's Pictures and Videos folders by default). An item's
// identifier is a digest of its path relative to its folder; the index file keeps, for each identifier, the path,
// size and modification time, so that a file renamed or moved within the folders is found again by those. There
// are no cloud identifiers on a desktop.
class FolderPhotoLibrary final : public PhotoLibrary {
public:
    FolderPhotoLibrary(QStringList folders, QString indexPath);

    // The user's Pictures and Videos folders; the index in the application's data folder.
    [[nodiscard]] static std::shared_ptr<FolderPhotoLibrary> standard();

    // Every image and movie of the folders, indexed on the way.
    [[nodiscard]] std::vector<PhotoAsset> assets();

    [[nodiscard]] std::optional<PhotoAsset> fetchAsset(const QString& localIdentifier) override;
    [[nodiscard]] std::optional<QImage> requestImage(const PhotoAsset& asset, const ImageRequest& request) override;
    [[nodiscard]] std::optional<ImageData> requestImageData(const PhotoAsset& asset, bool networkAccessAllowed) override;
    [[nodiscard]] std::optional<QString> requestVideoFile(const PhotoAsset& asset, bool networkAccessAllowed) override;
    [[nodiscard]] bool supportsCloudIdentifiers() const override { return false; }
    [[nodiscard]] std::optional<QString> cloudIdentifier(const QString& localIdentifier) override;
    [[nodiscard]] std::optional<QString> localIdentifier(const QString& cloudIdentifier) override;

private:
    using Entry = detail::IndexEntry;

    void loadIndex();
    void saveIndex() const;
    // Indexes every file of the folders; files renamed since keep their identifiers.
    void rescan();
    [[nodiscard]] std::optional<PhotoAsset> assetAt(const QString& identifier, const QString& path) const;
    [[nodiscard]] QString identifierFor(const QString& path) const;

    QStringList folders_;
    QString indexPath_;
    std::mutex mutex_;
    detail::PhotoIndex index_;
};

} // namespace platform::photos
