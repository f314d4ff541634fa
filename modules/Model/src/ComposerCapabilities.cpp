#include <Model/ComposableElementWrapper.hpp>
#include <Model/ComposerCapabilities.hpp>

#include "EnumCases.hpp"

namespace model {

using namespace Qt::StringLiterals;

namespace {

template <typename E> void hashRawValue(platform::hashing::Hasher& hasher, E value)
{
    hasher.combine(rawValue(value).toStdString());
}

} // namespace

QString rawValue(ComposerCapability value)
{
    static const std::array<QString, 4> raw { u"basic"_s, u"simple"_s, u"pathing"_s, u"keyframe"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<ComposerCapability> composerCapabilityFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(
        allComposerCapabilities, raw, [](ComposerCapability value) { return rawValue(value); });
}

std::int64_t index(ComposerCapability value)
{
    return enum_cases::positionOf(allComposerCapabilities, value);
}

std::optional<ComposerCapability> composerCapabilityFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allComposerCapabilities, index);
}

void hash(platform::hashing::Hasher& hasher, ComposerCapability value)
{
    hashRawValue(hasher, value);
}

QString rawValue(ComposerUIStyle value)
{
    static const std::array<QString, 2> raw { u"simple"_s, u"advanced"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<ComposerUIStyle> composerUIStyleFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(
        allComposerUIStyles, raw, [](ComposerUIStyle value) { return rawValue(value); });
}

std::int64_t index(ComposerUIStyle value)
{
    return enum_cases::positionOf(allComposerUIStyles, value);
}

std::optional<ComposerUIStyle> composerUIStyleFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allComposerUIStyles, index);
}

void hash(platform::hashing::Hasher& hasher, ComposerUIStyle value)
{
    hashRawValue(hasher, value);
}

QString rawValue(PathingPermission value)
{
    static const std::array<QString, 3> raw { u"none"_s, u"animationAndText"_s, u"all"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<PathingPermission> pathingPermissionFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(
        allPathingPermissions, raw, [](PathingPermission value) { return rawValue(value); });
}

std::int64_t index(PathingPermission value)
{
    return enum_cases::positionOf(allPathingPermissions, value);
}

std::optional<PathingPermission> pathingPermissionFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allPathingPermissions, index);
}

void hash(platform::hashing::Hasher& hasher, PathingPermission value)
{
    hashRawValue(hasher, value);
}

bool allowsPathing(PathingPermission permission, ComposableElementType elementType)
{
    switch (elementType) {
    case ComposableElementType::cameraElement:
    case ComposableElementType::imageElement:
    case ComposableElementType::pdfElement:
    case ComposableElementType::videoElement:
        return permission == PathingPermission::all;
    case ComposableElementType::composition:
    case ComposableElementType::drawingSequence:
    case ComposableElementType::textElement:
        return permission != PathingPermission::none;
    }
    return false;
}

bool allowsPathing(PathingPermission permission, const ComposableElementWrapper& element)
{
    return allowsPathing(permission, element.elementType());
}

} // namespace model
