#include "MaskToolFactory.hpp"
#include "PictureLayer.hpp"
#include "ToolsFixtures.hpp"
#include "ToolsStage.hpp"

#include <ComposerTools/ChromaTool.hpp>
#include <ComposerTools/ChromaToolViewController.hpp>
#include <ComposerTools/CropTool.hpp>
#include <ComposerTools/CropToolViewController.hpp>
#include <ComposerTools/MaskBrushTool.hpp>
#include <ComposerTools/MaskShapeTool.hpp>
#include <ComposerTools/MaskTool.hpp>
#include <ComposerTools/MaskWandTool.hpp>

#include <Common/Directories.hpp>
#include <Worker/ToolDocumentEdits.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>

#include <QFileInfo>
#include <QPointingDevice>
#include <QTabletEvent>


namespace composer_tools {
namespace {

using composer_tools_test::quarters;
using composer_tools_test::toolsWith;
using composer_tools_test::ToolsStage;
using model::MaskToolType;

// A person-free stand-in for the segmentation: white in the middle third of the picture.
MaskSegmentationServices middleThirdSegmentation(bool subject = false)
{
    MaskSegmentationServices services;
    services.originalFileURL = [](const QUuid&) { return QUrl::fromLocalFile(QStringLiteral("/picture.png")); };
    services.personMask = [](const QUrl&, const MaskSegmentationServices::Completion& completion) {
        auto mask = platform::gpu::PixelBuffer::create(30, 10, platform::gpu::PixelBufferFormat::oneComponent8);
        for (int y = 0; y < 10; ++y) {
            std::memset(mask->baseAddress() + y * mask->bytesPerRow() + 10, 255, 10);
        }
        completion(mask, nullptr);
    };
    services.subjectMask = services.personMask;
    services.isPersonMaskAvailable = true;
    services.isSubjectMaskAvailable = subject;
    return services;
}

// The screen opened on the mask tool.
struct MaskStage : ToolsStage {
    explicit MaskStage(model::ComposedElement layer, QSize size = QSize(1024, 768),
        ComposedElementToolFactory makeTools = toolsWith(middleThirdSegmentation()))
        : ToolsStage(std::move(layer), size, ComposedElementToolType::mask, std::move(makeTools))
    {
    }
    MaskTool& mask() const { return tool<MaskTool>(); }
    MaskToolViewController& panel() const { return *mask().panel(); }
    MaskModel model() const { return mask().store()->model(); }
    model::MaskToolMaskBuffer& curr() const { return *model().state.toolState.currMaskBufferState.maskBuffer; }
    // The mask value under a point of the picture (normalised).
    int maskAt(QPointF imagePoint) const
    {
        model::MaskToolMaskBuffer& buffer = curr();
        const auto pixels = buffer.pixelBuffer();
        const int x = static_cast<int>(imagePoint.x() * buffer.size().width());
        const int y = static_cast<int>(imagePoint.y() * buffer.size().height());
        return static_cast<std::uint8_t>(pixels->baseAddress()[y * pixels->bytesPerRow() + x]);
    }
    std::shared_ptr<model::MaskLoadable> layerMask() const
    {
        return host->store()->model().document.composedElement.maskLoadable;
    }
    void selectSubtool(MaskToolType type)
    {
        click(panel().toolButtons().at(static_cast<std::size_t>(type)));
    }
    void dragImage(QPointF from, QPointF to) { drag(overlayPoint(from), overlayPoint(to)); }
    void redo() { undo(Qt::ControlModifier | Qt::ShiftModifier); }
};

TEST(MaskToolTest, EraseAndPaintWithTheMouseEachStrokeOneUndoStep)
{
    MaskStage stage(composer_tools_test::pictureLayer(quarters()));
    EXPECT_EQ(stage.host->canvasViewController()->rendererOptions.rawValue(), 6);
    EXPECT_EQ(stage.mask().activeToolType(), MaskToolType::wand) << "the default settings' subtool";
    EXPECT_TRUE(stage.mask().subtools()[0]->toolView()->isVisible());

    stage.selectSubtool(MaskToolType::erase);
    EXPECT_EQ(stage.mask().activeToolType(), MaskToolType::erase);
    EXPECT_FALSE(stage.mask().subtools()[0]->toolView()->isVisible());
    EXPECT_TRUE(stage.mask().subtools()[1]->toolView()->isVisible());
    EXPECT_TRUE(stage.panel().toolButtons()[1]->isSelected());

    stage.dragImage(QPointF(0.2, 0.5), QPointF(0.8, 0.5));
    EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.5)), 255);
    EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.1)), 0);
    ASSERT_NE(stage.layerMask(), nullptr);
    EXPECT_EQ(stage.layerMask()->url(), stage.curr().url()) << "the layer shows the saved stroke";
    EXPECT_FALSE(stage.model().hasScratch());

    // Undo goes back to the mask before the stroke, which had no file: the layer loses its mask.
    stage.undo();
    EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.5)), 0);
    EXPECT_EQ(stage.layerMask(), nullptr);
    EXPECT_EQ(stage.mask().activeToolType(), MaskToolType::erase) << "the same subtool stays";
    stage.redo();
    EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.5)), 255);
    ASSERT_NE(stage.layerMask(), nullptr);

    stage.selectSubtool(MaskToolType::paint);
    stage.dragImage(QPointF(0.5, 0.5), QPointF(0.5, 0.9));
    EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.5)), 0) << "painted back";
    EXPECT_EQ(stage.maskAt(QPointF(0.3, 0.5)), 255);
    // Undo the paint stroke, then the selection of paint.
    stage.undo();
    EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.5)), 255);
    stage.undo();
    EXPECT_EQ(stage.mask().activeToolType(), MaskToolType::erase);
    EXPECT_TRUE(stage.panel().toolButtons()[1]->isSelected());
}

