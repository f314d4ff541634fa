// The simple style's timeline in a low window, expanded and collapsed with the expand button as a user presses
// it: every frame of the animation, the other rows' add buttons fading with it.
#include "EditorStage.hpp"

#include <Common/Constants.hpp>

#include <QGraphicsOpacityEffect>

#include <chrono>

namespace {

using composer_view::ComposerViewController;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;

constexpr double compact = common::Constants::timelineCompactHeight;
constexpr double expanded = common::Constants::timelineExpandedHeight;
// The expansion's and the collapse's length.
constexpr std::chrono::milliseconds animationDuration { 250 };

double alphaOf(const QWidget& view)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view.graphicsEffect());
    return effect != nullptr ? effect->opacity() : 1;
}

// What one published state shows: the timeline's height and, per row, whether its add button shows and how opaque.
struct Frame {
    double height = 0;
    std::vector<bool> shown;
    std::vector<double> alphas;
    std::chrono::steady_clock::time_point publishedAt;
};

enum class Gesture { tap, press, release, releaseDuringExpansion };

void perform(Gesture gesture, ComposerViewController& editor)
{
    platform::ui::Button* expand = editor.expandButton();
    switch (gesture) {
    case Gesture::tap:
        QTest::mouseClick(expand, Qt::LeftButton);
        break;
    case Gesture::press:
        QTest::mousePress(expand, Qt::LeftButton);
        break;
    case Gesture::release:
        QTest::mouseRelease(expand, Qt::LeftButton);
        break;
    case Gesture::releaseDuringExpansion:
        QTest::mousePress(expand, Qt::LeftButton);
        // Past 120 points the press has lasted longer than a tap (the height follows the time since the press).
        EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return editor.metrics().timelineHeight >= 120;
        }, std::chrono::seconds(20)));
        QTest::mouseRelease(expand, Qt::LeftButton);
        break;
    }
}

TEST(TimelineExpansionTest, FramesOfExpandingAndCollapsingFadeTheOtherRowsButtons)
{
    GeneratedProject project;
    const composer_view_test::ScopedComposerUIStyle simpleStyle(model::ComposerUIStyle::simple);
    {
        auto document = project.document;
        document.maxLayerCount = 3;
        document.selectedLayerIndex = 1;
        // Three rows, so none lies past the expanded timeline.
        std::erase_if(document.composition.composedElements,
            [](const model::ComposedElement& layer) { return layer.layerIndex > 2; });
        // Low enough to be vertically compact: the expand button shows and the timeline starts collapsed.
        EditorStage stage(document, { 1024, 400 });
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        const auto& buttons = editor.simpleAddButtons();
        std::vector<Frame> frames;
        editor.viewModel()->stateObservable()
            .subscribe([&](const ComposerState&) {
                Frame frame { editor.metrics().timelineHeight, {}, {}, std::chrono::steady_clock::now() };
                for (const auto& button : buttons) {
                    frame.shown.push_back(!button->isHidden());
                    frame.alphas.push_back(alphaOf(*button));
                }
                frames.push_back(frame);
            })
            .disposed(stage.bag);
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return !editor.viewModel()->isAnimating && editor.metrics().timelineHeight == compact;
        }, std::chrono::seconds(10)));

        const struct {
            const char* name;
            Gesture gesture;
            double end;
            bool latched;
        } steps[] = {
            { "a tap expands and latches", Gesture::tap, expanded, true },
            { "the next tap collapses", Gesture::tap, compact, false },
            { "a held press expands", Gesture::press, expanded, true },
            { "its release collapses", Gesture::release, compact, false },
            { "a release during the expansion collapses from where it stands", Gesture::releaseDuringExpansion,
                compact, false },
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            frames.clear();
            perform(step.gesture, editor);
            // The animation started before this: its frames came at least this long after its start.
            const auto performed = std::chrono::steady_clock::now();
            // Where this step's animation starts: frames before a release belong to the press.
            const double from = editor.metrics().timelineHeight;
            const std::size_t firstFrame = frames.size();
            // Until the buttons stand as the animation's end leaves them.
            ASSERT_TRUE(platform::async::MainQueue::runUntil([&] {
                QApplication::processEvents();
                return editor.metrics().timelineHeight == step.end && !buttons[0]->isHidden() == step.latched
                    && alphaOf(*buttons[0]) == 1 && !buttons[2]->isHidden() == step.latched
                    && alphaOf(*buttons[2]) == 1;
            }, std::chrono::seconds(20)));
            QTest::qWait(50);
            ASSERT_GT(frames.size(), firstFrame);
            // A loaded machine may run the first frame after the whole animation's time: then only its end shows.
            if (frames[firstFrame].publishedAt - performed < animationDuration) {
                ASSERT_GT(frames.size(), firstFrame + 1) << "the height animates";
            }

            for (std::size_t index = firstFrame; index < frames.size(); ++index) {
                const Frame& frame = frames[index];
                const Frame& before = index == firstFrame ? Frame { from, {}, {}, {} } : frames[index - 1];
                EXPECT_GE(frame.height, compact);
                EXPECT_LE(frame.height, expanded);
                if (step.end == expanded) {
                    EXPECT_GE(frame.height, before.height) << "frame " << index;
                } else {
                    EXPECT_LE(frame.height, before.height) << "frame " << index;
                }
                EXPECT_TRUE(frame.shown[1] && frame.alphas[1] == 1) << "the selected row's button stays as it is";
                if (frame.height > compact && frame.height < expanded) {
                    for (const std::size_t row : { std::size_t { 0 }, std::size_t { 2 } }) {
                        EXPECT_TRUE(frame.shown[row]) << "row " << row << " fades while the timeline moves, frame "
                                                      << index;
                        if (from == compact || from == expanded) {
                            EXPECT_NEAR(frame.alphas[row], (frame.height - compact) / (expanded - compact), 0.02)
                                << "row " << row << " is as opaque as the timeline is open, frame " << index;
                        }
                    }
                }
            }
            // The last state comes after the animation's end: the other rows' buttons shown or hidden, opaque.
            const Frame& last = frames.back();
            EXPECT_EQ(last.height, step.end);
            EXPECT_EQ(last.shown, (std::vector<bool> { step.latched, true, step.latched }));
            EXPECT_EQ(last.alphas, (std::vector<double> { 1, 1, 1 }));
            EXPECT_EQ(editor.expandButton()->isSelected(), step.latched);
            EXPECT_EQ(editor.timelineContainerView()->height(), static_cast<int>(step.end));
        }
    }
}

} // namespace
