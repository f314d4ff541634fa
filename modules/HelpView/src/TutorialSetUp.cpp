#include <HelpView/TutorialSetUp.hpp>

#include <CloudKitFacade/CloudKitFacade.hpp>
#include <Common/Directories.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <SampleProjects/SampleProjects.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>

#include <platform/cloud/Container.hpp>

namespace help_view {

TutorialSetUp TutorialSetUp::standard()
{
    TutorialSetUp setUp;
    setUp.dispatch = worker::WorkerDispatch::shared();
    setUp.store = &persistent_store::PersistentStore::shared();
    setUp.facade = std::make_shared<cloud_kit_facade::CloudKitFacade>(platform::cloud::applicationPublicDatabase());
    if (const auto folder = common::applicationSupportDirectoryURL()) {
        setUp.applicationSupportDirectory = folder->toLocalFile();
    }
    setUp.sampleFile = [](const QString& name, const std::optional<QString>& extension) {
        return sample_projects::SampleProjects::resourceBundle().path(name, extension);
    };
    return setUp;
}

} // namespace help_view
