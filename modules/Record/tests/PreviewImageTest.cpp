#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"
#include "PromiseOutcome.hpp"
#include "RecordingTestHost.hpp"

#include <Record/PreviewImageManager.hpp>

#include <Common/ImageUtilitiesHEIC.hpp>
#include <Common/LocalizedString.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/testing/ClipboardLock.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace record {
namespace {

using testing::RecordingTestHost;
using testing::waitUntil;

// Left half opaque red, right half transparent.
QImage halfTransparent()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            image.setPixelColor(x, y, Qt::red);
        }
    }
    return image;
}

TEST(PreviewImageEncodingTest, EachFormatAndJpegOverBlack)
{
    const QImage image = halfTransparent();
    const auto png = PreviewImageManager::encoded(image, model::ImageFormat::png, 0.5);
    ASSERT_TRUE(png);
    const QImage fromPng = QImage::fromData(*png, "PNG");
    EXPECT_EQ(fromPng.pixelColor(30, 10).alpha(), 0);
    EXPECT_EQ(fromPng.pixelColor(5, 10), QColor(Qt::red));

    const auto jpeg = PreviewImageManager::encoded(image, model::ImageFormat::jpeg, 0.9);
    ASSERT_TRUE(jpeg);
    const QImage fromJpeg = QImage::fromData(*jpeg, "JPG");
    EXPECT_TRUE(platform::testing::pixelMatches(fromJpeg, 30, 10, Qt::black, 12));
    EXPECT_TRUE(platform::testing::pixelMatches(fromJpeg, 5, 10, Qt::red, 30));
    // Quality shows in the size.
    EXPECT_LT(PreviewImageManager::encoded(image, model::ImageFormat::jpeg, 0.1)->size(), jpeg->size());

    if (common::Constants::isHEICWritingSupported()) {
        const auto heic = PreviewImageManager::encoded(image, model::ImageFormat::heic, 0.8);
        ASSERT_TRUE(heic);
        EXPECT_EQ(heic->mid(4, 4), "ftyp");
    }
}

// A settings panel the test drives: it records what the preview tells it and publishes what the test chooses.
class FakeSettingsPanel final : public ImageSettingsPanel {
public:
    std::shared_ptr<platform::ui::ViewController> viewController() override { return controller; }
    void configure(model::ImageFormat format, double quality) override
    {
        configured = ImageSettings { format, quality };
    }
    std::optional<platform::reactive::Observable<ImageSettings>> observable() override
    {
        return choices.asObservable();
    }
    void setFileSize(std::int64_t bytes) override { fileSizes.push_back(bytes); }

    std::shared_ptr<platform::ui::ViewController> controller = std::make_shared<platform::ui::ViewController>();
    std::optional<ImageSettings> configured;
    platform::reactive::PublishSubject<ImageSettings> choices;
    std::vector<std::int64_t> fileSizes;
};

class PreviewImageTest : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void show(model::ImageFormat format, bool withPanel = true)
    {
        manager = PreviewImageManager::make(halfTransparent(), format, 0.7,
            withPanel ? ImageSettingsPanelFactory([this] { return panel; }) : ImageSettingsPanelFactory());
        manager->doneObservable()
            .subscribe([this](const ImageSettings& settings) { emitted.push_back(settings); })
            .disposed(bag);
        bool shown = false;
        host->showPreview(manager->toolbarViewController(), manager->canvasViewController(), 2.0).then([&] {
            shown = true;
        });
        ASSERT_TRUE(waitUntil([&] { return shown; }));
    }

    PreviewImageToolbarViewController& toolbar() const { return *manager->toolbarViewController(); }

    void answerWarning(QMessageBox::ButtonRole role)
    {
        ASSERT_TRUE(waitUntil([&] { return shownAlert(toolbar()) != nullptr; }));
        QMessageBox* warning = shownAlert(toolbar());
        EXPECT_EQ(warning->text(), common::localizedString("preview.image-warning.message"));
        for (QAbstractButton* button : warning->buttons()) {
            if (warning->buttonRole(button) == role) {
                button->click();
                break;
            }
        }
        ASSERT_TRUE(waitUntil([&] { return shownAlert(toolbar()) == nullptr; }));
    }

    std::shared_ptr<RecordingTestHost> host = std::make_shared<RecordingTestHost>();
    std::shared_ptr<FakeSettingsPanel> panel = std::make_shared<FakeSettingsPanel>();
    std::shared_ptr<PreviewImageManager> manager;
    std::vector<ImageSettings> emitted;
    platform::reactive::DisposeBag bag;
};

