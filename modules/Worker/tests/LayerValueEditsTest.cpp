#include "FakeWorkers.hpp"

#include <Worker/LayerTimeEdits.hpp>
#include <Worker/LayerValueEdits.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace {

using model::ComposedElement;

ComposedElement plainLayer(std::optional<common::ChromaFilter> chroma = std::nullopt)
{
    worker_test::LayerSpec spec;
    spec.chroma = std::move(chroma);
    spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
    return worker_test::makeLayer(spec);
}

TEST(LayerValueEdits, ChromaSettersStartFromTheDefaultFilterAndChangeOneParameter)
{
    const common::ChromaFilter blue(false, QColor(0, 0, 255), QColor(9, 9, 9), 0.7F, 0.3F);
    struct Case {
        const char* what;
        std::optional<common::ChromaFilter> before;
        std::function<ComposedElement(const ComposedElement&)> edit;
        bool enabled;
        QColor color;
        float threshold;
        float smoothing;
    };
    const std::vector<Case> cases {
        { "switched on without a filter", std::nullopt, [](const ComposedElement& l) { return worker::settingChromaEnabled(l, true); },
            true, QColor(0, 255, 0), 0.4F, 0.1F },
        { "switched off without a filter", std::nullopt, [](const ComposedElement& l) { return worker::settingChromaEnabled(l, false); },
            false, QColor(0, 255, 0), 0.4F, 0.1F },
        { "colour without a filter", std::nullopt,
            [](const ComposedElement& l) { return worker::settingChromaColor(l, QColor(255, 0, 0)); }, true, QColor(255, 0, 0), 0.4F, 0.1F },
        { "enabled kept, threshold set", blue, [](const ComposedElement& l) { return worker::settingChromaThreshold(l, 0.2F); },
            false, QColor(0, 0, 255), 0.2F, 0.3F },
        { "colour set, the rest kept", blue,
            [](const ComposedElement& l) { return worker::settingChromaColor(l, QColor(255, 0, 0)); }, false, QColor(255, 0, 0), 0.7F, 0.3F },
    };
    for (const Case& c : cases) {
        const ComposedElement layer = plainLayer(c.before);
        const ComposedElement edited = c.edit(layer);
        ASSERT_TRUE(edited.chromaFilter.has_value()) << c.what;
        EXPECT_EQ(edited.chromaFilter->enabled(), c.enabled) << c.what;
        EXPECT_EQ(edited.chromaFilter->chromaColor().toRgb(), c.color) << c.what;
        EXPECT_FLOAT_EQ(edited.chromaFilter->threshold(), c.threshold) << c.what;
        EXPECT_FLOAT_EQ(edited.chromaFilter->smoothing(), c.smoothing) << c.what;
        EXPECT_EQ(edited.chromaFilter->outputColor().has_value(), c.before.has_value()) << c.what;
        // The key's derived masks follow the colour.
        EXPECT_EQ(edited.chromaFilter->maskCr(), common::ChromaFilter(true, c.color, 0.4F, 0.1F).maskCr()) << c.what;
        EXPECT_EQ(edited.worker, layer.worker) << c.what;
        EXPECT_EQ(layer.chromaFilter.has_value(), c.before.has_value()) << c.what;
    }
    EXPECT_FALSE(worker::settingChromaFilter(plainLayer(blue), std::nullopt).chromaFilter.has_value());
}

TEST(LayerValueEdits, SameCropAgainKeepsTheBuffersObject)
{
    const platform::geometry::EdgeInsets insets { 0.1, 0.2, 0.9, 0.8 };
    worker_test::LayerSpec spec;
    ComposedElement layer = worker_test::makeLayer(spec);
    layer.cropInsets = insets;
    const auto buffers = layer.quadBuffers();

    const ComposedElement same = worker::settingCropInsets(layer, insets);
    EXPECT_EQ(same.quadBuffers(), buffers);
    EXPECT_EQ(same.cropInsets, insets);
}

TEST(LayerValueEdits, OneFieldSettersLeaveEverythingElse)
{
    const ComposedElement layer = plainLayer();
    const auto otherWorker = std::make_shared<worker_test::RecordingWorker>("other");
    const model::ComposableElementWrapper image = model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 4, 4));

    EXPECT_EQ(worker::settingAudioLevel(layer, 0.25F).audioLevel, 0.25F);
    EXPECT_TRUE(worker::settingPersonSegmentationEnabled(layer, true).isPersonSegmentationEnabled);
    EXPECT_EQ(worker::settingLayerIndex(layer, 6).layerIndex, 6);
    EXPECT_EQ(worker::settingWorker(layer, otherWorker).worker, otherWorker);
    const ComposedElement withElement = worker::settingElement(layer, image);
    EXPECT_EQ(withElement.element, image);
    EXPECT_EQ(withElement.worker, layer.worker);
    const ComposedElement moved = worker::settingStartTickAndTrimTick(layer, 40, 7);
    EXPECT_EQ(std::make_pair(moved.startTick, moved.trimTick), std::make_pair(std::int64_t { 40 }, std::int64_t { 7 }));
    const ComposedElement rowed = worker::settingStartTickAndLayerIndex(layer, -3, 2);
    EXPECT_EQ(std::make_pair(rowed.startTick, rowed.layerIndex), std::make_pair(std::int64_t { -3 }, std::int64_t { 2 }));
    const model::ToolDocument tools { model::CropDocument { true }, std::nullopt };
    EXPECT_EQ(worker::settingToolDocument(layer, tools).toolDocument, tools);

    // Only the named field differs: setting it back gives an equal layer.
    EXPECT_EQ(worker::settingAudioLevel(worker::settingAudioLevel(layer, 0.25F), layer.audioLevel), layer);
    EXPECT_EQ(worker::settingStartTickAndLayerIndex(rowed, layer.startTick, layer.layerIndex), layer);
    EXPECT_EQ(worker::settingToolDocument(worker::settingToolDocument(layer, tools), std::nullopt), layer);
}

} // namespace
