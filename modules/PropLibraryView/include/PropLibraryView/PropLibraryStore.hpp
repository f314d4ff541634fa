#pragma once

#include <platform/cloud/Database.hpp>

#include <QString>

#include <memory>

namespace prop_library_view {

// The prop library's store: its container on a server when the two settings below name one, otherwise the folder
// "PropLibrary" in the application's data folder, filled at first use with the starter set that comes with the
// application.
class PropLibraryStore {
public:
    // The built-in starter set, a store of the folder form.
    static inline const QString containerURLSettingKey = QStringLiteral("propLibraryContainerURL");
    static inline const QString containerTokenSettingKey = QStringLiteral("propLibraryContainerToken");
    static inline const QString starterSetResource = QStringLiteral(":/Libraries_PropLibraryView/PropLibrary");

    // The folder of the built-in starter set, its resources loaded.
    [[nodiscard]] static QString starterSet();

    // Copies what `source` holds into `folder`, keeping every file already there. False when something could not
    // be copied (what was copied stays).
    static bool seed(const QString& source, const QString& folder);
    // The application's store: the server's, or the folder, seeded; a store that answers "not configured" without a
    // data folder.
    [[nodiscard]] static std::shared_ptr<platform::cloud::Database> standard();
};

} // namespace prop_library_view
