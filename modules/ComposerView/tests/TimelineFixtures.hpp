#pragma once

#include "ComposerFixtures.hpp"

#include <ComposerView/TimelineGestureRecognizerInfo.hpp>
#include <ComposerView/TimelineScrollView.hpp>

#include <DocumentTestFixtures/LayerFixtures.hpp>
#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>

#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

namespace composer_view_test {

// A strip placed at x = 0 in its superview, scrolled by its offset.
class FakeTimelineScrollView final : public composer_view::TimelineScrollView {
public:
    explicit FakeTimelineScrollView(QSizeF size = { 400, 137 }) : size_(size) { }

    QSizeF boundsSize() const override { return size_; }
    QPointF contentOffset() const override { return offset_; }
    void setContentOffset(const QPointF& offset) override { offset_ = offset; }
    void setScrollEnabled(bool enabled) override { scrollEnabled = enabled; }
    QPointF convertToSuperview(const QPointF& point) const override { return point - offset_; }

    // The content point under a superview x (the finger's x on screen) at a content y.
    QPointF contentPoint(double superviewX, double y) const { return { superviewX + offset_.x(), y }; }

    bool scrollEnabled = true;

private:
    QSizeF size_;
    QPointF offset_;
};

struct TimelineLayerDefaults {
    static model::ComposableElementWrapper element() { return model::ImageElement(QUuid::createUuid(), {}); }
    static std::shared_ptr<const model::RenderingModel> renderingModel() { return nullptr; }
    static constexpr float audioLevel = 1;
    static constexpr std::int64_t layerIndex = 0;
    static constexpr std::int64_t startTick = 0;
    static constexpr std::int64_t trimTick = 0;
};

// A layer of the given row and span whose motion nodes sit at the given ticks (relative to its start).
inline model::ComposedElement timelineLayer(std::int64_t layerIndex, std::int64_t startTick,
    std::vector<std::int64_t> nodeTicks = { 0, 120 }, std::optional<double> videoTicks = std::nullopt,
    std::int64_t trimTick = 0)
{
    std::vector<rendering_model::SegmentedNodePointer> nodes;
    for (const auto tick : nodeTicks) {
        nodes.push_back(document_test_fixtures::node(tick, {}));
    }
    document_test_fixtures::LayerFields<TimelineLayerDefaults> fields;
    fields.layerIndex = layerIndex;
    fields.startTick = startTick;
    fields.trimTick = trimTick;
    fields.renderingModel = document_test_fixtures::segmentedModel({}, false, std::move(nodes));
    if (videoTicks) {
        fields.element = model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 16, 9), *videoTicks, QTransform());
    }
    return document_test_fixtures::makeLayer(fields);
}

// A project of these layers with the first one selected (and its row the selected row).
inline model::CompositionDocument timelineDocument(std::vector<model::ComposedElement> layers, std::int64_t maxLayerCount = 3)
{
    std::optional<model::ComposedElement> selected;
    if (!layers.empty()) {
        selected = layers.front();
    }
    auto document = emptyDocument(layers, selected);
    document.maxLayerCount = maxLayerCount;
    if (selected) {
        document.selectedLayerIndex = selected->layerIndex;
    }
    return document;
}

} // namespace composer_view_test
