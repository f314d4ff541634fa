#pragma once

#include <AssetInfo/AssetObject.hpp>
#include <FennicModel/FennicCanvasClip.hpp>

#include <memory>

namespace composer_view {

// The main clip of an imported drawing-product document, as the payload of an asset's clip parameter.
class FennicCanvasClipAsset final : public asset_info::AssetObject {
public:
    explicit FennicCanvasClipAsset(std::shared_ptr<const fennic_model::FennicCanvasClip> clip)
        : clip_(std::move(clip))
    {
    }
    [[nodiscard]] const std::shared_ptr<const fennic_model::FennicCanvasClip>& clip() const { return clip_; }
    [[nodiscard]] bool isEqual(const AssetObject& other) const override
    {
        const auto* asset = dynamic_cast<const FennicCanvasClipAsset*>(&other);
        return asset != nullptr && asset->clip_ == clip_;
    }

private:
    std::shared_ptr<const fennic_model::FennicCanvasClip> clip_;
};

} // namespace composer_view
