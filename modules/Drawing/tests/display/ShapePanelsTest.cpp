// The polygon and flower panels: the settings their sliders write, refreshes, the sample and the flower's
// arrangements.
#include "support/PanelHost.hpp"

#include <Drawing/ShapeToolPropertiesViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include "support/ShotChecks.hpp"
#include <SliderGestures.hpp>

#include <platform/reactive/Relays.hpp>
#include <platform/ui/Traits.hpp>

#include <gtest/gtest.h>

#include "../../src/ShapeSampleView.hpp"

namespace {

using namespace drawing;
using namespace drawing_test;
namespace ui_test = platform::ui::test_support;
using Document = model::DrawingSequenceDocument;

Document shapeDocument()
{
    auto document = documentWith({});
    document.polygonNumberOfPoints = 5;
    document.polygonInnerRadiusPercent = 0.5F;
    document.flowerNumberOfPoints = 8;
    document.flowerInnerRadiusPercent = 0.25F;
    document.flowerInnerCurvePercent = 0.5F;
    document.flowerOuterCurvePercent = 0.75F;
    return document;
}

// Runs the reducer of one slider-change event with the value, as a drag would.
Document writtenBy(ShapeToolPropertiesViewController& panel, std::size_t slider, float value)
{
    auto document = shapeDocument();
    std::shared_ptr<DrawingStore> store = makeDrawingStore(document, panel.stateObservables(), makeDrawingUndoStack());
    auto& control = *panel.labeledSliders()[slider];
    control.setValue(value);
    QTest::mouseClick(control.incrementButton(), Qt::LeftButton);
    control.setValue(value + 1.0F);
    QTest::mouseClick(control.decrementButton(), Qt::LeftButton);
    return store->model().document;
}

TEST(ShapePanels, SlidersWriteWholePointsAndFractions)
{
    struct Case {
        const char* name;
        bool flower;
        std::size_t slider;
        float value;
        std::function<double(const Document&)> field;
        double expected;
    };
    const Case cases[] = {
        { "polygon points 4.5", false, 0, 4.5F, [](const Document& d) { return double(d.polygonNumberOfPoints); }, 5 },
        { "polygon radius 37", false, 1, 37.0F, [](const Document& d) { return double(d.polygonInnerRadiusPercent); },
            0.37F },
        { "flower points 10.4", true, 0, 10.4F, [](const Document& d) { return double(d.flowerNumberOfPoints); }, 10 },
        { "flower inner radius 12", true, 1, 12.0F,
            [](const Document& d) { return double(d.flowerInnerRadiusPercent); }, 0.12F },
        { "flower inner curve 80", true, 2, 80.0F, [](const Document& d) { return double(d.flowerInnerCurvePercent); },
            0.8F },
        { "flower outer curve 3", true, 3, 3.0F, [](const Document& d) { return double(d.flowerOuterCurvePercent); },
            0.03F },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::shared_ptr<ShapeToolPropertiesViewController> panel;
        if (test.flower) {
            panel = std::make_shared<FlowerToolPropertiesViewController>();
        } else {
            panel = std::make_shared<PolygonToolPropertiesViewController>();
        }
        // The minus tap after the plus one steps back from value + 1 to exactly the value.
        EXPECT_DOUBLE_EQ(test.field(writtenBy(*panel, test.slider, test.value)), test.expected);
    }
}

TEST(ShapePanels, RefreshClampsTheSlidersWhileTheSampleKeepsTheDocumentsValues)
{
    platform::reactive::PublishRelay<DrawingReducer> mutations;
    auto document = shapeDocument();
    document.flowerInnerRadiusPercent = 0.004F;
    std::shared_ptr<DrawingStore> store
        = makeDrawingStore(document, { mutations.asObservable() }, makeDrawingUndoStack());
    FlowerToolPropertiesViewController flower;
    PolygonToolPropertiesViewController polygon;
    flower.setStore(store);
    polygon.setStore(store);
    EXPECT_FLOAT_EQ(flower.labeledSliders()[1]->value(), 1.0F);
    EXPECT_EQ(flower.labeledSliders()[1]->valueLabel()->text(), QStringLiteral("1%"));
    EXPECT_FLOAT_EQ(flower.sampleView().parameters().innerRadiusPercent, 0.004F);
    EXPECT_EQ(polygon.sampleView().parameters(), (ShapeSampleView::Parameters { 5, 0.5F, 1.0F, 1.0F }));

    const auto publishing = [&](DrawingAction action, std::int64_t points) {
        mutations.accept([=](const DrawingModel& model) {
            auto next = model.document;
            next.polygonNumberOfPoints = points;
            return std::optional(DrawingState { DrawingModel { next, {}, std::nullopt }, action });
        });
    };
    publishing(DrawingAction::fillColorModified, 9);
    EXPECT_FLOAT_EQ(polygon.labeledSliders()[0]->value(), 5.0F) << "other actions do not refresh";
    publishing(DrawingAction::undo, 7);
    EXPECT_FLOAT_EQ(polygon.labeledSliders()[0]->value(), 7.0F);
    EXPECT_EQ(polygon.sampleView().parameters().numberOfPoints, 7);
}

TEST(ShapePanels, FlowerPetalsReachingPastTheCircleShrinkAndOthersAreNotEnlarged)
{
    ShapeSampleView curved(true, { 3, 0.5F, 1.0F, 1.0F });
    ShapeSampleView straight(true, { 5, 0.5F, 0.01F, 0.01F });
    ShapeSampleView polygon(false, { 5, 1.0F, 1.0F, 1.0F });
    for (auto* view : { &curved, &straight, &polygon }) {
        view->resize(96, 96);
    }
    const QRectF curvedBox = curved.samplePath().boundingRect();
    EXPECT_LE(curvedBox.height(), 96.0 + 1e-6);
    EXPECT_LE(curvedBox.width(), 96.0 + 1e-6);
    EXPECT_NEAR(std::max(curvedBox.height(), curvedBox.width()), 96.0, 0.5) << "shrunk just to fit";
    EXPECT_GT(curvedBox.top(), 1.0) << "the first vertex left the top edge: the petals were wider than the view";
    EXPECT_NEAR(straight.samplePath().boundingRect().top(), 0.0, 1e-6) << "first vertex on the top edge, unscaled";
    EXPECT_NEAR(polygon.samplePath().boundingRect().top(), 0.0, 1e-6);
    EXPECT_LT(polygon.samplePath().boundingRect().height(), 96.0) << "a pentagon is not enlarged";
}

TEST(ShapePanels, TheFlowerPanelNarrowsOnACompactWidthRegularHeightScreen)
{
    PanelHost host(QSize(700, 500));
    auto flower = std::make_shared<FlowerToolPropertiesViewController>();
    EXPECT_EQ(flower->view()->size(), FlowerToolPropertiesViewController::panelSize) << "120 high until shown";
    const auto compact = platform::ui::traitsForWindowSize(QSize(375, 667), platform::ui::Appearance::light);
    const auto regular = platform::ui::traitsForWindowSize(QSize(1024, 768), platform::ui::Appearance::light);
    ASSERT_TRUE(compact.isCompactRegular());
    ASSERT_FALSE(regular.isCompactRegular());

    host.parent->applyTraitCollection(compact);
    host.show(*flower);
    EXPECT_EQ(flower->view()->size(), QSize(308, 144));
    for (auto* slider : flower->labeledSliders()) {
        EXPECT_EQ(slider->width(), 138);
        EXPECT_EQ(slider->decrementButton()->width(), common::LabeledSlider::narrowStepButtonWidth);
    }
    host.parent->applyTraitCollection(regular);
    EXPECT_EQ(flower->view()->size(), QSize(484, 144));
    for (auto* slider : flower->labeledSliders()) {
        EXPECT_EQ(slider->width(), 198);
    }
    EXPECT_EQ(flower->labeledSliders()[2]->geometry().right(), 483);

    auto polygon = std::make_shared<PolygonToolPropertiesViewController>();
    host.show(*polygon);
    EXPECT_EQ(polygon->view()->size(), QSize(300, 120));
    EXPECT_EQ(polygon->sampleView().geometry(), QRect(198, 15, 90, 90));
}

TEST(ShapePanels, Screenshots)
{
    std::vector<std::shared_ptr<ShapeToolPropertiesViewController>> panels;
    for (const bool isFlower : { false, true }) {
        SCOPED_TRACE(isFlower ? "flower" : "polygon");
        panels.clear();
        const auto shots = platform::ui::testing::writeScreenshots(
            isFlower ? "drawing-flower-panel" : "drawing-polygon-panel",
            [&](QWidget& window) {
                std::shared_ptr<ShapeToolPropertiesViewController> panel;
                if (isFlower) {
                    panel = std::make_shared<FlowerToolPropertiesViewController>();
                } else {
                    panel = std::make_shared<PolygonToolPropertiesViewController>();
                }
                panels.push_back(panel);
                std::shared_ptr<DrawingStore> store = makeDrawingStore(shapeDocument(), {}, makeDrawingUndoStack());
                panel->setStore(store);
                panel->view()->setParent(&window);
                panel->view()->move(16, 16);
                return panel->view();
            },
            QSize(isFlower ? 516 : 332, 152));
        // The polygon's sample right of its sliders, the flower's between its two columns; the surface shows in
        // the polygon's trailing inset and under the flower's sample.
        const QRect frame(QPoint(16, 16),
            isFlower ? FlowerToolPropertiesViewController::panelSize : PolygonToolPropertiesViewController::panelSize);
        const QRect sample = isFlower ? QRect(16 + 194, 16 + 12, 96, 96) : QRect(16 + 198, 16 + 15, 90, 90);
        expectPanelShot(shots, frame,
            isFlower ? QPoint(sample.center().x(), frame.bottom() - 4) : QPoint(frame.right() - 6, frame.center().y()));
        for (const auto& [image, appearance] : { std::pair { shots.first, platform::ui::Appearance::light },
                 std::pair { shots.second, platform::ui::Appearance::dark } }) {
            const QColor ink = over(
                *platform::ui::namedColor(QStringLiteral("drawingToolSampleColor"), appearance), panelSurface(appearance));
            EXPECT_TRUE(platform::testing::pixelMatches(image, sample.center().x(), sample.center().y(), ink, 3));
            // The shape's first vertex at the top middle of the sample.
            EXPECT_TRUE(platform::testing::pixelMatches(image, sample.center().x(), sample.top() + 6, ink, 40));
            EXPECT_TRUE(platform::testing::pixelMatches(
                image, sample.left() + 3, sample.top() + 3, panelSurface(appearance), 3));
        }
    }
}

} // namespace
