#pragma once

#include <FennicModel/FennicCanvasClip.hpp>
#include <FennicModel/FennicDrawing.hpp>

#include <QColor>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fennic_model {

// Frame-by-frame animation: one drawing per frame.
class FennicDrawingSequence final : public FennicCanvasClip {
public:
    static constexpr std::string_view className = "ZQUnmanagedDrawingSequence";

    FennicDrawingSequence(BaseFields base, std::vector<std::shared_ptr<FennicDrawing>> drawings,
        std::int64_t framesPerSecond, std::optional<QColor> backgroundColor);

    [[nodiscard]] const std::vector<std::shared_ptr<FennicDrawing>>& drawings() const { return drawings_; }
    [[nodiscard]] std::int64_t framesPerSecond() const { return framesPerSecond_; }
    [[nodiscard]] const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // Nothing for a frame rate below 1.
    static std::shared_ptr<const FennicDrawingSequence> decode(platform::archive::KeyedDecoder& decoder);

protected:
    // drawings × 30 / framesPerSecond, unrounded.
    [[nodiscard]] double computeDurationInTicks() const override;

private:
    std::vector<std::shared_ptr<FennicDrawing>> drawings_;
    std::int64_t framesPerSecond_;
    std::optional<QColor> backgroundColor_;
};

} // namespace fennic_model
