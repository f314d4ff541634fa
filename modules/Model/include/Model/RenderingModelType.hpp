#pragma once

#include <Model/EnumCoding.hpp>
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

// The raw value is the case name, matched exactly (case-sensitive).
PLUMO_DECLARE_TEXT_RAW_VALUE(RenderingModelType, renderingModelType);
PLUMO_DECLARE_POSITION(RenderingModelType, renderingModelType);
// Feeds the raw value.
void hash(platform::hashing::Hasher& hasher, RenderingModelType value);

} // namespace model
