#pragma once

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>

#include <platform/objectstore/Context.hpp>

#include <QString>

#include <memory>
#include <vector>

namespace persistent_store_test {

// A store after a project was deleted: two layers without a project ("A", which the clipboard may hold,
// and "B"), each masked with its own image element; a live project with a masked layer showing a drawing
// sequence; and records nothing holds any more (a camera, a nested composition, a drawing, tool settings
// and their parts). Mask files lie in <folder>/Masks for A, B, the live layer and a hidden file.
struct CleanupScenario {
    CleanupScenario(platform::objectstore::Context& context, const QString& applicationSupportFolder);

    QString layerA;
    QString layerB;
    QString liveLayer;
    std::shared_ptr<core_data_model::ManagedComposedElement> layerARecord;
    std::shared_ptr<core_data_model::ManagedComposedElement> layerBRecord;
    std::shared_ptr<core_data_model::ManagedImageElement> elementOfA;
    std::shared_ptr<core_data_model::ManagedImageElement> elementOfB;
    std::shared_ptr<core_data_model::ManagedComposition> project;
    std::shared_ptr<core_data_model::ManagedDrawing> sequenceDrawing;
    std::shared_ptr<core_data_model::ManagedToolDocument> toolDocumentOfA;
    // Records that nothing holds.
    std::vector<std::shared_ptr<platform::objectstore::ManagedObject>> orphans;
    QString masksFolder;

    [[nodiscard]] bool maskFileExists(const QString& name) const;
};

} // namespace persistent_store_test
