#pragma once

#include <AssetInfo/AssetParameter.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QString>

#include <any>
#include <map>
#include <optional>
#include <vector>

namespace asset_info {

enum class AssetType { fnCanvasClip, camera, drawingSequence, image, pdf, propLibrary, text, video };
// By case.
void hash(platform::hashing::Hasher& hasher, AssetType value);

// What a chooser publishes when the user picks something to add: its kind and the objects describing it, in the
// chooser's order (normally at most one per parameter kind).
struct AssetInfo {
    AssetType assetType;
    std::vector<AssetParameter> parameters;

    // Payloads by their kind's key; of several parameters of one kind the first is kept.
    [[nodiscard]] std::map<QString, std::any> parameterDictionary() const;

    // Same type and equal parameters position by position.
    friend bool operator==(const AssetInfo&, const AssetInfo&) = default;
};

// What a chooser emits: an asset chosen, or the chooser closed with or without one.
class ChooserAction {
public:
    enum class Kind { assetSelected, closed };

    static ChooserAction assetSelected(AssetInfo info) { return ChooserAction(Kind::assetSelected, std::move(info)); }
    static ChooserAction closed(std::optional<AssetInfo> info) { return ChooserAction(Kind::closed, std::move(info)); }

    [[nodiscard]] Kind kind() const { return kind_; }
    // Always present for assetSelected.
    [[nodiscard]] const std::optional<AssetInfo>& assetInfo() const { return assetInfo_; }

    friend bool operator==(const ChooserAction&, const ChooserAction&) = default;

private:
    ChooserAction(Kind kind, std::optional<AssetInfo> info)
        : kind_(kind)
        , assetInfo_(std::move(info))
    {
    }

    Kind kind_;
    std::optional<AssetInfo> assetInfo_;
};

} // namespace asset_info
