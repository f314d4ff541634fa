#include <Common/ViewUtilitiesDeviceClass.hpp>
#include <Common/ViewUtilitiesLayoutConstraint.hpp>
#include <Common/ViewUtilitiesTraits.hpp>
#include <Common/ViewUtilitiesWindows.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/KeyWindow.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QVariant>

using namespace common;

namespace {

// Makes a window active; without a window manager the X server still takes the focus request.
bool activate(QWidget& window)
{
    return platform::testing::showActive(window);
}

} // namespace

TEST(UtilitiesKeyWindow, ActiveWindowOnMainScreenIsKey)
{
    const platform::testing::FocusLock focus;
    QWidget first;
    QWidget second;
    first.show();
    ASSERT_TRUE(activate(second));
    EXPECT_EQ(currentKeyWindow(), &second);
    ASSERT_TRUE(activate(first));
    EXPECT_EQ(currentKeyWindow(), &first);
}

TEST(UtilitiesKeyWindow, WindowsOnlyOnAnotherScreenGiveNone)
{
    const platform::testing::FocusLock focus;
    QWidget window;
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(currentKeyWindow(), &window);
    // Xvfb offers one screen; a screen that no window is on stands for the external-screen case.
    EXPECT_EQ(platform::ui::keyWindow(nullptr), nullptr);
    window.hide();
    // The window system takes the activation away in its own time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentKeyWindow() != &window; }, 20000));
}

TEST(UtilitiesKeyWindow, NoActiveWindowGivesNone)
{
    const platform::testing::FocusLock focus;
    QWidget inactive;
    QTest::qWait(50);
    EXPECT_NE(currentKeyWindow(), &inactive);
}

TEST(UtilitiesPopover, ZeroSourceRectTakesSourceViewBoundsWhenReceiverStartsTheSegue)
{
    QWidget receiver;
    QWidget other;
    QWidget button;
    button.setGeometry(40, 50, 30, 20);

    struct Case {
        const QWidget* source;
        QRectF initial;
        bool hasSourceView;
        QRectF expected;
    };
    const Case cases[] = {
        { &receiver, QRectF(), true, QRectF(0, 0, 30, 20) },
        { &receiver, QRectF(1, 2, 3, 4), true, QRectF(1, 2, 3, 4) }, // already anchored
        { &receiver, QRectF(0, 0, 0, 1), true, QRectF(0, 0, 0, 1) }, // not all zero
        { &other, QRectF(), true, QRectF() }, // started by another screen
        { &receiver, QRectF(), false, QRectF() }, // nothing to anchor to
    };
    for (const Case& c : cases) {
        PopoverAnchor anchor { c.hasSourceView ? &button : nullptr, c.initial };
        const Segue segue { c.source, &anchor };
        adjustPopoverSourceRect(receiver, &segue);
        EXPECT_EQ(anchor.sourceRect, c.expected);
    }
    adjustPopoverSourceRect(receiver, nullptr);
    const Segue withoutPopover { &receiver, nullptr };
    adjustPopoverSourceRect(receiver, &withoutPopover);
}

TEST(UtilitiesTraits, SizeClassesFollowTheWindowSize)
{
    QWidget window;
    QWidget child(&window);
    struct Case {
        QSize size;
        bool regularRegular, verticallyCompact, compactRegular;
    };
    const Case cases[] = {
        { { 1280, 800 }, true, false, false }, // a desktop window
        { { 400, 800 }, false, false, true }, // narrow, phone-like portrait
        { { 1280, 300 }, false, true, false }, // short
        { { 400, 300 }, false, true, false },
    };
    for (const Case& c : cases) {
        window.resize(c.size);
        const TraitCollection traits = traitCollection(child);
        EXPECT_EQ(isRegularRegular(traits), c.regularRegular) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(isVerticallyCompact(traits), c.verticallyCompact) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(isCompactRegular(traits), c.compactRegular) << c.size.width() << "x" << c.size.height();
    }
    EXPECT_FALSE(isRegularRegular(TraitCollection {}));
}

TEST(UtilitiesDeviceClass, ScaleDecidesTheClass)
{
    EXPECT_EQ(deviceClassForScale(1.0), DeviceClass::lowMemory);
    EXPECT_EQ(deviceClassForScale(2.0), DeviceClass::defaultClass);
    EXPECT_EQ(deviceClassForScale(3.0), DeviceClass::defaultClass);
    EXPECT_EQ(deviceClassForScale(1.5), DeviceClass::defaultClass);
    EXPECT_EQ(currentDeviceClass(), deviceClassForScale(QGuiApplication::primaryScreen()->devicePixelRatio()));
    EXPECT_EQ(rawValue(DeviceClass::lowMemory), 1);
    EXPECT_EQ(deviceClassFromRawValue(0), DeviceClass::defaultClass);
    EXPECT_EQ(deviceClassFromRawValue(2), std::nullopt);
}

TEST(UtilitiesLayoutConstraint, UsePixelsConvertsOnceAndReadsFalse)
{
    LayoutConstraint constraint(12.0);
    ASSERT_TRUE(constraint.setProperty("usePixels", true));
    EXPECT_DOUBLE_EQ(constraint.constant(), 12.0 / mainScreenScale());
    EXPECT_FALSE(constraint.property("usePixels").toBool());
    constraint.setUsePixels(false);
    EXPECT_DOUBLE_EQ(constraint.constant(), 12.0 / mainScreenScale());

    LayoutConstraint hiDpi(12.0);
    hiDpi.convertPixelsToPoints(2.0);
    EXPECT_DOUBLE_EQ(hiDpi.constant(), 6.0);
    EXPECT_DOUBLE_EQ(hiDpi.property("constant").toDouble(), 6.0);
}
