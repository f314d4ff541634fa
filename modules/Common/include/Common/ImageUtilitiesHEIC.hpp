#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QByteArray>
#include <QImage>

#include <system_error>
#include <type_traits>

namespace common {

// Failures of HEIC encoding, thrown as std::system_error (category "common::HEICError").
enum class HEICError {
    // No HEVC encoder is available.
    heicNotSupported,
    // The image has no pixels.
    cgImageMissing,
    // The encoder could not finish the data.
    couldNotFinalize,
};

[[nodiscard]] const std::error_category& heicErrorCategory() noexcept;
[[nodiscard]] std::error_code make_error_code(HEICError error) noexcept;
void hash(platform::hashing::Hasher& hasher, HEICError error);

namespace Constants {

// Whether HEIC images can be written here. The first read probes for an HEVC encoder; a write replaces the
// value for the rest of the process. Any thread.
[[nodiscard]] bool isHEICWritingSupported();
void setHEICWritingSupported(bool supported);

} // namespace Constants

// The image's pixels encoded as HEIC at the lossy quality (0 to 1). Only the pixel grid is written: no
// orientation or scale. Throws std::system_error with a HEICError.
[[nodiscard]] QByteArray heicData(const QImage& image, double compressionQuality);

} // namespace common

template <> struct std::is_error_code_enum<common::HEICError> : std::true_type {
};
