#include "CanvasStage.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using namespace composer_view_test;

TEST(CanvasManagerTest, TransformsFitTheCanvasIntoTheSizingRectangle)
{
    auto document = emptyDocument();
    document.viewCenter = QPointF(100, 50);
    document.viewScale = 2;
    struct Case {
        const char* name;
        bool advanced;
        std::optional<double> inset;
        bool mirrored;
        QPointF canvasPointAtMiddle;
        double fit;
        double scale;
    };
    // The view is 800 x 600 around its middle (400, 300); the canvas frame 1280 x 720.
    const Case cases[] = {
        { "plain: no centre, scale or inset", false, std::nullopt, false, { 0, 0 }, 800.0 / 1280, 800.0 / 1280 },
        { "advanced: inset 20", true, std::nullopt, false, { 100, 50 }, 760.0 / 1280, 2 * 760.0 / 1280 },
        { "advanced: inset 0", true, 0.0, false, { 100, 50 }, 800.0 / 1280, 2 * 800.0 / 1280 },
        { "mirrored", true, std::nullopt, true, { 100, 50 }, 760.0 / 1280, 2 * 760.0 / 1280 },
    };
    for (const Case& c : cases) {
        CanvasStage stage(document, c.advanced);
        ASSERT_TRUE(stage.exposed);
        stage.manager->overrideViewInset = c.inset;
        stage.manager->isMirrored = c.mirrored;
        stage.manager->updateTransforms(document);
        const auto& m = *stage.manager;
        EXPECT_NEAR(m.fitFactor(), c.fit, 1e-9) << c.name;
        const QPointF middle = m.canvasToViewTransform().map(c.canvasPointAtMiddle);
        EXPECT_NEAR(middle.x(), 400, 1e-9) << c.name;
        EXPECT_NEAR(middle.y(), 300, 1e-9) << c.name;
        EXPECT_NEAR(m.canvasToViewTransform().m11(), c.mirrored ? -c.scale : c.scale, 1e-9) << c.name;
        const QPointF back = m.viewToCanvasTransform().map(m.canvasToViewTransform().map(QPointF(37, -12)));
        EXPECT_NEAR(back.x(), 37, 1e-9) << c.name;
        EXPECT_NEAR(back.y(), -12, 1e-9) << c.name;
        const QPointF clip = m.canvasToViewToRendererTransform().map(c.canvasPointAtMiddle);
        EXPECT_NEAR(clip.x(), 0, 1e-9) << c.name;
        EXPECT_NEAR(clip.y(), 0, 1e-9) << c.name;
    }
}

TEST(CanvasManagerTest, SeveralResizesBeforeTheNextStateCauseOnePulse)
{
    CanvasStage stage(emptyDocument());
    ASSERT_TRUE(stage.exposed);
    platform::async::MainQueue::drain();
    stage.published.clear();
    stage.window.resize(700, 500);
    stage.window.resize(640, 480);
    stage.manager->setNeedsUpdateTransforms();
    platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(100));
    std::size_t pulses = 0;
    for (const ComposerState& state : stage.published) {
        pulses += state.lastMutation == ComposerStateMutation::pulse ? 1 : 0;
    }
    EXPECT_EQ(pulses, 1U);
    const QPointF middle = stage.manager->canvasToViewTransform().map(QPointF());
    EXPECT_NEAR(middle.x(), stage.canvas->view()->width() / 2.0, 1e-9);
}

TEST(CanvasManagerTest, NewVideoTexturesOfOneTurnDrawTheCanvasOnce)
{
    CanvasStage stage(emptyDocument());
    ASSERT_TRUE(stage.exposed);
    platform::async::MainQueue::drain();
    const std::uint64_t before = stage.canvas->metalView()->rendererId();
    for (int video = 0; video < 5; ++video) {
        worker::videoElementTextureUpdates().onNext(QUuid::createUuid());
    }
    EXPECT_EQ(stage.canvas->metalView()->rendererId(), before) << "drawn on the next turn, not per texture";
    platform::async::MainQueue::drain();
    EXPECT_EQ(stage.canvas->metalView()->rendererId(), before + 1);
}

// Notes the tolerance of every seek of its layer, and whether the canvas waited for it.
class ToleranceWorker final : public model::Worker, public model::Seekable {
public:
    struct Seek {
        double tolerance;
        bool waited;
        bool operator==(const Seek&) const = default;
    };
    QUuid id() const override { return id_; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(
        const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override { return nullptr; }
    void seek(double, double tolerance) override { seeks.push_back({ tolerance, false }); }
    platform::async::Promise<void> seekAsync(double, double tolerance) override
    {
        seeks.push_back({ tolerance, true });
        return platform::async::Promise<void>::resolved();
    }
    std::vector<Seek> seeks;

private:
    QUuid id_ = QUuid::createUuid();
};

TEST(CanvasManagerTest, EachKindOfChangeSeeksTheLayersWithItsTolerance)
{
    using Seek = ToleranceWorker::Seek;
    const auto worker = std::make_shared<ToleranceWorker>();
    model::ComposedElement layer = imageLayer(motion({ { 0, {} }, { 600, {} } }));
    layer.worker = worker;
    CanvasStage stage(emptyDocument({ layer }));
    ASSERT_TRUE(stage.exposed);
    platform::async::MainQueue::drain();
    const Seek exact { 0, true };
    // A quarter of a second: what is still moving need not wait for its exact frame.
    const Seek near { 15, false };
    const struct {
        ComposerStateMutation mutation;
        std::optional<Seek> seek;
    } cases[] = {
        { ComposerStateMutation::editorReady, exact },
        { ComposerStateMutation::undo, exact },
        { ComposerStateMutation::composedElementOpEnded, exact },
        { ComposerStateMutation::composedElementSplit, exact },
        { ComposerStateMutation::elementEdited, exact },
        { ComposerStateMutation::timelineScrollingEnded, exact },
        { ComposerStateMutation::composedElementMoved, near },
        { ComposerStateMutation::composedElementTrimmed, near },
        { ComposerStateMutation::timelineScrolled, near },
        { ComposerStateMutation::composedElementSelected, std::nullopt },
        { ComposerStateMutation::renderingModel, std::nullopt },
        { ComposerStateMutation::setPlayheadTick, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(composer_view_model::rawValue(c.mutation));
        worker->seeks.clear();
        stage.send({ [mutation = c.mutation](const ComposerState& state) {
            return std::optional(ComposerState { state.document, mutation, {}, {} });
        } });
        platform::async::MainQueue::drain();
        EXPECT_EQ(worker->seeks, c.seek ? std::vector<Seek> { *c.seek } : std::vector<Seek> {});
    }
}

TEST(CanvasManagerDeathTest, ASecondViewModelOrAGoneCanvasStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    composer_view::CanvasViewController canvas(false);
    const auto manager = composer_view::ComposerCanvasViewManager::create(&canvas, true, nullptr, advancedCanvas);
    manager->setViewModel(makeViewModel(emptyDocument()));
    EXPECT_DEATH(manager->setViewModel(makeViewModel(emptyDocument())), "ERROR: SET VIEW MODEL");
    EXPECT_DEATH(manager->setViewModel(nullptr), "ERROR: SET VIEW MODEL");
    const auto enableWithoutCanvas = [] {
        auto gone = std::make_unique<composer_view::CanvasViewController>(false);
        const auto orphan = composer_view::ComposerCanvasViewManager::create(gone.get(), true);
        gone.reset();
        orphan->setEnabled(true);
    };
    EXPECT_DEATH(enableWithoutCanvas(), "NIL CANVAS VIEW CONTROLLER");
}

} // namespace
