#include <ImageSettingsView/RecordImageSettingsPanel.hpp>

#include <Record/PreviewImageManager.hpp>
#include <Record/PreviewImageToolbarViewController.hpp>

#include <Common/DeviceStatus.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace image_settings_view;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(30));
}

QImage gradientPicture()
{
    QImage image(320, 180, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 180);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    return image;
}

platform::ui::Button* buttonTitled(QWidget* view, const QString& title)
{
    for (auto* button : view->findChildren<platform::ui::Button*>()) {
        if (button->text() == title || button->toolTip() == title || button->accessibleName() == title) {
            return button;
        }
    }
    return nullptr;
}

TEST(RecordImageSettingsPanel, ThePreviewsSettingsSwitchToJPEGAndShowTheNewSize)
{
    auto manager = record::PreviewImageManager::make(
        gradientPicture(), model::ImageFormat::png, 0.8, recordImageSettingsPanelFactory());
    platform::ui::WindowHost host;
    host.setRootViewController(manager->toolbarViewController());
    host.resize(800, 600);
    ASSERT_TRUE(platform::testing::showActive(host));
    platform::ui::Button* settings = buttonTitled(manager->toolbarViewController()->view(), "Settings");
    ASSERT_NE(settings, nullptr);
    QTest::mouseClick(settings, Qt::LeftButton);

    ImageSettingsViewController* panel = nullptr;
    ASSERT_TRUE(waitFor([&] {
        panel = dynamic_cast<ImageSettingsViewController*>(manager->toolbarViewController()->presentedViewController());
        return panel != nullptr && panel->fileSize().has_value();
    }));
    EXPECT_FALSE(panel->isAppSettingsPanel());
    EXPECT_EQ(panel->preferredContentSize(), QSize(320, 203));
    EXPECT_EQ(panel->popoverArrowDirection(), platform::ui::ArrowDirection::down);
    EXPECT_EQ(*panel->fileSize(), manager->imageData()->size());
    EXPECT_EQ(panel->sizeLabel()->text(), common::DiskStatus::fileByteCountText(manager->imageData()->size()));
    const auto pngSize = manager->imageData()->size();

    const auto& formats = panel->formats();
    const auto jpeg = std::find(formats.begin(), formats.end(), model::ImageFormat::jpeg) - formats.begin();
    QTest::mouseClick(panel->formatSegmentedControl()->segmentButton(static_cast<int>(jpeg)), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return manager->imageData() && manager->imageData()->startsWith("\xFF\xD8"); }));
    EXPECT_NE(manager->imageData()->size(), pngSize);
    EXPECT_EQ(*panel->fileSize(), manager->imageData()->size());
    EXPECT_EQ(panel->sizeLabel()->text(), common::DiskStatus::fileByteCountText(manager->imageData()->size()));
    EXPECT_TRUE(panel->sizeView()->isVisible());
}

} // namespace
