#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>

#include <optional>

namespace model {

// What the cloud-identifier case of a DataLocator holds, as JSON text: the photo library's cloud identifier of an
// asset and its local identifier.
struct DataLocatorCloudIdentifier {
    QString cloudIdentifier;
    QString localIdentifier;

    // {"cloudIdentifier":…,"localIdentifier":…}, compact UTF-8 text.
    [[nodiscard]] std::optional<QString> jsonString() const;
    // Both members must be strings; other members are ignored. None for text that is not JSON, lacks either
    // member, or cannot be converted to UTF-8 without loss.
    [[nodiscard]] static std::optional<DataLocatorCloudIdentifier> fromJsonString(const QString& jsonString);

    friend bool operator==(const DataLocatorCloudIdentifier&, const DataLocatorCloudIdentifier&) = default;
    void hash(platform::hashing::Hasher& hasher) const;
};

} // namespace model
