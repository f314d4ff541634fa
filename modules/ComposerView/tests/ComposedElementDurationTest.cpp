#include "TimelineFixtures.hpp"

#include <ComposerView/ComposedElementDurationViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/DocumentEdits.hpp>

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/settings/UserDefaults.hpp>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

namespace composer_view_test {
namespace {

using composer_view::ComposedElementDurationViewController;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::ComposerViewModel;

TEST(ComposedElementDurationTest, TextsAndOpeningIndex)
{
    const std::vector<std::pair<std::int64_t, QString>> texts { { 1, "1 second" }, { 2, "2 seconds" },
        { 30, "30 seconds" }, { 60, "1 minute" }, { 120, "2 minutes" }, { 3600, "60 minutes" } };
    for (const auto& [seconds, text] : texts) {
        EXPECT_EQ(ComposedElementDurationViewController::durationText(seconds), text);
    }
    struct Case {
        std::int64_t ticks;
        std::size_t index;
    };
    // 7 s is not in the table; 90 ticks are 1 whole second.
    for (const auto& c : std::vector<Case> { { 420, 4 }, { 90, 0 }, { 600, 5 }, { 216000, 18 }, { 0, 4 } }) {
        EXPECT_EQ(ComposedElementDurationViewController::openingIndex(c.ticks), c.index) << c.ticks;
    }
}

std::int64_t durationOf(const model::CompositionDocument& document, const QUuid& id)
{
    for (const auto& layer : document.composition.composedElements) {
        if (layer.id == id) {
            return layer.duration();
        }
    }
    return -1;
}

std::int64_t startOf(const model::CompositionDocument& document, const QUuid& id)
{
    for (const auto& layer : document.composition.composedElements) {
        if (layer.id == id) {
            return layer.startTick;
        }
    }
    return -1;
}

// The panel over an editor-like screen, its actions going into the editor's view model.
class DurationPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        parent = std::make_shared<platform::ui::ViewController>();
        parent->view()->resize(600, 400);
        toolbar = new QWidget(parent->view());
        toolbar->setGeometry(0, 350, 600, 50);
        parent->view()->show();
        panel = std::make_shared<ComposedElementDurationViewController>(&settings);
        viewModel = ComposerViewModel::create(composer_view_model::mainViewModelLabel,
            ComposerState { document, ComposerStateMutation::stateInitialized, {}, {} }, panel->stateObservables(),
            composer_view_model::ViewModelEnvironment {
                composer_view_model::mainQueueClock(), [](const model::CompositionDocument&) {} });
    }

    void open()
    {
        panel->show(*viewModel->document().selectedComposedElement, *parent, toolbar,
            platform::ui::XAxisAnchor { toolbar },
            platform::ui::YAxisAnchor { toolbar, platform::ui::YAxisAnchor::Edge::top });
    }

    // One slider touch through the slider's own reports: down at the first value, moved through the rest.
    void drag(const std::vector<float>& values)
    {
        auto* slider = panel->durationLabeledSlider().slider();
        slider->setCurrentValue(values.front());
        emit slider->touchBegan(values.front());
        for (std::size_t i = 1; i < values.size(); ++i) {
            slider->setCurrentValue(values[i]);
            emit slider->userValueChanged(values[i]);
        }
        emit slider->touchEnded(values.back());
    }

    QTemporaryDir directory;
    platform::settings::UserDefaults defaults { directory.filePath("defaults.ini") };
    app_settings::AppSettings settings { defaults, std::nullopt };
    // The selected layer lasts 10 s and was trimmed; two row-mates follow it, another row holds one more.
    model::ComposedElement layer = timelineLayer(0, 0, { 0, 600 }, std::nullopt, 30);
    model::ComposedElement next = timelineLayer(0, 700, { 0, 120 });
    model::ComposedElement last = timelineLayer(0, 900, { 0, 120 });
    model::ComposedElement above = timelineLayer(1, 0, { 0, 120 });
    model::CompositionDocument document = timelineDocument({ layer, next, last, above });
    std::shared_ptr<platform::ui::ViewController> parent;
    QWidget* toolbar = nullptr;
    std::shared_ptr<ComposedElementDurationViewController> panel;
    std::shared_ptr<ComposerViewModel> viewModel;
};

