#include "TransitionFixtures.hpp"

#include <AnimatedTransitioning/ComposerAnimatedTransitioning.hpp>
#include "ComposerAnimatedTransitioningView.hpp"

#include <DisplayLink/DisplayLinkRunner.hpp>
#include <MetalGlobals/DisplayLink.hpp>
#include <Model/ImageElement.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using animated_transitioning::AnimatedTransitioningElement;
using animated_transitioning::ComposerAnimatedTransitioning;
using animated_transitioning::ComposerAnimatedTransitioningView;
using CallLog = std::vector<std::string>;
using namespace std::chrono_literals;

// Frames fired by the test at the times it chooses.
class FakeDisplayLink final : public metal_globals::DisplayLink {
public:
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int framesPerSecond) override { framesPerSecond_ = framesPerSecond; }
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void invalidate() override
    {
        invalidated_ = true;
        paused_ = true;
    }
    double targetTimestamp() const override { return target_; }
    bool fire(double target)
    {
        if (paused_ || invalidated_ || !callback_) {
            return false;
        }
        target_ = target;
        const Callback callback = callback_;
        callback(*this);
        return true;
    }
    int framesPerSecond_ = 0;

private:
    Callback callback_;
    double target_ = 0;
    bool paused_ = true;
    bool invalidated_ = false;
};

class FakeEditor final : public platform::ui::ViewController,
                         public animated_transitioning::AnimatedTransitioningSource {
public:
    explicit FakeEditor(CallLog& log)
        : log_(log)
    {
    }
    QTransform animatedTransitioningTransform() const override { return QTransform::fromTranslate(20, 30); }
    void animatedTransitioningWillBegin(bool isPresenting, const std::optional<model::ComposableElementWrapper>& element) override
    {
        log_.push_back(std::string("source will-begin ") + (isPresenting ? "presenting" : "dismissing")
            + (element ? "" : " nil"));
    }
    void animatedTransitioningDidEnd(
        bool isPresenting, bool, const std::optional<model::ComposableElementWrapper>&) override
    {
        log_.push_back(std::string("source did-end ") + (isPresenting ? "presenting" : "dismissing"));
    }

private:
    CallLog& log_;
};

class FakeTool final : public platform::ui::ViewController, public animated_transitioning::AnimatedTransitioningTarget {
public:
    FakeTool(CallLog& log, std::optional<AnimatedTransitioningElement> element)
        : log_(log)
        , element_(std::move(element))
    {
    }
    bool isNewAsset() const override { return false; }
    QTransform animatedTransitioningTransform() const override
    {
        return QTransform::fromScale(2, 2) * QTransform::fromTranslate(200, 100);
    }
    std::optional<AnimatedTransitioningElement> animatedTransitioningElement() const override { return element_; }
    void animatedTransitioningWillBegin(bool isPresenting) override
    {
        log_.push_back(std::string("target will-begin ") + (isPresenting ? "presenting" : "dismissing"));
    }
    void animatedTransitioningDidEnd(bool isPresenting) override
    {
        log_.push_back(std::string("target did-end ") + (isPresenting ? "presenting" : "dismissing"));
    }

private:
    CallLog& log_;
    std::optional<AnimatedTransitioningElement> element_;
};

class FakeContext final : public platform::ui::TransitionContext {
public:
    FakeContext(QWidget* container, platform::ui::ViewController* from, platform::ui::ViewController* to, CallLog& log)
        : container_(container)
        , from_(from)
        , to_(to)
        , log_(log)
    {
    }
    QWidget* containerView() const override { return container_; }
    platform::ui::ViewController* fromViewController() const override { return from_; }
    platform::ui::ViewController* toViewController() const override { return to_; }
    QRect finalFrame(const platform::ui::ViewController&) const override { return container_->rect(); }
    bool isAnimated() const override { return true; }
    void completeTransition(bool completed) override
    {
        log_.push_back(completed ? "completed" : "cancelled");
    }

private:
    QWidget* container_;
    platform::ui::ViewController* from_;
    platform::ui::ViewController* to_;
    CallLog& log_;
};

