#pragma once

#include <Model/ComposableElementType.hpp>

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
[[nodiscard]] QString rawValue(ComposerCapability value);
[[nodiscard]] std::optional<ComposerCapability> composerCapabilityFromRawValue(QStringView rawValue);
[[nodiscard]] std::int64_t index(ComposerCapability value);
[[nodiscard]] std::optional<ComposerCapability> composerCapabilityFromIndex(std::int64_t index);
void hash(platform::hashing::Hasher& hasher, ComposerCapability value);

enum class ComposerUIStyle { simple, advanced };
inline constexpr std::array allComposerUIStyles { ComposerUIStyle::simple, ComposerUIStyle::advanced };
[[nodiscard]] QString rawValue(ComposerUIStyle value);
[[nodiscard]] std::optional<ComposerUIStyle> composerUIStyleFromRawValue(QStringView rawValue);
[[nodiscard]] std::int64_t index(ComposerUIStyle value);
[[nodiscard]] std::optional<ComposerUIStyle> composerUIStyleFromIndex(std::int64_t index);
void hash(platform::hashing::Hasher& hasher, ComposerUIStyle value);

enum class PathingPermission { none, animationAndText, all };
inline constexpr std::array allPathingPermissions { PathingPermission::none, PathingPermission::animationAndText,
    PathingPermission::all };
[[nodiscard]] QString rawValue(PathingPermission value);
[[nodiscard]] std::optional<PathingPermission> pathingPermissionFromRawValue(QStringView rawValue);
[[nodiscard]] std::int64_t index(PathingPermission value);
[[nodiscard]] std::optional<PathingPermission> pathingPermissionFromIndex(std::int64_t index);
void hash(platform::hashing::Hasher& hasher, PathingPermission value);

// Media layers (camera, image, PDF, video) may move along a path only with `all`; compositions, drawing
// sequences and text unless the permission is `none`. Only the element's kind counts.
[[nodiscard]] bool allowsPathing(PathingPermission permission, ComposableElementType elementType);
[[nodiscard]] bool allowsPathing(PathingPermission permission, const ComposableElementWrapper& element);

} // namespace model
