#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/ChromaSampling.hpp>
#include <ComposerTools/ToolUndoReducer.hpp>

#include <Common/ColorConversions.hpp>

#include <platform/reactive/Subjects.hpp>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace composer_tools {
namespace {

QImage filled(const QColor& color, int side = chromaSampleBufferSide)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Distance of two hues around the circle.
double hueDistance(double a, double b)
{
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

double sampledHue(const QImage& buffer, QPointF point)
{
    const auto color = sampleChromaColor(buffer, point);
    EXPECT_TRUE(color.has_value());
    return color ? common::hsba(*color).hue : -1;
}

TEST(ChromaSamplingTest, MeanHueOfTheWindowAboutTheCentre)
{
    // Left half hue 0.98, right half 0.02 about the centre at pixel 512.
    QImage aroundRed = filled(colorOfHue(0.98));
    {
        QPainter painter(&aroundRed);
        painter.fillRect(QRect(512, 0, 512, 1024), colorOfHue(0.02));
    }
    // Green with a red stripe inside the window: the red is far from the centre's hue and left out.
    QImage greenWithRed = filled(colorOfHue(1.0 / 3));
    {
        QPainter painter(&greenWithRed);
        painter.fillRect(QRect(505, 500, 3, 25), colorOfHue(0));
    }
    // Blue with a transparent hole at the centre's side: transparent pixels are not counted.
    QImage blueWithHole = filled(colorOfHue(2.0 / 3));
    {
        QPainter painter(&blueWithHole);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(500, 500, 10, 25), Qt::transparent);
    }
    // Two near hues, 12 columns of 0.6 left of the centre and 13 of 0.7 from it on, averaged.
    QImage twoBlues = filled(colorOfHue(0.6));
    {
        QPainter painter(&twoBlues);
        painter.fillRect(QRect(512, 0, 512, 1024), colorOfHue(0.7));
    }
    struct Case {
        const char* name;
        const QImage& buffer;
        QPointF point;
        double hue;
    };
    const Case cases[] = {
        { "uniform green", greenWithRed, QPointF(0.1, 0.1), 1.0 / 3 },
        { "around red", aroundRed, QPointF(0.5, 0.5), 0.0 },
        { "far hues left out", greenWithRed, QPointF(0.5, 0.5), 1.0 / 3 },
        { "transparent neighbours left out", blueWithHole, QPointF(511.0 / 1024, 0.5), 2.0 / 3 },
        { "near hues averaged", twoBlues, QPointF(0.5, 0.5), (12 * 0.6 + 13 * 0.7) / 25 },
        { "top left corner", greenWithRed, QPointF(0, 0), 1.0 / 3 },
        // x = 1 lands on pixel 1024, one beyond the last: the last column is sampled.
        { "right edge", aroundRed, QPointF(1, 1), 0.02 },
    };
    for (const Case& c : cases) {
        EXPECT_LT(hueDistance(sampledHue(c.buffer, c.point), c.hue), 1e-3) << c.name;
    }
}

TEST(ChromaSamplingTest, NoSampleOutsideOrOnTransparency)
{
    QImage holed = filled(colorOfHue(1.0 / 3));
    {
        QPainter painter(&holed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(512, 512, 1, 1), Qt::transparent);
    }
    const std::pair<const char*, QPointF> cases[] = {
        { "transparent centre", QPointF(0.5, 0.5) },
        { "left of the image", QPointF(-0.001, 0.5) },
        { "below the image", QPointF(0.5, 1.001) },
        { "not a number", QPointF(std::nan(""), 0.5) },
    };
    for (const auto& [name, point] : cases) {
        EXPECT_FALSE(sampleChromaColor(holed, point).has_value()) << name;
    }
    EXPECT_FALSE(sampleChromaColor(QImage(), QPointF(0.5, 0.5)).has_value());
}

TEST(ChromaSamplingTest, SampleIsFullySaturatedAndBright)
{
    const auto color = sampleChromaColor(filled(QColor(40, 90, 40)), QPointF(0.5, 0.5));
    ASSERT_TRUE(color);
    const common::HSBA hsb = common::hsba(*color);
    EXPECT_NEAR(hsb.hue, 1.0 / 3, 1e-4);
    EXPECT_DOUBLE_EQ(hsb.saturation, 1);
    EXPECT_DOUBLE_EQ(hsb.brightness, 1);
    EXPECT_DOUBLE_EQ(hsb.alpha, 1);
}

TEST(ChromaModelTest, FilterFollowsTheState)
{
    const ChromaState off { colorOfHue(0.5), false, 0.3F };
    EXPECT_FALSE(chromaFilter(off).has_value());
    const auto on = chromaFilter({ colorOfHue(0.5), true, 0.3F });
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->enabled());
    EXPECT_EQ(on->chromaColor(), colorOfHue(0.5));
    EXPECT_FALSE(on->outputColor().has_value());
    EXPECT_FLOAT_EQ(on->threshold(), 0.3F);
    EXPECT_FLOAT_EQ(on->smoothing(), 0.1F);
}

