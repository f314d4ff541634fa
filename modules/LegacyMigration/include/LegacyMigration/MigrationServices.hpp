#pragma once

#include <Codable/ElementKindDispatch.hpp>
#include <Common/Directories.hpp>
#include <PersistentStore/DrawingRecords.hpp>

#include <platform/photos/PhotoLibrary.hpp>
#include <platform/settings/UserDefaults.hpp>

#include <QGuiApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app_settings {
class AppSettings;
}
namespace persistent_store {
class PersistentStore;
}

namespace legacy_migration {

// What the one-time migration works with; the application gives its own, tests sandboxed ones.
struct MigrationServices {
    persistent_store::PersistentStore& store;
    const common::Directories& directories;
    // Workers for the elements of converted drawing-product documents.
    const codable::ElementKindDispatch& dispatch;
    std::shared_ptr<platform::photos::PhotoLibrary> photoLibrary;
    persistent_store::DrawingStoreDataProvider drawingData;
    // Takes over the earlier default image duration; gives the camera side converted projects start with.
    app_settings::AppSettings& settings;
    // Where the attempts and the projects already migrated are kept.
    platform::settings::UserDefaults& defaults;
    // The folder that holds the earlier store; none when it cannot be worked out.
    std::function<std::optional<QString>()> documentsFolder;
    // The template of the folder the earlier store is copied into while it is read: a working folder, which the
    // next start removes when a run is killed.
    QString storeCopyFolderPattern;
    // The application is the active one; the run waits for it.
    std::function<bool()> isApplicationActive
        = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
};

} // namespace legacy_migration
