#include "Worker/DrawingSequenceWorker.hpp"

#include <Common/Constants.hpp>
#include <Model/RenderContext.hpp>

#include <cmath>
#include <limits>

namespace worker {

std::shared_ptr<DrawingSequenceWorker> DrawingSequenceWorker::create(QUuid id, model::DrawingSequence drawingSequence,
    std::shared_ptr<StoredDrawingSource> store, const ReusableLoadables* reuse)
{
    auto loadables = makeLoadables(drawingSequence.drawings, reuse, store);
    return std::make_shared<DrawingSequenceWorker>(id, std::move(drawingSequence), std::move(loadables));
}

DrawingSequenceWorker::DrawingSequenceWorker(
    QUuid id, model::DrawingSequence drawingSequence, std::vector<std::shared_ptr<DrawingLoadable>> loadables)
    : id_(id)
    , drawingSequence_(std::move(drawingSequence))
    , loadables_(std::move(loadables))
{
}

std::vector<std::shared_ptr<DrawingLoadable>> DrawingSequenceWorker::makeLoadables(
    const std::vector<model::Drawing>& drawings, const ReusableLoadables* reuse,
    const std::shared_ptr<StoredDrawingSource>& store)
{
    std::vector<std::shared_ptr<DrawingLoadable>> loadables;
    loadables.reserve(drawings.size());
    for (const auto& drawing : drawings) {
        const auto reused = reuse != nullptr ? reuse->find(drawing.id) : ReusableLoadables::const_iterator {};
        if (reuse != nullptr && reused != reuse->end() && reused->second) {
            loadables.push_back(reused->second);
        } else {
            loadables.push_back(DrawingLoadable::create(drawing, store));
        }
    }
    return loadables;
}

std::size_t DrawingSequenceWorker::drawingIndex(double tick, std::int64_t framesPerSecond, std::size_t drawingCount)
{
    if (drawingCount == 0) {
        return 0;
    }
    const double frame = std::trunc(static_cast<double>(framesPerSecond) * tick / common::Constants::ticksPerSecond);
    if (!(frame > 0)) {
        return 0;
    }
    const double last = static_cast<double>(drawingCount - 1);
    return frame >= last ? drawingCount - 1 : static_cast<std::size_t>(frame);
}

double DrawingSequenceWorker::frameLength() const
{
    // A rate of 0 makes every frame endless: the first drawing shows throughout.
    return drawingSequence_.framesPerSecond == 0
        ? std::numeric_limits<double>::infinity()
        : common::Constants::ticksPerSecond / static_cast<double>(drawingSequence_.framesPerSecond);
}

std::vector<QUuid> DrawingSequenceWorker::loadableIds() const
{
    std::vector<QUuid> ids;
    ids.reserve(loadables_.size());
    for (const auto& loadable : loadables_) {
        ids.push_back(loadable->id());
    }
    return ids;
}

void DrawingSequenceWorker::composedLoadables(const std::optional<QUuid>& ownerLayerId,
    std::vector<model::ComposedLoadable>& loadables, double windowStart, double windowEnd) const
{
    if (!ownerLayerId || loadables_.empty()) {
        return;
    }
    const auto entry = [&](double start, double end, std::size_t index) {
        loadables.push_back({ static_cast<std::int64_t>(std::floor(start)), static_cast<std::int64_t>(std::ceil(end)),
            loadables_[index], *ownerLayerId });
    };
    if (loadables_.size() == 1) {
        entry(windowStart, windowEnd, 0);
        return;
    }
    if (windowStart > windowEnd) {
        return;
    }
    const double length = frameLength();
    double start = windowStart;
    for (std::size_t i = 0; i < loadables_.size(); ++i) {
        const double end = windowStart + length * static_cast<double>(i + 1);
        entry(start, std::min(windowEnd, end), i);
        if (end > windowEnd) {
            break;
        }
        start = end;
    }
}

void DrawingSequenceWorker::addLoadables(double tick, model::LoadableMap& loadables) const
{
    if (loadables_.empty()) {
        return;
    }
    const auto& loadable = loadables_[drawingIndex(tick, drawingSequence_.framesPerSecond, loadables_.size())];
    loadables[loadable->id()] = loadable;
}

std::shared_ptr<metal_globals::MetalRenderer> DrawingSequenceWorker::render(const model::RenderContext& context)
{
    if (loadables_.empty()) {
        return nullptr;
    }
    std::shared_ptr<DrawingLoadable> chosen
        = loadables_[drawingIndex(context.localTick, drawingSequence_.framesPerSecond, loadables_.size())];
    if (context.loadedLoadables != nullptr && !context.loadedLoadables->empty()) {
        const auto found = context.loadedLoadables->find(chosen->id());
        if (found != context.loadedLoadables->end()) {
            if (auto copy = std::dynamic_pointer_cast<DrawingLoadable>(found->second)) {
                chosen = std::move(copy);
            }
        }
    }
    if (!(context.opacity > 0)) {
        return nullptr;
    }
    return makeDrawingRenderer(chosen, context.transform, context.opacity);
}

} // namespace worker
