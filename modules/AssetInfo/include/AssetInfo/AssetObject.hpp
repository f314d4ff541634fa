#pragma once

namespace asset_info {

// A platform object an asset parameter refers to (an imported drawing-product clip, a movie asset, a photo-library
// asset). Shared by reference; equal only to itself unless the concrete kind knows better.
class AssetObject {
public:
    virtual ~AssetObject() = default;
    [[nodiscard]] virtual bool isEqual(const AssetObject& other) const { return this == &other; }

protected:
    AssetObject() = default;
    AssetObject(const AssetObject&) = default;
    AssetObject& operator=(const AssetObject&) = default;
};

} // namespace asset_info
