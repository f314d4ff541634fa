// The editor's own state actions: image settings, layer selection, the element tools' round trip, the bars per
// size class.
#include "TransformFixtures.hpp"

#include <ComposerView/ComposerScreenLayout.hpp>
#include <ComposerView/EditorStateActions.hpp>

#include <Worker/ToolDocumentEdits.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using model::ImageFormat;

ComposerState stateOf(model::CompositionDocument document)
{
    return { std::move(document), ComposerStateMutation::editorReady, {}, {} };
}

TEST(EditorStateActionsTest, ImageSettingsChangeOnlyWhatDiffers)
{
    using Settings = composer_view::ImageSettingsChoice;
    struct Case {
        const char* name;
        std::optional<ImageFormat> format;
        std::optional<double> quality;
        Settings settings;
        bool changes;
    };
    const Case cases[] = {
        { "nil over nil", std::nullopt, std::nullopt, std::nullopt, false },
        { "same format and quality", ImageFormat::jpeg, 0.8, std::pair(ImageFormat::jpeg, 0.8), false },
        { "nil over a format clears it", ImageFormat::png, 1.0, std::nullopt, true },
        { "a format over nil", std::nullopt, std::nullopt, std::pair(ImageFormat::heic, 0.6), true },
        { "another quality", ImageFormat::jpeg, 0.8, std::pair(ImageFormat::jpeg, 0.5), true },
    };
    for (const Case& each : cases) {
        auto document = composer_view_test::emptyDocument();
        document.imageFormat = each.format;
        document.imageQuality = each.quality;
        const auto next = composer_view::imageSettingsAction(each.settings).mutator(stateOf(document));
        ASSERT_EQ(next.has_value(), each.changes) << each.name;
        if (next) {
            EXPECT_EQ(next->lastMutation, ComposerStateMutation::projectSettingsModified) << each.name;
            EXPECT_EQ(next->document.imageFormat,
                each.settings ? std::optional(each.settings->first) : std::nullopt) << each.name;
            EXPECT_EQ(next->document.imageQuality,
                each.settings ? std::optional(each.settings->second) : std::nullopt) << each.name;
        }
    }
}

TEST(EditorStateActionsTest, PdfKeyWithoutPdfLayersChangesNothing)
{
    const auto layer = composer_view_test::imageLayer(composer_view_test::motion({ { 0, {} }, { 600, {} } }));
    EXPECT_FALSE(composer_view::pdfPageAdvanceAction(true).mutator(composer_view_test::stateWith(layer)));
    EXPECT_FALSE(composer_view::pdfPageAdvanceAction(false).mutator(composer_view_test::stateWith(layer)));
}

TEST(EditorStateActionsTest, AddButtonSelectsItsRow)
{
    auto document = composer_view_test::emptyDocument();
    document.selectedLayerIndex = 0;
    const auto next = composer_view::selectingLayerAction(2).mutator(stateOf(document));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->document.selectedLayerIndex, 2);
    EXPECT_EQ(next->lastMutation, ComposerStateMutation::composedElementSelected);
}

TEST(EditorStateActionsTest, ToolsSeeAStillLayerWithAToolDocument)
{
    const auto moving = composer_view_test::motion(
        { { 0, QPointF(10, 20), 0.5, QPointF(2, 2) }, { 300, QPointF(90, 40) } }, QPointF(30, 5));
    const auto layer = composer_view_test::imageLayer(moving, 120);
    const model::ComposedElement prepared = composer_view::layerForElementTools(layer);
    const auto still = composer_view::segmentedModel(prepared);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->duration(), moving->duration());
    EXPECT_EQ(still->anchor(), QPointF(0, 0));
    EXPECT_EQ(still->transform(0), QTransform()) << "the element in its own place";
    EXPECT_EQ(still->transform(150), QTransform());
    EXPECT_EQ(prepared.toolDocument, worker::defaultToolDocument());
    EXPECT_EQ(prepared.id, layer.id);

    model::ComposedElement withTools = layer;
    withTools.toolDocument = model::ToolDocument { worker::defaultCropDocument(), std::nullopt };
    EXPECT_EQ(composer_view::layerForElementTools(withTools).toolDocument, withTools.toolDocument)
        << "a layer's own tool settings stay";
}

