#include "PictureLayer.hpp"
#include "ToolsStage.hpp"

#include <ComposerTools/ChromaTool.hpp>
#include <ComposerTools/CropFrame.hpp>
#include <ComposerTools/CropTool.hpp>
#include <ComposerTools/CropToolViewController.hpp>
#include <ComposerTools/MaskTool.hpp>

#include <Worker/ToolDocumentEdits.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>


namespace composer_tools {
namespace {

using composer_tools_test::quarters;
using composer_tools_test::ToolsStage;

// The crop tool's stage: the screen opened on it, a picture on a 16:9 canvas.
struct CropStage : ToolsStage {
    explicit CropStage(model::ComposedElement layer, QSize size = QSize(1024, 768))
        : ToolsStage(std::move(layer), size, ComposedElementToolType::crop)
    {
    }
    CropTool& crop() const { return tool<CropTool>(); }
    std::optional<CropInsets> storedInsets() const
    {
        return host->store()->model().document.composedElement.cropInsets;
    }
    QPoint transformedPoint(QPointF imagePoint) const
    {
        return host->canvasViewController()->viewToTransformedImageTransform().inverted().map(imagePoint).toPoint();
    }
};

TEST(CropToolTest, TheChromaCropAndMaskStoresShareOneLabel)
{
    const CropStage stage(composer_tools_test::pictureLayer(quarters()));
    EXPECT_EQ(stage.crop().store()->label(), chromaStoreLabel);
    EXPECT_EQ(stage.tool<ChromaTool>().store()->label(), chromaStoreLabel);
    EXPECT_EQ(stage.tool<MaskTool>().store()->label(), chromaStoreLabel);
}

TEST(CropToolTest, CropWithConstrainByDraggingACorner)
{
    model::ComposedElement layer = composer_tools_test::pictureLayer(quarters());
    layer.cropInsets = CropInsets { 0.1, 0.1, 0.9, 0.9 };
    CropStage stage(layer);
    EXPECT_EQ(stage.host->canvasViewController()->rendererOptions.rawValue(), 14);
    CropToolViewController& panel = *stage.crop().panel();
    ASSERT_TRUE(panel.view()->isVisible());

    // The bottom-right corner dragged up and left: the crop follows, the top-left stays.
    stage.drag(stage.transformedPoint(QPointF(0.9, 0.9)), stage.transformedPoint(QPointF(0.6, 0.7)));
    ASSERT_TRUE(stage.storedInsets().has_value());
    EXPECT_NEAR(stage.storedInsets()->right, 0.6, 0.01);
    EXPECT_NEAR(stage.storedInsets()->bottom, 0.7, 0.01);
    EXPECT_DOUBLE_EQ(stage.storedInsets()->top, 0.1);
    EXPECT_DOUBLE_EQ(stage.storedInsets()->left, 0.1);

    // Constrain gives the frame the canvas's 16:9 about its centre.
    stage.click(panel.constrainSwitch());
    EXPECT_TRUE(panel.constrainSwitch()->isChecked());
    const auto aspect = [&stage] {
        const CropInsets crop = *stage.storedInsets();
        return ((crop.right - crop.left) * 400) / ((crop.bottom - crop.top) * 200);
    };
    EXPECT_NEAR(aspect(), 16.0 / 9, 1e-6);

    // With Constrain, a corner drag keeps the aspect.
    const CropInsets before = *stage.storedInsets();
    stage.drag(
        stage.transformedPoint(QPointF(before.right, before.bottom)), stage.transformedPoint(QPointF(0.95, 0.95)));
    EXPECT_NEAR(aspect(), 16.0 / 9, 1e-6);
    EXPECT_NEAR(stage.storedInsets()->top, before.top, 1e-9);
    EXPECT_NEAR(stage.storedInsets()->left, before.left, 1e-9);

    // A drag inside moves the frame; undo takes back exactly that drag.
    const CropInsets sized = *stage.storedInsets();
    stage.drag(stage.transformedPoint(QPointF(0.3, 0.4)), stage.transformedPoint(QPointF(0.2, 0.4)));
    EXPECT_NEAR(stage.storedInsets()->right - stage.storedInsets()->left, sized.right - sized.left, 1e-9);
    stage.undo();
    EXPECT_NEAR(stage.storedInsets()->left, sized.left, 1e-9);

    // Reset: no crop and Constrain off in one step; the switch follows.
    stage.click(panel.resetButton());
    EXPECT_FALSE(stage.storedInsets().has_value());
    EXPECT_FALSE(panel.constrainSwitch()->isChecked());
    stage.undo();
    EXPECT_TRUE(stage.storedInsets().has_value());
    EXPECT_TRUE(panel.constrainSwitch()->isChecked());

    // Done: the crop, and no crop document where the layer had none.
    stage.click(stage.host->upperToolViewController()->doneButton());
    ASSERT_EQ(stage.results.size(), 1U);
    ASSERT_TRUE(stage.results[0].has_value());
    EXPECT_EQ(stage.results[0]->cropInsets, stage.crop().store()->model().state.insets);
    EXPECT_FALSE(stage.results[0]->toolDocument.has_value());
}

TEST(CropToolTest, UpdateWritesConstrainOnlyIntoAnExistingCropDocument)
{
    model::ComposedElement layer = composer_tools_test::pictureLayer(quarters());
    layer.toolDocument = worker::defaultToolDocument();
    CropStage stage(layer);
    stage.click(stage.crop().panel()->constrainSwitch());
    const auto [updated, changed] = stage.crop().update(layer);
    EXPECT_TRUE(changed);
    ASSERT_TRUE(updated.toolDocument && updated.toolDocument->cropDocument);
    EXPECT_TRUE(updated.toolDocument->cropDocument->isConstrained);
    EXPECT_EQ(updated.toolDocument->maskDocument, layer.toolDocument->maskDocument);
    EXPECT_EQ(updated.cropInsets, stage.crop().store()->model().state.insets);

    // Nothing changed: the layer as it is.
    CropStage untouched(layer);
    const auto [same, sameChanged] = untouched.crop().update(layer);
    EXPECT_FALSE(sameChanged);
    EXPECT_EQ(same.cropInsets, layer.cropInsets);
}

TEST(CropToolTest, FrameScreenshots)
{
    const std::pair<const char*, QSize> shots[]
        = { { "crop-frame", QSize(1024, 768) }, { "crop-frame-compact", QSize(375, 700) } };
    for (const auto& [name, size] : shots) {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            model::ComposedElement layer = composer_tools_test::pictureLayer(quarters());
            layer.cropInsets = CropInsets { 0.1, 0.2, 0.8, 0.7 };
            CropStage stage(layer, size);
            const QImage shot = stage.window.grab().toImage();
            const bool light = appearance == platform::ui::Appearance::light;
            shot.save(platform::testing::artifactPath(
                QString::fromLatin1(name) + (light ? QStringLiteral("-light.png") : QStringLiteral("-dark.png"))));
            // Yellow on the frame's edge, shade outside, the picture as it is inside.
            const QPoint origin = stage.overlay()->mapTo(stage.overlay()->window(), QPoint(0, 0));
            const QRect frame = cropFrameRect(
                layer.cropInsets, stage.host->canvasViewController()->viewToUntransformedImageTransform())
                                    .translated(origin);
            const QColor edge = shot.pixelColor(frame.center().x(), frame.top());
            EXPECT_GT(edge.red(), 200);
            EXPECT_GT(edge.green(), 200);
            EXPECT_LT(edge.blue(), 80);
        }
    }
}

} // namespace
} // namespace composer_tools
