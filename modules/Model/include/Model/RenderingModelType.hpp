#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace model {

// The kind of a layer's motion model.
enum class RenderingModelType { segmented, keyframe };
inline constexpr std::array allRenderingModelTypes { RenderingModelType::segmented, RenderingModelType::keyframe };

// The case name.
[[nodiscard]] QString rawValue(RenderingModelType value);
// Exact, case-sensitive match of a case name.
[[nodiscard]] std::optional<RenderingModelType> renderingModelTypeFromRawValue(QStringView rawValue);
[[nodiscard]] std::int64_t index(RenderingModelType value);
[[nodiscard]] std::optional<RenderingModelType> renderingModelTypeFromIndex(std::int64_t index);
// Feeds the raw value.
void hash(platform::hashing::Hasher& hasher, RenderingModelType value);

} // namespace model
