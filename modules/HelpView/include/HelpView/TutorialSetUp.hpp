#pragma once

#include <HelpView/TutorialUtilities.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace codable {
class ElementKindDispatch;
}

namespace persistent_store {
class PersistentStore;
}

namespace cloud_kit_facade {
class CloudKitFacade;
}

namespace help_view {

// What opening a tutorial's project needs: the workers' dispatch for reading the project, the store that
// takes it, the downloader of cloud tutorials, the Application Support folder and the sample catalogue's
// files.
struct TutorialSetUp {
    std::shared_ptr<const codable::ElementKindDispatch> dispatch;
    persistent_store::PersistentStore* store = nullptr;
    std::shared_ptr<const cloud_kit_facade::CloudKitFacade> facade;
    // None when it cannot be worked out: cloud tutorials then cannot be downloaded.
    std::optional<QString> applicationSupportDirectory;
    // A file of the sample catalogue by name and optional extension.
    TutorialUtilities::SampleFile sampleFile;

    // The application's own.
    [[nodiscard]] static TutorialSetUp standard();
};

} // namespace help_view
