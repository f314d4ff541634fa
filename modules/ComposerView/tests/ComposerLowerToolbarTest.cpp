#include "ComposerFixtures.hpp"

#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/TimelineState.hpp>

#include <Model/CameraElement.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/TextElement.hpp>
#include <Model/VideoElement.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Appearance.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using composer_view::ComposerLowerToolViewController;
using composer_view::LowerToolbarElementType;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;

model::ComposedElement layerOf(model::ComposableElementWrapper element)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, nullptr, 0, std::nullopt, 0, nullptr);
}

model::ComposableElementWrapper drawing(std::optional<QString> propGuid)
{
    return model::DrawingSequence(QUuid::createUuid(), {}, 12, std::move(propGuid), {});
}

model::ComposableElementWrapper text()
{
    return model::TextElement(QUuid::createUuid(), model::TextAlignment::left, std::nullopt, {}, QFont(),
        QRectF(0, 0, 100, 40), 0, QStringLiteral("hi"), Qt::white);
}

model::ComposableElementWrapper nested()
{
    return model::Composition(QRectF(0, 0, 100, 100), {}, QUuid::createUuid());
}

model::ComposableElementWrapper image() { return model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 10, 10)); }

TEST(ComposerLowerToolbarTest, SelectedLayerGivesItsElementType)
{
    const struct {
        const char* name;
        std::optional<model::ComposableElementWrapper> element;
        LowerToolbarElementType type;
    } cases[] = {
        { "nothing selected", std::nullopt, LowerToolbarElementType::unknown },
        { "camera", model::CameraElement(QUuid::createUuid()), LowerToolbarElementType::raster },
        { "image", image(), LowerToolbarElementType::raster },
        { "PDF", model::PDFElement(QUuid::createUuid(), QRectF(0, 0, 10, 10), 2), LowerToolbarElementType::raster },
        { "video", model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 16, 9), 60, QTransform()),
            LowerToolbarElementType::raster },
        { "nested project", nested(), LowerToolbarElementType::project },
        { "drawing from the prop library", drawing(QStringLiteral("prop-1")), LowerToolbarElementType::prop },
        { "own drawing", drawing(std::nullopt), LowerToolbarElementType::animation },
        { "text", text(), LowerToolbarElementType::text },
    };
    for (const auto& each : cases) {
        std::optional<model::ComposedElement> selected;
        if (each.element) {
            selected = layerOf(*each.element);
        }
        const auto document = composer_view_test::emptyDocument(
            selected ? std::vector { *selected } : std::vector<model::ComposedElement> {}, selected);
        EXPECT_EQ(composer_view::lowerToolbarElementType(document), each.type) << each.name;
    }
}

TEST(ComposerLowerToolbarTest, LayoutByTraitsAndStyle)
{
    using composer_view::lowerToolbarLayout;
    // One row: the time label under the cursor, play 172 points after its leading edge, the tools at the end.
    const auto wide = lowerToolbarLayout(QSizeF(800, 88), false, true, 300);
    EXPECT_EQ(wide.labelView, QRectF(0, 0, 800, 44));
    EXPECT_EQ(wide.timeLabel, QRectF(220, 0, 160, 44));
    EXPECT_EQ(wide.playButton, QRectF(392, 0, 44, 44));
    EXPECT_EQ(wide.toolStack, QRectF(628, 0, 164, 44));
    EXPECT_EQ(wide.toolButtons[0], QRectF(628, 0, 54, 44));
    EXPECT_EQ(wide.toolButtons[2], QRectF(738, 0, 54, 44));
    EXPECT_EQ(wide.editCell, QRectF(573, 0, 54, 44));
    EXPECT_EQ(wide.editButton.width(), 52);
    EXPECT_EQ(wide.editButton.center().x(), wide.editCell.center().x());
    ASSERT_TRUE(wide.resizeHandle);
    EXPECT_EQ(*wide.resizeHandle, QRectF(13.5, 31.5, 17, 25));

    // Too narrow for all of it: the stack gives way so the edit cell keeps 44 points after the play button.
    const auto narrow = lowerToolbarLayout(QSizeF(500, 88), false, true, 150);
    EXPECT_LT(narrow.toolStack.width(), 164);
    EXPECT_NEAR(narrow.editCell.left(), narrow.playButton.right() + 44, 1e-9);
    EXPECT_NEAR(narrow.editCell.width(), narrow.toolButtons[0].width(), 1e-9);

    // Compact width with regular height: the tools on top, the time label below, the handle out of view.
    const auto tall = lowerToolbarLayout(QSizeF(390, 88), true, true, 195);
    EXPECT_EQ(tall.labelView, QRectF(0, 0, 390, 88));
    EXPECT_EQ(tall.timeLabel, QRectF(115, 44, 160, 44));
    EXPECT_EQ(tall.toolStack, QRectF(218, 0, 164, 44));
    EXPECT_EQ(tall.resizeHandle->left(), -17);

    EXPECT_FALSE(lowerToolbarLayout(QSizeF(800, 88), false, false, 300).resizeHandle) << "simple style";
    EXPECT_FALSE(lowerToolbarLayout(QSizeF(390, 88), true, false, 195).resizeHandle);
}

