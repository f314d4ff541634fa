#include <GalleryView/DamagedProject.hpp>
#include <GalleryView/GalleryDocumentDuplicateError.hpp>
#include <GalleryView/ProjectDuplication.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Common/Directories.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/ProjectDocuments.hpp>

#include <filesystem>
#include <map>
#include <set>

namespace gallery_view {

namespace {

QString uuidString(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid mapped(const model::IdMap& map, const QUuid& id, GalleryDocumentDuplicateError missing)
{
    const auto entry = map.find(id);
    if (entry == map.end()) {
        throw GalleryDocumentDuplicateException(missing);
    }
    return entry->second;
}

// Links the mask file of every masked layer, nested compositions included, under the layer's new id and
// records the copies to mark as masked. Every later mask write replaces the file (write, then rename), so the
// two names never see each other's edits.
void linkMasks(const model::Composition& composition, const model::IdMap& idMap, const common::Directories& directories,
    std::set<QUuid>& maskedLayerIds)
{
    for (const model::ComposedElement& layer : composition.composedElements) {
        if (layer.maskLoadable) {
            const QUuid oldId = layer.maskLoadable->id();
            const QUuid newId = mapped(idMap, oldId, GalleryDocumentDuplicateError::composedElementIdNotFound);
            if (newId != oldId) {
                linkMaskFile(oldId, newId, directories);
            }
            maskedLayerIds.insert(newId);
        }
        if (const model::Composition* nested = layer.element.composition()) {
            linkMasks(*nested, idMap, directories, maskedLayerIds);
        }
    }
}

} // namespace

void linkMaskFile(const QUuid& oldLayerId, const QUuid& newLayerId, const common::Directories& directories)
{
    const auto source = directories.maskImageURL(uuidString(oldLayerId), false);
    if (!source) {
        throw GalleryDocumentDuplicateException(GalleryDocumentDuplicateError::oldMaskURLNotFound);
    }
    directories.notePendingMedia(common::PendingMediaKind::maskFile, uuidString(newLayerId));
    const auto target = directories.maskImageURL(uuidString(newLayerId), true);
    if (!target) {
        throw GalleryDocumentDuplicateException(GalleryDocumentDuplicateError::newMaskURLNotFound);
    }
    const std::filesystem::path targetPath = target->toLocalFile().toStdString();
    if (std::filesystem::exists(std::filesystem::symlink_status(targetPath))) {
        std::filesystem::remove(targetPath);
    }
    std::filesystem::create_hard_link(source->toLocalFile().toStdString(), targetPath);
}

model::GalleryDocument duplicateProject(const model::GalleryDocument& source, const DuplicationServices& services)
{
    persistent_store::PersistentStore& store = services.store;
    const codable::ElementKindDispatch& dispatch = services.dispatch;
    const model::CompositionDocument document = readStoredProject(store, dispatch, source);

    model::GalleryDocument copy = worker::duplicating(source);
    model::IdMap idMap;
    const model::CompositionDocument duplicate = worker::duplicating(document, idMap, dispatch);

    persistent_store::RecordCreationInputs inputs;
    for (const auto& [elementId, locator] : store.dataLocators(document.composition)) {
        inputs.dataLocators.emplace(mapped(idMap, elementId, GalleryDocumentDuplicateError::idNotFound), locator);
    }
    linkMasks(document.composition, idMap, services.directories, inputs.maskedComposedElementIds);

    std::map<QUuid, QUuid> reverseMap;
    for (const auto& [oldId, newId] : idMap) {
        reverseMap.emplace(newId, oldId);
    }
    inputs.storeDataProvider = [&store, reverseMap, sourceDrawings = worker::drawingsByID(document.composition)](
                                   const model::Drawing& drawing) {
        const QUuid oldId = mapped(reverseMap, drawing.id, GalleryDocumentDuplicateError::oldDrawingIdNotFound);
        const auto sourceDrawing = sourceDrawings.find(oldId);
        if (sourceDrawing == sourceDrawings.end()) {
            throw GalleryDocumentDuplicateException(GalleryDocumentDuplicateError::oldDrawingNotFound);
        }
        return store.drawingData(*sourceDrawing->second.persistentStoreId);
    };
    store.insertGalleryDocument(copy, duplicate, inputs, store.mainStoreIdentifier());
    return copy;
}

} // namespace gallery_view
