#include "Drawing/DrawingTimelineMutations.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingElementPasteboard.hpp"
#include "Drawing/DrawingElements.hpp"
#include "Drawing/DrawingOperations.hpp"
#include "Drawing/DrawingThumbnailCache.hpp"

#include <Graphics/DrawingElementSerializer.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/ui/NamedPasteboard.hpp>

#include <QBuffer>
#include <QImageReader>
#include <QImage>

#include <algorithm>

namespace drawing {

namespace {

// Bounds on what the pasteboard may hand the unarchiver and the image reader.
constexpr qsizetype maximumElementsDataSize = qsizetype { 64 } << 20;
constexpr qsizetype maximumThumbnailDataSize = qsizetype { 8 } << 20;
constexpr int maximumThumbnailSide = 2048;

bool writeDocument(const model::DrawingSequenceDocument& document, const std::shared_ptr<DrawingLoadableMap>& map)
{
    try {
        persistent_store::PersistentStore::shared().updateDrawingSequenceDocument(
            document, [map](const model::Drawing& drawing) { return makeDrawingStoreData(drawing, map.get()); },
            std::nullopt);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::shared_ptr<worker::DrawingLoadable> loadableOf(const DrawingLoadableMap& map, const QUuid& id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

void loadSelectedDrawing(model::DrawingSequenceDocument& document)
{
    const auto index = document.selectedDrawingIndex;
    auto& drawings = document.drawingSequence.drawings;
    if (index >= 0 && index < static_cast<std::int64_t>(drawings.size())) {
        drawings[static_cast<std::size_t>(index)] = loadingElements(drawings[static_cast<std::size_t>(index)]);
    }
}

std::optional<QImage> boundedThumbnail(const QByteArray& data)
{
    if (data.size() > maximumThumbnailDataSize) {
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumThumbnailSide || size.height() > maximumThumbnailSide) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

} // namespace

DrawingReducer selectingDrawingMutation(const DrawingTimelineContext& context, std::int64_t index)
{
    return [context, index](const DrawingModel& model) -> std::optional<DrawingState> {
        const bool scrolling = context.isScrolling && context.isScrolling();
        const bool hadScratch = model.hasScratch();
        auto document = model.document;
        const auto selected = document.selectedDrawingIndex;
        auto& drawings = document.drawingSequence.drawings;
        if (selected < 0 || selected >= static_cast<std::int64_t>(drawings.size())) {
            return std::nullopt;
        }
        auto& old = drawings[static_cast<std::size_t>(selected)];
        const auto loadable = loadableOf(*context.drawingLoadableMap, old.id);
        if (!loadable) {
            return std::nullopt;
        }
        if (!hadScratch) {
            // Dropping the elements is safe only once they are stored; otherwise they stay for the next write.
            if (writeDocument(model.document, context.drawingLoadableMap)) {
                old.elements.reset();
                loadable->reloadIfChanged();
            }
        }
        document = selectingDrawing(document, index);
        std::any scratch;
        if (!hadScratch && scrolling) {
            scratch = DrawingSelectedScratchState {};
        } else if (hadScratch && scrolling) {
            scratch = model.scratchState;
        }
        if (!hadScratch && !scrolling) {
            loadSelectedDrawing(document);
        }
        return DrawingState { DrawingModel { std::move(document), std::move(scratch), std::nullopt },
            DrawingAction::drawingSelected };
    };
}

DrawingReducer scrollEndedMutation()
{
    return [](const DrawingModel& model) -> std::optional<DrawingState> {
        if (!std::any_cast<DrawingSelectedScratchState>(&model.scratchState)) {
            return std::nullopt;
        }
        auto document = model.document;
        loadSelectedDrawing(document);
        return DrawingState { DrawingModel { std::move(document), std::any(), std::nullopt },
            DrawingAction::drawingSelected };
    };
}

DrawingReducer arrangingDrawingMutation(std::int64_t destination)
{
    return [destination](const DrawingModel& model) -> std::optional<DrawingState> {
        auto document = model.document;
        auto& drawings = document.drawingSequence.drawings;
        const auto count = static_cast<std::int64_t>(drawings.size());
        const auto selected = document.selectedDrawingIndex;
        if (destination != selected && selected >= 0 && selected < count && destination >= 0
            && destination < count) {
            auto moved = drawings[static_cast<std::size_t>(selected)];
            drawings.erase(drawings.begin() + selected);
            drawings.insert(drawings.begin() + destination, std::move(moved));
            document.selectedDrawingIndex = destination;
        }
        return DrawingState { DrawingModel { std::move(document), std::any(), std::nullopt },
            DrawingAction::drawingArranged };
    };
}

DrawingReducer deletingDrawingMutation(std::int64_t index)
{
    return [index](const DrawingModel& model) -> std::optional<DrawingState> {
        auto document = deletingDrawing(model.document, index);
        if (!document) {
            return std::nullopt;
        }
        loadSelectedDrawing(*document);
        return DrawingState { DrawingModel { std::move(*document), std::any(), std::nullopt },
            DrawingAction::drawingDeleted };
    };
}

DrawingReducer insertingDrawingMutation(const DrawingTimelineContext& context,
    std::optional<QByteArray> elementsData, std::optional<QByteArray> thumbnailData)
{
    return [context, elementsData, thumbnailData](const DrawingModel& model) -> std::optional<DrawingState> {
        auto& store = persistent_store::PersistentStore::shared();
        writeDocument(model.document, context.drawingLoadableMap);
        if (const auto* selected = selectedDrawing(model.document)) {
            if (const auto loadable = loadableOf(*context.drawingLoadableMap, selected->id)) {
                loadable->reloadIfChanged();
            }
        }
        const auto& documentId = model.document.persistentStoreId();
        if (!documentId || documentId->isEmpty()) {
            return std::nullopt;
        }
        std::optional<model::Drawing> drawing;
        try {
            drawing = store.newDrawing(persistent_store::PersistentStore::storeIdentifier(*documentId));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        std::optional<QImage> thumbnail;
        drawing->elements = std::vector<model::DrawingElementWrapper> {};
        if (elementsData) {
            auto decoded = decodedSerializedDrawing(SerializedDrawing { *elementsData, thumbnailData });
            if (!decoded) {
                return std::nullopt;
            }
            auto appended = appendingElements(*drawing, decoded->elements);
            if (!appended) {
                return std::nullopt;
            }
            drawing = std::move(appended);
            thumbnail = std::move(decoded->thumbnail);
        } else if (thumbnailData) {
            thumbnail = boundedThumbnail(*thumbnailData);
        }
        const auto count = static_cast<std::int64_t>(model.document.drawingSequence.drawings.size());
        const auto at = std::min(count, std::max<std::int64_t>(0, model.document.selectedDrawingIndex + 1));
        auto document = insertingDrawing(model.document, *drawing, at);
        if (!document) {
            return std::nullopt;
        }
        if (!writeDocument(*document, context.drawingLoadableMap)) {
            return std::nullopt;
        }
        if (thumbnail) {
            auto& thumbnails = DrawingThumbnailCache::shared();
            thumbnails.cache.insert(drawing->id, *thumbnail);
            thumbnails.needsUpdate.remove(drawing->id);
        }
        (*context.drawingLoadableMap)[drawing->id]
            = worker::DrawingLoadable::create(*drawing, worker::installedStoredSources().drawings);
        return DrawingState { DrawingModel { std::move(*document), std::any(), std::nullopt },
            DrawingAction::drawingAdded };
    };
}

std::optional<DecodedDrawing> decodedSerializedDrawing(const SerializedDrawing& drawing)
{
    if (drawing.elementsData.size() > maximumElementsDataSize) {
        return std::nullopt;
    }
    std::optional<std::vector<model::DrawingElementWrapper>> elements;
    try {
        elements = graphics::DrawingElementSerializer::unarchivedElements(drawing.elementsData);
    } catch (const platform::archive::ArchiveException&) {
        return std::nullopt;
    }
    if (!elements || !hasOnlyFinitePoints(*elements)) {
        return std::nullopt;
    }
    return DecodedDrawing { std::move(*elements),
        drawing.thumbnailData ? boundedThumbnail(*drawing.thumbnailData) : std::nullopt };
}

std::optional<SerializedDrawing> serializedDrawing(const model::DrawingSequenceDocument& document, std::int64_t index)
{
    const auto& drawings = document.drawingSequence.drawings;
    if (index < 0 || index >= static_cast<std::int64_t>(drawings.size())) {
        return std::nullopt;
    }
    const auto& drawing = drawings[static_cast<std::size_t>(index)];
    SerializedDrawing serialized;
    try {
        serialized.elementsData = graphics::DrawingElementSerializer::archivedElements(elementsOf(drawing));
    } catch (const platform::archive::ArchiveException&) {
        return std::nullopt;
    }
    const QImage thumbnail = DrawingThumbnailCache::shared().thumbnail(drawing, false);
    QByteArray png;
    QBuffer buffer(&png);
    if (!thumbnail.isNull() && buffer.open(QIODevice::WriteOnly) && thumbnail.save(&buffer, "PNG")) {
        serialized.thumbnailData = png;
    }
    return serialized;
}

bool writeDrawingToPasteboard(const SerializedDrawing& drawing)
{
    const auto board = platform::ui::namedPasteboard(QString::fromLatin1(drawingTimelinePasteboardName), true);
    if (!board) {
        return false;
    }
    // One item holding both types: the first write replaces what was there, the second joins it.
    board->setData(QString::fromLatin1(drawingElementsPasteboardType), drawing.elementsData);
    if (drawing.thumbnailData) {
        if (const auto memory = std::dynamic_pointer_cast<platform::ui::MemoryPasteboard>(board)) {
            memory->addData(QString::fromLatin1(drawingThumbnailPasteboardType), *drawing.thumbnailData);
        }
    }
    return true;
}

std::optional<SerializedDrawing> readDrawingFromPasteboard()
{
    const auto board = platform::ui::namedPasteboard(QString::fromLatin1(drawingTimelinePasteboardName), false);
    if (!board) {
        return std::nullopt;
    }
    auto elements = board->data(QString::fromLatin1(drawingElementsPasteboardType));
    if (!elements) {
        return std::nullopt;
    }
    return SerializedDrawing { std::move(*elements), board->data(QString::fromLatin1(drawingThumbnailPasteboardType)) };
}

bool canPasteDrawing(std::int64_t drawingCount)
{
    if (drawingCount >= maximumDrawingCount) {
        return false;
    }
    const auto board = platform::ui::namedPasteboard(QString::fromLatin1(drawingTimelinePasteboardName), false);
    return board && board->contains(QString::fromLatin1(drawingElementsPasteboardType));
}

} // namespace drawing
