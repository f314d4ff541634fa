#include <Model/ComposableElementWrapper.hpp>
#include <Model/ComposerCapabilities.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

constexpr auto composerCapabilityCases = enum_cases::caseTable<ComposerCapability>("ComposerCapability",
    {
        PLUMO_ENUM_CASE(ComposerCapability, basic),
        PLUMO_ENUM_CASE(ComposerCapability, simple),
        PLUMO_ENUM_CASE(ComposerCapability, pathing),
        PLUMO_ENUM_CASE(ComposerCapability, keyframe),
    });
static_assert(composerCapabilityCases.isInDeclaredOrder()
    && enum_cases::listsInOrder(composerCapabilityCases, allComposerCapabilities));

constexpr auto composerUIStyleCases = enum_cases::caseTable<ComposerUIStyle>("ComposerUIStyle",
    {
        PLUMO_ENUM_CASE(ComposerUIStyle, simple),
        PLUMO_ENUM_CASE(ComposerUIStyle, advanced),
    });
static_assert(
    composerUIStyleCases.isInDeclaredOrder() && enum_cases::listsInOrder(composerUIStyleCases, allComposerUIStyles));

constexpr auto pathingPermissionCases = enum_cases::caseTable<PathingPermission>("PathingPermission",
    {
        PLUMO_ENUM_CASE(PathingPermission, none),
        PLUMO_ENUM_CASE(PathingPermission, animationAndText),
        PLUMO_ENUM_CASE(PathingPermission, all),
    });
static_assert(pathingPermissionCases.isInDeclaredOrder()
    && enum_cases::listsInOrder(pathingPermissionCases, allPathingPermissions));

template <typename E> void hashRawValue(platform::hashing::Hasher& hasher, E value)
{
    hasher.combine(rawValue(value).toStdString());
}

} // namespace

PLUMO_DEFINE_NAME_RAW_VALUE(ComposerCapability, composerCapability, composerCapabilityCases)
PLUMO_DEFINE_POSITION(ComposerCapability, composerCapability, composerCapabilityCases)

void hash(platform::hashing::Hasher& hasher, ComposerCapability value)
{
    hashRawValue(hasher, value);
}

PLUMO_DEFINE_NAME_RAW_VALUE(ComposerUIStyle, composerUIStyle, composerUIStyleCases)
PLUMO_DEFINE_POSITION(ComposerUIStyle, composerUIStyle, composerUIStyleCases)

void hash(platform::hashing::Hasher& hasher, ComposerUIStyle value)
{
    hashRawValue(hasher, value);
}

PLUMO_DEFINE_NAME_RAW_VALUE(PathingPermission, pathingPermission, pathingPermissionCases)
PLUMO_DEFINE_POSITION(PathingPermission, pathingPermission, pathingPermissionCases)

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