TEST(EditorStateActionsTest, ToolsResultKeepsTheMotionAndACustomAnchor)
{
    const platform::geometry::EdgeInsets crop { 0, 0, 0, 0.5 };
    struct Case {
        const char* name;
        QPointF anchor;
        std::optional<platform::geometry::EdgeInsets> oldCrop;
        bool recentres;
    };
    const QPointF centredUncropped(0, 0);
    const Case cases[] = {
        { "centred anchor follows the new crop", centredUncropped, std::nullopt, true },
        { "anchor a hair off the centre still counts as centred", QPointF(0.0005, 0), std::nullopt, true },
        { "custom anchor stays", QPointF(40, -10), std::nullopt, false },
        { "anchor at the uncropped centre of a cropped layer is custom", centredUncropped, crop, false },
    };
    for (const Case& each : cases) {
        const auto original = composer_view_test::imageLayer(
            composer_view_test::motion({ { 0, QPointF(100, 50) }, { 600, QPointF(-100, 0) } }, each.anchor), 0,
            each.oldCrop);
        // The tools hand back the still layer with a new crop.
        model::ComposedElement edited = composer_view::layerForElementTools(original);
        edited.cropInsets = platform::geometry::EdgeInsets { 0.25, 0, 1, 1 };
        const model::ComposedElement back = composer_view::layerFromElementTools(original, edited);
        const auto model = composer_view::segmentedModel(back);
        ASSERT_TRUE(model) << each.name;
        EXPECT_EQ(model->nodes().size(), 2U) << each.name << ": the original motion comes back";
        // The top quarter of the 200 by 100 picture about its origin is cut: the rest runs from y -25 to 50.
        const QPointF newCentre(0, 12.5);
        EXPECT_EQ(model->anchor(), each.recentres ? newCentre : each.anchor) << each.name;
        EXPECT_EQ(back.cropInsets, edited.cropInsets) << each.name;
    }
}

TEST(EditorStateActionsTest, ACropBringsTheKeptPartsMiddleToTheLayersPlace)
{
    // The 200 by 100 picture about its origin, its anchor at its middle, placed at (100, 50).
    const QPointF place(100, 50);
    const struct {
        const char* name;
        platform::geometry::EdgeInsets crop;
        QRectF kept;
    } cases[] = {
        { "top quarter cut", { 0.25, 0, 1, 1 }, QRectF(-100, -25, 200, 75) },
        { "bottom half cut", { 0, 0, 0.5, 1 }, QRectF(-100, -50, 200, 50) },
        { "left quarter cut", { 0, 0.25, 1, 1 }, QRectF(-50, -50, 150, 100) },
        { "top right corner kept", { 0, 0.5, 0.5, 1 }, QRectF(0, -50, 100, 50) },
    };
    for (const auto& c : cases) {
        const auto original
            = composer_view_test::imageLayer(composer_view_test::motion({ { 0, place }, { 600, place } }));
        model::ComposedElement edited = composer_view::layerForElementTools(original);
        edited.cropInsets = c.crop;
        const auto model = composer_view::segmentedModel(composer_view::layerFromElementTools(original, edited));
        ASSERT_TRUE(model) << c.name;
        EXPECT_EQ(model->anchor(), c.kept.center()) << c.name;
        const QPointF middle = model->transform(0).map(c.kept.center());
        EXPECT_NEAR(middle.x(), place.x(), 1e-9) << c.name;
        EXPECT_NEAR(middle.y(), place.y(), 1e-9) << c.name;
    }
}

TEST(EditorStateActionsTest, ToolsResultEndsInAnEditedStateOnlyForTheSelectedLayersChange)
{
    const auto layer = composer_view_test::imageLayer(composer_view_test::motion({ { 0, {} }, { 600, {} } }));
    const ComposerState state = composer_view_test::stateWith(layer);
    model::ComposedElement keyed = layer;
    keyed.chromaFilter = common::ChromaFilter(true, QColor(0, 255, 0), 0.4F, 0.1F);
    model::ComposedElement stranger = keyed;
    stranger.id = QUuid::createUuid();
    struct Case {
        const char* name;
        std::optional<model::ComposedElement> result;
        bool replaces;
    };
    const Case cases[] = {
        { "no change", std::nullopt, false },
        { "the selected layer edited", keyed, true },
        { "a layer no longer selected", stranger, false },
    };
    for (const Case& each : cases) {
        const auto next = composer_view::elementToolsResultAction(each.result).mutator(state);
        ASSERT_EQ(next.has_value(), each.replaces) << each.name << ": a state, and so an undo step, only for a change";
        if (next) {
            EXPECT_EQ(next->lastMutation, ComposerStateMutation::elementEdited) << each.name;
            EXPECT_FALSE(next->hasScratchState()) << each.name;
            EXPECT_TRUE(next->document.composition.composedElements.front().chromaFilter.has_value()) << each.name;
        }
    }
}

TEST(EditorStateActionsTest, BarHeightsFollowTheSizeClasses)
{
    using platform::ui::SizeClass;
    struct Case {
        SizeClass horizontal;
        SizeClass vertical;
        bool simple;
        composer_view::ComposerBarHeights expected;
    };
    const Case cases[] = {
        { SizeClass::regular, SizeClass::compact, true, { 40, 44, 54, 67, true, 0 } },
        { SizeClass::compact, SizeClass::compact, false, { 40, 44, 54, 45, false, -60 } },
        { SizeClass::compact, SizeClass::regular, true, { 88, 88, 108, 137, false, -60 } },
        { SizeClass::regular, SizeClass::regular, true, { 50, 44, 54, 137, false, -60 } },
        { SizeClass::regular, SizeClass::regular, false, { 50, 44, 54, 45, false, -60 } },
    };
    for (const Case& each : cases) {
        EXPECT_EQ(composer_view::composerBarHeights(each.horizontal, each.vertical, 50, each.simple), each.expected)
            << static_cast<int>(each.horizontal) << static_cast<int>(each.vertical) << each.simple;
    }
}

} // namespace
