#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace codable {

// Why a JSON text could not be written or read, apart from the checks of CodableError. The detail of a
// JsonCodingException is the key path of the failing value, e.g. "composition.composedElements[2].startTick".
enum class JsonCodingError {
    // A required key is missing.
    keyNotFound,
    // A required key holds null.
    valueNotFound,
    // A value of the wrong JSON kind: a string for a number, a number for a point, a fraction for an integer.
    typeMismatch,
    // A value of the right kind that names nothing: an unknown raw value, a malformed UUID, a number out of the
    // field's range, an asset map of odd length; also text that is no JSON, or goes beyond the reading limits.
    dataCorrupted,
    // Writing met a number that JSON cannot hold (NaN or an infinity).
    invalidValue,
};

[[nodiscard]] std::string describe(JsonCodingError error);

using JsonCodingException = platform::errors::CodedException<JsonCodingError>;

} // namespace codable
