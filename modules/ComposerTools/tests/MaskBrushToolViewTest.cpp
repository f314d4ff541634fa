#include <ComposerTools/MaskBrushToolView.hpp>
#include <ComposerTools/ToolUndoReducer.hpp>

#include <Worker/ToolDocumentEdits.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>
#include <SettleEvents.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

using platform::async::testing::settleEvents;
using model::MaskToolType;

// The brush's settings view over a mask store of the default document, shown 480 x 56.
struct BrushStage {
    platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undo;
    std::shared_ptr<common::UndoStack<MaskUndoableModel>> undoStack = common::UndoStack<MaskUndoableModel>::create(100);
    QWidget window;
    MaskBrushToolView* view;
    std::shared_ptr<MaskStore> store;

    explicit BrushStage(MaskToolType type)
        : view(new MaskBrushToolView(type, &window))
    {
        std::vector<platform::reactive::Observable<MaskMutation>> streams = view->stateObservables();
        streams.push_back(undo.asObservable().map([this](ComposedElementToolUndoOperation op) {
            return MaskMutation(toolUndoReducer<MaskModel, MaskAction>(undoStack, op, MaskAction::undo()));
        }));
        store = std::make_shared<MaskStore>("CETOOLS MASK",
            MaskModel { { worker::defaultMaskDocument(), {}, nullptr }, {} }, MaskAction::initState(), streams,
            undoStack);
        view->setStore(store);
        window.resize(480, 56);
        view->setGeometry(0, 0, 480, 56);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        settleEvents();
    }
    model::MaskDocument document() const { return store->model().state.document; }
};

TEST(MaskBrushToolViewTest, SlidersAndSwitchEditTheirSubtoolsSettings)
{
    for (const MaskToolType type : { MaskToolType::paint, MaskToolType::erase }) {
        BrushStage stage(type);
        EXPECT_EQ(stage.view->sizeValueLabel()->text(), QStringLiteral("40"));
        EXPECT_EQ(stage.view->opacityValueLabel()->text(), QStringLiteral("100%"));

        // A drag on the size slider: live label, one undo step.
        platform::ui::Slider* size = stage.view->sizeSlider();
        QTest::mousePress(size, Qt::LeftButton, {}, QPoint(size->width() / 2, size->height() / 2));
        QTest::mouseMove(size, QPoint(size->width() / 4, size->height() / 2));
        QTest::mouseMove(size, QPoint(0, size->height() / 2));
        QTest::mouseRelease(size, Qt::LeftButton, {}, QPoint(0, size->height() / 2));
        settleEvents();
        EXPECT_FLOAT_EQ(maskSize(stage.document(), type), 1) << static_cast<int>(type);
        EXPECT_EQ(stage.view->sizeValueLabel()->text(), QStringLiteral("1"));
        EXPECT_EQ(stage.undoStack->cidx(), 1);

        // Opacity by keys: 10 % down with Shift.
        stage.view->opacitySlider()->setFocus();
        QTest::keyClick(stage.view->opacitySlider(), Qt::Key_Left, Qt::ShiftModifier);
        settleEvents();
        EXPECT_NEAR(maskOpacity(stage.document(), type), 0.9F, 1e-6);
        EXPECT_EQ(stage.view->opacityValueLabel()->text(), QStringLiteral("90%"));

        QTest::mouseClick(stage.view->insetSwitch(), Qt::LeftButton);
        settleEvents();
        const bool defaultInset = maskInset(worker::defaultMaskDocument(), type);
        EXPECT_EQ(maskInset(stage.document(), type), !defaultInset);
        EXPECT_EQ(stage.undoStack->cidx(), 3);

        // The other brush's settings stay as they were.
        const MaskToolType other = type == MaskToolType::paint ? MaskToolType::erase : MaskToolType::paint;
        EXPECT_FLOAT_EQ(maskSize(stage.document(), other), 40);
        EXPECT_EQ(maskInset(stage.document(), other), maskInset(worker::defaultMaskDocument(), other));

        // Undo puts the controls back.
        stage.undo.onNext(ComposedElementToolUndoOperation::undo);
        stage.undo.onNext(ComposedElementToolUndoOperation::undo);
        settleEvents();
        EXPECT_EQ(stage.view->insetSwitch()->isChecked(), defaultInset);
        EXPECT_FLOAT_EQ(stage.view->opacitySlider()->currentValue(), 1);
        EXPECT_EQ(stage.view->opacityValueLabel()->text(), QStringLiteral("100%"));
    }
}

// How many pixels of `area` differ from its top-left pixel by more than `by` in red, green or blue.
int pixelsStandingOut(const QImage& image, const QRect& area, int by)
{
    const QColor behind = image.pixelColor(area.topLeft());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += platform::ui::testing::colourDistance(image.pixelColor(x, y), behind) > by ? 1 : 0;
        }
    }
    return count;
}

TEST(MaskBrushToolViewTest, Screenshots)
{
    using platform::ui::testing::placedInWindow;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        BrushStage stage(MaskToolType::paint);
        const bool light = appearance == platform::ui::Appearance::light;
        SCOPED_TRACE(light ? "light" : "dark");
        const QImage image = stage.window.grab().toImage();
        image.save(platform::testing::artifactPath(
            light ? QStringLiteral("mask-brush-view-light.png") : QStringLiteral("mask-brush-view-dark.png")));
        // Size, then opacity, then the inset switch from left to right, inside the 480 x 56 bar.
        const MaskBrushToolView& view = *stage.view;
        const QWidget* parts[] = { view.sizeSlider(), view.opacitySlider(), view.insetSwitch() };
        int right = -1;
        for (const QWidget* part : parts) {
            const QRect placed = placedInWindow(*part);
            EXPECT_TRUE(part->isVisible());
            EXPECT_TRUE(image.rect().contains(placed)) << part->metaObject()->className();
            EXPECT_GT(placed.left(), right) << part->metaObject()->className();
            right = placed.right();
        }
        // The values are written legibly against what is behind them.
        EXPECT_EQ(view.sizeValueLabel()->text(), QStringLiteral("40"));
        EXPECT_EQ(view.opacityValueLabel()->text(), QStringLiteral("100%"));
        for (const QLabel* label : { view.sizeValueLabel(), view.opacityValueLabel() }) {
            EXPECT_GT(pixelsStandingOut(image, placedInWindow(*label), 80), 10) << label->text().toStdString();
        }
    }
}

} // namespace
} // namespace composer_tools
