#include "CanvasStage.hpp"

#include <ComposerView/GlobalRenderer.hpp>

#include <Model/RenderContext.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view::GlobalRenderer;
using namespace composer_view_test;

// Records the ticks its layer is seeked to.
class RecordingWorker final : public model::Worker, public model::Seekable {
public:
    QUuid id() const override { return id_; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(
        const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override { return nullptr; }
    void seek(double tick, double) override { seeks.push_back(tick); }
    platform::async::Promise<void> seekAsync(double, double) override
    {
        return platform::async::Promise<void>::resolved();
    }
    std::vector<double> seeks;

private:
    QUuid id_ = QUuid::createUuid();
};

struct Fixture {
    explicit Fixture(QPointF anchor)
    {
        layer = imageLayer(motion({ { 0, { 10, 20 } }, { 120, { 10, 20 } } }, anchor), 30);
        layer.worker = worker;
        view.resize(640, 360);
        view.show();
    }
    std::shared_ptr<RecordingWorker> worker = std::make_shared<RecordingWorker>();
    model::ComposedElement layer = imageLayer(nullptr);
    metal_globals::RenderableMTKView view;
};

TEST(GlobalRendererTest, AttachRendersTheProjectWithTheEditedLayerAndDetachGivesTheViewBack)
{
    Fixture f(QPointF(0, 0));
    GlobalRenderer renderer(emptyDocument({ f.layer }, f.layer));
    // The tools hand back their layer with a still motion and their edits (here: a crop).
    model::ComposedElement edited
        = imageLayer(motion({ { 0, {} }, { 120, {} } }), 30, platform::geometry::EdgeInsets { 0, 0, 0.5, 1 });
    edited.id = f.layer.id;
    edited.worker = f.worker;
    renderer.attach(edited, &f.view);
    const auto& selected = *renderer.compositionDocument().selectedComposedElement;
    EXPECT_EQ(selected.cropInsets, edited.cropInsets);
    const auto model = composer_view::segmentedModel(selected);
    EXPECT_EQ(model->location(0), QPointF(10, 20)) << "the project's motion, not the tools' still one";
    EXPECT_EQ(model->anchor(), QPointF(0, -25)) << "a centred anchor follows the new crop to the kept top half";
    EXPECT_TRUE(f.view.canvasRenderBlock);
    EXPECT_TRUE(f.view.shadeRenderBlock);
    // The canvas frame's centre (the origin) lies at the middle of the view.
    const QPointF middle = renderer.canvasToViewToRendererTransform().map(QPointF(0, 0));
    EXPECT_NEAR(middle.x(), 0, 1e-9);
    EXPECT_NEAR(middle.y(), 0, 1e-9);

    // Tick 10 of the layer is 40 on the project's time line: the layer (from 30) is there, 10 ticks in.
    renderer.render(10);
    ASSERT_FALSE(f.worker->seeks.empty());
    EXPECT_EQ(f.worker->seeks.back(), 10);
    EXPECT_NE(f.view.renderer, nullptr);

    renderer.detach();
    EXPECT_EQ(f.view.renderer, nullptr);
    EXPECT_FALSE(f.view.canvasRenderBlock);
    EXPECT_FALSE(f.view.shadeRenderBlock);
    f.worker->seeks.clear();
    renderer.render(5);
    EXPECT_TRUE(f.worker->seeks.empty());
}

TEST(GlobalRendererTest, AnAnchorAwayFromTheCentreStaysAndAnotherLayerAttachesNothing)
{
    Fixture f(QPointF(40, 10));
    GlobalRenderer renderer(emptyDocument({ f.layer }, f.layer));
    model::ComposedElement stranger = imageLayer(motion({ { 0, {} }, { 120, {} } }), 30);
    renderer.attach(stranger, &f.view);
    EXPECT_FALSE(f.view.canvasRenderBlock);
    renderer.render(0);
    EXPECT_TRUE(f.worker->seeks.empty());

    model::ComposedElement edited = f.layer;
    renderer.attach(edited, &f.view);
    EXPECT_EQ(composer_view::segmentedModel(*renderer.compositionDocument().selectedComposedElement)->anchor(),
        QPointF(40, 10));
}

} // namespace
