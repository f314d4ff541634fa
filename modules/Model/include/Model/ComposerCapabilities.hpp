#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/EnumCoding.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// The composer's feature level and style, and which layers may be given a motion path. The settings keep each
// as its raw value (the case name, matched exactly); the settings screens show them by position. Equality and
// hashing go by the raw value.
namespace model {

class ComposableElementWrapper;

enum class ComposerCapability { basic, simple, pathing, keyframe };
inline constexpr std::array allComposerCapabilities { ComposerCapability::basic, ComposerCapability::simple,
    ComposerCapability::pathing, ComposerCapability::keyframe };
PLUMO_DECLARE_TEXT_RAW_VALUE(ComposerCapability, composerCapability);
PLUMO_DECLARE_POSITION(ComposerCapability, composerCapability);
void hash(platform::hashing::Hasher& hasher, ComposerCapability value);

enum class ComposerUIStyle { simple, advanced };
inline constexpr std::array allComposerUIStyles { ComposerUIStyle::simple, ComposerUIStyle::advanced };
PLUMO_DECLARE_TEXT_RAW_VALUE(ComposerUIStyle, composerUIStyle);
PLUMO_DECLARE_POSITION(ComposerUIStyle, composerUIStyle);
void hash(platform::hashing::Hasher& hasher, ComposerUIStyle value);

enum class PathingPermission { none, animationAndText, all };
inline constexpr std::array allPathingPermissions { PathingPermission::none, PathingPermission::animationAndText,
    PathingPermission::all };
PLUMO_DECLARE_TEXT_RAW_VALUE(PathingPermission, pathingPermission);
PLUMO_DECLARE_POSITION(PathingPermission, pathingPermission);
void hash(platform::hashing::Hasher& hasher, PathingPermission value);

// Media layers (camera, image, PDF, video) may move along a path only with `all`; compositions, drawing
// sequences and text unless the permission is `none`. Only the element's kind counts.
[[nodiscard]] bool allowsPathing(PathingPermission permission, ComposableElementType elementType);
[[nodiscard]] bool allowsPathing(PathingPermission permission, const ComposableElementWrapper& element);

} // namespace model