TEST_F(DurationPanelTest, OpensAtTheLayerDurationAndStoresTheKindDefaultOnClose)
{
    open();
    EXPECT_EQ(panel->sliderIndex(), 5u);
    EXPECT_EQ(panel->durationLabeledSlider().valueLabel()->text(), "10 seconds");
    EXPECT_EQ(panel->durationLabeledSlider().titleLabel()->text(), "Duration:");
    ASSERT_NE(panel->touchReportingView(), nullptr);
    panel->hide();
    EXPECT_EQ(panel->touchReportingView(), nullptr);
    EXPECT_EQ(settings.defaultDuration(model::ComposableElementType::imageElement), 10);
    EXPECT_EQ(viewModel->document(), document) << "closing changes nothing";
}

TEST_F(DurationPanelTest, DragRetimesFromTheTouchDownDocumentAsOneUndoStep)
{
    open();
    const auto index0 = viewModel->undoManager().currentIndex();
    // 5 s, then 60 s (pushing both row-mates), then 5 s again: they are back where they were.
    drag({ 5, 4, 9, 4 });
    const auto result = viewModel->document();
    EXPECT_EQ(viewModel->state().lastMutation, ComposerStateMutation::composedElementOpEnded);
    EXPECT_FALSE(viewModel->state().hasScratchState());
    EXPECT_EQ(durationOf(result, layer.id), 300);
    EXPECT_EQ(result.selectedComposedElement->trimTick, 0) << "any change resets the trim";
    EXPECT_EQ(startOf(result, next.id), 700);
    EXPECT_EQ(startOf(result, last.id), 900);
    EXPECT_EQ(viewModel->undoManager().currentIndex(), index0 + 1);

    drag({ 4, 9 });
    EXPECT_EQ(durationOf(viewModel->document(), layer.id), 3600);
    EXPECT_EQ(startOf(viewModel->document(), next.id), 3600) << "pushed to the new end";
    EXPECT_EQ(startOf(viewModel->document(), last.id), 3720) << "pushed on by the one before";
    EXPECT_EQ(startOf(viewModel->document(), above.id), 0);

    drag({ 9, 18 });
    EXPECT_EQ(durationOf(viewModel->document(), layer.id), 216000);
    EXPECT_EQ(panel->durationLabeledSlider().valueText(18), "60 minutes");
    viewModel->undoSubject().onNext(composer_view_model::UndoOperation::undo);
    EXPECT_EQ(durationOf(viewModel->document(), layer.id), 3600);
}

TEST_F(DurationPanelTest, UnchangedDragEndsProvisionalAndLeavesTheHistory)
{
    open();
    const auto index0 = viewModel->undoManager().currentIndex();
    std::vector<ComposerStateMutation> published;
    const auto subscription = viewModel->stateObservable().subscribe(
        [&](const ComposerState& state) { published.push_back(state.lastMutation); });
    drag({ 5 });
    subscription.dispose();
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back(), ComposerStateMutation::provisional);
    EXPECT_EQ(viewModel->document(), document);
    EXPECT_EQ(viewModel->undoManager().currentIndex(), index0);
}

TEST_F(DurationPanelTest, MinusAndPlusAreOneChangeEachAndStopAtTheEnds)
{
    open();
    auto& slider = panel->durationLabeledSlider();
    slider.decrementButton()->click();
    EXPECT_EQ(panel->sliderIndex(), 4u);
    EXPECT_EQ(durationOf(viewModel->document(), layer.id), 300);
    EXPECT_EQ(viewModel->state().lastMutation, ComposerStateMutation::composedElementTrimmed);

    slider.setValue(0);
    const auto before = viewModel->document();
    slider.decrementButton()->click();
    EXPECT_EQ(panel->sliderIndex(), 0u);
    EXPECT_EQ(viewModel->document(), before) << "nothing below 1 second";

    slider.setValue(18);
    slider.incrementButton()->click();
    EXPECT_EQ(panel->sliderIndex(), 18u);
    EXPECT_EQ(viewModel->document(), before) << "nothing above 60 minutes";

    // The focused slider's arrow keys step the same way.
    slider.setValue(5);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(slider.slider(), &left);
    EXPECT_EQ(panel->sliderIndex(), 4u);
    EXPECT_EQ(durationOf(viewModel->document(), layer.id), 300);
}