// The editor in its navigation, a tool screen, both views in one container, and the animator on a fake link.
struct Stage {
    CallLog log;
    QWidget container;
    std::shared_ptr<FakeEditor> editor = std::make_shared<FakeEditor>(log);
    platform::ui::NavigationController navigation { editor };
    FakeTool tool;
    FakeDisplayLink* link = nullptr;
    std::unique_ptr<ComposerAnimatedTransitioning> animator;
    std::unique_ptr<FakeContext> context;
    // The runner's frame times are the link's target time carried over to the host clock, one frame earlier.
    double linkToHost = display_link::rendererToHostOffset();
    static constexpr double start = 1000;

    Stage(bool isPresenting, std::optional<AnimatedTransitioningElement> element)
        : tool(log, std::move(element))
    {
        container.resize(400, 300);
        navigation.view()->setParent(&container);
        navigation.view()->setGeometry(container.rect());
        tool.view()->setParent(&container);
        tool.view()->setGeometry(container.rect());
        container.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&container, 20000));
        auto fake = std::make_unique<FakeDisplayLink>();
        link = fake.get();
        animator = std::make_unique<ComposerAnimatedTransitioning>(isPresenting,
            std::make_unique<display_link::DisplayLinkRunner>(60, std::move(fake)), [] { return start; });
        if (isPresenting) {
            context = std::make_unique<FakeContext>(&container, &navigation, &tool, log);
        } else {
            context = std::make_unique<FakeContext>(&container, &tool, &navigation, log);
        }
    }

    // A frame shown `elapsed` seconds after the start.
    // Carried to the renderer's clock and back, a time can come out picoseconds short; a nanosecond more keeps a
    // frame asked for at a run's end at its end.
    bool frameAt(double elapsed) { return link->fire(start + elapsed + 1e-9 - linkToHost + 1.0 / 60); }

    double toolAlpha() const
    {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(const_cast<FakeTool&>(tool).view()->graphicsEffect());
        return effect != nullptr ? effect->opacity() : 1.0;
    }
    ComposerAnimatedTransitioningView* flyingView() const
    {
        return container.findChild<ComposerAnimatedTransitioningView*>();
    }
    void turn()
    {
        platform::async::MainQueue::drain();
        QApplication::processEvents();
        platform::async::MainQueue::drain();
    }
};

model::ComposableElementWrapper imageElement() { return model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 40, 40)); }

TEST(ComposerAnimatedTransitioningTest, RunsForFourTenthsOnItsOwnSixtyFramesLink)
{
    Stage stage(true, std::nullopt);
    EXPECT_TRUE(stage.animator->isPresenting());
    EXPECT_EQ(stage.link->framesPerSecond_, 60);
    EXPECT_EQ(stage.animator->transitionDuration(*stage.context), 400ms);
}

TEST(ComposerAnimatedTransitioningTest, WithoutAnElementBeginsInTheFirstFrameAndOnlyFades)
{
    Stage stage(true, std::nullopt);
    stage.animator->animateTransition(*stage.context);
    EXPECT_EQ(stage.toolAlpha(), 0.0) << "the tool screen starts invisible";
    ASSERT_TRUE(stage.frameAt(0.1));
    EXPECT_EQ(stage.log, (CallLog { "source will-begin presenting nil", "target will-begin presenting" }))
        << "no view to wait for: at once, in the frame";
    EXPECT_EQ(stage.flyingView(), nullptr);
    EXPECT_NEAR(stage.toolAlpha(), 0.25, 1e-3);
    ASSERT_TRUE(stage.frameAt(0.3));
    EXPECT_NEAR(stage.toolAlpha(), 0.75, 1e-3);
    ASSERT_TRUE(stage.frameAt(0.45));
    EXPECT_FALSE(stage.frameAt(0.5)) << "the run is over after the last frame";
    stage.turn();
    EXPECT_EQ(stage.log,
        (CallLog { "source will-begin presenting nil", "target will-begin presenting", "source did-end presenting",
            "target did-end presenting", "completed" }));
    EXPECT_EQ(stage.toolAlpha(), 1.0);
}