TEST(MaskToolTest, PenStrokeErases)
{
    MaskStage stage(composer_tools_test::pictureLayer(quarters()));
    stage.selectSubtool(MaskToolType::erase);
    const QPointingDevice pen(QStringLiteral("test pen"), 4711, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
        3);
    QWidget* overlay = stage.overlay();
    const auto send = [&](QEvent::Type type, QPointF imagePoint) {
        const QPointF local = stage.overlayPoint(imagePoint);
        QTabletEvent event(type, &pen, local, overlay->mapToGlobal(local), 0.6, 0, 0, 0, 0, 0, Qt::NoModifier,
            Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(overlay, &event);
        stage.settle();
    };
    send(QEvent::TabletPress, QPointF(0.5, 0.2));
    for (int step = 1; step <= 8; ++step) {
        send(QEvent::TabletMove, QPointF(0.5, 0.2 + 0.07 * step));
    }
    send(QEvent::TabletRelease, QPointF(0.5, 0.76));
    EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.5)), 255);
    EXPECT_EQ(stage.maskAt(QPointF(0.1, 0.5)), 0);
    EXPECT_FALSE(stage.model().hasScratch());
}

TEST(MaskToolTest, RectangleDrawnThenReshapedByItsCorner)
{
    MaskStage stage(composer_tools_test::pictureLayer(quarters()));
    stage.selectSubtool(MaskToolType::rectangle);
    stage.dragImage(QPointF(0.25, 0.25), QPointF(0.5, 0.75));
    ASSERT_TRUE(stage.model().state.toolState.imageRect);
    const QRectF drawn = *stage.model().state.toolState.imageRect;
    EXPECT_NEAR(drawn.left(), 100, 2);
    EXPECT_NEAR(drawn.bottom(), 150, 2);
    EXPECT_EQ(stage.maskAt(QPointF(0.4, 0.5)), 255);

    // The bottom-right handle dragged out to (0.75, 0.9): the rectangle grows, the old corner area stays.
    stage.dragImage(QPointF(0.5, 0.75), QPointF(0.75, 0.9));
    ASSERT_TRUE(stage.model().state.toolState.imageRect);
    const QRectF reshaped = *stage.model().state.toolState.imageRect;
    EXPECT_NEAR(reshaped.left(), drawn.left(), 0.5);
    EXPECT_NEAR(reshaped.right(), 300, 2);
    EXPECT_NEAR(reshaped.bottom(), 180, 2);
    EXPECT_EQ(stage.maskAt(QPointF(0.7, 0.85)), 255);
    const QImage shot = stage.window.grab().toImage();
    shot.save(platform::testing::artifactPath(QStringLiteral("mask-rectangle-handles.png")));

    // Undo brings the first rectangle back, editable.
    stage.undo();
    EXPECT_EQ(stage.model().state.toolState.imageRect, drawn);
    EXPECT_EQ(stage.maskAt(QPointF(0.7, 0.85)), 0);
}

