#pragma once

#include "Drawing/DrawingStore.hpp"
#include "Drawing/DrawingStoreData.hpp"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The frame strip's changes of the sequence. Only the selected frame keeps its elements in memory: moving the
// selection writes the document to the object store, drops the old frame's elements and reads the new frame's.
// While the strip scrolls, frames pass the middle without being read; the end of the scroll reads the one at rest.
namespace drawing {

inline constexpr std::int64_t maximumDrawingCount = 30;

inline constexpr const char* drawingTimelinePasteboardName = "com.plumo.plumo3.DrawingTimelinePasteboard";
inline constexpr const char* drawingThumbnailPasteboardType = "com.plumo.plumo3.DrawingThumbnail";

// Marks, as the scratch state, a selection made while the strip scrolls.
struct DrawingSelectedScratchState { };

// A frame as the pasteboard and duplicate carry it: its archived elements and, when one could be made, its
// thumbnail as PNG.
struct SerializedDrawing {
    QByteArray elementsData;
    std::optional<QByteArray> thumbnailData;
};

// A serialized frame read back: its elements (every point finite) and its thumbnail when that is a PNG within
// bounds; none when the elements cannot be read.
struct DecodedDrawing {
    std::vector<model::DrawingElementWrapper> elements;
    std::optional<QImage> thumbnail;
};
[[nodiscard]] std::optional<DecodedDrawing> decodedSerializedDrawing(const SerializedDrawing& drawing);

// What the mutations need of the strip, read when the store applies them.
struct DrawingTimelineContext {
    std::shared_ptr<DrawingLoadableMap> drawingLoadableMap;
    std::function<bool()> isScrolling;
};

[[nodiscard]] DrawingReducer selectingDrawingMutation(const DrawingTimelineContext& context, std::int64_t index);
[[nodiscard]] DrawingReducer scrollEndedMutation();
[[nodiscard]] DrawingReducer arrangingDrawingMutation(std::int64_t destination);
[[nodiscard]] DrawingReducer deletingDrawingMutation(std::int64_t index);
// Inserts a new stored frame after the selected one and selects it: empty, or holding the archived elements
// (whose thumbnail, when given, is shown without rendering). Nothing when the store or the data fails.
[[nodiscard]] DrawingReducer insertingDrawingMutation(const DrawingTimelineContext& context,
    std::optional<QByteArray> elementsData, std::optional<QByteArray> thumbnailData);

// The frame at the index; none without it or when its elements cannot be archived.
[[nodiscard]] std::optional<SerializedDrawing> serializedDrawing(
    const model::DrawingSequenceDocument& document, std::int64_t index);
// Replaces the frames pasteboard's content by the frame; false, leaving it as it was, when that cannot be done.
bool writeDrawingToPasteboard(const SerializedDrawing& drawing);
// The frame on the pasteboard; none when it holds none.
[[nodiscard]] std::optional<SerializedDrawing> readDrawingFromPasteboard();
// Whether the pasteboard holds a frame and the sequence has room for it.
[[nodiscard]] bool canPasteDrawing(std::int64_t drawingCount);

} // namespace drawing
