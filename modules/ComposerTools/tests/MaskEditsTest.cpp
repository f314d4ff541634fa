#include "MaskBuffersFixture.hpp"

#include <ComposerTools/MaskBrushStroke.hpp>
#include <ComposerTools/MaskShapeTool.hpp>
#include <ComposerTools/MaskToolViewController.hpp>

#include <Worker/ToolDocumentEdits.hpp>

namespace composer_tools {
namespace {

using model::MaskToolType;

// Mask states over buffers of a size where one view point is one mask pixel.
class MaskEdits : public MaskBufferStates {
protected:
    void SetUp() override { useSize(QSizeF(400, 300)); }

    MaskModel model(std::optional<QRectF> imageRect = std::nullopt) const
    {
        MaskModel made;
        made.state.document = worker::defaultMaskDocument();
        made.state.toolState = { imageRect, std::nullopt, { curr, std::nullopt }, { prev, std::nullopt },
            { work, std::nullopt } };
        return made;
    }
    // Applies the mutation; the test fails when it yields nothing.
    static MaskStoreState apply(const MaskMutation& mutation, const MaskModel& model)
    {
        auto state = mutation(model);
        EXPECT_TRUE(state.has_value());
        return state.value_or(MaskStoreState { model, MaskAction::initState() });
    }
    // View points straight onto mask pixels.
    QTransform viewToImage() const { return QTransform::fromScale(1 / curr->size().width(), 1 / curr->size().height()); }
    MaskStoreState drag(const MaskModel& from, QPointF start, QPointF end, MaskToolType type = MaskToolType::rectangle)
    {
        const MaskStoreState began = apply(shapeBeganMutation(start, viewToImage()), from);
        return apply(shapeMovedMutation(end, viewToImage(), type, layerId), began.model);
    }