TEST_F(DurationPanelTest, AnotherSelectionClosesThePanelAndItsActionsStop)
{
    open();
    auto selecting = worker::selectingComposedElement(viewModel->document(), above.id);
    panel->documentChanged(selecting);
    EXPECT_EQ(panel->touchReportingView(), nullptr);
    EXPECT_EQ(settings.defaultDuration(model::ComposableElementType::imageElement), 10);
    // Actions of a closed panel change nothing, whatever is selected.
    drag({ 5, 9 });
    EXPECT_EQ(viewModel->document(), document);
}

// Every way of closing takes the panel's own hide, which stores the kind's default; a click on the panel itself
// leaves it open.
TEST_F(DurationPanelTest, EscapeAnOutsideTouchAndASwipeDownClose)
{
    const std::vector<std::pair<const char*, std::function<void()>>> closings {
        { "Escape",
            [&] {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(panel->view(), &escape);
            } },
        { "a touch outside", [&] { QTest::mouseClick(parent->view(), Qt::LeftButton, {}, QPoint(20, 20)); } },
        { "a swipe down",
            [&] {
                QWidget* shown = panel->view();
                QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(30, 10));
                QTest::mouseMove(shown, QPoint(30, 40));
                QTest::mouseMove(shown, QPoint(30, 70));
                QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(30, 70));
            } },
    };
    for (const auto& [name, close] : closings) {
        platform::async::MainQueue::runUntil(
            [&] { return panel->view()->parentWidget() == nullptr; }, std::chrono::seconds(20));
        settings.setDefaultDuration(1, model::ComposableElementType::imageElement);
        open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->view(), 20000)) << name;
        QTest::mouseClick(panel->view(), Qt::LeftButton, {}, QPoint(30, 10));
        ASSERT_NE(panel->touchReportingView(), nullptr) << name;
        close();
        EXPECT_EQ(panel->touchReportingView(), nullptr) << name;
        EXPECT_EQ(settings.defaultDuration(model::ComposableElementType::imageElement), 10) << name;
    }
}

TEST_F(DurationPanelTest, Screenshots)
{
    std::vector<std::shared_ptr<ComposedElementDurationViewController>> panels;
    platform::ui::testing::writeScreenshots(
        "composer-duration-panel",
        [&](QWidget& window) {
            auto shown = std::make_shared<ComposedElementDurationViewController>(&settings);
            shown->durationLabeledSlider().setValue(9);
            window.setPalette(QPalette(QColor(90, 110, 130)));
            shown->view()->setParent(&window);
            shown->view()->setGeometry(10, 10, 212, 70);
            panels.push_back(shown);
            return shown->view();
        },
        QSize(232, 90),
        [&panels](const QImage& image, platform::ui::Appearance) {
            using platform::ui::testing::placedInWindow;
            const composer_view::DurationLabeledSlider& slider = panels.back()->durationLabeledSlider();
            EXPECT_EQ(slider.valueLabel()->text(), slider.valueText(9));
            EXPECT_FALSE(slider.valueLabel()->text().isEmpty());
            // Title and value above the slider, the step buttons either side of it, all inside the panel.
            const QRect panel(10, 10, 212, 70);
            const QRect bar = placedInWindow(*slider.slider());
            for (const QWidget* part :
                { static_cast<const QWidget*>(slider.titleLabel()), static_cast<const QWidget*>(slider.valueLabel()),
                    static_cast<const QWidget*>(slider.slider()), static_cast<const QWidget*>(slider.decrementButton()),
                    static_cast<const QWidget*>(slider.incrementButton()) }) {
                EXPECT_TRUE(part->isVisible());
                EXPECT_TRUE(panel.contains(placedInWindow(*part))) << placedInWindow(*part).x();
            }
            EXPECT_LE(placedInWindow(*slider.titleLabel()).bottom(), bar.top());
            EXPECT_LT(placedInWindow(*slider.titleLabel()).left(), placedInWindow(*slider.valueLabel()).left());
            EXPECT_LE(placedInWindow(*slider.decrementButton()).right(), bar.left());
            EXPECT_GE(placedInWindow(*slider.incrementButton()).left(), bar.right());
            EXPECT_TRUE(image.rect().contains(panel));
        });
}

} // namespace
} // namespace composer_view_test