TEST(MaskToolTest, WandClickThenSensitivityDrag)
{
    MaskStage stage(composer_tools_test::pictureLayer(quarters()));
    stage.click(stage.overlay(), stage.overlayPoint(QPointF(0.25, 0.25)));
    EXPECT_EQ(stage.maskAt(QPointF(0.25, 0.25)), 255);
    EXPECT_EQ(stage.maskAt(QPointF(0.75, 0.25)), 0);
    EXPECT_EQ(stage.maskAt(QPointF(0.25, 0.75)), 0);
    ASSERT_TRUE(stage.model().state.toolState.wandSeedPoint);
    ASSERT_NE(stage.layerMask(), nullptr);

    // The sensitivity dragged to the far right: the last value is filled at the release.
    auto& wandView = dynamic_cast<MaskWandToolView&>(*stage.mask().subtools()[0]->toolView());
    platform::ui::Slider* slider = wandView.sensitivitySlider();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    stage.settle();
    QTest::mouseMove(slider, QPoint(slider->width() - 1, slider->height() / 2));
    stage.settle();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, slider->height() / 2));
    stage.settle();
    EXPECT_FLOAT_EQ(stage.model().state.document.wandSensitivity, 1);
    EXPECT_EQ(stage.mask().store()->action(), MaskAction::maskAndParameter(MaskParameter::wandSensitivity));
    EXPECT_EQ(stage.maskAt(QPointF(0.75, 0.75)), 255) << "the whole picture is within tolerance 1";
    EXPECT_EQ(wandView.sensitivityValueLabel()->text(), QStringLiteral("100%"));

    // One undo step for the drag.
    stage.undo();
    EXPECT_EQ(stage.maskAt(QPointF(0.75, 0.75)), 0);
    EXPECT_EQ(stage.maskAt(QPointF(0.25, 0.25)), 255);
}

// Clicks People on an image layer of the segmentation tests' photo (640 x 424; the person stands within x 190-275,
// y 95-375), served as the layer's original file, and waits for the layer's mask.
void clickPeopleOnThePhoto(MaskSegmentationServices services, const std::function<void(MaskStage&)>& check)
{
    const QString photo = QStringLiteral(PLUMO_PERSON_PHOTO);
    const QImage picture(photo);
    ASSERT_FALSE(picture.isNull());
    services.originalFileURL = [photo](const QUuid&) { return QUrl::fromLocalFile(photo); };
    MaskStage stage(composer_tools_test::pictureLayer(picture.scaled(480, 320, Qt::KeepAspectRatio)), QSize(1024, 768),
        toolsWith(std::move(services)));
    common::LabeledImageButtonView* people = stage.panel().peopleButton();
    ASSERT_TRUE(people->isVisibleTo(stage.panel().view()));
    stage.click(people->button());
    platform::async::MainQueue::runUntil([&] { return stage.layerMask() != nullptr; }, std::chrono::seconds(60));
    stage.settle();
    ASSERT_NE(stage.layerMask(), nullptr);
    EXPECT_TRUE(people->isVisible()) << "the button is back";
    EXPECT_FALSE(stage.panel().peopleSpinner()->isVisible());
    check(stage);
}

TEST(MaskToolTest, PeopleOnAPhotoKeepOnlyThePerson)
{
    const MaskSegmentationServices standard = MaskSegmentationServices::standard();
    if (!standard.isPersonMaskAvailable) {
        GTEST_SKIP() << "this build has no person segmentation network (scripts/fetch-segmentation-model)";
    }
    clickPeopleOnThePhoto(standard, [](MaskStage& stage) {
        // Points as fractions of the photo: the person's coat and legs, then field and sky well away from anyone.
        for (const QPointF kept : { QPointF(235.0 / 640, 170.0 / 424), QPointF(232.0 / 640, 300.0 / 424) }) {
            EXPECT_LT(stage.maskAt(kept), 128) << kept.x() << ", " << kept.y();
        }
        for (const QPointF cut : { QPointF(0.02, 0.02), QPointF(0.9, 0.1), QPointF(0.05, 0.9), QPointF(0.6, 0.2) }) {
            EXPECT_GT(stage.maskAt(cut), 200) << cut.x() << ", " << cut.y();
        }
        stage.window.grab().toImage().save(platform::testing::artifactPath(QStringLiteral("mask-people.png")));
        stage.undo();
        EXPECT_EQ(stage.maskAt(QPointF(0.02, 0.02)), 0) << "one undo step";
    });
}

// The same clicks where a build has no network: a stand-in marks the middle third as people.
TEST(MaskToolTest, PeopleWithAStandInSegmenter)
{
    clickPeopleOnThePhoto(middleThirdSegmentation(), [](MaskStage& stage) {
        EXPECT_EQ(stage.maskAt(QPointF(0.5, 0.5)), 0);
        EXPECT_EQ(stage.maskAt(QPointF(0.1, 0.5)), 255);
        EXPECT_EQ(stage.maskAt(QPointF(0.9, 0.5)), 255);
    });
}

