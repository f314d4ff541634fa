#pragma once

#include <FennicModel/FennicCanvasClip.hpp>
#include <FennicModel/FennicKeyframeRenderingModel.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace fennic_model {

class FennicComposition;

// One placement of a clip in a composition: which clip (by GUID until the reader links it), from which tick, on
// which layer and how it moves.
class FennicCanvasComposedClip final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQUnmanagedCanvasComposedClip";

    FennicCanvasComposedClip(QString guid, std::int64_t startTick, std::int64_t layerIndex,
        std::shared_ptr<const FennicMutableKeyframeRenderingModel> renderingModel);

    // The GUID of the placed clip as stored.
    [[nodiscard]] const QString& guid() const { return guid_; }
    [[nodiscard]] std::int64_t startTick() const { return startTick_; }
    [[nodiscard]] std::int64_t layerIndex() const { return layerIndex_; }
    [[nodiscard]] const std::shared_ptr<const FennicMutableKeyframeRenderingModel>& renderingModel() const
    {
        return renderingModel_;
    }
    // The rendering model's duration, kept after the first read.
    [[nodiscard]] std::int64_t durationInTicks() const;

    // Set by the reader's linking. The reader's graph owns every clip, so that a composition placing itself makes no
    // ownership cycle; the placed clip lives as long as the main clip the reader returned.
    [[nodiscard]] std::shared_ptr<const FennicCanvasClip> clip() const { return clip_.lock(); }
    [[nodiscard]] std::shared_ptr<const FennicComposition> referringComposition() const
    {
        return referringComposition_.lock();
    }
    void link(std::weak_ptr<const FennicCanvasClip> clip, std::weak_ptr<const FennicComposition> composition);

    // The same placement on another layer: the rendering model, clip and composition are shared.
    [[nodiscard]] std::shared_ptr<FennicCanvasComposedClip> copy(std::int64_t layerIndex) const;

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicCanvasComposedClip> decode(platform::archive::KeyedDecoder& decoder);

private:
    QString guid_;
    std::int64_t startTick_;
    std::int64_t layerIndex_;
    std::shared_ptr<const FennicMutableKeyframeRenderingModel> renderingModel_;
    std::weak_ptr<const FennicCanvasClip> clip_;
    std::weak_ptr<const FennicComposition> referringComposition_;
    mutable std::optional<std::int64_t> duration_;
};

} // namespace fennic_model
