#include "DecodedFixture.hpp"
#include "TestArchives.hpp"

#include <FennicImport/FennicClipConversion.hpp>
#include <FennicImport/FennicConversionError.hpp>
#include <FennicImport/FennicDocumentReader.hpp>

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <Model/Composition.hpp>
#include <Model/DrawingSequence.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace fennic_import {
namespace {

using namespace fennic_model;
using namespace fennic_model::testing;

model::ComposableElementWrapper convertedDocument(const std::vector<Fixture>& roots)
{
    const document_test_fixtures::RecordingDispatch dispatch;
    return convertCanvasClip(*unarchiveCanvasClip(documentArchive(roots), false), dispatch);
}

std::optional<FennicConversionError> conversionError(const std::vector<Fixture>& roots)
{
    try {
        static_cast<void>(convertedDocument(roots));
    } catch (const FennicConversionException& error) {
        return error.code();
    }
    return std::nullopt;
}

Fixture sequence(const QString& guid)
{
    return drawingSequence(guid, { drawing("D", {}) }, 12);
}

// (layerIndex, startTick) of each layer in the composition's order.
std::vector<std::pair<std::int64_t, std::int64_t>> layerOrder(const model::ComposableElementWrapper& element)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> order;
    for (const auto& layer : element.composition()->composedElements) {
        order.emplace_back(layer.layerIndex, layer.startTick);
    }
    return order;
}

TEST(FennicClipConversion, DrawingSequenceKeepsItsFramesAndRate)
{
    const auto element = convertedDocument({ drawingSequence("S", { drawing("1", {}), drawing("2", {}), drawing("3", {}) }, 12) });
    ASSERT_TRUE(element.isDrawingSequence());
    EXPECT_EQ(element.drawingSequence()->drawings.size(), 3U);
    EXPECT_EQ(element.drawingSequence()->framesPerSecond, 12);
    EXPECT_FALSE(element.drawingSequence()->propGuid);
}

TEST(FennicClipConversion, LayersAreRenumberedFromTheTopAndOrderedByStart)
{
    using Order = std::vector<std::pair<std::int64_t, std::int64_t>>;
    const struct {
        const char* name;
        std::vector<Fixture> placements;
        Order order;
    } cases[] = {
        { "0, 1, 2", { composedClip("S", 0, 0), composedClip("S", 1, 1), composedClip("S", 2, 2) },
            { { 0, 4 }, { 1, 2 }, { 2, 0 } } },
        { "0, 5", { composedClip("S", 0, 0), composedClip("S", 5, 5) }, { { 0, 10 }, { 5, 0 } } },
        { "same layer", { composedClip("S", 20, 1), composedClip("S", 10, 1) }, { { 0, 20 }, { 0, 40 } } },
        { "negative", { composedClip("S", 0, -3), composedClip("S", 1, -1) }, { { 0, 2 }, { 2, 0 } } },
        { "empty", {}, {} },
    };
    for (const auto& row : cases) {
        const auto element = convertedDocument({ sequence("S"), composition("C", row.placements) });
        ASSERT_TRUE(element.isComposition()) << row.name;
        EXPECT_EQ(layerOrder(element), row.order) << row.name;
        EXPECT_EQ(element.composition()->canvasFrame, QRectF(0, 0, 640, 480)) << row.name;
    }
}

