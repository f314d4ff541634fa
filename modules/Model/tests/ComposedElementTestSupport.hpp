#pragma once

#include <Model/ComposedElement.hpp>
#include <Model/IsEqualByValue.hpp>

#include <MetalGlobals/MetalQuadBuffers.hpp>

#include <QUuid>

#include <memory>
#include <vector>

namespace model::testing {

// A motion of a fixed length that stays put; the kind lets tests compare models of two kinds.
template <RenderingModelType kind = RenderingModelType::keyframe> class StillMotion final : public RenderingModel {
public:
    explicit StillMotion(std::int64_t duration)
        : duration_(duration)
    {
    }
    [[nodiscard]] RenderingModelType type() const override { return kind; }
    [[nodiscard]] std::int64_t duration() const override { return duration_; }
    [[nodiscard]] QTransform transform(double) const override { return {}; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double) const override
    {
        return std::pair(QTransform(), 1.0f);
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const RenderingModel& other) const override { return isEqualByValue(*this, other); }
    void hash(platform::hashing::Hasher& hasher) const override { hasher.combine(duration_); }
    bool operator==(const StillMotion& other) const { return duration_ == other.duration_; }

private:
    std::int64_t duration_;
};

// Quad buffers without a GPU: records what was asked for, and can be told to fail making cropped buffers.
class RecordingQuadBuffersFactory final : public QuadBuffersFactory {
public:
    std::shared_ptr<metal_globals::MetalQuadBuffers> defaultQuadBuffers() override
    {
        ++defaultRequests;
        return defaultBuffers;
    }
    std::shared_ptr<metal_globals::MetalQuadBuffers> makeQuadBuffers(
        const platform::geometry::EdgeInsets& insets) override
    {
        madeFor.push_back(insets);
        if (failToMake) {
            return nullptr;
        }
        return std::make_shared<metal_globals::MetalQuadBuffers>(insets, nullptr, nullptr);
    }

    std::shared_ptr<metal_globals::MetalQuadBuffers> defaultBuffers = std::make_shared<metal_globals::MetalQuadBuffers>(
        platform::geometry::EdgeInsets { 0, 0, 1, 1 }, nullptr, nullptr);
    std::vector<platform::geometry::EdgeInsets> madeFor;
    int defaultRequests = 0;
    bool failToMake = false;
};

// Every field settable through a plain struct, so tests can change one field at a time.
struct LayerFields {
    float audioLevel = 1;
    std::optional<common::ChromaFilter> chromaFilter;
    std::optional<platform::geometry::EdgeInsets> cropInsets;
    ComposableElementWrapper element { ImageElement(
        QUuid("{0b6f51d2-6c57-4b8e-9f0e-3b8a7d3e1a01}"), QRectF(0, 0, 640, 480)) };
    QUuid id { "{7e0d4a3c-2f1b-4c5d-8e9f-0a1b2c3d4e5f}" };
    bool isPersonSegmentationEnabled = false;
    std::int64_t layerIndex = 0;
    std::shared_ptr<MaskLoadable> maskLoadable;
    std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffers;
    std::int64_t duration = 120;
    std::int64_t startTick = 0;
    std::optional<ToolDocument> toolDocument;
    std::int64_t trimTick = 0;
    std::shared_ptr<Worker> worker;
    std::shared_ptr<QuadBuffersFactory> factory = std::make_shared<RecordingQuadBuffersFactory>();

    [[nodiscard]] ComposedElement make() const
    {
        return ComposedElement(audioLevel, chromaFilter, cropInsets, element, id, isPersonSegmentationEnabled,
            layerIndex, maskLoadable, quadBuffers, std::make_shared<StillMotion<>>(duration), startTick, toolDocument,
            trimTick, worker, factory);
    }
};

// A layer on a row from a tick, lasting `duration` ticks.
inline ComposedElement layerAt(std::int64_t layerIndex, std::int64_t startTick, std::int64_t duration = 60)
{
    LayerFields fields;
    fields.id = QUuid::createUuid();
    fields.layerIndex = layerIndex;
    fields.startTick = startTick;
    fields.duration = duration;
    return fields.make();
}

} // namespace model::testing
