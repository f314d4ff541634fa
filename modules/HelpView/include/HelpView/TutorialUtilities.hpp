#pragma once

#include <CoreDataModel/DrawingData.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/DataLocator.hpp>
#include <Model/Drawing.hpp>

#include <platform/errors/CodedException.hpp>

#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace codable {
class ElementKindDispatch;
}

namespace persistent_store {
class PersistentStore;
}

namespace help_view {

enum class TutorialUtilitiesError {
    assetNameNotFound,
    drawingDataLocatorError,
    drawingDataUrlNotFound,
    drawingDictionaryError,
    drawingIndexTypeInvalid,
    drawingIndexTypeNotFound,
    elementDocumentInvalid,
    jsonDocumentNotFound,
    sampleDataNotFound,
    unarchiveDrawingEntryFailed,
};
[[nodiscard]] std::string describe(TutorialUtilitiesError error);
using TutorialUtilitiesException = platform::errors::CodedException<TutorialUtilitiesError>;

// Turns a tutorial's project (the JSON form of a transfer document beside its media files) into a project
// stored in a new temporary store, so that it never mixes with the user's own projects. Drawings take their
// geometry from archived drawing-data files instead of being tessellated again. Every media file the project
// names must be there (sampleDataNotFound with its name otherwise). A failed set-up removes the store it opened.
// Main thread.
class TutorialUtilities {
public:
    // The file of an asset by its name, or nothing.
    using AssetFile = std::function<std::optional<QString>(const QString& name)>;
    using AssetLocator = std::function<model::DataLocator(const QString& name)>;
    // A file of the sample catalogue by name and optional extension, or nothing.
    using SampleFile
        = std::function<std::optional<QString>(const QString& name, const std::optional<QString>& extension)>;
    using DrawingStoreData = std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData>;

    // A downloaded tutorial: each asset's locator is Application Support's `assetDirectoryPath` + "/" + name.
    // Asset names must be bare file names.
    [[nodiscard]] static model::CompositionDocument tutorialDocument(const QString& projectFile,
        const AssetFile& assetFile, const QString& assetDirectoryPath, const codable::ElementKindDispatch& dispatch,
        persistent_store::PersistentStore& store);
    // A built-in tutorial: the locators come from the caller.
    [[nodiscard]] static model::CompositionDocument sampleDocument(const QString& projectFile,
        const AssetLocator& assetLocator, const AssetFile& assetFile, const codable::ElementKindDispatch& dispatch,
        persistent_store::PersistentStore& store);
    // A project of the sample catalogue, as its tutorial opens it: "<sampleId>.json", its media the catalogue's
    // resources by name. Throws jsonDocumentNotFound when the catalogue has no such project.
    [[nodiscard]] static model::CompositionDocument catalogueSampleDocument(const QString& sampleId,
        const SampleFile& sampleFile, const codable::ElementKindDispatch& dispatch,
        persistent_store::PersistentStore& store);
    // The stored data of one drawing, read from its drawing-data archive.
    [[nodiscard]] static DrawingStoreData drawingStoreData(
        const model::Drawing& drawing, const std::map<QUuid, QString>& assetMap, const AssetFile& assetFile);
};

} // namespace help_view
