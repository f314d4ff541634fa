#include "Drawing/RenderingDataCacheRefresh.hpp"

#include "Drawing/RenderingData.hpp"

#include <Common/DebugLog.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QLocale>
#include <QString>

#include <chrono>
#include <functional>
#include <unordered_set>

namespace drawing {

namespace {

using worker::RenderingDataCache;
// The given shapes by reference: the diff copies only what it keeps.
struct ShapeReferenceHash {
    std::size_t operator()(const std::reference_wrapper<const model::Shape>& shape) const
    {
        return platform::hashing::Hash<model::Shape>()(shape.get());
    }
};
using ShapeReferences
    = std::unordered_set<std::reference_wrapper<const model::Shape>, ShapeReferenceHash, std::equal_to<model::Shape>>;
using Clock = std::chrono::steady_clock;

QString seconds(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QString summary(std::size_t removed, std::size_t added, double elapsed)
{
    return QStringLiteral("CACHE REMOVED %1, UPDATED %2 SHAPES IN %3 SECONDS")
        .arg(removed)
        .arg(added)
        .arg(seconds(elapsed));
}

// What one refresh carries from block to block.
struct Refresh {
    std::vector<model::Shape> toRemove;
    std::vector<model::Shape> toAdd;
    Clock::time_point start;
};

void storeEntry(RenderingDataCache::Entries& entries, const model::Shape& shape,
    std::optional<core_data_model::DrawingRenderingData> data)
{
    if (data) {
        entries.insert_or_assign(shape, std::move(*data));
    } else {
        entries.erase(shape);
    }
}

void tessellateOne(const std::weak_ptr<RenderingDataCache>& weak, const std::shared_ptr<const Refresh>& refresh,
    std::size_t k)
{
    const auto cache = weak.lock();
    if (!cache) {
        return;
    }
    const model::Shape& shape = refresh->toAdd[k];
    if (cache->isCancelled()) {
        cache->scheduleWrite([shape](RenderingDataCache::Entries& entries) { entries.erase(shape); });
        return;
    }
    auto data = renderingData(shape);
    cache->scheduleWrite([refresh, k, data = std::move(data)](RenderingDataCache::Entries& entries) {
        storeEntry(entries, refresh->toAdd[k], data);
        if (k + 1 == refresh->toAdd.size()) {
            const double elapsed = secondsSince(refresh->start);
            common::debugLog(common::DLogWarningLevel::none,
                summary(refresh->toRemove.size(), refresh->toAdd.size(), elapsed) + QStringLiteral(" (")
                    + seconds(elapsed / static_cast<double>(refresh->toAdd.size())) + QStringLiteral(")"));
        }
    });
}

} // namespace

void update(const std::shared_ptr<RenderingDataCache>& cache, const std::vector<model::Shape>& shapes)
{
    auto refresh = std::make_shared<Refresh>();
    refresh->start = Clock::now();
    const ShapeReferences newShapes(shapes.begin(), shapes.end());
    // The keys are read on the queue, apart from any write.
    RenderingDataCache::Entries cached = cache->snapshot();
    for (const auto& shape : newShapes) {
        if (!cached.contains(shape.get())) {
            refresh->toAdd.push_back(shape.get());
        }
    }
    while (!cached.empty()) {
        auto entry = cached.extract(cached.begin());
        if (!newShapes.contains(std::cref(entry.key()))) {
            refresh->toRemove.push_back(std::move(entry.key()));
        }
    }
    std::shared_ptr<const Refresh> shared = std::move(refresh);
    cache->scheduleUpdate([weak = std::weak_ptr<RenderingDataCache>(cache), shared](RenderingDataCache::Entries& entries) {
        for (const auto& shape : shared->toRemove) {
            entries.erase(shape);
        }
        if (shared->toAdd.empty()) {
            common::debugLog(
                common::DLogWarningLevel::none, summary(shared->toRemove.size(), 0, secondsSince(shared->start)));
            return;
        }
        for (std::size_t k = 0; k < shared->toAdd.size(); ++k) {
            RenderingDataCache::queue().async([weak, shared, k] { tessellateOne(weak, shared, k); });
        }
    });
}

std::optional<core_data_model::DrawingRenderingData> renderingData(
    const std::shared_ptr<RenderingDataCache>& cache, const model::Shape& shape)
{
    return std::move(renderingData(cache, std::vector<model::Shape> { shape }).front());
}

std::vector<std::optional<core_data_model::DrawingRenderingData>> renderingData(
    const std::shared_ptr<RenderingDataCache>& cache, const std::vector<model::Shape>& shapes)
{
    const RenderingDataCache::Entries cached = cache->snapshot();
    std::vector<std::optional<core_data_model::DrawingRenderingData>> result;
    result.reserve(shapes.size());
    std::vector<std::pair<model::Shape, std::optional<core_data_model::DrawingRenderingData>>> computed;
    for (const auto& shape : shapes) {
        if (const auto entry = cached.find(shape); entry != cached.end()) {
            result.emplace_back(entry->second);
            continue;
        }
        auto data = drawing::renderingData(shape);
        result.push_back(data);
        computed.emplace_back(shape, std::move(data));
    }
    if (!computed.empty()) {
        cache->scheduleWrite([computed = std::move(computed)](RenderingDataCache::Entries& entries) {
            for (const auto& [shape, data] : computed) {
                storeEntry(entries, shape, data);
            }
        });
    }
    return result;
}

} // namespace drawing
