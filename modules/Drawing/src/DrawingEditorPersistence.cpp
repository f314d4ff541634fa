// The drawing editor and the object store: the settled edits written a second after the last change, the edited
// frame's geometry cache kept current, and the final save that hands the sequence over.
#include "Drawing/DrawingViewController.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingSequenceThumbnail.hpp"
#include "Drawing/RenderingDataCacheRefresh.hpp"

#include <PersistentStore/PersistentStore.hpp>
#include <Worker/WorkerServices.hpp>

namespace drawing {

namespace {

persistent_store::DrawingStoreDataProvider storeDataMaker(const SharedDrawingLoadableMap& map)
{
    return [map](const model::Drawing& drawing) { return makeDrawingStoreData(drawing, map.get()); };
}

} // namespace

void DrawingViewController::synchronize(const DrawingModel& model)
{
    if (model.hasScratch()) {
        return;
    }
    try {
        persistent_store::PersistentStore::shared().updateDrawingSequenceDocument(
            model.document, storeDataMaker(drawingLoadableMap_), std::nullopt);
    } catch (const std::exception&) {
        // The next settled state writes again.
    }
}

void DrawingViewController::refreshRenderingCache(const DrawingModel& model)
{
    if (model.hasScratch()) {
        return;
    }
    const auto* drawing = selectedDrawing(model.document);
    if (!drawing) {
        return;
    }
    const auto found = drawingLoadableMap_->find(drawing->id);
    if (found == drawingLoadableMap_->end() || !found->second) {
        return;
    }
    auto cache = found->second->cache();
    if (!cache) {
        cache = std::make_shared<worker::RenderingDataCache>();
        found->second->setCache(cache);
    }
    update(cache, shapes(*drawing));
}

SavedDrawingSequence DrawingViewController::saveDrawingSequence()
{
    const auto document = store_->model().document;
    std::optional<QByteArray> thumbnail;
    try {
        thumbnail = renderDrawingSequenceThumbnail(document);
    } catch (const std::exception&) {
        // The gallery keeps its earlier picture; the drawings are written all the same.
    }
    persistent_store::PersistentStore::shared().updateDrawingSequenceDocument(
        document, storeDataMaker(drawingLoadableMap_), thumbnail);

    auto sequence = document.drawingSequence;
    for (auto& drawing : sequence.drawings) {
        drawing.elements.reset();
    }
    if (const auto* drawing = selectedDrawing(document)) {
        if (const auto found = drawingLoadableMap_->find(drawing->id); found != drawingLoadableMap_->end()) {
            found->second->reloadIfChanged();
        }
    }
    for (const auto& [id, loadable] : *drawingLoadableMap_) {
        loadable->setCache(nullptr);
    }
    auto worker = worker::DrawingSequenceWorker::create(
        QUuid::createUuid(), sequence, worker::installedStoredSources().drawings, drawingLoadableMap_.get());
    return { std::move(sequence), std::move(worker) };
}

} // namespace drawing
