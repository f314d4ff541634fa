#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>

#include <optional>

namespace common {

// Curation status of a prop; the position is the sort rank.
enum class PropStatus {
    uninitialized,
    uncurated,
    disapproved,
    approved,
    featured,
};

[[nodiscard]] QString rawValue(PropStatus status);
// Exact, case-sensitive match of the raw text.
[[nodiscard]] std::optional<PropStatus> propStatusFromRawValue(const QString& rawValue);
[[nodiscard]] int index(PropStatus status);
// None for an absent, negative or too large index.
[[nodiscard]] std::optional<PropStatus> propStatusFromIndex(std::optional<long long> index);
void hash(platform::hashing::Hasher& hasher, PropStatus status);

// Width of the indices in stored drawing vertex data; the raw values are kept in stored data.
enum class RenderingIndexType {
    uint16,
    uint32,
};

[[nodiscard]] int rawValue(RenderingIndexType type);
[[nodiscard]] std::optional<RenderingIndexType> renderingIndexTypeFromRawValue(long long rawValue);
// The GL index type of element draws (GL_UNSIGNED_SHORT, GL_UNSIGNED_INT) and back; another GL type is a
// programming error and stops the program.
[[nodiscard]] unsigned int glIndexType(RenderingIndexType type);
[[nodiscard]] RenderingIndexType renderingIndexTypeFromGLIndexType(unsigned int glType);
void hash(platform::hashing::Hasher& hasher, RenderingIndexType type);

} // namespace common
