#include <AnimatedTransitioning/AnimatedTransitionSequence.hpp>

#include <Model/ImageElement.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NavigationController.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using animated_transitioning::AnimatedTransitioningElement;
using animated_transitioning::AnimatedTransitionSequence;

using CallLog = std::vector<std::string>;

std::string elementText(const std::optional<model::ComposableElementWrapper>& element)
{
    return element ? element->id().toString().toStdString() : "nil";
}

class FakeEditor final : public platform::ui::ViewController,
                         public animated_transitioning::AnimatedTransitioningSource {
public:
    explicit FakeEditor(CallLog& log)
        : log_(log)
    {
    }
    QTransform animatedTransitioningTransform() const override
    {
        log_.push_back("source transform");
        return QTransform::fromTranslate(1, 2);
    }
    void animatedTransitioningWillBegin(
        bool isPresenting, const std::optional<model::ComposableElementWrapper>& element) override
    {
        log_.push_back("source will-begin " + std::to_string(isPresenting) + " " + elementText(element));
    }
    void animatedTransitioningDidEnd(
        bool isPresenting, bool isNewAsset, const std::optional<model::ComposableElementWrapper>& element) override
    {
        log_.push_back("source did-end " + std::to_string(isPresenting) + " " + std::to_string(isNewAsset) + " "
            + elementText(element));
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
    bool isNewAsset() const override
    {
        log_.push_back("target isNewAsset");
        return true;
    }
    QTransform animatedTransitioningTransform() const override
    {
        log_.push_back("target transform");
        return QTransform::fromScale(2, 2);
    }
    std::optional<AnimatedTransitioningElement> animatedTransitioningElement() const override
    {
        log_.push_back("target element");
        return element_;
    }
    void animatedTransitioningWillBegin(bool isPresenting) override
    {
        log_.push_back("target will-begin " + std::to_string(isPresenting));
    }
    void animatedTransitioningDidEnd(bool isPresenting) override
    {
        log_.push_back("target did-end " + std::to_string(isPresenting));
    }

private:
    CallLog& log_;
    std::optional<AnimatedTransitioningElement> element_;
};

class AnimatedTransitionSequenceTest : public ::testing::Test {
protected:
    model::ImageElement image { QUuid::createUuid(), QRectF(0, 0, 16, 9) };
    std::string imageId = image.id().toString().toStdString();
    CallLog log;
};

TEST_F(AnimatedTransitionSequenceTest, PresentingReadsThenBeginsAfterTheFirstDrawAndEndsSourceFirst)
{
    auto editor = std::make_shared<FakeEditor>(log);
    platform::ui::NavigationController navigation(editor);
    FakeTool tool(log, AnimatedTransitioningElement::composableElement(image));

    auto sequence = AnimatedTransitionSequence::make(true, &navigation, &tool);
    ASSERT_TRUE(sequence);
    const auto placement = sequence->readPlacement();
    EXPECT_EQ(placement.sourceTransform, QTransform::fromTranslate(1, 2));
    EXPECT_EQ(placement.targetTransform, QTransform::fromScale(2, 2));
    ASSERT_TRUE(placement.element);
    EXPECT_EQ(sequence->progress(0.1), 0.25);
    EXPECT_EQ(sequence->progress(1.0), 1.0);

    sequence->firstFrameDrawn(true);
    EXPECT_EQ(log.size(), 3U) << "the will-begin calls wait for the transition view's frame";
    sequence->firstFrameDrawn(true);
    platform::async::MainQueue::drain();
    CallLog steps;
    sequence->finish([&steps] { steps.push_back("remove target"); }, [&steps] { steps.push_back("wait"); },
        [&steps] { steps.push_back("complete"); }, [&steps] { steps.push_back("remove view"); });

    EXPECT_EQ(log,
        (CallLog { "source transform", "target transform", "target element", "source will-begin 1 " + imageId,
            "target will-begin 1", "target isNewAsset", "source did-end 1 1 " + imageId, "target did-end 1" }));
    EXPECT_EQ(steps, (CallLog { "wait", "complete", "remove view" }));
}

TEST_F(AnimatedTransitionSequenceTest, DismissingWithoutAnElementBeginsInTheFirstFrameAndOnlyFades)
{
    auto editor = std::make_shared<FakeEditor>(log);
    platform::ui::NavigationController navigation(editor);
    FakeTool tool(log, std::nullopt);

    auto sequence = AnimatedTransitionSequence::make(false, &tool, &navigation);
    ASSERT_TRUE(sequence);
    EXPECT_FALSE(sequence->readPlacement().element);
    EXPECT_EQ(sequence->progress(0.1), 0.75);
    sequence->firstFrameDrawn(false);
    EXPECT_EQ(log.back(), "target will-begin 0");
    EXPECT_EQ(log[3], "source will-begin 0 nil");
    CallLog steps;
    sequence->finish([&steps] { steps.push_back("remove target"); }, {}, {}, {});
    EXPECT_EQ(steps, CallLog { "remove target" });
    EXPECT_EQ(log.back(), "target did-end 0");
}

TEST_F(AnimatedTransitionSequenceTest, SidesThatDoNotConformGetNoCalls)
{
    auto editor = std::make_shared<FakeEditor>(log);
    platform::ui::NavigationController navigation(editor);
    auto plainEditor = std::make_shared<platform::ui::ViewController>();
    platform::ui::NavigationController plainNavigation(plainEditor);
    FakeTool tool(log,
        AnimatedTransitioningElement::composedElement(model::ComposedElement(1, std::nullopt, std::nullopt, image,
            QUuid::createUuid(), false, 0, nullptr, nullptr, nullptr, 0, std::nullopt, 0, nullptr)));
    platform::ui::ViewController plainTool;

    EXPECT_FALSE(AnimatedTransitionSequence::make(true, &plainNavigation, &tool));
    EXPECT_FALSE(AnimatedTransitionSequence::make(true, &navigation, &plainTool));
    EXPECT_FALSE(AnimatedTransitionSequence::make(true, editor.get(), &tool)) << "the source is the navigation's top";
    EXPECT_FALSE(AnimatedTransitionSequence::make(true, &navigation, nullptr));
    EXPECT_TRUE(log.empty());

    // A layer flies as its element.
    auto sequence = AnimatedTransitionSequence::make(true, &navigation, &tool);
    ASSERT_TRUE(sequence);
    (void)sequence->readPlacement();
    sequence->firstFrameDrawn(false);
    EXPECT_EQ(log[3], "source will-begin 1 " + imageId);
}

} // namespace
