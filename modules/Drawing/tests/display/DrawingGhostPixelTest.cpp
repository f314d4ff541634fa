// Ghosts and dimming as they look: a ghost frame drawn on the GPU, faint over the canvas, and the strip's frames
// other than the selected one under the black 40 % layer.
#include "support/EditorFixture.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/DrawingTimelineLayout.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/testing/WindowActivation.hpp>

namespace {

using namespace drawing;
using namespace drawing_test;

// Every frame's geometry is that of one drawing.
class OneFrameGeometry final : public worker::StoredDrawingSource {
public:
    explicit OneFrameGeometry(const model::Drawing& drawing)
        : data_(makeDrawingStoreData(drawing, nullptr).second)
    {
    }
    core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId&) override
    {
        return data_;
    }
    std::int32_t drawingVersion(const model::PersistentStoreId&) override { return 1; }

private:
    core_data_model::DrawingRenderingData data_;
};

class DrawingGhostPixelTest : public EditorFixture {
protected:
    void TearDown() override { worker_services::installStoreSources(PersistentStore::shared()); }
};

TEST_F(DrawingGhostPixelTest, AGhostIsItsFrameBlendedAtItsAlpha)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const auto ghostSquare = drawingOf(Wrappers { square(-60, -60, 120, Qt::red) });
        auto sources = worker::installedStoredSources();
        sources.drawings = std::make_shared<OneFrameGeometry>(ghostSquare);
        worker::installStoredSources(sources);

        auto document = documentOf({ drawingOf(Wrappers {}), drawingOf(Wrappers {}), drawingOf(Wrappers {}) }, 1);
        for (auto& drawing : document.drawingSequence.drawings) {
            drawing.elements = Wrappers {};
        }
        auto editor = show(document);
        ASSERT_TRUE(editor);
        auto& canvas = *editor->canvasViewController();
        for (const auto& [id, loadable] : *editor->drawingLoadableMap()) {
            loadable->loadSync();
        }
        document.ghostBefore = 1;
        document.ghostAfter = 0;
        canvas.updateGhosts(document);
        ASSERT_EQ(canvas.ghostViews().size(), 1U);
        QWidget* window = editor->view()->window();
        const QPoint middle = canvas.view()->mapTo(window, canvas.view()->rect().center());
        const QPoint outside = canvas.view()->mapTo(window, QPoint(20, 20));
        // The nearest ghost is its frame's red at its alpha over the canvas: the canvas dims by (1 - alpha) and the
        // red adds alpha of its own, so a ghost neither darkens the canvas nor loses its colour.
        const double alpha = CanvasViewController::ghostAlphas[0];
        constexpr double tolerance = 3.0 / 255;
        const auto near = [](double a, double b) { return std::abs(a - b) <= tolerance; };
        QColor over;
        QColor under;
        // The window system shows the window, then the ghost with a later update: wait for the blended picture
        // (a screen not yet painted reads black).
        platform::async::MainQueue::runUntil(
            [&] {
                const QImage shot = platform::testing::screenPixels(*window);
                over = shot.pixelColor(middle);
                under = shot.pixelColor(outside);
                return under != QColor(Qt::black) && near(over.redF(), under.redF() * (1 - alpha) + alpha)
                    && near(over.greenF(), under.greenF() * (1 - alpha))
                    && near(over.blueF(), under.blueF() * (1 - alpha));
            },
            std::chrono::seconds(20));
        EXPECT_NEAR(over.redF(), under.redF() * (1 - alpha) + alpha, tolerance);
        EXPECT_NEAR(over.greenF(), under.greenF() * (1 - alpha), tolerance);
        EXPECT_NEAR(over.blueF(), under.blueF() * (1 - alpha), tolerance);
        screenshot(*editor, QStringLiteral("drawing-editor-ghost-pixels"));
    }
}

TEST_F(DrawingGhostPixelTest, FramesOtherThanTheSelectedOneAreDimmed)
{
    auto document = storedDocument(3);
    document.selectedDrawingIndex = 1;
    auto editor = show(document);
    ASSERT_TRUE(editor);
    auto& strip = *editor->timelineViewController()->strip();
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return strip.contentOffset() == timeline_layout::pitch; }, std::chrono::seconds(20)));
    const QImage image = strip.view()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const auto pixelAt = [&](std::int64_t index) {
        const QPointF centre = strip.itemRect(index).center() * scale;
        return image.pixelColor(centre.toPoint());
    };
    const QColor selected = pixelAt(1);
    for (const std::int64_t index : { 0, 2 }) {
        const QColor dimmed = pixelAt(index);
        EXPECT_NEAR(dimmed.red(), 0.6 * selected.red(), 2) << index;
        EXPECT_NEAR(dimmed.green(), 0.6 * selected.green(), 2) << index;
        EXPECT_NEAR(dimmed.blue(), 0.6 * selected.blue(), 2) << index;
    }
}

} // namespace
