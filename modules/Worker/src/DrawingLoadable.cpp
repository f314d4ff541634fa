#include "Worker/DrawingLoadable.hpp"

#include <platform/async/Promise.hpp>

#include <limits>

namespace worker {

using model::LoadResult;
using model::LoadStatus;
using platform::async::Promise;

std::string describe(DrawingLoadableError error)
{
    switch (error) {
    case DrawingLoadableError::dataProviderError:
        return "dataProviderError: the stored drawing geometry is missing or unusable";
    case DrawingLoadableError::nilSelf:
        return "nilSelf: the drawing loadable was released before its load ran";
    }
    return "unknown drawing loadable error";
}

std::shared_ptr<DrawingLoadable> DrawingLoadable::create(QUuid id,
    std::shared_ptr<model::PersistentStoreId> drawingPersistentStoreId, std::shared_ptr<StoredDrawingSource> store)
{
    return std::make_shared<DrawingLoadable>(id, std::move(drawingPersistentStoreId), std::move(store));
}

std::shared_ptr<DrawingLoadable> DrawingLoadable::create(
    const model::Drawing& drawing, std::shared_ptr<StoredDrawingSource> store)
{
    return create(QUuid::createUuid(), drawing.persistentStoreId, std::move(store));
}

DrawingLoadable::DrawingLoadable(QUuid id, std::shared_ptr<model::PersistentStoreId> drawingPersistentStoreId,
    std::shared_ptr<StoredDrawingSource> store)
    : id_(id)
    , drawingPersistentStoreId_(std::move(drawingPersistentStoreId))
    , store_(std::move(store))
{
}

void DrawingLoadable::fetchGeometry()
{
    if (!store_ || !drawingPersistentStoreId_) {
        throw DrawingLoadableException(DrawingLoadableError::dataProviderError, "no store for the drawing");
    }
    const auto data = store_->drawingRenderingData(*drawingPersistentStoreId_);
    const std::int64_t count = data.indexCount();
    if (count < 1) {
        return;
    }
    if (count > std::numeric_limits<int>::max()) {
        throw DrawingLoadableException(DrawingLoadableError::dataProviderError, "too many indices");
    }
    auto indices = makeGeometryBuffer(data.indexData);
    auto vertices = makeDrawingVertexBuffer(data.vertexData);
    if (!indices || !vertices) {
        throw DrawingLoadableException(DrawingLoadableError::dataProviderError);
    }
    indexCount_ = static_cast<int>(count);
    indexType_ = gpuIndexType(data.indexType);
    indexBuffer_ = std::move(indices);
    vertexBuffer_ = std::move(vertices);
    drawingVersion_ = store_->drawingVersion(*drawingPersistentStoreId_);
}

Promise<LoadResult> DrawingLoadable::load(bool)
{
    loadStatus_ = LoadStatus::fullResLoaded;
    const std::weak_ptr<DrawingLoadable> weak = weak_from_this();
    return Promise<void>::resolved().then([weak]() -> LoadResult {
        const auto self = weak.lock();
        if (!self) {
            throw DrawingLoadableException(DrawingLoadableError::nilSelf);
        }
        self->fetchGeometry();
        return LoadResult { self->id(), true };
    });
}

void DrawingLoadable::loadSync()
{
    loadStatus_ = LoadStatus::fullResLoaded;
    // The store and the buffers are made on the main thread; another thread waits for it.
    onStoreQueue([this] { fetchGeometry(); });
}

void DrawingLoadable::unload()
{
    loadStatus_ = LoadStatus::notLoaded;
    indexCount_ = 0;
    indexType_ = platform::gpu::IndexType::uint16;
    indexBuffer_.reset();
    vertexBuffer_.reset();
    drawingVersion_.reset();
}

Promise<std::shared_ptr<model::Loadable>> DrawingLoadable::loadedCopy()
{
    auto copy = create(id_, drawingPersistentStoreId_, store_);
    copy->indexCount_ = indexCount_;
    copy->indexType_ = indexType_;
    copy->indexBuffer_ = indexBuffer_;
    copy->vertexBuffer_ = vertexBuffer_;
    copy->drawingVersion_ = drawingVersion_;
    copy->loadStatus_ = loadStatus_;
    if (copy->loadStatus_ != LoadStatus::notLoaded) {
        return Promise<std::shared_ptr<model::Loadable>>::resolved(copy);
    }
    return copy->load(false).then([copy](const LoadResult&) { return std::shared_ptr<model::Loadable>(copy); });
}

void DrawingLoadable::reloadIfChanged()
{
    std::optional<std::int32_t> stored;
    try {
        if (store_ && drawingPersistentStoreId_) {
            stored = onStoreQueue([this] { return store_->drawingVersion(*drawingPersistentStoreId_); });
        }
    } catch (const std::exception&) {
        stored.reset();
    }
    if (stored == drawingVersion_) {
        return;
    }
    try {
        onStoreQueue([this] { fetchGeometry(); });
        loadStatus_ = LoadStatus::fullResLoaded;
    } catch (const std::exception&) {
        // The editor asks again after its next edit; the old geometry stays drawn.
    }
}

} // namespace worker
