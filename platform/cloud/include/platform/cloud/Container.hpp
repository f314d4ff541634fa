#pragma once

#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/Database.hpp>

#include <QString>

#include <memory>

namespace platform::cloud {

// The user-defaults key that names the folder of the application's record store.
inline constexpr const char* storeFolderSettingKey = "cloudStoreFolder";

// The user-defaults keys of the application's container on a server: its https URL and its token.
inline constexpr const char* containerURLSettingKey = "cloudContainerURL";
inline constexpr const char* containerTokenSettingKey = "cloudContainerToken";

// The public database of the application's container, made once: the server's (HttpsDatabase.hpp) when its URL and
// token are set, else a folder store when the folder setting names an existing folder, otherwise a database that
// answers every operation with CloudError::notConfigured.
[[nodiscard]] std::shared_ptr<Database> applicationPublicDatabase();

// The database on the server that two user defaults name, an https URL and a token: none unless both are set; a
// database that answers CloudError::notConfigured when they cannot name a container (no https URL).
[[nodiscard]] std::shared_ptr<Database> serverDatabaseFromSettings(const QString& urlKey, const QString& tokenKey);

// A database that answers every operation with the given error.
[[nodiscard]] std::shared_ptr<Database> unavailableDatabase(CloudError error);

} // namespace platform::cloud
