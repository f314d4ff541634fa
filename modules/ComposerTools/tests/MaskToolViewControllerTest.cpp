#include "MaskToolFactory.hpp"
#include "PictureLayer.hpp"
#include "ToolsFixtures.hpp"
#include "ToolsStage.hpp"

#include <ComposerTools/MaskBrushTool.hpp>
#include <ComposerTools/MaskShapeTool.hpp>
#include <ComposerTools/MaskTool.hpp>
#include <ComposerTools/MaskToolInsetView.hpp>
#include <ComposerTools/MaskToolViewController.hpp>
#include <ComposerTools/MaskWandTool.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Switch.hpp>

#include <AppearanceScreenshots.hpp>

#include <QPainter>

namespace composer_tools {
namespace {

using composer_tools_test::toolsWith;
using composer_tools_test::ToolsStage;
using model::MaskToolType;

std::vector<std::shared_ptr<MaskSubtool>> subtools(const QUuid& id)
{
    return { MaskWandTool::make(nullptr, id), std::make_shared<MaskBrushTool>(MaskToolType::erase, id, false),
        std::make_shared<MaskShapeTool>(MaskToolType::rectangle, id),
        std::make_shared<MaskShapeTool>(MaskToolType::ellipse, id),
        std::make_shared<MaskBrushTool>(MaskToolType::paint, id, false) };
}

MaskSegmentationServices services(bool people, bool subject)
{
    MaskSegmentationServices made;
    made.originalFileURL = [](const QUuid&) -> QUrl { throw std::runtime_error("not cached"); };
    made.personMask = [](const QUrl&, const MaskSegmentationServices::Completion&) { };
    made.subjectMask = made.personMask;
    made.isPersonMaskAvailable = people;
    made.isSubjectMaskAvailable = subject;
    return made;
}

// Each shown control lies inside the control stack, its button above its title, and the title's one line fits its
// label whole.
void expectControlsFit(const MaskToolViewController& panel)
{
    const QWidget* stack = panel.controlButtonsStackView();
    for (const common::LabeledImageButtonView* control :
        { panel.clearButton(), panel.invertButton(), panel.peopleButton(), panel.subjectButton() }) {
        if (!control->isVisibleTo(stack)) {
            continue;
        }
        const QLabel* title = control->titleLabel();
        SCOPED_TRACE(title->text().toStdString());
        const QRect controlRect(control->mapTo(stack, QPoint(0, 0)), control->size());
        const QRect titleRect(title->mapTo(stack, QPoint(0, 0)), title->size());
        const QRect buttonRect(control->button()->mapTo(stack, QPoint(0, 0)), control->button()->size());
        EXPECT_TRUE(stack->rect().contains(controlRect));
        EXPECT_TRUE(controlRect.contains(titleRect));
        EXPECT_TRUE(controlRect.contains(buttonRect));
        EXPECT_LE(buttonRect.bottom(), titleRect.top());
        const QFontMetrics metrics(title->font());
        EXPECT_LE(metrics.horizontalAdvance(title->text()), title->width());
        EXPECT_GE(title->height(), metrics.height());
        EXPECT_GE(title->font().pixelSize(), common::LabeledImageButtonView::smallestTitleSize);
        const QSize icon = control->button()->iconSize();
        EXPECT_GE(icon.height(), 20);
        EXPECT_LE(icon.height(), buttonRect.height());
    }
}

TEST(MaskToolViewControllerTest, ControlButtonsAndLayoutWidths)
{
    struct Case {
        const char* name;
        bool imageLayer;
        bool people;
        bool subject;
        int wideControls;
        int compactControls;
    };
    const Case cases[] = {
        { "video layer", false, true, true, 96, 88 },
        { "image layer, people only", true, true, false, 144, 132 },
        { "image layer, people and subject", true, true, true, 192, 176 },
        { "image layer, no segmentation", true, false, true, 96, 88 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = QUuid::createUuid();
        const auto tools = subtools(id);
        const auto panel = std::make_shared<MaskToolViewController>(
            tools, id, c.imageLayer ? std::optional(QUuid::createUuid()) : std::nullopt, services(c.people, c.subject));
        EXPECT_EQ(panel->toolButtons().size(), 5U);
        for (std::size_t index = 0; index < 5; ++index) {
            EXPECT_EQ(panel->toolButtons()[index]->property("tag").toInt(), static_cast<int>(index));
        }
        platform::ui::WindowHost window;
        window.setRootViewController(panel);
        for (const auto& [size, compact, controls, inner] :
            { std::tuple(QSize(1024, 768), false, c.wideControls, 736), std::tuple(QSize(375, 700), true, c.compactControls, 371) }) {
            window.resize(size);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
            QApplication::processEvents();
            EXPECT_EQ(panel->isCompactLayout(), compact) << size.width();
            EXPECT_EQ(panel->controlButtonsStackView()->width(), controls) << size.width();
            EXPECT_EQ(panel->innerView()->width(), inner) << size.width();
            EXPECT_EQ(panel->toolButtonsStackView()->width(), compact ? 195 : 220);
            EXPECT_EQ(panel->propertiesContainerView()->height(), 54);
            expectControlsFit(*panel);
            if (compact) {
                EXPECT_EQ(panel->propertiesContainerView()->width(), inner);
            } else {
                EXPECT_EQ(panel->propertiesContainerView()->geometry().left(), 228);
                EXPECT_EQ(panel->propertiesContainerView()->geometry().right() + 1, inner - controls - 26);
            }
            window.hide();
        }
    }
}

TEST(MaskToolViewControllerTest, AMissingPictureEndsThePeopleRequestWithoutChange)
{
    MaskSegmentationServices missing = services(true, false);
    int asked = 0;
    missing.personMask = [&asked](const QUrl&, const MaskSegmentationServices::Completion&) { ++asked; };
    ToolsStage stage(
        composer_tools_test::imageLayer(), QSize(1024, 768), ComposedElementToolType::mask, toolsWith(missing));
    MaskTool& mask = stage.tool<MaskTool>();
    const MaskToolState before = mask.store()->model().state.toolState;
    stage.click(mask.panel()->peopleButton()->button());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(mask.store()->model().state.toolState, before);
    EXPECT_TRUE(mask.panel()->peopleButton()->isVisible());
    EXPECT_FALSE(mask.panel()->peopleSpinner()->isVisible());
}

QImage stripes()
{
    QImage picture(480, 270, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    for (int band = 0; band < 6; ++band) {
        painter.fillRect(band * 80, 0, 80, 270, QColor::fromHsv(band * 60, 160, 230));
    }
    return picture;
}

TEST(MaskToolViewControllerTest, PanelScreenshots)
{
    struct Shot {
        const char* name;
        QSize size;
        MaskToolType subtool;
        // Clear, Invert, People and Subject all shown.
        bool allControls;
    };
    const Shot shots[] = {
        { "mask-panel-wide-wand", QSize(1024, 768), MaskToolType::wand, false },
        { "mask-panel-wide-erase", QSize(1024, 768), MaskToolType::erase, false },
        { "mask-panel-wide-rectangle", QSize(1024, 768), MaskToolType::rectangle, true },
        { "mask-panel-compact-wand", QSize(375, 700), MaskToolType::wand, true },
        { "mask-panel-compact-paint", QSize(375, 700), MaskToolType::paint, false },
        { "mask-panel-compact-ellipse", QSize(375, 700), MaskToolType::ellipse, false },
    };
    for (const Shot& shot : shots) {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            ToolsStage stage(composer_tools_test::pictureLayer(stripes()), shot.size, ComposedElementToolType::mask,
                shot.allControls ? toolsWith(services(true, true)) : makeComposedElementTools);
            MaskTool& mask = stage.tool<MaskTool>();
            stage.click(mask.panel()->toolButtons().at(static_cast<std::size_t>(shot.subtool)));
            EXPECT_EQ(mask.activeToolType(), shot.subtool);
            const QString suffix = appearance == platform::ui::Appearance::light ? QStringLiteral("-light.png")
                                                                                : QStringLiteral("-dark.png");
            stage.window.grab().toImage().save(platform::testing::artifactPath(QString::fromLatin1(shot.name) + suffix));
        }
    }
}

TEST(MaskToolViewControllerTest, TheMagnifierFollowsAnEraseStroke)
{
    ToolsStage stage(composer_tools_test::pictureLayer(stripes()), QSize(1024, 768), ComposedElementToolType::mask);
    MaskTool& mask = stage.tool<MaskTool>();
    stage.click(mask.panel()->toolButtons().at(1));
    auto& brush = dynamic_cast<MaskBrushTool&>(*mask.subtools()[1]);
    auto& view = dynamic_cast<MaskBrushToolView&>(*brush.toolView());
    stage.click(view.insetSwitch());
    ASSERT_TRUE(mask.store()->model().state.document.eraseInset);

    QWindow* handle = stage.window.windowHandle();
    const auto inWindow = [&](QPointF imagePoint) {
        return stage.overlay()->mapTo(stage.overlay()->window(), stage.overlayPoint(imagePoint));
    };
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(QPointF(0.3, 0.6)));
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(handle, inWindow(QPointF(0.3 + 0.05 * step, 0.6)));
        stage.settle();
    }
    MaskToolInsetView* inset = brush.insetView();
    ASSERT_NE(inset, nullptr);
    EXPECT_TRUE(inset->isVisible());
    const QPoint finger = stage.overlayPoint(QPointF(0.6, 0.6));
    EXPECT_NEAR(inset->centerLocation().x(), finger.x(), 1);
    EXPECT_NEAR(inset->centerLocation().y(), finger.y() - MaskBrushTool::insetLift, 1);
    EXPECT_FLOAT_EQ(inset->brushSize(), 40);
    stage.window.grab().toImage().save(platform::testing::artifactPath(QStringLiteral("mask-erase-magnifier.png")));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(QPointF(0.6, 0.6)));
    stage.settle();
    EXPECT_EQ(brush.insetView(), nullptr) << "taken down at the end of the stroke";
}

} // namespace
} // namespace composer_tools
