#pragma once

#include "LegacyStoreFixture.hpp"

#include <Sandbox.hpp>

#include <LegacyMigration/MigrationLedger.hpp>
#include <LegacyMigration/MigrationServices.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Corvale/WorkingFolders.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QDir>

#include <memory>
#include <optional>

namespace legacy_migration::testing {

// A main store, settings and a Documents folder with an earlier store, all of the test's own: in a temporary
// folder, or in a given one that another process opens as well.
struct MigrationSandbox {
    corvale_test::Sandbox sandbox;
    platform::settings::UserDefaults defaults { sandbox.path(QStringLiteral("settings.ini")) };
    app_settings::AppSettings settings { defaults, QStringLiteral("3.2") };
    bool active = true;
    bool withDocuments = true;
    std::unique_ptr<LegacyStoreFixture> legacyStore;

    MigrationSandbox() { QDir().mkpath(documents()); }
    explicit MigrationSandbox(const QString& root)
        : sandbox(root)
    {
        QDir().mkpath(documents());
    }

    [[nodiscard]] QString documents() const { return sandbox.path(QStringLiteral("Application Support/Documents")); }
    [[nodiscard]] QString legacyStorePath() const { return QDir(documents()).filePath(legacyStoreFileName); }
    [[nodiscard]] QString temporaryFolder() { return sandbox.services().temporaryFolder; }
    [[nodiscard]] QString dataFolder() const { return sandbox.path(QStringLiteral("Application Support")); }

    LegacyStoreFixture& store()
    {
        if (!legacyStore) {
            legacyStore = std::make_unique<LegacyStoreFixture>(legacyStorePath());
        }
        return *legacyStore;
    }

    MigrationServices services()
    {
        corvale::PackageServices package = sandbox.services();
        return MigrationServices { package.store, package.directories, package.dispatch, package.photoLibrary,
            sandbox.drawingData(), settings, defaults,
            [this]() -> std::optional<QString> { return withDocuments ? std::optional(documents()) : std::nullopt; },
            corvale::workingFolderPattern(package.temporaryFolder, corvale::WorkingFolderKind::earlierStoreCopy),
            [this] { return active; } };
    }
};

} // namespace legacy_migration::testing
