#include <Common/PropStatus.hpp>

#include <QtGui/qopengl.h>

#include <array>

namespace common {
namespace {

constexpr std::array propStatuses { PropStatus::uninitialized, PropStatus::uncurated, PropStatus::disapproved,
    PropStatus::approved, PropStatus::featured };

} // namespace

QString rawValue(PropStatus status)
{
    switch (status) {
    case PropStatus::uninitialized:
        return QStringLiteral("uninitialized");
    case PropStatus::uncurated:
        return QStringLiteral("uncurated");
    case PropStatus::disapproved:
        return QStringLiteral("disapproved");
    case PropStatus::approved:
        return QStringLiteral("approved");
    case PropStatus::featured:
        return QStringLiteral("featured");
    }
    qFatal("UNKNOWN DEFAULT");
}

std::optional<PropStatus> propStatusFromRawValue(const QString& raw)
{
    for (const PropStatus status : propStatuses) {
        if (rawValue(status) == raw) {
            return status;
        }
    }
    return std::nullopt;
}

int index(PropStatus status)
{
    return static_cast<int>(status);
}

std::optional<PropStatus> propStatusFromIndex(std::optional<long long> position)
{
    if (!position || *position < 0 || *position >= static_cast<long long>(propStatuses.size())) {
        return std::nullopt;
    }
    return propStatuses[static_cast<std::size_t>(*position)];
}

void hash(platform::hashing::Hasher& hasher, PropStatus status)
{
    hasher.combine(index(status));
}

int rawValue(RenderingIndexType type)
{
    return static_cast<int>(type);
}

std::optional<RenderingIndexType> renderingIndexTypeFromRawValue(long long raw)
{
    switch (raw) {
    case 0:
        return RenderingIndexType::uint16;
    case 1:
        return RenderingIndexType::uint32;
    default:
        return std::nullopt;
    }
}

unsigned int glIndexType(RenderingIndexType type)
{
    switch (type) {
    case RenderingIndexType::uint16:
        return GL_UNSIGNED_SHORT;
    case RenderingIndexType::uint32:
        return GL_UNSIGNED_INT;
    }
    qFatal("UNKNOWN DEFAULT");
}

RenderingIndexType renderingIndexTypeFromGLIndexType(unsigned int glType)
{
    switch (glType) {
    case GL_UNSIGNED_SHORT:
        return RenderingIndexType::uint16;
    case GL_UNSIGNED_INT:
        return RenderingIndexType::uint32;
    default:
        qFatal("UNKNOWN DEFAULT");
    }
}

void hash(platform::hashing::Hasher& hasher, RenderingIndexType type)
{
    hasher.combine(rawValue(type));
}

} // namespace common