TEST_F(PreviewImageTest, TheBackgroundIsACheckerboardExceptForJpeg)
{
    const struct {
        model::ImageFormat format;
        bool checkerboard;
    } cases[] = { { model::ImageFormat::png, true }, { model::ImageFormat::heic, true },
        { model::ImageFormat::jpeg, false } };
    for (const auto& c : cases) {
        show(c.format);
        EXPECT_EQ(manager->canvasViewController()->isCheckerboardBackground(), c.checkerboard);
        const QImage shown = manager->canvasViewController()->view()->grab().toImage();
        const QRect image = manager->canvasViewController()->imageRect();
        EXPECT_EQ(static_cast<double>(image.width()) / image.height(), 2.0);
        // The background shows through the image's transparent right half.
        const QColor behind = shown.pixelColor(image.left() + image.width() * 3 / 4, image.center().y());
        EXPECT_EQ(behind == QColor(Qt::black), !c.checkerboard);
        EXPECT_EQ(manager->encodeCount(), 0); // nothing encoded before it is needed
    }
}

TEST_F(PreviewImageTest, SettingsEncodeOnceReEncodeOnlyOnChangeAndSwitchTheBackground)
{
    show(model::ImageFormat::png);
    QTest::mouseClick(toolbar().settingsButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !panel->fileSizes.empty(); }));
    EXPECT_EQ(panel->configured, (ImageSettings { model::ImageFormat::png, 0.7 }));
    EXPECT_EQ(panel->controller->preferredContentSize(), QSize(320, 203));
    EXPECT_EQ(manager->encodeCount(), 1);
    EXPECT_EQ(panel->fileSizes.back(), manager->imageData()->size());

    panel->choices.onNext({ model::ImageFormat::png, 0.7 });
    EXPECT_EQ(manager->encodeCount(), 1);
    panel->choices.onNext({ model::ImageFormat::jpeg, 0.5 });
    EXPECT_EQ(manager->encodeCount(), 2);
    EXPECT_FALSE(manager->canvasViewController()->isCheckerboardBackground());
    EXPECT_EQ(QImage::fromData(*manager->imageData()).format() != QImage::Format_Invalid, true);
    EXPECT_TRUE(manager->imageData()->startsWith("\xFF\xD8"));
    panel->choices.onNext({ model::ImageFormat::jpeg, 0.5 });
    EXPECT_EQ(manager->encodeCount(), 2);
    const QByteArray atHalf = *manager->imageData();
    panel->choices.onNext({ model::ImageFormat::jpeg, 0.9 });
    EXPECT_EQ(manager->encodeCount(), 3) << "the quality alone re-encodes";
    EXPECT_NE(*manager->imageData(), atHalf);
    EXPECT_EQ(panel->fileSizes.back(), manager->imageData()->size());
    panel->choices.onNext({ model::ImageFormat::png, 0.5 });
    EXPECT_TRUE(manager->canvasViewController()->isCheckerboardBackground());
    EXPECT_EQ(manager->encodeCount(), 4);
    toolbar().dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return toolbar().presentedViewController() == nullptr; }));
}

TEST_F(PreviewImageTest, WithoutASettingsPanelSettingsDoesNothing)
{
    show(model::ImageFormat::png, false);
    QTest::mouseClick(toolbar().settingsButton(), Qt::LeftButton);
    testing::settleQueuedWork();
    EXPECT_EQ(toolbar().presentedViewController(), nullptr);
    EXPECT_EQ(manager->encodeCount(), 0);
}

TEST_F(PreviewImageTest, DoneWarnsUntilDeleteThenEmitsTheFormatAndQuality)
{
    show(model::ImageFormat::jpeg);
    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    answerWarning(QMessageBox::RejectRole);
    testing::settleQueuedWork();
    EXPECT_TRUE(emitted.empty());
    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    answerWarning(QMessageBox::DestructiveRole);
    ASSERT_TRUE(waitUntil([&] { return !emitted.empty(); }));
    EXPECT_EQ(emitted.back(), (ImageSettings { model::ImageFormat::jpeg, 0.7 }));
    EXPECT_TRUE(manager->hasSavedImage());
    // No second warning.
    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return emitted.size() == 2; }));
    EXPECT_EQ(shownAlert(toolbar()), nullptr);
}

