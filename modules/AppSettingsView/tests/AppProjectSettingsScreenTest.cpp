#include <AppSettingsView/AppProjectSettingsTableViewController.hpp>

#include "AppearanceScreenshots.hpp"
#include "SettingsScreenDriving.hpp"
#include "SettingsTableShown.hpp"

#include <AppSettings/SettingsOptionLabels.hpp>

#include <QAbstractButton>

namespace {

using namespace app_settings_view;
using namespace app_settings_view::testing;
using namespace settings_screens_testing;
using Screen = AppProjectSettingsTableViewController;
using Change = AppProjectSettingsChangeType;
using model::CameraPosition;

class DefaultProjectSettingsTest : public SettingsScreenFixture {
protected:
    Screen* open()
    {
        auto screen = std::make_shared<Screen>(environment());
        auto stack = std::make_shared<platform::ui::NavigationController>(screen);
        stack->setModalPresentationStyle(platform::ui::PresentationStyle::formSheet);
        stack->setPreferredContentSize(QSize(540, 620));
        root->present(stack, false);
        return waitForTop<Screen>();
    }

    QString outputText() const
    {
        return app_settings::outputResolutionLabel(sandbox.settings, cameras).longLabel();
    }
};

TEST_F(DefaultProjectSettingsTest, CameraRowsFollowTheCamerasFound)
{
    struct Case {
        const char* name;
        project_settings::CameraDevices cameras;
        CameraPosition stored;
        bool positionShown;
        QString cameraName;
        int segment;
        CameraPosition storedAfterLoad;
    };
    const std::vector<Case> cases {
        { "front and back", frontAndBack(), CameraPosition::back, true, "Back", 1, CameraPosition::back },
        { "one webcam on a front project", oneWebcam(), CameraPosition::front, false, "Webcam", 0, CameraPosition::front },
        { "one webcam on a back project", oneWebcam(), CameraPosition::back, false, "Webcam", 0, CameraPosition::front },
        { "three cameras", frontBackAndTelephoto(), CameraPosition::front, false, "Front", 0, CameraPosition::front },
        { "no camera", project_settings::CameraDevices(), CameraPosition::back, false, "", 1, CameraPosition::back },
    };
    for (const Case& c : cases) {
        cameras = c.cameras;
        sandbox.settings.setCameraPosition(c.stored);
        Screen* screen = open();
        ASSERT_NE(screen, nullptr) << c.name;
        auto* table = screen->tableView();
        EXPECT_EQ(table->isRowShown(Screen::cameraSection, Screen::cameraPositionRow), c.positionShown) << c.name;
        EXPECT_EQ(table->isRowShown(Screen::cameraSection, Screen::cameraDeviceRow), !c.positionShown) << c.name;
        EXPECT_EQ(screen->cameraDeviceLabel()->text(), c.cameraName) << c.name;
        EXPECT_EQ(screen->cameraPositionSegmentedControl()->selectedIndex(), c.segment) << c.name;
        EXPECT_EQ(sandbox.settings.cameraPosition(), c.storedAfterLoad) << c.name;
        closePresentation();
    }
}

TEST_F(DefaultProjectSettingsTest, ImageCaptureShowsHDPhotoAndVideoTheStoredResolution)
{
    sandbox.settings.setCaptureType(model::CaptureType::image);
    Screen* screen = open();
    auto* row = screen->tableView()->row(Screen::cameraSection, Screen::cameraResolutionRow);
    EXPECT_EQ(screen->cameraResolutionLabel()->text(), "HD Photo");
    EXPECT_FALSE(screen->cameraResolutionLabel()->isEnabled());
    EXPECT_FALSE(screen->cameraResolutionTitleLabel()->isEnabled());
    EXPECT_EQ(row->accessory(), options_view::Accessory::none);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(top(), screen) << "the row opens nothing";

    QTest::mouseClick(screen->captureTypeSegmentedControl()->segmentButton(0), Qt::LeftButton);
    EXPECT_EQ(sandbox.settings.captureType(), model::CaptureType::video);
    EXPECT_EQ(screen->cameraResolutionLabel()->text(), "Automatic");
    EXPECT_TRUE(screen->cameraResolutionLabel()->isEnabled());
    EXPECT_EQ(row->accessory(), options_view::Accessory::disclosureIndicator);
    EXPECT_EQ(screen->outputResolutionLabel()->text(), outputText());
}

TEST_F(DefaultProjectSettingsTest, AStoredGIFSelectsNoMediaSegment)
{
    sandbox.settings.setCaptureType(model::CaptureType::gif);
    Screen* screen = open();
    EXPECT_EQ(screen->captureTypeSegmentedControl()->selectedIndex(), -1);
    EXPECT_EQ(sandbox.settings.captureType(), model::CaptureType::gif) << "the empty selection writes nothing";
}

TEST_F(DefaultProjectSettingsTest, AspectRatioByKeyboardAndBackToAutomatic)
{
    Screen* screen = open();
    auto* row = screen->tableView()->row(Screen::aspectRatioSection, 0);
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    auto* list = waitForTop<options_view::OptionsTableViewController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "Canvas Aspect Ratio");
    EXPECT_EQ(shownOptions(*list), (QStringList { "16:9", "8:5", "4:3", "5:4", "1:1", "Automatic (use camera aspect ratio)" }));
    EXPECT_EQ(list->selectedIndex, 5);
    QWidget* window = list->view()->window();
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Up);
    }
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.aspectRatio(), model::AspectRatio::ar4x3);
    EXPECT_EQ(screen->aspectRatioLabel()->text(), "4:3");
    EXPECT_EQ(screen->outputResolutionLabel()->text(), outputText());

    list = openList(*screen->tableView(), Screen::aspectRatioSection, 0);
    QTest::mouseClick(list->cellAt(5), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.aspectRatio(), std::nullopt);
    EXPECT_EQ(screen->aspectRatioLabel()->text(), "Automatic");
}