TEST(ComposerAnimatedTransitioningTest, FlyingElementHandsOverAfterItsFirstFrameAndIsRemovedAfterCompletion)
{
    Stage stage(true, AnimatedTransitioningElement::composedElement(transition_test::colourLayer(Qt::red)));
    stage.animator->animateTransition(*stage.context);
    ComposerAnimatedTransitioningView* view = stage.flyingView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), stage.container.rect());
    const std::uint64_t before = view->rendererId();
    ASSERT_TRUE(stage.frameAt(0.0));
    EXPECT_EQ(view->rendererId(), before + 1) << "the first frame is always drawn";
    EXPECT_TRUE(stage.log.empty()) << "the will-begin calls wait for a turn of the main queue";
    stage.turn();
    EXPECT_EQ(stage.log, (CallLog { "source will-begin presenting", "target will-begin presenting" }));
    ASSERT_TRUE(stage.frameAt(0.2));
    EXPECT_EQ(view->rendererId(), before + 2);
    EXPECT_FALSE(stage.frameAt(0.4) && stage.frameAt(0.41));
    EXPECT_NE(stage.flyingView(), nullptr) << "until the completion has run";
    stage.turn();
    EXPECT_EQ(stage.log.back(), "completed");
    EXPECT_EQ(stage.flyingView(), nullptr);
}

TEST(ComposerAnimatedTransitioningTest, ProgressOfEarlyAndLateFramesByDirection)
{
    const struct {
        bool isPresenting;
        double elapsed;
        double alpha;
        bool goesOn;
    } cases[] = {
        { true, -0.05, 0, true }, // a frame stamped before the start draws the start
        { false, -0.05, 1, true },
        { true, 0.2, 0.5, true },
        { false, 0.1, 0.75, true },
        { true, 0.7, 1, false }, // a first frame after the whole duration draws the end and ends the run
        { false, 0.7, 0, false },
    };
    for (const auto& each : cases) {
        Stage stage(each.isPresenting, std::nullopt);
        stage.animator->animateTransition(*stage.context);
        ASSERT_TRUE(stage.frameAt(each.elapsed));
        EXPECT_NEAR(stage.toolAlpha(), each.alpha, 1e-3) << each.isPresenting << " " << each.elapsed;
        EXPECT_EQ(stage.animator->displayLinkRunner().isRunning(), each.goesOn);
    }
}

TEST(ComposerAnimatedTransitioningTest, WithAFlyingElementTheToolScreenFadesAsAPictureInTheFlyingView)
{
    Stage stage(false, AnimatedTransitioningElement::composedElement(transition_test::colourLayer(Qt::red)));
    QWidget* toolView = stage.tool.view();
    QPalette palette = toolView->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    toolView->setPalette(palette);
    toolView->setAutoFillBackground(true);
    // Away from the element's path, which a side hides once the flight has begun.
    auto* copy = new QWidget(toolView);
    palette.setColor(QPalette::Window, Qt::green);
    copy->setPalette(palette);
    copy->setAutoFillBackground(true);
    copy->setGeometry(300, 200, 60, 60);
    copy->show();
    QApplication::processEvents();
    const auto pixel = [&](QPoint point) {
        ComposerAnimatedTransitioningView* view = stage.flyingView();
        return view->grabFramebuffer()
            .convertToFormat(QImage::Format_RGBA8888)
            .pixelColor((QPointF(point) * view->devicePixelRatio()).toPoint());
    };

    stage.animator->animateTransition(*stage.context);
    ASSERT_TRUE(stage.frameAt(0.0));
    EXPECT_EQ(stage.toolAlpha(), 0.0) << "the tool screen's own widgets draw nothing";
    EXPECT_GT(pixel({ 330, 230 }).green(), 200);
    EXPECT_GT(pixel({ 100, 250 }).blue(), 200);
    EXPECT_GT(pixel({ 100, 250 }).alpha(), 240) << "at full opacity when the dismissal starts";
    stage.turn();
    copy->hide();
    ASSERT_TRUE(stage.frameAt(0.2));
    const QColor hidden = pixel({ 330, 230 });
    EXPECT_LT(hidden.green(), 60) << "the picture is taken again without the hidden child";
    EXPECT_GT(hidden.blue(), 200);
    EXPECT_NEAR(pixel({ 100, 250 }).alpha(), 128, 10) << "halfway";
    EXPECT_EQ(stage.toolAlpha(), 0.0);
    EXPECT_FALSE(stage.frameAt(0.4) && stage.frameAt(0.41));
    stage.turn();
    EXPECT_EQ(stage.log.back(), "completed");
    EXPECT_EQ(toolView->graphicsEffect(), nullptr) << "the screen is left as it was, drawn live";
}

