#pragma once

#include <FennicModel/FennicKeyframe.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fennic_model {

// The motion of a placed clip: at least two keyframes.
class FennicMutableKeyframeRenderingModel final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQMutableKeyframeRenderingModel";

    explicit FennicMutableKeyframeRenderingModel(std::vector<std::shared_ptr<const FennicKeyframe>> keyframes)
        : keyframes_(std::move(keyframes))
    {
    }

    [[nodiscard]] const std::vector<std::shared_ptr<const FennicKeyframe>>& keyframes() const { return keyframes_; }
    // The tick of the last keyframe in array order (not the largest); 0 without keyframes.
    [[nodiscard]] std::int64_t durationInTicks() const;

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicMutableKeyframeRenderingModel> decode(platform::archive::KeyedDecoder& decoder);

private:
    std::vector<std::shared_ptr<const FennicKeyframe>> keyframes_;
    mutable std::optional<std::int64_t> duration_;
};

} // namespace fennic_model
