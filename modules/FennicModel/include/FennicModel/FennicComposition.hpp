#pragma once

#include <FennicModel/FennicCanvasClip.hpp>
#include <FennicModel/FennicCanvasComposedClip.hpp>

#include <QColor>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fennic_model {

// A clip that places other clips in time and on layers.
class FennicComposition final : public FennicCanvasClip {
public:
    static constexpr std::string_view className = "ZQUnmanagedComposition";

    FennicComposition(BaseFields base, std::optional<QColor> backgroundColor,
        std::vector<std::shared_ptr<FennicCanvasComposedClip>> canvasComposedClips);

    [[nodiscard]] const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }
    [[nodiscard]] const std::vector<std::shared_ptr<FennicCanvasComposedClip>>& canvasComposedClips() const
    {
        return canvasComposedClips_;
    }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicComposition> decode(platform::archive::KeyedDecoder& decoder);

protected:
    // The latest end (start plus the placement's own motion length) over the placements; 0 without any. Sums that
    // leave the 64-bit range stop at its end.
    [[nodiscard]] double computeDurationInTicks() const override;

private:
    std::optional<QColor> backgroundColor_;
    std::vector<std::shared_ptr<FennicCanvasComposedClip>> canvasComposedClips_;
};

} // namespace fennic_model
