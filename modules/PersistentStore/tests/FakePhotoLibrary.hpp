#pragma once

#include <platform/photos/PhotoLibrary.hpp>

#include <QBuffer>

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace persistent_store_test {

// A photo library held in memory: items by local identifier, the cloud identifiers it knows, and a count of the
// requests it served.
class FakePhotoLibrary final : public platform::photos::PhotoLibrary {
public:
    explicit FakePhotoLibrary(bool withCloudIdentifiers)
        : withCloudIdentifiers_(withCloudIdentifiers)
    {
    }

    void add(const platform::photos::PhotoAsset& asset, const QImage& image)
    {
        const std::lock_guard lock(mutex_);
        assets_[asset.localIdentifier] = { asset, image };
    }
    void remove(const QString& localIdentifier)
    {
        const std::lock_guard lock(mutex_);
        assets_.erase(localIdentifier);
    }
    // The item's movie is not on this machine: only a request that may use the network gets it.
    void keepInCloud(const QString& localIdentifier)
    {
        const std::lock_guard lock(mutex_);
        inCloudOnly_.insert(localIdentifier);
    }
    void mapCloud(const QString& cloud, const QString& local)
    {
        const std::lock_guard lock(mutex_);
        cloudToLocal_[cloud] = local;
    }
    // The target sizes of the image requests, in order.
    std::vector<std::optional<QSize>> imageRequests() const
    {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    std::optional<platform::photos::PhotoAsset> fetchAsset(const QString& localIdentifier) override
    {
        const std::lock_guard lock(mutex_);
        const auto found = assets_.find(localIdentifier);
        return found != assets_.end() ? std::optional(found->second.first) : std::nullopt;
    }
    std::optional<QImage> requestImage(
        const platform::photos::PhotoAsset& asset, const platform::photos::ImageRequest& request) override
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request.targetSize);
        const auto found = assets_.find(asset.localIdentifier);
        if (found == assets_.end() || found->second.second.isNull()) {
            return std::nullopt;
        }
        return platform::photos::scaledToCover(found->second.second, request.targetSize);
    }
    // The image as PNG bytes.
    std::optional<platform::photos::ImageData> requestImageData(const platform::photos::PhotoAsset& asset, bool) override
    {
        const std::lock_guard lock(mutex_);
        const auto found = assets_.find(asset.localIdentifier);
        if (found == assets_.end() || found->second.second.isNull()) {
            return std::nullopt;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        found->second.second.save(&buffer, "PNG");
        return platform::photos::ImageData { bytes, QStringLiteral("image/png") };
    }
    // The network flags of the video requests, in order.
    std::vector<bool> videoRequests() const
    {
        const std::lock_guard lock(mutex_);
        return videoRequests_;
    }

    std::optional<QString> requestVideoFile(const platform::photos::PhotoAsset& asset, bool networkAccessAllowed) override
    {
        const std::lock_guard lock(mutex_);
        videoRequests_.push_back(networkAccessAllowed);
        if (asset.path.isEmpty() || (inCloudOnly_.contains(asset.localIdentifier) && !networkAccessAllowed)) {
            return std::nullopt;
        }
        return asset.path;
    }
    bool supportsCloudIdentifiers() const override { return withCloudIdentifiers_; }
    std::optional<QString> cloudIdentifier(const QString& localIdentifier) override
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [cloud, local] : cloudToLocal_) {
            if (local == localIdentifier) {
                return cloud;
            }
        }
        return std::nullopt;
    }
    std::optional<QString> localIdentifier(const QString& cloudIdentifier) override
    {
        const std::lock_guard lock(mutex_);
        const auto found = cloudToLocal_.find(cloudIdentifier);
        return found != cloudToLocal_.end() ? std::optional(found->second) : std::nullopt;
    }

private:
    bool withCloudIdentifiers_;
    mutable std::mutex mutex_;
    std::map<QString, std::pair<platform::photos::PhotoAsset, QImage>> assets_;
    std::map<QString, QString> cloudToLocal_;
    std::vector<std::optional<QSize>> requests_;
    std::set<QString> inCloudOnly_;
    std::vector<bool> videoRequests_;
};

} // namespace persistent_store_test
