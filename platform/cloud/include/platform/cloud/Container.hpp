#pragma once

#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/Database.hpp>

#include <QString>

#include <memory>

namespace platform::cloud {

// The user-defaults key that names the folder of the application's record store.
inline constexpr const char* storeFolderSettingKey = "cloudStoreFolder";

// The public database of the application's container, made once: a folder store when the setting names an
// existing folder, otherwise a database that answers every operation with CloudError::notConfigured.
[[nodiscard]] std::shared_ptr<Database> applicationPublicDatabase();

// A database that answers every operation with the given error.
[[nodiscard]] std::shared_ptr<Database> unavailableDatabase(CloudError error);

} // namespace platform::cloud
