#pragma once

#include <Worker/DrawingLoadable.hpp>

#include <Model/DrawingSequence.hpp>
#include <Model/Worker.hpp>

#include <map>
#include <memory>
#include <vector>

namespace worker {

// The worker of an animated drawing: one loadable per drawing, the drawing of the tick reported for loading
// and drawn. It is no loadable itself; its drawings' loadables are what the memory manager loads.
class DrawingSequenceWorker final : public model::Worker, public std::enable_shared_from_this<DrawingSequenceWorker> {
public:
    using ReusableLoadables = std::map<QUuid, std::shared_ptr<DrawingLoadable>>;

    // `reuse` maps drawing ids to loadables already made for them (the drawing editor's).
    static std::shared_ptr<DrawingSequenceWorker> create(QUuid id, model::DrawingSequence drawingSequence,
        std::shared_ptr<StoredDrawingSource> store, const ReusableLoadables* reuse = nullptr);

    // One loadable per drawing in order: the reused one under the drawing's id, else a new unloaded one.
    static std::vector<std::shared_ptr<DrawingLoadable>> makeLoadables(const std::vector<model::Drawing>& drawings,
        const ReusableLoadables* reuse, const std::shared_ptr<StoredDrawingSource>& store);

    // Which drawing shows at a tick: no looping, clamped to the first and the last drawing.
    static std::size_t drawingIndex(double tick, std::int64_t framesPerSecond, std::size_t drawingCount);

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] const model::DrawingSequence& drawingSequence() const { return drawingSequence_; }
    [[nodiscard]] const std::vector<std::shared_ptr<DrawingLoadable>>& loadables() const { return loadables_; }
    void setLoadables(std::vector<std::shared_ptr<DrawingLoadable>> loadables) { loadables_ = std::move(loadables); }
    [[nodiscard]] bool flag() const { return flag_; }
    void setFlag(bool flag) { flag_ = flag; }

    [[nodiscard]] std::vector<QUuid> loadableIds() const override;
    // One range per drawing from the window start, each a frame long, until the drawing that reaches past the
    // window end or the last drawing.
    void composedLoadables(const std::optional<QUuid>& ownerLayerId, std::vector<model::ComposedLoadable>& loadables,
        double windowStart, double windowEnd) const override;
    void addLoadables(double tick, model::LoadableMap& loadables) const override;
    // The drawing of the local tick (or its loaded copy in the context) with the transform and opacity.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;

    DrawingSequenceWorker(QUuid id, model::DrawingSequence drawingSequence,
        std::vector<std::shared_ptr<DrawingLoadable>> loadables);

private:
    [[nodiscard]] double frameLength() const;

    QUuid id_;
    model::DrawingSequence drawingSequence_;
    std::vector<std::shared_ptr<DrawingLoadable>> loadables_;
    bool flag_ = false;
};

} // namespace worker