TEST_F(DefaultProjectSettingsTest, TheOutputResolutionListShowsEachSizeOnce)
{
    // Without a 4K camera Highest and High give the same size: the list shows the stored one.
    cameras = oneWebcam();
    sandbox.settings.setCaptureType(model::CaptureType::video);
    sandbox.settings.setAspectRatio(model::AspectRatio::ar16x9);
    sandbox.settings.setOrientation(model::Orientation::landscape);
    sandbox.settings.setOutputResolution(model::OutputResolution::high);
    Screen* screen = open();
    auto* list = openList(*screen->tableView(), Screen::outputSection, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "Output Resolution");
    EXPECT_EQ(shownOptions(*list), (QStringList { "High (1920×1080)", "Medium (1280×720)", "Low (854×480)" }));
    EXPECT_EQ(list->selectedIndex, 0);
    QTest::mouseClick(list->cellAt(1), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.outputResolution(), model::OutputResolution::medium);
    EXPECT_EQ(screen->outputResolutionLabel()->text(), "Medium (1280×720)");
}

TEST_F(DefaultProjectSettingsTest, TheCameraResolutionListOffersWhatTheCameraHas)
{
    // The front camera delivers 1080p at most.
    sandbox.settings.setCameraPosition(CameraPosition::front);
    sandbox.settings.setVideoCameraResolution(model::VideoCameraResolution::res4K);
    Screen* screen = open();
    auto* list = openList(*screen->tableView(), Screen::cameraSection, Screen::cameraResolutionRow);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "Camera Resolution");
    EXPECT_EQ(shownOptions(*list), (QStringList { "1080p HD (1920×1080)", "720p HD (1280×720)", "VGA (640×480)",
                                        "Automatic (use output resolution)" }));
    EXPECT_EQ(list->selectedIndex, -1) << "4K is not on offer";
    QTest::mouseClick(list->cellAt(1), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.videoCameraResolution(), model::VideoCameraResolution::res720p);
    EXPECT_EQ(screen->cameraResolutionLabel()->text(), "720p HD");
    EXPECT_EQ(screen->outputResolutionLabel()->text(), outputText());
}

TEST_F(DefaultProjectSettingsTest, ChoosingACameraRefitsAFixedResolution)
{
    cameras = frontBackAndTelephoto();
    struct Case {
        const char* name;
        std::optional<model::VideoCameraResolution> stored;
        int chosenRow;
        std::optional<model::VideoCameraResolution> after;
        model::CameraDevice type;
        CameraPosition side;
    };
    const std::vector<Case> cases {
        { "4K to the front camera", model::VideoCameraResolution::res4K, 0, model::VideoCameraResolution::res1080p,
            model::CameraDevice::wideAngleCamera, CameraPosition::front },
        { "automatic stays automatic", std::nullopt, 2, std::nullopt, model::CameraDevice::telephotoCamera,
            CameraPosition::back },
        { "a resolution the camera has", model::VideoCameraResolution::res720p, 2, model::VideoCameraResolution::res720p,
            model::CameraDevice::telephotoCamera, CameraPosition::back },
    };
    for (const Case& c : cases) {
        sandbox.settings.setCameraDevice(model::CameraDevice::wideAngleCamera);
        sandbox.settings.setCameraPosition(CameraPosition::back);
        sandbox.settings.setVideoCameraResolution(c.stored);
        Screen* screen = open();
        auto* list = openList(*screen->tableView(), Screen::cameraSection, Screen::cameraDeviceRow);
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_EQ(list->title(), "Camera Devices");
        const QStringList names = shownOptions(*list);
        EXPECT_EQ(names, (QStringList { "Front", "Back", "Telephoto" })) << c.name;
        EXPECT_EQ(list->selectedIndex, 1) << c.name;
        QTest::mouseClick(list->cellAt(c.chosenRow), Qt::LeftButton);
        ASSERT_EQ(waitForTop<Screen>(), screen) << c.name;
        EXPECT_EQ(sandbox.settings.videoCameraResolution(), c.after) << c.name;
        EXPECT_EQ(sandbox.settings.cameraDevice(), c.type) << c.name;
        EXPECT_EQ(sandbox.settings.cameraPosition(), c.side) << c.name;
        EXPECT_EQ(screen->cameraDeviceLabel()->text(), names.at(c.chosenRow)) << c.name;
        EXPECT_EQ(screen->outputResolutionLabel()->text(), outputText()) << c.name;
        closePresentation();
    }
}

