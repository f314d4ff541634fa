#pragma once

#include <platform/async/detail/SpecificStorage.hpp>

#include <memory>

namespace platform::async::detail {

// The values the main queue carries under specific keys.
const std::shared_ptr<SpecificStorage>& mainQueueSpecifics();

} // namespace platform::async::detail
