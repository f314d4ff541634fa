#include <ComposerTools/CropFrame.hpp>
#include <ComposerTools/CropModel.hpp>
#include <ComposerTools/ToolUndoReducer.hpp>

#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace composer_tools {
namespace {

// A 200 x 100 picture shown 400 x 200 at (100, 100) of the view, on a 1280 x 720 canvas.
const CropGeometry wide = CropGeometry::make(QRectF(-100, -50, 200, 100), QTransform(), QSizeF(1280, 720));
const QTransform viewToImage = QTransform::fromTranslate(-100, -100) * QTransform::fromScale(1.0 / 400, 1.0 / 200);

void expectInsets(const std::optional<CropInsets>& actual, const std::optional<CropInsets>& expected, const char* name)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << name;
    if (!actual) {
        return;
    }
    EXPECT_NEAR(actual->top, expected->top, 1e-9) << name;
    EXPECT_NEAR(actual->left, expected->left, 1e-9) << name;
    EXPECT_NEAR(actual->bottom, expected->bottom, 1e-9) << name;
    EXPECT_NEAR(actual->right, expected->right, 1e-9) << name;
}

TEST(CropModelTest, AspectFactors)
{
    struct Case {
        const char* name;
        QRectF bounds;
        QTransform transform;
        double fw;
        double fh;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "wide picture", QRectF(-100, -50, 200, 100), QTransform(), 100.0 * 1280 / (200 * 720),
            200.0 * 720 / (100 * 1280) },
        { "turned a quarter", QRectF(-100, -50, 200, 100), QTransform().rotate(90), 200.0 * 1280 / (100 * 720),
            100.0 * 720 / (200 * 1280) },
        { "no width", QRectF(0, 0, 0, 100), QTransform(), 1, 1 },
        { "empty", QRectF(), QTransform(), 1, 1 },
        { "not finite", QRectF(0, 0, nan, 100), QTransform(), 1, 1 },
    };
    for (const Case& c : cases) {
        const CropGeometry geometry = CropGeometry::make(c.bounds, c.transform, QSizeF(1280, 720));
        EXPECT_NEAR(geometry.fw, c.fw, 1e-12) << c.name;
        EXPECT_NEAR(geometry.fh, c.fh, 1e-12) << c.name;
    }
}

TEST(CropModelTest, CropSpacesUnderTheLayersTransform)
{
    // A video turned a quarter clockwise: the picture's top becomes the right.
    const CropGeometry turned = CropGeometry::make(QRectF(0, 0, 200, 100), QTransform().rotate(90), QSizeF(1280, 720));
    const CropInsets crop { 0.1, 0.2, 0.5, 0.9 };
    const CropInsets transformed = turned.transformedCrop(crop);
    expectInsets(transformed, CropInsets { 0.2, 0.5, 0.9, 0.9 }, "to the transformed crop");
    expectInsets(turned.untransformedCrop(transformed), crop, "and back");
    expectInsets(turned.transformedCrop(std::nullopt), fullCrop, "no crop is the whole picture");
    expectInsets(turned.untransformedCrop(fullCrop), std::nullopt, "the whole picture is no crop");
    expectInsets(wide.transformedCrop(crop), crop, "identity");
}

// A store of the crop model with its undo stack, fed by one subject.
struct CropStage {
    platform::reactive::PublishSubject<CropMutation> input;
    std::shared_ptr<common::UndoStack<CropState>> undoStack = common::UndoStack<CropState>::create(100);
    CropStore store;

    explicit CropStage(CropState initial = {})
        : store(
            "CETOOLS CROP", CropModel { initial, {} }, CropAction::Kind::initState, { input.asObservable() }, undoStack)
    {
    }
    void send(CropMutation mutation) { input.onNext(std::move(mutation)); }
    void drag(QPointF from, std::vector<QPointF> through)
    {
        send(cropStrokeBeganReducer(viewToImage, from, wide));
        for (const QPointF& point : through) {
            send(cropStrokeChangedReducer(viewToImage, point, wide));
        }
        send(cropStrokeEndedReducer(true));
    }
    int grabbed(QPointF at)
    {
        send(cropStrokeBeganReducer(viewToImage, at, wide));
        const CropModel model = store.model();
        const auto* scratch = std::any_cast<CropStrokeScratchState>(&model.scratch);
        const int edges = scratch != nullptr ? scratch->edges : -1;
        send(cropStrokeEndedReducer(true));
        return edges;
    }
    std::optional<CropInsets> insets() const { return store.model().state.insets; }
};

TEST(CropModelTest, GrabTakesTheNearestCornerWithin28Points)
{
    // The frame's corners in the view: (100, 100), (500, 100), (500, 300), (100, 300).
    struct Case {
        const char* name;
        QPointF at;
        int edges;
    };
    const Case cases[] = {
        { "on the top-left corner", QPointF(100, 100), cropTop | cropLeft },
        { "28 points from the top-right", QPointF(500, 72), cropTop | cropRight },
        { "just beyond 28 points", QPointF(500, 71.99), cropAllEdges },
        { "near the bottom-right", QPointF(480, 290), cropBottom | cropRight },
        { "near the bottom-left, outside", QPointF(85, 310), cropBottom | cropLeft },
        { "inside, away from corners", QPointF(300, 200), cropAllEdges },
        { "outside, away from corners", QPointF(700, 500), cropAllEdges },
    };
    for (const Case& c : cases) {
        CropStage stage;
        EXPECT_EQ(stage.grabbed(c.at), c.edges) << c.name;
    }
    // A frame of no width: both left corners tie with the right ones; the first in order wins.
    CropStage thin(CropState { { false }, CropInsets { 0, 0.5, 1, 0.5 } });
    EXPECT_EQ(thin.grabbed(QPointF(300, 100)), cropTop | cropLeft);
    EXPECT_EQ(thin.grabbed(QPointF(300, 300)), cropBottom | cropRight);
}

