#pragma once

#include <RenderingModel/Keyframe.hpp>

#include <RenderingModel/InterfaceVersion.hpp>

#include <Model/RenderingModel.hpp>
#include <platform/archive/ArchiveObject.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QTransform>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rendering_model {

// Where a tick falls in a keyframe motion: between keyframe `index` and the next, at `percent` of the way.
struct KeyframeSegment {
    std::size_t index = 0;
    double percent = 0;

    friend bool operator==(const KeyframeSegment&, const KeyframeSegment&) = default;
};

// A motion given by keyframes in ascending tick order (the order is assumed, not checked). Imported documents and
// props bring their motion in this form; it offers no edits.
class KeyframeRenderingModel final : public model::RenderingModel {
public:
    KeyframeRenderingModel() = default;
    explicit KeyframeRenderingModel(std::vector<KeyframePointer> keyframes);

    [[nodiscard]] const std::vector<KeyframePointer>& keyframes() const { return keyframes_; }

    // The segment holding a fractional tick; none below tick 0, with fewer than two keyframes, before the first
    // keyframe or after the last. The last keyframe's tick belongs to the last segment, at its end.
    [[nodiscard]] std::optional<KeyframeSegment> segment(double tick) const;

    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    // The last keyframe's tick; 0 without keyframes.
    [[nodiscard]] std::int64_t duration() const override;
    // The identity where no segment holds the tick.
    [[nodiscard]] QTransform transform(double tick) const override;
    // None where no segment holds the tick; a segment without a usable path gives the identity with the opacity.
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double tick) const override;
    // Keyframe motions are never re-stamped.
    [[nodiscard]] InterfaceVersion version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override;
    void hash(platform::hashing::Hasher& hasher) const override;

    // {"t": "keyframe", "k": [keyframe dictionaries]}. The reader throws KeyframeRenderingModelDictionaryException,
    // or the KeyframeDictionaryException of the first keyframe that cannot be read.
    [[nodiscard]] platform::archive::ObjectDictionary dictionaryRepresentation() const;
    static KeyframeRenderingModel fromDictionary(const platform::archive::ObjectDictionary& dictionary);

    friend bool operator==(const KeyframeRenderingModel& a, const KeyframeRenderingModel& b);

private:
    std::vector<KeyframePointer> keyframes_;
};

} // namespace rendering_model
