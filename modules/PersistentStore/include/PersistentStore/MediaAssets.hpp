#pragma once

#include <AssetInfo/AssetObject.hpp>

#include <platform/photos/PhotoLibrary.hpp>

#include <QString>

#include <filesystem>

namespace persistent_store {

// A movie as the player opens it: its file, read with precise timing.
struct VideoAsset {
    std::filesystem::path path;
};

// The photo-library item a chooser hands over as an asset's photo parameter.
class PhotoAssetObject final : public asset_info::AssetObject {
public:
    explicit PhotoAssetObject(platform::photos::PhotoAsset asset)
        : asset_(std::move(asset))
    {
    }
    [[nodiscard]] const platform::photos::PhotoAsset& asset() const { return asset_; }
    [[nodiscard]] bool isEqual(const AssetObject& other) const override
    {
        const auto* photo = dynamic_cast<const PhotoAssetObject*>(&other);
        return photo != nullptr && photo->asset_.localIdentifier == asset_.localIdentifier;
    }

private:
    platform::photos::PhotoAsset asset_;
};

// The movie a chooser hands over as an asset's audio-visual parameter.
class MovieAssetObject final : public asset_info::AssetObject {
public:
    explicit MovieAssetObject(QString path)
        : path_(std::move(path))
    {
    }
    [[nodiscard]] const QString& path() const { return path_; }
    [[nodiscard]] bool isEqual(const AssetObject& other) const override
    {
        const auto* movie = dynamic_cast<const MovieAssetObject*>(&other);
        return movie != nullptr && movie->path_ == path_;
    }

private:
    QString path_;
};

} // namespace persistent_store