// A toolbar under a cursor view, following a view model fed by the test.
struct ToolbarStage {
    QWidget window;
    QWidget* cursor = new QWidget(&window);
    std::shared_ptr<ComposerLowerToolViewController> toolbar;
    platform::reactive::PublishSubject<ComposerStateAction> actions;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel;

    explicit ToolbarStage(bool isSimpleUIStyle = false)
        : toolbar(std::make_shared<ComposerLowerToolViewController>(*cursor, isSimpleUIStyle))
    {
        window.resize(800, 200);
        cursor->setGeometry(398, 100, 4, 100);
        toolbar->view()->setParent(&window);
        toolbar->view()->setGeometry(0, 0, 800, 88);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        viewModel = composer_view_test::makeViewModel(composer_view_test::emptyDocument(), { actions.asObservable() });
        toolbar->setViewModel(viewModel);
    }

    void publish(ComposerStateMutation mutation, std::optional<model::ComposedElement> selected, std::any scratch = {})
    {
        actions.onNext(ComposerStateAction { [=](const ComposerState& state) {
            ComposerState next = state;
            next.document.selectedComposedElement = selected;
            next.lastMutation = mutation;
            next.scratchState = scratch;
            return std::optional(next);
        } });
        platform::async::MainQueue::drain();
        QApplication::processEvents();
    }

    bool toolsEnabled() const
    {
        bool all = true;
        for (auto* button : toolbar->toolButtons()) {
            all = all && button->isEnabled();
        }
        return all;
    }
};

TEST(ComposerLowerToolbarTest, EditAndToolButtonsFollowTheSelection)
{
    ToolbarStage stage;
    // From the view model's state when it is set, before any state is published: no layer selected.
    EXPECT_TRUE(stage.toolbar->editButton()->isHidden());
    EXPECT_FALSE(stage.toolsEnabled());
    const struct {
        const char* name;
        ComposerStateMutation mutation;
        std::optional<model::ComposableElementWrapper> element;
        bool editShown;
        const char* editImage;
        bool toolsEnabled;
    } steps[] = {
        { "no layer", ComposerStateMutation::composedElementSelected, std::nullopt, false, "btn_edit_animation",
            false },
        { "own drawing", ComposerStateMutation::composedElementSelected, drawing(std::nullopt), true,
            "btn_edit_animation", false },
        { "text after a drawing", ComposerStateMutation::timelineScrolled, text(), true, "btn_edit_text", false },
        { "raster keeps the text image", ComposerStateMutation::undo, image(), false, "btn_edit_text", true },
        { "a property change changes nothing", ComposerStateMutation::composedElementPropertyModified,
            drawing(std::nullopt), false, "btn_edit_text", true },
        { "nested project", ComposerStateMutation::addAsset, nested(), false, "btn_edit_text", false },
        { "prop drawing", ComposerStateMutation::deleteSelectedElement, drawing(QStringLiteral("p")), false,
            "btn_edit_text", false },
        { "first state", ComposerStateMutation::stateInitialized, drawing(std::nullopt), true, "btn_edit_animation",
            false },
    };
    for (const auto& step : steps) {
        std::optional<model::ComposedElement> selected;
        if (step.element) {
            selected = layerOf(*step.element);
        }
        stage.publish(step.mutation, selected);
        EXPECT_EQ(!stage.toolbar->editButton()->isHidden(), step.editShown) << step.name;
        EXPECT_EQ(stage.toolbar->editButtonImageName().toStdString(), step.editImage) << step.name;
        EXPECT_EQ(stage.toolsEnabled(), step.toolsEnabled) << step.name;
    }
}

