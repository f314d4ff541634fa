#include "MaskBuffersFixture.hpp"
#include "PictureLayer.hpp"

#include <ComposerTools/MaskBrushStroke.hpp>
#include <ComposerTools/MaskWandTool.hpp>
#include <ComposerTools/ZQMaskFill.hpp>

#include <Worker/ToolDocumentEdits.hpp>

#include <platform/async/MainQueue.hpp>

#include <QPainter>

#include <cmath>
#include <random>

namespace composer_tools {
namespace {

using model::MaskToolType;

std::uint8_t at(model::MaskToolMaskBuffer& buffer, int x, int y)
{
    return reinterpret_cast<const std::uint8_t*>(buffer.pixelBuffer()->baseAddress())[y * buffer.bytesPerRow() + x];
}

// The stamps of a stroke drawn on the GPU against the same stamps blended on the CPU: each stamp texel times the
// stamp opacity, screen-blended into an 8-bit target one stamp after another.
TEST(MaskBrushStrokeTest, StampsMatchACpuReference)
{
    const int width = 96;
    const int height = 64;
    for (const double opacity : { 0.5, 1.0 }) {
        SCOPED_TRACE(opacity);
        auto work = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("WORK"), QSizeF(width, height), true);
        const MaskBrushMetrics metrics = MaskBrushMetrics::make(40, 1, opacity);
        ASSERT_EQ(metrics.diameter, 40);
        ASSERT_EQ(metrics.brushStep, 4);
        auto stroke = MaskToolBrushScratchState::make(work, metrics, QPointF(20, 32));
        ASSERT_TRUE(stroke);
        // Two events: 2.5 steps, then 8 more; whole-pixel centres put every stamp texel on one pixel.
        stroke->stamping(QPointF(30, 32));
        stroke->stamping(QPointF(62, 32));
        EXPECT_EQ(stroke->path.currPoint, QPointF(62, 32));
        EXPECT_DOUBLE_EQ(stroke->path.remainder, 2);

        MaskBrushPath path { QPointF(20, 32), 0 };
        std::vector<QPointF> centres = path.stamping(QPointF(30, 32), 4);
        ASSERT_EQ(centres.size(), 2U);
        for (const QPointF& centre : path.stamping(QPointF(62, 32), 4)) {
            centres.push_back(centre);
        }
        std::vector<int> reference(static_cast<std::size_t>(width * height), 0);
        std::vector<bool> onQuadEdge(reference.size(), false);
        for (const QPointF& centre : centres) {
            const int left = static_cast<int>(centre.x()) - 20;
            const int top = static_cast<int>(centre.y()) - 20;
            for (int j = 0; j < 40; ++j) {
                for (int i = 0; i < 40; ++i) {
                    const int x = left + i;
                    const int y = top + j;
                    if (x < 0 || y < 0 || x >= width || y >= height) {
                        continue;
                    }
                    const auto index = static_cast<std::size_t>(y * width + x);
                    const double source = at(*stroke->stampBuffer, i, j) / 255.0 * metrics.stampOpacity;
                    reference[index] = static_cast<int>(std::lround((source + reference[index] / 255.0 * (1 - source)) * 255));
                    onQuadEdge[index] = onQuadEdge[index] || i == 0 || j == 0 || i == 39 || j == 39;
                }
            }
        }
        int compared = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto index = static_cast<std::size_t>(y * width + x);
                if (onQuadEdge[index]) {
                    continue;
                }
                ++compared;
                ASSERT_NEAR(at(*work, x, y), reference[index], 1) << x << ", " << y;
            }
        }
        EXPECT_GT(compared, width * height / 2);
        EXPECT_EQ(at(*work, 2, 2), 0);
        // Ten stamps over one pixel reach the chosen opacity, less what 8-bit blending rounds away.
        EXPECT_NEAR(at(*work, 44, 32), 255 * opacity, 12);
    }
}

// Runs the wand's fills only when told.
class HeldQueue final : public platform::async::Queue {
public:
    void async(std::function<void()> work) override
    {
        if (holding) {
            jobs.push_back(std::move(work));
        } else {
            work();
        }
    }
    void release()
    {
        holding = false;
        auto released = std::move(jobs);
        for (auto& job : released) {
            job();
        }
    }
    bool holding = false;
    std::vector<std::function<void()>> jobs;
};