TEST(ComposerAnimatedTransitioningTest, LateFirstFrameStillBeginsBeforeItEnds)
{
    Stage stage(false, AnimatedTransitioningElement::composableElement(imageElement()));
    stage.animator->animateTransition(*stage.context);
    ASSERT_NE(stage.flyingView(), nullptr) << "a bare element flies on a layer made for it";
    ASSERT_TRUE(stage.frameAt(0.9));
    stage.turn();
    EXPECT_EQ(stage.log,
        (CallLog { "source will-begin dismissing", "target will-begin dismissing", "source did-end dismissing",
            "target did-end dismissing", "completed" }));
}

TEST(ComposerAnimatedTransitioningTest, DismissalHidesTheToolScreenOnlyAfterTheLastFrame)
{
    Stage stage(false, std::nullopt);
    stage.animator->animateTransition(*stage.context);
    ASSERT_TRUE(stage.frameAt(0.2));
    EXPECT_TRUE(stage.tool.view()->isVisible());
    EXPECT_TRUE(stage.navigation.view()->isVisible());
    ASSERT_TRUE(stage.frameAt(0.4));
    stage.turn();
    EXPECT_FALSE(stage.tool.view()->isVisible());
    EXPECT_TRUE(stage.navigation.view()->isVisible()) << "the editor is never touched";
    EXPECT_EQ(stage.log.back(), "completed");
}

TEST(ComposerAnimatedTransitioningTest, SidesOutsideTheContractCompleteAtOnceWithoutCalls)
{
    CallLog log;
    QWidget container;
    auto plainEditor = std::make_shared<platform::ui::ViewController>();
    platform::ui::NavigationController plainNavigation(plainEditor);
    auto editor = std::make_shared<FakeEditor>(log);
    platform::ui::NavigationController navigation(editor);
    FakeTool tool(log, std::nullopt);
    platform::ui::ViewController plainTool;
    const struct {
        const char* name;
        bool isPresenting;
        platform::ui::ViewController* from;
        platform::ui::ViewController* to;
    } cases[] = {
        { "editor not a source", true, &plainNavigation, &tool },
        { "tool not a target", true, &navigation, &plainTool },
        { "editor outside a navigation", true, editor.get(), &tool },
        { "no tool", false, nullptr, &navigation },
    };
    for (const auto& each : cases) {
        CallLog steps;
        FakeContext context(&container, each.from, each.to, steps);
        ComposerAnimatedTransitioning animator(each.isPresenting);
        animator.animateTransition(context);
        EXPECT_EQ(steps, CallLog { "completed" }) << each.name;
        EXPECT_FALSE(animator.displayLinkRunner().isRunning()) << each.name;
    }
    EXPECT_TRUE(log.empty());
}

} // namespace