TEST(FennicClipConversion, TicksAreDoubledAndLayersGetTheirDefaults)
{
    const auto element = convertedDocument({ sequence("S"), composition("C", { composedClip("S", 45, 0, { 0, 15 }) }) });
    const model::ComposedElement& layer = element.composition()->composedElements.front();
    EXPECT_EQ(layer.startTick, 90);
    const auto motion = std::dynamic_pointer_cast<const rendering_model::KeyframeRenderingModel>(layer.renderingModel);
    ASSERT_TRUE(motion);
    ASSERT_EQ(motion->keyframes().size(), 2U);
    EXPECT_EQ(motion->keyframes()[0]->tick(), 0);
    EXPECT_EQ(motion->keyframes()[1]->tick(), 30);
    EXPECT_EQ(motion->keyframes()[1]->rotationStyle(), rendering_model::KeyframeRotationStyle::clockwise);
    EXPECT_EQ(motion->keyframes()[1]->anchor(), QPointF(10, 20));
    EXPECT_EQ(motion->keyframes()[1]->rate(), 1.5F);
    EXPECT_EQ(layer.audioLevel, 1.0F);
    EXPECT_EQ(layer.trimTick, 0);
    EXPECT_FALSE(layer.chromaFilter);
    EXPECT_FALSE(layer.cropInsets);
    EXPECT_FALSE(layer.maskLoadable);
    EXPECT_FALSE(layer.isPersonSegmentationEnabled);
    EXPECT_FALSE(layer.toolDocument);
    EXPECT_TRUE(layer.worker);
    EXPECT_TRUE(layer.element.isDrawingSequence());
}

TEST(FennicClipConversion, AClipPlacedTwiceBecomesOneElement)
{
    const auto element = convertedDocument(
        { sequence("S"), composition("N", { composedClip("S", 0, 0) }),
            composition("C", { composedClip("S", 0, 0), composedClip("N", 0, 1), composedClip("N", 30, 2) }) });
    const auto& layers = element.composition()->composedElements;
    ASSERT_EQ(layers.size(), 3U);
    EXPECT_EQ(layers[0].element.composition()->id(), layers[1].element.composition()->id());
    EXPECT_EQ(layers[0].element, layers[1].element);
    EXPECT_EQ(layers[0].element.composition()->composedElements.front().element.drawingSequence()->id(),
        layers[2].element.drawingSequence()->id());
}

TEST(FennicClipConversion, UnsupportedAndUnlinkedClipsFailTheConversion)
{
    EXPECT_EQ(conversionError({ imageClip("I") }), FennicConversionError::unimplementedClipType);
    EXPECT_EQ(conversionError({ textClip("T"), composition("N", { composedClip("T", 0, 0) }),
                  composition("C", { composedClip("N", 0, 0) }) }),
        FennicConversionError::unimplementedClipType);

    const auto unlinked = decoded<FennicComposition>(composition("C", { composedClip("S", 0, 0) }));
    ASSERT_TRUE(unlinked);
    try {
        static_cast<void>(convertCanvasClip(*unlinked, document_test_fixtures::RecordingDispatch()));
        ADD_FAILURE();
    } catch (const FennicConversionException& error) {
        EXPECT_EQ(error.code(), FennicConversionError::nilCanvasClip);
    }
}

TEST(FennicClipConversion, DocumentsThatExpandWithoutEndAreRefused)
{
    EXPECT_EQ(conversionError({ composition("C", { composedClip("C", 0, 0) }) }), FennicConversionError::limitExceeded);

    // A chain of placements: 32 deep converts, 33 deep does not.
    const auto chain = [](int depth) {
        std::vector<Fixture> roots { sequence("0") };
        for (int level = 1; level <= depth; ++level) {
            roots.push_back(composition(QString::number(level), { composedClip(QString::number(level - 1), 0, 0) }));
        }
        return roots;
    };
    EXPECT_EQ(conversionError(chain(32)), std::nullopt);
    EXPECT_EQ(conversionError(chain(33)), FennicConversionError::limitExceeded);

    // Ten placements of the level below on each of six levels: a million layers from a few kilobytes.
    std::vector<Fixture> bomb { sequence("0") };
    for (int level = 1; level <= 6; ++level) {
        std::vector<Fixture> placements(10, composedClip(QString::number(level - 1), 0, 0));
        bomb.push_back(composition(QString::number(level), placements));
    }
    EXPECT_EQ(conversionError(bomb), FennicConversionError::limitExceeded);

    const std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 40;
    EXPECT_EQ(conversionError({ sequence("S"), composition("C", { composedClip("S", huge, 0) }) }),
        FennicConversionError::limitExceeded);
}

} // namespace
} // namespace fennic_import
