#pragma once

#include <CoreDataModel/DrawingData.hpp>
#include <Model/PDFElement.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>

#include <QImage>

#include <cstdint>

namespace worker {

// The stored geometry of drawings, as the persistent store serves it. Called on the main queue only.
class StoredDrawingSource {
public:
    virtual ~StoredDrawingSource() = default;
    // Both throw the store's error when the object cannot be fetched or is no stored drawing.
    [[nodiscard]] virtual core_data_model::DrawingRenderingData drawingRenderingData(
        const model::PersistentStoreId& drawingId) = 0;
    [[nodiscard]] virtual std::int32_t drawingVersion(const model::PersistentStoreId& drawingId) = 0;
};

// Pages of stored PDF documents drawn at their media-box size. Called on the main queue only.
class StoredPdfPageSource {
public:
    virtual ~StoredPdfPageSource() = default;
    // Throws the store's error when the document cannot be had or the page index is out of range.
    [[nodiscard]] virtual QImage pdfPageImage(const model::PDFElement& element, int pageIndex) = 0;
};

// The store lives on the main thread. Work that reaches it from another thread (the offline writer's
// synchronous loads) hops to the main queue and waits there; on the main thread it runs at once.
template <typename F> auto onStoreQueue(F&& work) -> std::invoke_result_t<F&>
{
    return platform::async::sync(platform::async::mainQueue(), std::forward<F>(work));
}

} // namespace worker