// A 400 x 200 picture: transparent on its left quarter, then red, blue and, below, yellow and green.
QImage wandPicture()
{
    QImage picture(400, 200, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(100, 0, 100, 100, QColor(220, 60, 60));
    painter.fillRect(200, 0, 200, 100, QColor(60, 160, 220));
    painter.fillRect(100, 100, 100, 100, QColor(240, 200, 60));
    painter.fillRect(200, 100, 200, 100, QColor(90, 200, 120));
    return picture;
}

class MaskWand : public MaskBufferStates {
protected:
    void SetUp() override
    {
        curr = buffer("CURR", QSizeF(400, 200));
        prev = buffer("PREV", QSizeF(400, 200));
        work = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("WORK"), QSizeF(400, 200), true);
        work->clear();
        image = std::make_shared<model::MaskToolImageBuffer>(layer, QSizeF(400, 200));
        wand = MaskWandTool::make(image, layer.id, queue);
        MaskModel initial;
        initial.state.document = worker::defaultMaskDocument();
        initial.state.toolState = toolState();
        std::vector<platform::reactive::Observable<MaskMutation>> mutations = wand->stateObservables();
        mutations.push_back(taps.asObservable());
        store = std::make_shared<MaskStore>("CETOOLS CHROMA", initial, MaskAction::initState(), mutations, undoStack);
        wand->setStore(store);
    }
    // A tap at a picture pixel (view points are mask pixels here).
    void tap(QPointF point)
    {
        taps.onNext(wand->tapMutation(point, QTransform::fromScale(1.0 / 400, 1.0 / 200)));
    }
    platform::ui::Slider& slider() const
    {
        return *dynamic_cast<MaskWandToolView&>(*wand->toolView()).sensitivitySlider();
    }
    void slide(float value)
    {
        slider().setCurrentValue(value);
        emit slider().userValueChanged(value);
    }

    model::ComposedElement layer = composer_tools_test::pictureLayer(wandPicture());
    std::shared_ptr<model::MaskToolImageBuffer> image;
    std::shared_ptr<HeldQueue> queue = std::make_shared<HeldQueue>();
    std::shared_ptr<MaskWandTool> wand;
    platform::reactive::PublishSubject<MaskMutation> taps;
    std::shared_ptr<common::UndoStack<MaskUndoableModel>> undoStack = common::UndoStack<MaskUndoableModel>::create(100);
    std::shared_ptr<MaskStore> store;
};

TEST_F(MaskWand, TapsAddTheirSelectionsAndMissesChangeNothing)
{
    tap(QPointF(-1, 50));
    tap(QPointF(400, 50));
    tap(QPointF(50, 50)); // transparent, the nearest opaque pixel 50 away
    EXPECT_EQ(store->action(), MaskAction::initState());

    tap(QPointF(150, 50));
    EXPECT_EQ(store->action(), MaskAction::mask());
    EXPECT_EQ(pixel(*curr, 150, 50), 255);
    EXPECT_EQ(pixel(*curr, 250, 50), 0);
    EXPECT_EQ(store->model().state.toolState.wandSeedPoint, QPointF(150, 50));
    ASSERT_TRUE(store->model().state.toolState.currMaskBufferState.url);
    EXPECT_EQ(store->model().state.maskLoadable->url(), *store->model().state.toolState.currMaskBufferState.url);

    // Near the transparent edge: the seed moves onto the picture.
    tap(QPointF(90, 150));
    EXPECT_EQ(pixel(*curr, 150, 150), 255);
    EXPECT_EQ(pixel(*curr, 150, 50), 255) << "the first selection stays";
    EXPECT_EQ(pixel(*prev, 150, 50), 255) << "kept in PREV";
    EXPECT_EQ(pixel(*prev, 150, 150), 0);
}