TEST_F(DefaultProjectSettingsTest, AWebcamIsChosenAsAFrontCamera)
{
    cameras = oneWebcam();
    sandbox.settings.setCameraPosition(CameraPosition::back);
    Screen* screen = open();
    auto* list = openList(*screen->tableView(), Screen::cameraSection, Screen::cameraDeviceRow);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectedIndex, 0);
    QTest::mouseClick(list->cellAt(0), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.cameraPosition(), CameraPosition::front);
}

TEST_F(DefaultProjectSettingsTest, WithoutCamerasTheCameraListsOpenEmpty)
{
    cameras = project_settings::CameraDevices();
    Screen* screen = open();
    for (const Change type : { Change::cameraDevice, Change::videoCameraResolution }) {
        const auto list = screen->makeOptions(type);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->title().isEmpty());
        EXPECT_TRUE(list->options.isEmpty());
        EXPECT_FALSE(list->selectionHandler);
    }
    for (const Change type : { Change::cameraPosition, Change::captureType, Change::orientation }) {
        EXPECT_EQ(screen->makeOptions(type), nullptr);
    }
}

TEST_F(DefaultProjectSettingsTest, EveryChangeRefreshesTheOutputRowAndEqualChoicesWriteNothing)
{
    Screen* screen = open();
    QTest::mouseClick(screen->orientationSegmentedControl()->segmentButton(1), Qt::LeftButton);
    EXPECT_EQ(sandbox.settings.orientation(), model::Orientation::portrait);
    EXPECT_EQ(screen->outputResolutionLabel()->text(), outputText());

    auto* list = openList(*screen->tableView(), Screen::outputSection, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "Output Resolution");
    const auto labels = app_settings::outputResolutionLabels(sandbox.settings, cameras).labels;
    ASSERT_EQ(labels.size(), 4U);
    EXPECT_EQ(list->cellAt(3)->label()->text(), labels[3].longLabel());
    const int stored = list->selectedIndex;
    // The same choice writes nothing and leaves the row as it was.
    screen->outputResolutionLabel()->setText("unchanged");
    QTest::mouseClick(list->cellAt(stored), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(screen->outputResolutionLabel()->text(), "unchanged");
    list = openList(*screen->tableView(), Screen::outputSection, 0);
    QTest::mouseClick(list->cellAt(3), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(sandbox.settings.outputResolution(), model::OutputResolution::low);
    EXPECT_EQ(screen->outputResolutionLabel()->text(), outputText());
}

TEST_F(DefaultProjectSettingsTest, Screenshots)
{
    struct Case {
        QString name;
        project_settings::CameraDevices cameras;
        // Two cameras, one at each side, are chosen by side; three or more by name.
        bool positionShown;
    };
    for (const auto& c : std::vector<Case> { { "DefaultProjectSettings-front-back", frontAndBack(), true },
             { "DefaultProjectSettings-three-cameras", frontBackAndTelephoto(), false } }) {
        cameras = c.cameras;
        std::vector<std::shared_ptr<platform::ui::ViewController>> kept;
        platform::ui::testing::writeScreenshots(
            c.name,
            [&](QWidget& window) {
                auto screen = std::make_shared<Screen>(environment());
                auto stack = std::make_shared<platform::ui::NavigationController>(screen);
                auto* windowHost = new platform::ui::WindowHost(&window);
                windowHost->resize(window.size());
                windowHost->setRootViewController(stack);
                kept = { screen, stack };
                return windowHost;
            },
            QSize(540, 560),
            [&kept, &c](const QImage& image, platform::ui::Appearance) {
                const auto& screen = dynamic_cast<const Screen&>(*kept.front());
                const auto& table = *screen.tableView();
                EXPECT_EQ(table.isRowShown(Screen::cameraSection, Screen::cameraPositionRow), c.positionShown);
                EXPECT_EQ(table.isRowShown(Screen::cameraSection, Screen::cameraDeviceRow), !c.positionShown);
                settings_screens_testing::expectTableShown(
                    table, image, [&screen](int section, int row) { return screen.rowHeight(section, row); });
            });
    }
}

} // namespace
