#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace legacy_migration {

// Faults of the one-time migration run; a case's code is its position.
enum class MigrationError {
    applicationNotActive,
    dataLocatorMapTypeError,
    maskedComposedElementIdSetTypeError,
    nilContainerURL,
    nilLegacyContext,
    nilObjectId,
};

[[nodiscard]] std::string describe(MigrationError error);

using MigrationException = platform::errors::CodedException<MigrationError>;

} // namespace legacy_migration
