#pragma once

#include <Model/IsEqualByValue.hpp>
#include <Model/RenderingModelType.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QTransform>

#include <cstdint>
#include <optional>
#include <utility>

namespace model {

// The motion of a layer (keyframes or a segmented path). Models are immutable values: a layer holds one as
// std::shared_ptr<const RenderingModel> and an edit makes a new one.
class RenderingModel {
public:
    virtual ~RenderingModel() = default;

    [[nodiscard]] virtual RenderingModelType type() const = 0;
    // Length in ticks: the layer's length.
    [[nodiscard]] virtual std::int64_t duration() const = 0;
    [[nodiscard]] virtual QTransform transform(double tick) const = 0;
    // Transform and opacity at a tick, or none.
    [[nodiscard]] virtual std::optional<std::pair<QTransform, float>> transformAndOpacity(double tick) const = 0;
    // Renewed by the segmented model on every modified copy and ignored by value equality; 0 for keyframes.
    [[nodiscard]] virtual std::int64_t version() const = 0;
    // True when the other model is of the same kind and equal (see isEqualByValue).
    [[nodiscard]] virtual bool isEqual(const RenderingModel& other) const = 0;
    virtual void hash(platform::hashing::Hasher& hasher) const = 0;
};

} // namespace model
