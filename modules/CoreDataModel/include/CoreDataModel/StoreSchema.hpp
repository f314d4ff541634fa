#pragma once

#include <platform/objectstore/Schema.hpp>

#include <memory>

namespace core_data_model {

// The twenty entities of the store with their attributes, relationships, inverses and delete rules, each
// made as its Managed… class. Built once; stops the program when the description contradicts itself.
[[nodiscard]] std::shared_ptr<const platform::objectstore::Schema> storeSchema();

} // namespace core_data_model