// A chroma store fed by one subject, with its undo stack, as the tool builds it.
struct ChromaStage {
    platform::reactive::PublishSubject<ChromaMutation> input;
    std::shared_ptr<common::UndoStack<ChromaState>> undoStack = common::UndoStack<ChromaState>::create(100);
    ChromaStore store;
    std::vector<ChromaStoreState> published;

    explicit ChromaStage(ChromaState initial)
        : store(chromaStoreLabel, ChromaModel { initial, {} }, ChromaAction::Kind::initState, { input.asObservable() },
            undoStack)
    {
        store.stateObservable().subscribe([this](const ChromaStoreState& state) { published.push_back(state); });
    }
    void send(ChromaMutation mutation) { input.onNext(std::move(mutation)); }
    void undo(ComposedElementToolUndoOperation operation = ComposedElementToolUndoOperation::undo)
    {
        send(toolUndoReducer<ChromaModel, ChromaAction>(undoStack, operation, ChromaAction::Kind::undo));
    }
    QColor color() const { return store.model().state.color; }
};

const ChromaState greenOn { QColor::fromRgbF(0, 1, 0, 1), true, 0.4F };

TEST(ChromaModelTest, EachDragIsOneUndoStep)
{
    const QImage red = filled(colorOfHue(0));
    const QImage blue = filled(colorOfHue(2.0 / 3));
    const auto renderRed = [red] { return std::optional(red); };

    struct Case {
        const char* name;
        std::vector<ChromaMutation> drag;
        std::function<bool(const ChromaModel&)> after;
    };
    const std::vector<Case> cases {
        { "hue slider", { hueBeganReducer(0.1), hueChangedReducer(0.2), hueChangedReducer(0.3), hueEndedReducer() },
            [](const ChromaModel& m) { return hueDistance(common::hsba(m.state.color).hue, 0.3) < 1e-4; } },
        { "sensitivity slider",
            { thresholdBeganReducer(), thresholdChangedReducer(0.1F), thresholdChangedReducer(0.9F),
                thresholdEndedReducer() },
            [](const ChromaModel& m) { return m.state.threshold == 0.9F; } },
        { "eyedropper",
            { eyedropperBeganReducer(QPointF(0.5, 0.5), renderRed), eyedropperChangedReducer(QPointF(0.2, 0.2)),
                eyedropperEndedReducer() },
            [](const ChromaModel& m) { return hueDistance(common::hsba(m.state.color).hue, 0) < 1e-4; } },
    };
    for (const Case& c : cases) {
        ChromaStage stage(greenOn);
        for (const auto& mutation : c.drag) {
            stage.send(mutation);
        }
        EXPECT_FALSE(stage.store.model().hasScratch()) << c.name;
        EXPECT_TRUE(c.after(stage.store.model())) << c.name;
        EXPECT_EQ(stage.undoStack->cidx(), 1) << c.name;
        stage.undo();
        EXPECT_EQ(stage.store.model().state, greenOn) << c.name;
        EXPECT_EQ(stage.published.back().action.kind(), ChromaAction::Kind::undo) << c.name;
        stage.undo(ComposedElementToolUndoOperation::redo);
        EXPECT_TRUE(c.after(stage.store.model())) << c.name;
    }
    (void)blue;
}