TEST_F(MaskWand, SensitivityDragFillsOneValueAtATimeAndTheLastAtTheRelease)
{
    // Before any fill the drag only changes the setting.
    emit slider().touchBegan(slider().currentValue());
    EXPECT_EQ(store->action(), MaskAction::parameter(MaskParameter::wandSensitivity));
    slide(0.3F);
    emit slider().touchEnded(0.3F);
    EXPECT_FLOAT_EQ(store->model().state.document.wandSensitivity, 0.3F);
    EXPECT_FALSE(store->model().hasScratch());
    EXPECT_EQ(pixel(*curr, 150, 50), 0);

    slide(0.2F);
    emit slider().touchBegan(0.2F);
    emit slider().touchEnded(0.2F);
    tap(QPointF(150, 50));
    const std::int64_t steps = undoStack->cidx();

    queue->holding = true;
    emit slider().touchBegan(0.2F);
    EXPECT_EQ(store->action(), MaskAction::maskAndParameter(MaskParameter::wandSensitivity));
    slide(0.5F);
    slide(0.6F); // a fill runs: dropped
    ASSERT_EQ(queue->jobs.size(), 1U);
    queue->release();
    platform::async::MainQueue::drain();
    EXPECT_FLOAT_EQ(store->model().state.document.wandSensitivity, 0.5F);

    // A fill still running when the finger lifts: the release fills the last value itself.
    queue->holding = true;
    slide(1.0F);
    ASSERT_EQ(queue->jobs.size(), 1U);
    queue->release();
    emit slider().touchEnded(1.0F);
    EXPECT_FLOAT_EQ(store->model().state.document.wandSensitivity, 1.0F);
    EXPECT_FALSE(store->model().hasScratch());
    EXPECT_EQ(pixel(*curr, 300, 150), 255) << "tolerance 1 takes the whole picture";
    EXPECT_EQ(pixel(*curr, 50, 50), 0) << "but not its transparent part";
    const MaskStoreState ended { store->model(), store->action() };
    platform::async::MainQueue::drain();
    EXPECT_EQ(store->model().state.toolState, ended.model.state.toolState) << "the late fill changes nothing";
    EXPECT_EQ(undoStack->cidx(), steps + 1) << "one undo step for the drag";
}

// A noisy green screen (channels ±30 about the key) with a grey subject: the wand's fill reaches pixels farther from
// the seed than the sensitivity in RGB units, and the mask must keep every one of them.
QImage noisyGreenScreen()
{
    QImage picture(160, 120, QImage::Format_RGBA8888);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-30, 30);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool subject = (x - 100) * (x - 100) + (y - 60) * (y - 60) < 900;
            picture.setPixelColor(x, y,
                subject ? QColor(128, 128, 128) : QColor(60 + noise(random), 190 + noise(random), 50 + noise(random)));
        }
    }
    return picture;
}

TEST(MaskWandReferenceTest, TheMaskIsTheEarlierMaskUnitedWithTheFillsSelection)
{
    const model::ComposedElement layer = composer_tools_test::pictureLayer(noisyGreenScreen());
    const QSizeF size(160, 120);
    model::MaskToolImageBuffer image(layer, size);
    ASSERT_TRUE(image.renderLayer());
    model::MaskToolMaskBuffer prev(QStringLiteral("PREV"), size, false);
    model::MaskToolMaskBuffer work(QStringLiteral("WORK"), size, true);
    model::MaskToolMaskBuffer curr(QStringLiteral("CURR"), size, false);
    prev.clear();
    for (int y = 0; y < 120; ++y) {
        pixel(prev, 150, y) = 77; // a line of an earlier mask, partly inside the selection
    }
    const float tolerance = 0.2F;
    const auto seedColor = runWandFill(image, work, QPointF(10, 10), tolerance);
    ASSERT_TRUE(seedColor);
    ASSERT_TRUE(curr.applyWand(prev, work, image, *seedColor, tolerance));

    // The CPU reference: the fill's selection over the same picture, united with the earlier mask.
    auto selection = platform::gpu::PixelBuffer::create(160, 120, platform::gpu::PixelBufferFormat::oneComponent8);
    ASSERT_TRUE(maskfill(*image.pixelBuffer(), *selection, 10, 10, tolerance));
    int selected = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const int chosen = reinterpret_cast<const std::uint8_t*>(selection->baseAddress())[y * selection->bytesPerRow() + x];
            selected += chosen != 0 ? 1 : 0;
            ASSERT_EQ(pixel(curr, x, y), std::max<int>(pixel(prev, x, y), chosen)) << x << ", " << y;
        }
    }
    EXPECT_GT(selected, 160 * 120 / 2);
    EXPECT_EQ(pixel(curr, 100, 60), 0) << "the subject stays";
}

} // namespace
} // namespace composer_tools