TEST(CropModelTest, Drags)
{
    struct Case {
        const char* name;
        CropState initial;
        QPointF from;
        std::vector<QPointF> through;
        std::optional<CropInsets> result;
    };
    const CropInsets middle { 0.25, 0.25, 0.75, 0.75 };
    const std::vector<Case> cases {
        { "top-left corner past the right edge", {}, QPointF(100, 100), { QPointF(700, 150) },
            CropInsets { 0.25, 1, 1, 1 } },
        { "corner out of the picture stops at its border", CropState { { false }, middle }, QPointF(400, 250),
            { QPointF(900, 900) }, CropInsets { 0.25, 0.25, 1, 1 } },
        { "move against the left border stops there", CropState { { false }, middle }, QPointF(300, 200),
            { QPointF(100, 200) }, CropInsets { 0.25, 0, 0.75, 0.5 } },
        { "reversing a move at the border moves back at once", CropState { { false }, middle }, QPointF(300, 200),
            { QPointF(100, 200), QPointF(0, 200), QPointF(40, 200) }, CropInsets { 0.25, 0.1, 0.75, 0.6 } },
        { "a drag back to the whole picture stores no crop", CropState { { false }, CropInsets { 0, 0, 1, 0.5 } },
            QPointF(300, 300), { QPointF(500, 300) }, std::nullopt },
        // fw = 8/9: the frame's width is (bottom - top) * fw with the top-left fixed.
        { "Constrain keeps the opposite corner and the canvas's aspect", CropState { { true }, std::nullopt },
            QPointF(500, 300), { QPointF(450, 290) }, CropInsets { 0, 0, 0.95, 0.95 * 8 / 9 } },
        { "Constrain leaves moves alone", CropState { { true }, middle }, QPointF(300, 200), { QPointF(340, 200) },
            CropInsets { 0.25, 0.35, 0.75, 0.85 } },
    };
    for (const Case& c : cases) {
        CropStage stage(c.initial);
        stage.drag(c.from, c.through);
        expectInsets(stage.insets(), c.result, c.name);
        EXPECT_FALSE(stage.store.model().hasScratch()) << c.name;
        // One undo step per drag, back to the crop before it.
        stage.send(toolUndoReducer<CropModel, CropAction>(
            stage.undoStack, ComposedElementToolUndoOperation::undo, CropAction::Kind::undo));
        expectInsets(stage.insets(), c.initial.insets, c.name);
    }
}

TEST(CropModelTest, ConstrainAndReset)
{
    CropStage stage;
    // A 2:1 picture on a 16:9 canvas: the largest centred 16:9 frame.
    stage.send(cropConstrainReducer(true, wide));
    expectInsets(stage.insets(), CropInsets { 0, 0.5 - 4.0 / 9, 1, 0.5 + 4.0 / 9 }, "switched on");
    EXPECT_TRUE(stage.store.model().state.document.isConstrained);
    stage.send(cropConstrainReducer(false, wide));
    expectInsets(stage.insets(), CropInsets { 0, 0.5 - 4.0 / 9, 1, 0.5 + 4.0 / 9 }, "switched off keeps it");
    stage.send(cropConstrainReducer(true, wide));
    const auto before = stage.undoStack->cidx();
    stage.send(cropResetReducer());
    EXPECT_EQ(stage.insets(), std::nullopt);
    EXPECT_FALSE(stage.store.model().state.document.isConstrained);
    EXPECT_EQ(stage.undoStack->cidx(), before + 1);
    // A frame too tall for the canvas keeps its width.
    expectInsets(constrainedCrop(CropInsets { 0, 0, 1, 0.5 }, wide),
        CropInsets { 0.5 - 0.5 * 9 / 16, 0, 0.5 + 0.5 * 9 / 16, 0.5 }, "too tall");
}

TEST(CropModelTest, NothingWithoutCanvasOrDrag)
{
    CropStage stage(CropState { { false }, CropInsets { 0.1, 0.1, 0.9, 0.9 } });
    stage.send(cropStrokeBeganReducer(std::nullopt, QPointF(300, 200), wide));
    stage.send(cropStrokeChangedReducer(viewToImage, QPointF(350, 200), wide));
    stage.send(cropStrokeEndedReducer(false));
    EXPECT_EQ(stage.insets(), (CropInsets { 0.1, 0.1, 0.9, 0.9 }));
    EXPECT_EQ(stage.undoStack->cidx(), 0);
}

TEST(CropFrameTest, FrameInTheViewRoundedToWholePoints)
{
    const QTransform viewToUntransformed
        = QTransform::fromTranslate(-100.3, -99.5) * QTransform::fromScale(1.0 / 400, 1.0 / 200);
    EXPECT_EQ(cropFrameRect(std::nullopt, viewToUntransformed), QRect(100, 100, 400, 200));
    EXPECT_EQ(cropFrameRect(CropInsets { 0.5, 0.25, 1, 0.5 }, viewToUntransformed), QRect(200, 200, 100, 100));
}

} // namespace
} // namespace composer_tools