TEST(ComposerLowerToolbarTest, PlayAndToolRowHideOnlyWhileATimelineDrag)
{
    ToolbarStage stage;
    const auto layer = layerOf(image());
    const struct {
        const char* name;
        ComposerStateMutation mutation;
        bool fromTimeline;
        bool hidden;
    } steps[] = {
        { "timeline move", ComposerStateMutation::composedElementMoved, true, true },
        { "other states leave it", ComposerStateMutation::setPlayheadTick, false, true },
        { "move ends", ComposerStateMutation::composedElementOpEnded, false, false },
        { "canvas move", ComposerStateMutation::composedElementMoved, false, false },
        { "timeline trim", ComposerStateMutation::composedElementTrimmed, true, true },
        { "cancelled", ComposerStateMutation::provisional, false, false },
    };
    for (const auto& step : steps) {
        std::any scratch;
        if (step.fromTimeline) {
            const auto document = composer_view_test::emptyDocument();
            scratch = composer_view::TimelineState { .originalCompositionDocument = document,
                .compositionDocument = document };
        } else if (step.mutation == ComposerStateMutation::composedElementMoved) {
            scratch = composer_view_model::scratchMarker();
        }
        stage.publish(step.mutation, layer, scratch);
        EXPECT_EQ(stage.toolbar->playButton()->isHidden(), step.hidden) << step.name;
        EXPECT_EQ(stage.toolbar->toolButtonsView()->isHidden(), step.hidden) << step.name;
    }
}

TEST(ComposerLowerToolbarTest, TapsArePublishedAndTheTimeLabelStaysUnderTheCursor)
{
    ToolbarStage stage;
    stage.publish(ComposerStateMutation::composedElementSelected, layerOf(image()));
    std::vector<composer_tools::ComposedElementToolType> tools;
    int plays = 0;
    platform::reactive::DisposeBag bag;
    for (const auto& stream : stage.toolbar->toolButtonObservables()) {
        stream.subscribe([&tools](composer_tools::ComposedElementToolType type) { tools.push_back(type); })
            .disposed(bag);
    }
    stage.toolbar->playButtonObservable().subscribe([&plays](platform::reactive::Unit) { ++plays; }).disposed(bag);
    for (int i = 2; i >= 0; --i) {
        QTest::mouseClick(stage.toolbar->toolButtons()[static_cast<std::size_t>(i)], Qt::LeftButton);
    }
    QTest::mouseClick(stage.toolbar->playButton(), Qt::LeftButton);
    EXPECT_EQ(tools,
        (std::vector { composer_tools::ComposedElementToolType::mask, composer_tools::ComposedElementToolType::crop,
            composer_tools::ComposedElementToolType::chroma }));
    EXPECT_EQ(plays, 1);

    auto* label = stage.toolbar->timeLabelView();
    EXPECT_EQ(label->mapTo(&stage.window, label->rect().center()).x(), 399);
    stage.cursor->move(198, 100);
    QApplication::processEvents();
    EXPECT_EQ(label->mapTo(&stage.window, label->rect().center()).x(), 199);
}

TEST(ComposerLowerToolbarTest, ScreenshotsInBothAppearances)
{
    std::vector<QImage> images;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        ToolbarStage stage;
        stage.publish(ComposerStateMutation::composedElementSelected, layerOf(text()));
        stage.toolbar->timeLabelView()->setTick(754);
        QApplication::processEvents();
        const QString name = appearance == platform::ui::Appearance::light ? QStringLiteral("light")
                                                                           : QStringLiteral("dark");
        const QImage image = stage.window.grab().toImage();
        image.save(platform::testing::artifactPath(QStringLiteral("lower-toolbar-%1.png").arg(name)));
        images.push_back(image);
    }
    EXPECT_NE(images[0], images[1]);
}

} // namespace