TEST_F(PreviewImageTest, ShareHandsOverTheEncodedBytesAndACompletedActivityCountsAsSaved)
{
    const platform::testing::ClipboardLock clipboardLock;
    show(model::ImageFormat::png);
    manager->setProjectTitle(QStringLiteral("Beach Day"));
    QTest::mouseClick(toolbar().activityButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return dynamic_cast<platform::ui::ShareSheet*>(toolbar().presentedViewController()); }));
    auto* sheet = dynamic_cast<platform::ui::ShareSheet*>(toolbar().presentedViewController());
    EXPECT_EQ(sheet->item().bytes, *manager->imageData());
    EXPECT_EQ(sheet->item().mimeType, "image/png");
    EXPECT_EQ(sheet->item().suggestedFileName, QStringLiteral("Beach Day.png")) << "saved under the title";
    EXPECT_FALSE(sheet->item().path.has_value());
    // Closed without an activity: nothing changes.
    toolbar().dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return toolbar().presentedViewController() == nullptr; }));
    manager->handleShareCompletion(false, false, std::nullopt);
    testing::settleQueuedWork();
    EXPECT_EQ(shownAlert(toolbar()), nullptr);
    EXPECT_FALSE(manager->hasSavedImage());

    // The same bytes serve a second share; Copy completes.
    QTest::mouseClick(toolbar().activityButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return dynamic_cast<platform::ui::ShareSheet*>(toolbar().presentedViewController()); }));
    EXPECT_EQ(manager->encodeCount(), 1);
    sheet = dynamic_cast<platform::ui::ShareSheet*>(toolbar().presentedViewController());
    QTest::mouseClick(sheet->button(platform::ui::ShareActivityType::copy), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownAlert(toolbar()) != nullptr; }));
    EXPECT_EQ(shownAlert(toolbar())->text(), common::localizedString("preview.image-export-success.message"));
    shownAlert(toolbar())->buttons().front()->click();
    EXPECT_TRUE(manager->hasSavedImage());
    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !emitted.empty(); }));
}

TEST_F(PreviewImageTest, TheReadyPanelSaysTheImageIsReadyAndOffersSave)
{
    show(model::ImageFormat::png);
    manager->showReadyMessage();
    ASSERT_TRUE(
        waitUntil([&] { return dynamic_cast<PreviewWelcomeViewController*>(toolbar().presentedViewController()); }));
    auto* panelShown = dynamic_cast<PreviewWelcomeViewController*>(toolbar().presentedViewController());
    EXPECT_EQ(panelShown->messageLabel()->text(), "Your image is ready!");
    EXPECT_FALSE(panelShown->playButtonObservable().has_value());
    QTest::mouseClick(panelShown->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return dynamic_cast<platform::ui::ShareSheet*>(toolbar().presentedViewController()); }));
    toolbar().dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return toolbar().presentedViewController() == nullptr; }));
}

TEST_F(PreviewImageTest, ToolbarLayout)
{
    show(model::ImageFormat::png);
    const int width = toolbar().view()->width();
    EXPECT_EQ(toolbar().doneButton()->geometry(), QRect(width - 56, 8, 48, 44));
    EXPECT_EQ(toolbar().activityButton()->geometry(), QRect(width - 120, 8, 48, 44));
    EXPECT_EQ(toolbar().settingsButton()->geometry(), QRect(width - 190, 8, 60, 44));
    EXPECT_EQ(toolbar().settingsButton()->text(), "Settings");
    EXPECT_EQ(toolbar().settingsButton()->currentImageName(), "btn_prefs");
}

TEST(PreviewImageScreenshots, PngAndJpegWideAndTall)
{
    for (const bool wide : { true, false }) {
        for (const auto format : { model::ImageFormat::png, model::ImageFormat::jpeg }) {
            for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
                const platform::ui::testing::AppearanceScope scope(appearance);
                RecordingTestHost host;
                QImage image = halfTransparent();
                if (!wide) {
                    image = image.transformed(QTransform().rotate(90));
                }
                auto manager = PreviewImageManager::make(image, format, 0.8);
                bool shown = false;
                host.showPreview(manager->toolbarViewController(), manager->canvasViewController(),
                        static_cast<double>(image.width()) / image.height())
                    .then([&] { shown = true; });
                ASSERT_TRUE(waitUntil([&] { return shown; }));
                QCoreApplication::processEvents();
                host.window.grab().toImage().save(platform::testing::artifactPath(
                    QStringLiteral("image-preview-%1-%2-%3")
                        .arg(wide ? "wide" : "tall", format == model::ImageFormat::png ? "png" : "jpeg",
                            appearance == platform::ui::Appearance::light ? "light.png" : "dark.png")));
                host.screen->dismiss(false);
                waitUntil([&] { return host.screen->presentedViewController() == nullptr; });
            }
        }
    }
}

} // namespace
} // namespace record
