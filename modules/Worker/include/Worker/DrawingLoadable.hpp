#pragma once

#include <Worker/DrawingRenderingBuffers.hpp>
#include <Worker/RenderingDataCache.hpp>
#include <Worker/StoredSources.hpp>

#include <Model/Drawing.hpp>
#include <Model/Loadable.hpp>

#include <platform/errors/CodedException.hpp>

#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace worker {

enum class DrawingLoadableError {
    // The stored geometry is missing, empty or cannot be put into buffers.
    dataProviderError,
    // The loadable was released before its load ran.
    nilSelf,
};

std::string describe(DrawingLoadableError error);

using DrawingLoadableException = platform::errors::CodedException<DrawingLoadableError>;

// The GPU side of one stored drawing: its geometry in a vertex and an index buffer, and the stored version it
// was loaded at, so that an edited drawing is reloaded only when its version changed.
class DrawingLoadable final : public model::Loadable,
                              public DrawingRenderingBuffersProvider,
                              public std::enable_shared_from_this<DrawingLoadable> {
public:
    static std::shared_ptr<DrawingLoadable> create(QUuid id,
        std::shared_ptr<model::PersistentStoreId> drawingPersistentStoreId, std::shared_ptr<StoredDrawingSource> store);
    // A fresh random id and the drawing's stored object.
    static std::shared_ptr<DrawingLoadable> create(const model::Drawing& drawing, std::shared_ptr<StoredDrawingSource> store);

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] model::LoadStatus loadStatus() const override { return loadStatus_; }
    [[nodiscard]] bool flag() const override { return flag_; }
    void setFlag(bool flag) override { flag_ = flag; }

    [[nodiscard]] std::shared_ptr<platform::gpu::Buffer> indexBuffer() const override { return indexBuffer_; }
    [[nodiscard]] int indexCount() const override { return indexCount_; }
    [[nodiscard]] platform::gpu::IndexType indexType() const override { return indexType_; }
    [[nodiscard]] std::shared_ptr<platform::gpu::Buffer> vertexBuffer() const override { return vertexBuffer_; }
    [[nodiscard]] std::optional<std::int32_t> drawingVersion() const { return drawingVersion_; }
    [[nodiscard]] const std::shared_ptr<model::PersistentStoreId>& drawingPersistentStoreId() const
    {
        return drawingPersistentStoreId_;
    }

    // The drawing editor's shape cache for this drawing; the loadable itself never reads it.
    [[nodiscard]] const std::shared_ptr<RenderingDataCache>& cache() const { return cache_; }
    void setCache(std::shared_ptr<RenderingDataCache> cache) { cache_ = std::move(cache); }

    // fullResLoaded at once; the geometry is fetched on the main queue. Rejected with the store's error,
    // dataProviderError or nilSelf; the status stays fullResLoaded.
    platform::async::Promise<model::LoadResult> load(bool lowResolution) override;
    // Fetches on the main queue (waiting for it when called from another thread); throws as load rejects.
    void loadSync() override;
    // Drops geometry and version; flag and cache stay.
    void unload() override;
    // A copy of the same id sharing the buffers, loaded first when this one is not.
    platform::async::Promise<std::shared_ptr<model::Loadable>> loadedCopy() override;
    // Fetches the geometry again when the stored version differs from the loaded one; failures are dropped.
    void reloadIfChanged();

    DrawingLoadable(QUuid id, std::shared_ptr<model::PersistentStoreId> drawingPersistentStoreId,
        std::shared_ptr<StoredDrawingSource> store);

private:
    // Replaces the geometry with the stored one; throws and changes nothing when it cannot be had. On the main
    // thread only.
    void fetchGeometry();

    QUuid id_;
    std::shared_ptr<model::PersistentStoreId> drawingPersistentStoreId_;
    std::shared_ptr<StoredDrawingSource> store_;
    int indexCount_ = 0;
    platform::gpu::IndexType indexType_ = platform::gpu::IndexType::uint16;
    std::shared_ptr<platform::gpu::Buffer> indexBuffer_;
    std::shared_ptr<platform::gpu::Buffer> vertexBuffer_;
    std::optional<std::int32_t> drawingVersion_;
    model::LoadStatus loadStatus_ = model::LoadStatus::notLoaded;
    bool flag_ = false;
    std::shared_ptr<RenderingDataCache> cache_;
};

} // namespace worker
