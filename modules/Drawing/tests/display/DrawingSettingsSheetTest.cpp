// The animation settings sheet in the editor: the sliders move the document and the ghosts live, opening and
// closing marks and clears the model once, and the export writes the animated SVG and offers it.
#include "support/EditorFixture.hpp"

#include <Drawing/DrawingSettingsTableViewController.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cmath>

namespace {

using namespace drawing;
using namespace drawing_test;

// How wide a label's rich text is on one line, as the label lays it out.
int shownTextWidth(const QLabel& label)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label.font());
    document.setHtml(label.text());
    return static_cast<int>(std::ceil(document.idealWidth()));
}

class DrawingSettingsSheetTest : public EditorFixture {
protected:
    // Opens the sheet from the settings button and waits until its changes reach the store.
    DrawingSettingsTableViewController* openSettings(DrawingViewController& editor)
    {
        editor.upperToolViewController()->settingsButton()->click();
        platform::ui::NavigationController* navigation = nullptr;
        EXPECT_TRUE(platform::async::MainQueue::runUntil(
            [&] {
                navigation = dynamic_cast<platform::ui::NavigationController*>(
                    editor.upperToolViewController()->presentedViewController());
                return navigation && editor.store()->model().hasScratch();
            },
            std::chrono::seconds(20)));
        return navigation ? dynamic_cast<DrawingSettingsTableViewController*>(navigation->topViewController())
                          : nullptr;
    }

    static void dragSliderTo(platform::ui::Slider* slider, double fraction)
    {
        const QPoint at(static_cast<int>(fraction * (slider->width() - 1)), slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    }

    // A window of its own with an anchor at its top left for a sheet to pop over.
    struct AnchorWindow {
        AnchorWindow()
        {
            window.setRootViewController(host);
            window.resize(400, 300);
            anchor = new QWidget(host->view());
            anchor->setGeometry(10, 10, 40, 40);
        }
        std::shared_ptr<platform::ui::ViewController> host = std::make_shared<platform::ui::ViewController>();
        platform::ui::WindowHost window;
        QPointer<QWidget> anchor;
    };

    // A settings sheet over the editor's store, exporting into `folder`, popped over the window's anchor.
    static std::shared_ptr<DrawingSettingsTableViewController> presentSettings(AnchorWindow& window,
        DrawingViewController& editor, const QString& folder,
        std::optional<std::vector<platform::ui::ShareActivityType>> activities = std::nullopt)
    {
        auto settings
            = std::make_shared<DrawingSettingsTableViewController>(editor.drawingLoadableMap(), std::move(activities));
        settings->setStore(editor.store());
        settings->setExportFolder(folder);
        auto navigation = std::make_shared<platform::ui::NavigationController>(settings);
        navigation->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
        navigation->popoverOptions().sourceView = window.anchor;
        bool presented = false;
        window.host->present(navigation, false, [&] { presented = true; });
        EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return presented; }, std::chrono::seconds(20)));
        EXPECT_EQ(window.host->presentedViewController(), navigation.get());
        return settings;
    }
};

TEST_F(DrawingSettingsSheetTest, SlidersChangeTheDocumentLiveAndClosingClearsTheMarkOnce)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto document = storedDocument(7);
        document.drawingSequence.framesPerSecond = 1;
        document.ghostBefore = 1;
        document.ghostAfter = 1;
        document.selectedDrawingIndex = 3;
        auto editor = show(document);
        ASSERT_TRUE(editor);
        std::vector<std::pair<DrawingAction, bool>> published;
        const auto recording = editor->store()->stateObservable().subscribe(
            [&](const DrawingState& state) { published.emplace_back(state.action, state.model.hasScratch()); });
        published.clear();

        auto* sheet = openSettings(*editor);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->frameRateLabel()->text(), QStringLiteral("<b>1</b> frame per second"));
        EXPECT_EQ(sheet->ghostBeforeLabel()->text(), QStringLiteral("<b>1</b> frame before"));
        EXPECT_EQ(sheet->ghostAfterLabel()->text(), QStringLiteral("<b>1</b> frame after"));
        EXPECT_EQ(published.size(), 3U) << "each slider's value on opening";
        EXPECT_EQ(editor->store()->model().document.drawingSequence.framesPerSecond, 1);

        dragSliderTo(sheet->frameRateSlider(), 1.0);
        EXPECT_EQ(editor->store()->model().document.drawingSequence.framesPerSecond, 30);
        EXPECT_EQ(sheet->frameRateLabel()->text(), QStringLiteral("<b>30</b> frames per second"));
        // The widest value shows whole beside its slider, inside the sheet; so do the others.
        for (const QLabel* label : { sheet->frameRateLabel(), sheet->ghostBeforeLabel(), sheet->ghostAfterLabel() }) {
            EXPECT_LE(shownTextWidth(*label), label->contentsRect().width()) << label->text().toStdString();
            EXPECT_TRUE(sheet->view()->rect().contains(QRect(label->mapTo(sheet->view(), QPoint()), label->size())))
                << label->text().toStdString();
        }
        dragSliderTo(sheet->frameRateSlider(), 0.0);
        EXPECT_EQ(editor->store()->model().document.drawingSequence.framesPerSecond, 1);

        auto& canvas = *editor->canvasViewController();
        EXPECT_EQ(canvas.ghostViews().size(), 2U);
        dragSliderTo(sheet->ghostBeforeSlider(), 1.0);
        EXPECT_EQ(editor->store()->model().document.ghostBefore, 3);
        EXPECT_EQ(canvas.ghostViews().size(), 4U) << "the ghosts follow the slider at once";
        screenshot(*editor, QStringLiteral("drawing-editor-settings"));

        published.clear();
        platform::testing::keyClickActive(sheet->view(), Qt::Key_Escape);
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return !editor->store()->model().hasScratch(); }, std::chrono::seconds(20)));
        EXPECT_EQ(published,
            (std::vector<std::pair<DrawingAction, bool>> { { DrawingAction::drawingSettingsModified, false } }));
        EXPECT_EQ(editor->store()->model().document.ghostBefore, 3);
    }
}