    QUuid layerId = QUuid::createUuid();
};

TEST_F(MaskEdits, ShapeDragDrawsTheRectangleEitherWayAndCommitsOneSavedState)
{
    for (const auto& [start, end] : { std::pair(QPointF(10, 10), QPointF(110, 60)), std::pair(QPointF(110, 60), QPointF(10, 10)) }) {
        SCOPED_TRACE(start.x());
        useSize(QSizeF(400, 300));
        const MaskStoreState moved = drag(model(), start, end);
        EXPECT_EQ(moved.model.state.toolState.imageRect, QRectF(10, 10, 100, 50));
        EXPECT_EQ(moved.action, MaskAction::mask());
        EXPECT_EQ(pixel(*curr, 50, 30), 255);
        EXPECT_EQ(pixel(*curr, 5, 5), 0);
        ASSERT_NE(moved.model.state.maskLoadable, nullptr);
        EXPECT_TRUE(moved.model.hasScratch());

        const MaskStoreState committed = apply(maskCommitMutation(layerId), moved.model);
        EXPECT_FALSE(committed.model.hasScratch());
        ASSERT_TRUE(committed.model.state.toolState.currMaskBufferState.url);
        EXPECT_EQ(committed.model.state.maskLoadable->url(), *committed.model.state.toolState.currMaskBufferState.url);
        EXPECT_EQ(committed.model.state.toolState.imageRect, QRectF(10, 10, 100, 50)) << "stays editable";
    }
}

TEST_F(MaskEdits, HalfOpacityShapeOverAnExistingMask)
{
    pixel(*curr, 60, 30) = 255;
    MaskModel start = model();
    start.state.document = settingMaskOpacity(start.state.document, 0.5F, MaskToolType::ellipse);
    drag(start, QPointF(10, 10), QPointF(110, 60), MaskToolType::ellipse);
    EXPECT_GE(pixel(*curr, 50, 35), 127);
    EXPECT_LE(pixel(*curr, 50, 35), 128);
    EXPECT_EQ(pixel(*curr, 60, 30), 255);
    EXPECT_EQ(pixel(*curr, 11, 11), 0) << "outside the ellipse, inside its frame";
}

TEST_F(MaskEdits, HandlesReshapeTheLastShapeOverTheMaskBeforeIt)
{
    // The rectangle (100, 100, 200, 100) was drawn over a mask with one pixel set.
    pixel(*prev, 5, 5) = 255;
    const MaskModel shaped = model(QRectF(100, 100, 200, 100));
    pixel(*curr, 5, 5) = 255;
    pixel(*curr, 150, 150) = 255;

    struct Case {
        const char* name;
        QPointF start;
        QPointF end;
        std::optional<MaskToolShapeHandle> handle;
        QRectF expected;
    };
    const Case cases[] = {
        { "tl dragged from the handle", QPointF(100, 100), QPointF(150, 120), MaskToolShapeHandle::tl,
            QRectF(150, 120, 150, 80) },
        { "mr grabbed 5 points off", QPointF(305, 150), QPointF(315, 150), MaskToolShapeHandle::mr,
            QRectF(100, 100, 210, 100) },
        { "exactly 20 points off grabs", QPointF(100, 80), QPointF(100, 90), MaskToolShapeHandle::tl,
            QRectF(100, 110, 200, 90) },
        { "br dragged past the top-left flips", QPointF(300, 200), QPointF(50, 60), MaskToolShapeHandle::br,
            QRectF(50, 60, 50, 40) },
        { "20.01 points off draws a new shape", QPointF(100, 79.99), QPointF(110, 90), std::nullopt,
            QRectF(100, 79.99, 10, 10.01) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaskStoreState began = apply(shapeBeganMutation(c.start, viewToImage()), shaped);
        const auto& scratch = std::any_cast<const MaskToolShapeScratchState&>(began.model.scratch);
        EXPECT_EQ(scratch.trackingHandle, c.handle);
        EXPECT_FALSE(began.model.state.toolState.imageRect);
        const MaskStoreState moved = apply(shapeMovedMutation(c.end, viewToImage(), MaskToolType::rectangle, layerId), began.model);
        ASSERT_TRUE(moved.model.state.toolState.imageRect);
        EXPECT_NEAR(moved.model.state.toolState.imageRect->left(), c.expected.left(), 1e-9);
        EXPECT_NEAR(moved.model.state.toolState.imageRect->top(), c.expected.top(), 1e-9);
        EXPECT_NEAR(moved.model.state.toolState.imageRect->width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(moved.model.state.toolState.imageRect->height(), c.expected.height(), 1e-9);
        EXPECT_EQ(pixel(*curr, 5, 5), 255);
        if (c.handle) {
            // Redrawn over "PREV": the old shape's pixels outside the new one are gone.
            EXPECT_EQ(pixel(*curr, 120, 105), c.expected.contains(120.5, 105.5) ? 255 : 0);
        }
        // Restore the buffers the shape was drawn over.
        prev->clear();
        pixel(*prev, 5, 5) = 255;
        curr->clear();
        pixel(*curr, 5, 5) = 255;
    }
}

TEST_F(MaskEdits, AMoveToTheSameRectangleYieldsNothing)
{
    const MaskStoreState moved = drag(model(), QPointF(10, 10), QPointF(110, 60));
    EXPECT_FALSE(shapeMovedMutation(QPointF(110, 60), viewToImage(), MaskToolType::rectangle, layerId)(moved.model));
    EXPECT_FALSE(shapeMovedMutation(QPointF(110, 60), viewToImage(), MaskToolType::rectangle, layerId)(model()))
        << "no shape scratch";
}

TEST_F(MaskEdits, ShapeOpacityDragRepaintsAShapeOrOnlyChangesTheSetting)
{
    const MaskStoreState shaped = apply(maskCommitMutation(layerId), drag(model(), QPointF(10, 10), QPointF(110, 60)).model);
    const MaskStoreState began = apply(shapeOpacityBeganMutation(MaskToolType::rectangle), shaped.model);
    EXPECT_EQ(began.action, MaskAction::maskAndParameter(MaskParameter::rectangleOpacity));
    const MaskStoreState changed = apply(shapeOpacityChangedMutation(0.5F, MaskToolType::rectangle, layerId), began.model);
    EXPECT_EQ(changed.action, began.action);
    EXPECT_NEAR(pixel(*curr, 50, 30), 128, 1);
    EXPECT_FLOAT_EQ(changed.model.state.document.rectangleOpacity, 0.5F);
    const MaskStoreState ended = apply(shapeOpacityEndedMutation(layerId), changed.model);
    EXPECT_FALSE(ended.model.hasScratch());
    EXPECT_NE(ended.model.state.toolState, shaped.model.state.toolState) << "the repainted mask is a saved state";

    const std::uint8_t before = pixel(*curr, 50, 30);
    const MaskStoreState plain = apply(shapeOpacityBeganMutation(MaskToolType::ellipse), model());
    EXPECT_EQ(plain.action, MaskAction::parameter(MaskParameter::ellipseOpacity));
    const MaskStoreState plainChanged = apply(shapeOpacityChangedMutation(0.3F, MaskToolType::ellipse, layerId), plain.model);
    EXPECT_EQ(pixel(*curr, 50, 30), before);
    EXPECT_EQ(apply(shapeOpacityEndedMutation(layerId), plainChanged.model).model.state.toolState, model().state.toolState);
    EXPECT_FALSE(shapeOpacityChangedMutation(0.3F, MaskToolType::ellipse, layerId)(model())) << "no drag";
}

TEST_F(MaskEdits, ToolSelectionEndsShapeEditingAndKeepsTheWandSeed)
{
    MaskModel start = model(QRectF(1, 1, 5, 5));
    start.state.toolState.wandSeedPoint = QPointF(3, 4);
    EXPECT_FALSE(maskToolSelectionMutation(start.state.document.selectedTool)(start));
    const MaskStoreState selected = apply(maskToolSelectionMutation(MaskToolType::ellipse), start);
    EXPECT_EQ(selected.action, MaskAction::toolSelected());
    EXPECT_EQ(selected.model.state.document.selectedTool, MaskToolType::ellipse);
    EXPECT_FALSE(selected.model.state.toolState.imageRect);
    EXPECT_EQ(selected.model.state.toolState.wandSeedPoint, QPointF(3, 4));
}

TEST_F(MaskEdits, ClearAndInvertAreSavedSteps)
{
    const MaskStoreState cleared = apply(maskClearMutation(layerId), model(QRectF(1, 1, 5, 5)));
    EXPECT_EQ(cleared.action, MaskAction::mask());
    EXPECT_TRUE(cleared.model.state.toolState.currMaskBufferState.url) << "an empty mask is saved too";
    EXPECT_FALSE(cleared.model.state.toolState.imageRect);

    pixel(*curr, 7, 8) = 40;
    const MaskStoreState inverted = apply(maskInvertMutation(layerId), cleared.model);
    EXPECT_EQ(pixel(*curr, 7, 8), 215);
    EXPECT_EQ(pixel(*curr, 0, 0), 255);
    EXPECT_EQ(pixel(*prev, 0, 0), 255);
    const MaskStoreState back = apply(maskInvertMutation(layerId), inverted.model);
    EXPECT_EQ(pixel(*curr, 7, 8), 40);
    EXPECT_EQ(pixel(*curr, 0, 0), 0);
    EXPECT_NE(back.model.state.toolState.currMaskBufferState.url, inverted.model.state.toolState.currMaskBufferState.url);
}

TEST_F(MaskEdits, PeopleMaskCutsAwayEverythingButThePeople)
{
    // A 40 x 30 segmentation, white in its middle half.
    auto people = platform::gpu::PixelBuffer::create(40, 30, platform::gpu::PixelBufferFormat::oneComponent8);
    for (int y = 0; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) {
            reinterpret_cast<std::uint8_t*>(people->baseAddress())[y * people->bytesPerRow() + x] = 255;
        }
    }
    pixel(*curr, 200, 150) = 90; // an earlier mask inside the person
    MaskModel start = model();
    prev->copy(*curr);
    int done = 0;
    const MaskStoreState masked = apply(maskSegmentationMutation(people, layerId, [&done] { ++done; }), start);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pixel(*curr, 20, 150), 255) << "outside the person";
    EXPECT_EQ(pixel(*curr, 150, 150), 0) << "inside";
    EXPECT_EQ(pixel(*curr, 200, 150), 90) << "the earlier mask stays inside";
    EXPECT_TRUE(masked.model.state.toolState.currMaskBufferState.url);

    EXPECT_FALSE(maskSegmentationMutation(nullptr, layerId, [&done] { ++done; })(start));
    EXPECT_EQ(done, 2) << "a failed request still ends";
}

TEST_F(MaskEdits, BrushCombinesByItsType)
{
    useSize(QSizeF(4, 1));
    pixel(*prev, 0, 0) = 255;
    pixel(*prev, 1, 0) = 100;
    pixel(*work, 1, 0) = 255;
    pixel(*work, 2, 0) = 128;
    const MaskBuffers buffers { *curr, *prev, *work };
    ASSERT_TRUE(combineBrushStroke(MaskToolType::erase, buffers));
    EXPECT_EQ(pixel(*curr, 0, 0), 255);
    EXPECT_EQ(pixel(*curr, 1, 0), 255);
    EXPECT_EQ(pixel(*curr, 2, 0), 128);
    ASSERT_TRUE(combineBrushStroke(MaskToolType::paint, buffers));
    EXPECT_EQ(pixel(*curr, 0, 0), 255);
    EXPECT_EQ(pixel(*curr, 1, 0), 0);
    EXPECT_EQ(pixel(*curr, 2, 0), 0);
    EXPECT_THROW(combineBrushStroke(MaskToolType::wand, buffers), std::logic_error);
}

} // namespace
} // namespace composer_tools
