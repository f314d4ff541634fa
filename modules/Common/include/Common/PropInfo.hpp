#pragma once

#include <Common/PropStatus.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

// The catalogue record of one prop of the prop library.
struct PropInfo {
    QDateTime created;
    std::optional<QString> documentId;
    std::optional<QString> fbDataKey;
    std::optional<QString> fbThumbnailKey;
    QString id;
    std::optional<QString> s3DataKey;
    std::optional<QString> s3ThumbnailKey;
    PropStatus status = PropStatus::uninitialized;
    QStringList tags;

    friend bool operator==(const PropInfo&, const PropInfo&) = default;

    void hash(platform::hashing::Hasher& hasher) const;
};

// Listing order: higher status rank first, then newer first. Props of equal status and creation date are
// neither before nor after each other, even when they differ otherwise.
[[nodiscard]] bool operator<(const PropInfo& a, const PropInfo& b);
[[nodiscard]] inline bool operator>(const PropInfo& a, const PropInfo& b)
{
    return b < a;
}
[[nodiscard]] inline bool operator<=(const PropInfo& a, const PropInfo& b)
{
    return !(b < a);
}
[[nodiscard]] inline bool operator>=(const PropInfo& a, const PropInfo& b)
{
    return !(a < b);
}

} // namespace common
