#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::cloud {

enum class CloudError {
    // No store is set up for the application's container.
    notConfigured,
    // The store cannot be reached or read.
    storeUnavailable,
    // A record in the store cannot be read.
    recordUnreadable,
    // A query or predicate the store cannot answer.
    invalidQuery,
    // A record name or asset name that cannot name a file.
    invalidName,
    // The store refused to write.
    writeFailed,
};

[[nodiscard]] std::string describe(CloudError error);

using CloudException = platform::errors::CodedException<CloudError>;

} // namespace platform::cloud