TEST(MaskToolTest, DoneCarriesKeyCropAndMask)
{
    MaskStage stage(composer_tools_test::pictureLayer(quarters()));
    stage.selectSubtool(MaskToolType::erase);
    stage.dragImage(QPointF(0.2, 0.5), QPointF(0.8, 0.5));
    const std::optional<QUrl> saved = stage.curr().url();
    ASSERT_TRUE(saved);

    stage.host->selectTool(rawValue(ComposedElementToolType::chroma));
    stage.settle();
    stage.click(stage.tool<ChromaTool>().panel()->enabledSwitch());
    stage.host->selectTool(rawValue(ComposedElementToolType::crop));
    stage.settle();
    stage.click(stage.tool<CropTool>().panel()->constrainSwitch());

    stage.click(stage.host->upperToolViewController()->doneButton());
    ASSERT_EQ(stage.results.size(), 1U);
    ASSERT_TRUE(stage.results[0]);
    const model::ComposedElement& result = *stage.results[0];
    ASSERT_TRUE(result.chromaFilter);
    EXPECT_TRUE(result.chromaFilter->enabled());
    EXPECT_TRUE(result.cropInsets);
    ASSERT_NE(result.maskLoadable, nullptr);
    // The layer's mask names the saved stroke; the stored mask file is the store's to write when it saves.
    EXPECT_EQ(result.maskLoadable->url(), *saved);
    EXPECT_FALSE(QFile::exists(
        common::maskImageURL(result.id.toString(QUuid::WithoutBraces).toUpper(), false)->toLocalFile()));
}

// Commits over a layer, with buffers of its size loaded as the tool would.
class MaskCommit : public ::testing::Test {
protected:
    MaskCommit()
    {
        for (auto* buffer : { curr.get(), prev.get(), work.get() }) {
            buffer->clear();
        }
    }
    MaskToolState toolState() const
    {
        return { std::nullopt, std::nullopt, { curr, curr->url() }, { prev, prev->url() }, { work, work->url() } };
    }
    QString maskFile() const
    {
        return common::maskImageURL(layer.id.toString(QUuid::WithoutBraces).toUpper(), false)->toLocalFile();
    }
    std::uint8_t& pixel(int x, int y)
    {
        return reinterpret_cast<std::uint8_t*>(curr->pixelBuffer()->baseAddress())[y * curr->bytesPerRow() + x];
    }

    model::ComposedElement layer = composer_tools_test::imageLayer(600, QRectF(0, 0, 32, 16));
    std::shared_ptr<model::MaskToolMaskBuffer> curr
        = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("CURR"), QSizeF(32, 16), false);
    std::shared_ptr<model::MaskToolMaskBuffer> prev
        = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("PREV"), QSizeF(32, 16), false);
    std::shared_ptr<model::MaskToolMaskBuffer> work
        = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("WORK"), QSizeF(32, 16), true);
};

TEST_F(MaskCommit, NamesTheSavedMaskAndKeepsThePreviousOneWhenItCannotBeSaved)
{
    // An empty mask over an unmasked layer: nothing to do.
    auto [unmasked, unmaskedChanged] = committingMask(layer, toolState());
    EXPECT_FALSE(unmaskedChanged);
    EXPECT_EQ(unmasked.maskLoadable, nullptr);

    // A mask not saved yet is saved, and the layer names that file; nothing goes into the stored masks.
    pixel(3, 4) = 200;
    auto [masked, changed] = committingMask(layer, toolState());
    EXPECT_TRUE(changed);
    ASSERT_NE(masked.maskLoadable, nullptr);
    ASSERT_TRUE(curr->url());
    EXPECT_EQ(masked.maskLoadable->url(), *curr->url());
    EXPECT_FALSE(QFile::exists(maskFile()));

    // The same mask again: the layer's own loadable, with the current texture.
    const auto loadable = masked.maskLoadable;
    auto [again, againChanged] = committingMask(masked, toolState());
    EXPECT_FALSE(againChanged);
    EXPECT_EQ(again.maskLoadable, loadable);
    EXPECT_NE(loadable->texture(), nullptr);

    // A mask that cannot be saved keeps the mask the layer had.
    pixel(5, 5) = 9;
    curr->clearURL();
    const QString folder = *model::MaskToolMaskBuffer::savedBuffersDirectory();
    const QString moved = folder + QStringLiteral(".aside");
    ASSERT_TRUE(QDir().rename(folder, moved));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    auto [kept, keptChanged] = committingMask(masked, toolState());
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(moved, folder));
    EXPECT_FALSE(keptChanged);
    EXPECT_EQ(kept.maskLoadable, loadable);

    // Clearing the whole mask removes the layer's mask.
    curr->clear();
    auto [cleared, clearedChanged] = committingMask(masked, toolState());
    EXPECT_TRUE(clearedChanged);
    EXPECT_EQ(cleared.maskLoadable, nullptr);
}

TEST_F(MaskCommit, ANeverActivatedToolChangesOnlyTheSettings)
{
    const auto unloaded = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("CURR"), QSizeF(32, 16), false);
    auto [same, changed] = committingMask(
        layer, { std::nullopt, std::nullopt, { unloaded, std::nullopt }, { prev, std::nullopt }, { work, std::nullopt } });
    EXPECT_FALSE(changed);
    EXPECT_EQ(same.maskLoadable, nullptr);
}

} // namespace
} // namespace composer_tools