TEST(ChromaModelTest, EyedropperYieldsNothingItCannotSample)
{
    const QImage green = filled(colorOfHue(1.0 / 3));
    QImage transparent(chromaSampleBufferSide, chromaSampleBufferSide, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    const auto render = [](QImage image) { return [image] { return std::optional(image); }; };
    const ChromaBufferRenderer noTexture = [] { return std::optional<QImage>(); };
    const ChromaState redOn { colorOfHue(0), true, 0.4F };
    const ChromaState redOff { colorOfHue(0), false, 0.4F };

    struct Case {
        const char* name;
        ChromaState initial;
        ChromaMutation mutation;
    };
    const std::vector<Case> cases {
        { "tap while keying is off", redOff, eyedropperTapReducer(QPointF(0.5, 0.5), render(green)) },
        { "tap with the canvas gone", redOn, eyedropperTapReducer(std::nullopt, render(green)) },
        { "tap on a layer without a picture", redOn, eyedropperTapReducer(QPointF(0.5, 0.5), noTexture) },
        { "tap outside the image", redOn, eyedropperTapReducer(QPointF(1.5, 0.5), render(green)) },
        { "tap on a transparent pixel", redOn, eyedropperTapReducer(QPointF(0.5, 0.5), render(transparent)) },
        { "drag begun while keying is off", redOff, eyedropperBeganReducer(QPointF(0.5, 0.5), render(green)) },
        { "move without a drag", redOn, eyedropperChangedReducer(QPointF(0.5, 0.5)) },
        { "end without a drag", redOn, eyedropperEndedReducer() },
    };
    for (const Case& c : cases) {
        ChromaStage stage(c.initial);
        stage.send(c.mutation);
        EXPECT_EQ(stage.published.size(), 1U) << c.name;
        EXPECT_EQ(stage.undoStack->cidx(), 0) << c.name;
        EXPECT_FALSE(stage.store.model().hasScratch()) << c.name;
    }
}

TEST(ChromaModelTest, DragBegunOutsideFollowsOnceInside)
{
    QImage blueRight = filled(colorOfHue(0));
    {
        QPainter painter(&blueRight);
        painter.fillRect(QRect(512, 0, 512, 1024), colorOfHue(2.0 / 3));
    }
    ChromaStage stage(greenOn);
    stage.send(eyedropperBeganReducer(QPointF(-0.2, 0.5), [blueRight] { return std::optional(blueRight); }));
    EXPECT_EQ(stage.color(), greenOn.color);
    EXPECT_TRUE(stage.store.model().hasScratch());
    stage.send(eyedropperChangedReducer(QPointF(-0.1, 0.5)));
    EXPECT_EQ(stage.color(), greenOn.color);
    stage.send(eyedropperChangedReducer(QPointF(0.8, 0.5)));
    EXPECT_NEAR(common::hsba(stage.color()).hue, 2.0 / 3, 1e-4);
    // A move off the picture keeps the last colour.
    stage.send(eyedropperChangedReducer(QPointF(1.2, 0.5)));
    EXPECT_NEAR(common::hsba(stage.color()).hue, 2.0 / 3, 1e-4);
    stage.send(eyedropperEndedReducer());
    EXPECT_EQ(stage.undoStack->cidx(), 1);
}

TEST(ChromaModelTest, SwitchAndUndoAtTheEnds)
{
    ChromaStage stage({ colorOfHue(0.6), false, 0.25F });
    // Nothing to undo right after the start.
    stage.undo();
    EXPECT_EQ(stage.published.size(), 1U);
    stage.send(enabledReducer(true));
    EXPECT_TRUE(stage.store.model().state.enabled);
    EXPECT_EQ(stage.published.back().action.kind(), ChromaAction::Kind::chromaEnabled);
    EXPECT_EQ(stage.undoStack->cidx(), 1);
    stage.undo(ComposedElementToolUndoOperation::redo);
    EXPECT_EQ(stage.published.size(), 2U);
    // The switch keeps colour and threshold.
    const auto filter = chromaFilter(stage.store.model().state);
    ASSERT_TRUE(filter);
    EXPECT_FLOAT_EQ(filter->threshold(), 0.25F);
    EXPECT_EQ(filter->chromaColor(), colorOfHue(0.6));
}

} // namespace
} // namespace composer_tools