TEST_F(DrawingSettingsSheetTest, ExportWritesTheFileNamedByTheClockAndSaveWritesItWhereTheDialogSays)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        QTemporaryDir folder;
        auto document = storedDocument(2);
        auto editor = show(document);
        ASSERT_TRUE(editor);
        editor->setProjectTitle(QStringLiteral("Beach Day"));
        auto* sheet = openSettings(*editor);
        ASSERT_TRUE(sheet);
        sheet->setExportFolder(folder.path());
        sheet->setClock([] { return QDateTime(QDate(2024, 1, 31), QTime(14, 25, 1)); });
        sheet->exportButton()->click();
        const QString path = QDir(folder.path()).filePath(QStringLiteral("20240131T142501.svg"));
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] {
                return dynamic_cast<platform::ui::ShareSheet*>(
                           editor->upperToolViewController()->presentedViewController())
                    != nullptr;
            },
            std::chrono::seconds(20)));
        auto* share
            = dynamic_cast<platform::ui::ShareSheet*>(editor->upperToolViewController()->presentedViewController());
        EXPECT_EQ(QString::fromStdString(share->item().path->string()), path);
        EXPECT_EQ(share->item().suggestedFileName, QStringLiteral("Beach Day.svg")) << "saved under the project's title";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("<svg"));
        EXPECT_FALSE(editor->store()->model().hasScratch()) << "closed off before sharing";
        screenshot(*editor, QStringLiteral("drawing-editor-export"));

        // Save… writes the drawing where the file dialog says, and the sheet goes.
        QTest::mouseClick(share->button(platform::ui::ShareActivityType::save), Qt::LeftButton);
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return share->saveDialog() && share->saveDialog()->isVisible(); }, std::chrono::seconds(20)));
        QTemporaryDir chosen;
        const QString saved = QDir(chosen.path()).filePath(QStringLiteral("My Drawing.svg"));
        share->saveDialog()->selectFile(saved);
        static_cast<QDialog*>(share->saveDialog())->accept(); // the dialog's own checks, as its Save button
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return editor->upperToolViewController()->presentedViewController() == nullptr; },
            std::chrono::seconds(20)));
        QFile savedFile(saved);
        ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(savedFile.readAll().contains("<svg"));

        // The same second again replaces the file; with the anchor gone no sheet shows and the file goes.
        AnchorWindow other;
        ASSERT_TRUE(platform::testing::showActive(other.window));
        const auto second = presentSettings(other, *editor, folder.path());
        second->setClock([] { return QDateTime(QDate(2024, 1, 31), QTime(14, 25, 1)); });
        delete other.anchor.data();
        second->handleExport();
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return other.host->presentedViewController() == nullptr; }, std::chrono::seconds(20)));
        platform::async::MainQueue::drain();
        EXPECT_FALSE(QFile::exists(path)) << "removed: nothing to share it from";
    }
}

TEST_F(DrawingSettingsSheetTest, TheExportOffersTheActivitiesTheEditorsCreatorAdds)
{
    using platform::ui::ShareActivityType;
    QTemporaryDir folder;
    auto editor = show(storedDocument(2));
    ASSERT_TRUE(editor);
    AnchorWindow window;
    ASSERT_TRUE(platform::testing::showActive(window.window));
    const auto& host = window.host;
    const std::optional<std::vector<ShareActivityType>> cases[] = { std::vector { ShareActivityType::openWith },
        std::nullopt };
    for (const auto& activities : cases) {
        presentSettings(window, *editor, folder.path(), activities)->handleExport();
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return dynamic_cast<platform::ui::ShareSheet*>(host->presentedViewController()) != nullptr; },
            std::chrono::seconds(20)));
        auto* share = dynamic_cast<platform::ui::ShareSheet*>(host->presentedViewController());
        EXPECT_EQ(share->applicationActivities(), activities.value_or(std::vector<ShareActivityType> {}));
        bool gone = false;
        host->dismiss(false, [&] { gone = true; });
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return gone; }, std::chrono::seconds(20)));
    }
}

} // namespace
