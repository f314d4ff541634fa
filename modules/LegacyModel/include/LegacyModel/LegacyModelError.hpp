#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace legacy_model {

// Faults of a store record that end the reading of its whole project; a case's code is its position.
enum class LegacyModelError {
    compositorNotFound,
    illegalSourceType,
    uuidNotFound,
};

[[nodiscard]] std::string describe(LegacyModelError error);

using LegacyModelException = platform::errors::CodedException<LegacyModelError>;

} // namespace legacy_model
