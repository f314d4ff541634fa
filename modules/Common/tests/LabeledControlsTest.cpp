#include <Common/LabeledImageButtonView.hpp>
#include <Common/LabeledSlider.hpp>
#include <Common/ProgressView.hpp>

#include "SliderGestures.hpp"
#include <AppearanceScreenshots.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <thread>

namespace {

using common::LabeledSlider;

TEST(LabeledSlider, ShowsItsValueInItsFormatAndClampsWhatIsSet)
{
    struct Case {
        bool percent;
        float set;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { false, 42.4F, 42.4F, "42" },
        { false, 42.6F, 42.6F, "43" },
        { true, 55.0F, 55.0F, "55%" },
        { false, 500.0F, 100.0F, "100" },
        { true, -3.0F, 1.0F, "1%" },
    };
    for (const Case& c : cases) {
        LabeledSlider row(QStringLiteral("Size"), c.percent, 1.0F, 100.0F, 1.0F);
        EXPECT_EQ(row.slider()->currentValue(), 1.0F) << "starts at the minimum";
        QSignalSpy userChanges(row.slider(), &platform::ui::Slider::userValueChanged);
        row.setValue(c.set);
        EXPECT_FLOAT_EQ(row.value(), c.value) << c.set;
        EXPECT_EQ(row.valueLabel()->text(), c.text) << c.set;
        EXPECT_EQ(userChanges.count(), 0) << "setting the value sends no control events";
    }
}

TEST(LabeledSlider, TheValueLabelFollowsTheUsersDragAndTheStepButtonsDoNothingThemselves)
{
    QWidget window;
    window.resize(320, 70);
    LabeledSlider row(QStringLiteral("Opacity"), true, 0.0F, 100.0F, 5.0F, &window);
    row.setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    namespace drive = platform::ui::test_support;
    platform::ui::Slider& slider = *row.slider();
    drive::press(slider, drive::handleCenter(slider));
    drive::moveTo(slider, QPoint(slider.width() - 1, slider.height() / 2));
    drive::release(slider, QPoint(slider.width() - 1, slider.height() / 2));
    EXPECT_EQ(row.valueLabel()->text(), "100%");
    QTest::mouseClick(row.decrementButton(), Qt::LeftButton);
    EXPECT_EQ(row.valueLabel()->text(), "100%");
    EXPECT_FALSE(row.decrementButton()->icon().isNull()) << "the btn_minus image";
    EXPECT_FALSE(row.incrementButton()->icon().isNull()) << "the btn_plus image";
}

TEST(LabeledSlider, StepButtonsAreNarrowOrWideButAlwaysShown)
{
    LabeledSlider row(QStringLiteral("Size"), false, 0.0F, 10.0F, 1.0F);
    for (const bool visible : { true, false, true }) {
        row.setStepButtonsVisible(visible);
        EXPECT_EQ(row.decrementButton()->width(), visible ? 28 : 36);
        EXPECT_EQ(row.incrementButton()->maximumWidth(), visible ? 28 : 36);
        EXPECT_EQ(row.titleLabel()->contentsMargins().left(), visible ? 2 : 10);
        EXPECT_FALSE(row.decrementButton()->isHidden());
    }
}

TEST(LabeledImageButtonView, ItsButtonShowsTheImageAndReportsTaps)
{
    // Found among the module's resources before any control of the module has been made.
    ASSERT_FALSE(platform::ui::namedImage(QStringLiteral("btn_plus")).isNull());
    common::LabeledImageButtonView view(platform::ui::namedImage(QStringLiteral("btn_plus")), QStringLiteral("Add"));
    const common::LabeledImageButtonView withoutImage(QImage(), QStringLiteral("None"));
    EXPECT_EQ(view.titleLabel()->text(), "Add");
    EXPECT_FALSE(view.button()->icon().isNull());
    EXPECT_TRUE(withoutImage.button()->icon().isNull());
    int taps = 0;
    auto subscription = view.button()->clicks().subscribe([&](platform::reactive::Unit) { ++taps; });
    QTest::mouseClick(view.button(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    subscription.dispose();
}

TEST(LabeledImageButtonView, ImageAndTitleTakeTheLabelColourOfTheAppearanceShown)
{
    using platform::ui::Appearance;
    common::LabeledImageButtonView view(platform::ui::namedImage(QStringLiteral("btn_plus")), QStringLiteral("Clear"));
    view.show();
    // Made in one appearance, shown in each in turn.
    for (const Appearance appearance : { Appearance::dark, Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        QCoreApplication::processEvents();
        const auto expected = platform::ui::namedColor(QStringLiteral("standardLabel"), appearance);
        ASSERT_TRUE(expected.has_value());
        const char* name = appearance == Appearance::dark ? "dark" : "light";
        EXPECT_EQ(view.titleLabel()->palette().color(QPalette::WindowText), *expected) << name;
        EXPECT_EQ(view.button()->tintColor(), *expected) << name;
    }
    EXPECT_NE(platform::ui::namedColor(QStringLiteral("standardLabel"), Appearance::dark),
        platform::ui::namedColor(QStringLiteral("standardLabel"), Appearance::light))
        << "the appearances differ, or this shows nothing";
}

TEST(LabeledImageButtonView, TitleAndImageFitTheBoundsGiven)
{
    struct Case {
        QSize size;
        // Whether the title keeps its full size, and the image its full side.
        bool fullTitle;
        bool fullImage;
    };
    const Case cases[] = {
        { QSize(60, 90), true, true },
        { QSize(48, 44), true, false },
        { QSize(36, 44), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        common::LabeledImageButtonView view(platform::ui::namedImage(QStringLiteral("btn_plus")), QStringLiteral("Subject"));
        view.show();
        view.resize(c.size);
        const QLabel* title = view.titleLabel();
        const QFontMetrics metrics(title->font());
        EXPECT_EQ(title->font().pixelSize() == common::LabeledImageButtonView::titleSize, c.fullTitle);
        EXPECT_LE(metrics.horizontalAdvance(title->text()), title->width());
        EXPECT_GE(title->height(), metrics.height());
        EXPECT_EQ(title->geometry().bottom(), c.size.height() - 1);
        const QRect button = view.button()->geometry();
        EXPECT_TRUE(view.rect().contains(button));
        EXPECT_LE(button.bottom(), title->geometry().top());
        const int image = view.button()->iconSize().height();
        EXPECT_EQ(image == common::LabeledImageButtonView::imageSize, c.fullImage);
        EXPECT_LE(image, std::min(button.width(), button.height()));
        EXPECT_GE(image, 20);
    }
}

TEST(ProgressView, TheBarFollowsTheProgressFromAnyThread)
{
    common::Progress progress(200);
    common::ProgressView view(QStringLiteral("Exporting"), progress);
    EXPECT_EQ(view.progressBar()->value(), 0);
    std::thread worker([&] { progress.setCompletedUnitCount(50); });
    worker.join();
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return view.progressBar()->value() == 250; }, std::chrono::seconds(20)));
    progress.setCompletedUnitCount(400);
    EXPECT_EQ(view.progressBar()->value(), view.progressBar()->maximum()) << "never past the end";
    EXPECT_EQ(view.titleLabel()->text(), "Exporting");
}

TEST(Screenshots, LabeledControlsAndProgress)
{
    platform::ui::testing::writeScreenshots(
        QStringLiteral("LabeledSlider"),
        [](QWidget& window) {
            auto* row = new LabeledSlider(QStringLiteral("Brush size"), false, 1.0F, 100.0F, 1.0F, &window);
            row->setValue(36.0F);
            row->setGeometry(10, 5, 300, 64);
            return row;
        },
        QSize(320, 74));
    platform::ui::testing::writeScreenshots(
        QStringLiteral("LabeledImageButtonView"),
        [](QWidget& window) {
            auto* button = new common::LabeledImageButtonView(
                platform::ui::namedImage(QStringLiteral("btn_plus")), QStringLiteral("Add"), &window);
            button->setGeometry(10, 5, 70, 70);
            return button;
        },
        QSize(90, 80));
    common::Progress progress(100);
    progress.setCompletedUnitCount(40);
    platform::ui::testing::writeScreenshots(
        QStringLiteral("ProgressView"),
        [&](QWidget& window) {
            auto* view = new common::ProgressView(QStringLiteral("Exporting movie"), progress, &window);
            view->setGeometry(window.rect());
            return view;
        },
        QSize(360, 220));
}

} // namespace
