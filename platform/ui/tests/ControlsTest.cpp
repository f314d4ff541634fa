#include <platform/ui/Button.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/Stepper.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/TextField.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

using platform::reactive::Disposable;
using platform::reactive::Unit;

// Collects a stream's values and whether it completed, until it goes.
template <class T> struct Recorder {
    std::vector<T> values;
    bool completed = false;
    Disposable subscription;

    explicit Recorder(const platform::reactive::Observable<T>& stream)
        : subscription(
            stream.subscribe([this](const T& value) { values.push_back(value); }, {}, [this] { completed = true; }))
    {
    }
    ~Recorder() { subscription.dispose(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
};

template <class W> std::unique_ptr<W> shown(std::unique_ptr<W> widget)
{
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get(), 20000));
    return widget;
}

TEST(ControlStreams, ButtonClicksAreEventsUntilDisposedOrDestroyed)
{
    auto button = shown(std::make_unique<platform::ui::Button>());
    button->setText("Go");
    Recorder<Unit> clicks(button->clicks());
    Recorder<Unit> laterDisposed(button->clicks());

    QTest::mouseClick(button.get(), Qt::LeftButton);
    laterDisposed.subscription.dispose();
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicks.values.size(), 2U);
    EXPECT_EQ(laterDisposed.values.size(), 1U);

    button.reset();
    EXPECT_TRUE(clicks.completed);
    EXPECT_FALSE(laterDisposed.completed);
}

TEST(ControlStreams, StreamOfAGoneControlCompletesAtOnce)
{
    auto slider = std::make_unique<platform::ui::Slider>();
    const auto changes = slider->valueChanges();
    slider.reset();
    Recorder<float> recorder(changes);
    EXPECT_TRUE(recorder.completed);
}

TEST(ControlStreams, SwitchReportsOnlyTheUsersFlips)
{
    auto toggle = shown(std::make_unique<platform::ui::Switch>());
    Recorder<bool> toggles(toggle->toggles());
    toggle->setChecked(true);
    QTest::mouseClick(toggle.get(), Qt::LeftButton);
    QTest::mouseClick(toggle.get(), Qt::LeftButton);
    EXPECT_EQ(toggles.values, (std::vector<bool> { false, true }));
    EXPECT_TRUE(toggle->isChecked());
}

TEST(ControlStreams, SegmentedControlReportsNewSelectionsOnly)
{
    auto segments = std::make_unique<platform::ui::SegmentedControl>();
    segments->insertSegment("b", 0);
    segments->insertSegment("c", 5);
    segments->insertSegment("a", -3);
    segments = shown(std::move(segments));
    ASSERT_EQ(segments->segmentCount(), 3);
    EXPECT_EQ(segments->segmentTitle(0), "a");
    EXPECT_EQ(segments->segmentTitle(2), "c");
    EXPECT_EQ(segments->selectedIndex(), platform::ui::SegmentedControl::noSegment);

    Recorder<int> selections(segments->selections());
    segments->setSelectedIndex(1);
    QTest::mouseClick(segments->segmentButton(1), Qt::LeftButton);
    QTest::mouseClick(segments->segmentButton(2), Qt::LeftButton);
    QTest::mouseClick(segments->segmentButton(0), Qt::LeftButton);
    EXPECT_EQ(selections.values, (std::vector<int> { 2, 0 }));
    EXPECT_EQ(segments->selectedIndex(), 0);
    EXPECT_TRUE(segments->segmentButton(0)->isChecked());
    EXPECT_FALSE(segments->segmentButton(2)->isChecked());
}

TEST(ControlStreams, SegmentedControlKeepsItsSelectionConsistent)
{
    platform::ui::SegmentedControl segments;
    segments.insertSegment("a", 0);
    segments.insertSegment("b", 1);
    segments.setSelectedIndex(1);
    segments.insertSegment("first", 0);
    EXPECT_EQ(segments.selectedIndex(), 2);
    EXPECT_TRUE(segments.segmentButton(2)->isChecked());

    segments.setSelectedIndex(7);
    EXPECT_EQ(segments.selectedIndex(), platform::ui::SegmentedControl::noSegment);
    for (int i = 0; i < segments.segmentCount(); ++i) {
        EXPECT_FALSE(segments.segmentButton(i)->isChecked());
    }
    segments.setSelectedIndex(0);
    segments.removeAllSegments();
    EXPECT_EQ(segments.segmentCount(), 0);
    EXPECT_EQ(segments.selectedIndex(), platform::ui::SegmentedControl::noSegment);
    EXPECT_EQ(segments.segmentButton(0), nullptr);
}

TEST(ControlStreams, ImageSegmentsShowTheirImageInTheButtonTextColour)
{
    QImage bar(12, 12, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    bar.setPixelColor(6, 6, Qt::black);
    platform::ui::SegmentedControl segments;
    QPalette palette = segments.palette();
    palette.setColor(QPalette::ButtonText, Qt::red);
    segments.setPalette(palette);
    segments.insertSegment("title", 0);
    segments.insertSegment(bar, 0);
    ASSERT_EQ(segments.segmentCount(), 2);
    EXPECT_TRUE(segments.segmentButton(1)->icon().isNull());
    const QImage shown = segments.segmentButton(0)->icon().pixmap(QSize(12, 12)).toImage();
    EXPECT_EQ(shown.pixelColor(6, 6), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
    // Another appearance tints it anew.
    palette.setColor(QPalette::ButtonText, Qt::blue);
    segments.setPalette(palette);
    EXPECT_EQ(segments.segmentButton(0)->icon().pixmap(QSize(12, 12)).toImage().pixelColor(6, 6), QColor(Qt::blue));
}

TEST(ControlStreams, StepperStepsWithinItsRange)
{
    auto stepper = shown(std::make_unique<platform::ui::Stepper>());
    stepper->setMinimumValue(0);
    stepper->setMaximumValue(1);
    stepper->setStepValue(0.4);
    stepper->setStepValue(-1);
    stepper->setValue(0.5);
    EXPECT_EQ(stepper->stepValue(), 0.4);

    Recorder<double> changes(stepper->valueChanges());
    QTest::mouseClick(stepper->incrementButton(), Qt::LeftButton);
    EXPECT_TRUE(stepper->incrementButton()->isEnabled());
    QTest::mouseClick(stepper->incrementButton(), Qt::LeftButton);
    EXPECT_FALSE(stepper->incrementButton()->isEnabled());
    stepper->setValue(0.1);
    QTest::mouseClick(stepper->decrementButton(), Qt::LeftButton);
    EXPECT_FALSE(stepper->decrementButton()->isEnabled());

    ASSERT_EQ(changes.values.size(), 3U);
    EXPECT_DOUBLE_EQ(changes.values[0], 0.9);
    EXPECT_DOUBLE_EQ(changes.values[1], 1.0);
    EXPECT_DOUBLE_EQ(changes.values[2], 0.0);
}

TEST(ControlStreams, TextFieldReportsTypingAndTheEndOfEditing)
{
    auto field = shown(std::make_unique<platform::ui::TextField>());
    Recorder<QString> edits(field->textEdits());
    Recorder<QString> ends(field->editingEnds());

    field->setText("x");
    QTest::keyClicks(field.get(), "ab");
    QTest::keyClick(field.get(), Qt::Key_Return);
    EXPECT_EQ(edits.values, (std::vector<QString> { "xa", "xab" }));
    EXPECT_EQ(ends.values, (std::vector<QString> { "xab" }));
}

TEST(ControlStreams, TextFieldOptions)
{
    platform::ui::TextField field;
    field.setAutocorrectionEnabled(false);
    field.setAutoCapitalizationEnabled(false);
    EXPECT_FALSE(field.isAutocorrectionEnabled());
    EXPECT_FALSE(field.isAutoCapitalizationEnabled());
    EXPECT_TRUE(field.inputMethodHints().testFlag(Qt::ImhNoPredictiveText));
    field.setAutocorrectionEnabled(true);
    EXPECT_TRUE(field.isAutocorrectionEnabled());
    EXPECT_FALSE(field.isAutoCapitalizationEnabled());

    field.setBorderStyle(platform::ui::TextField::BorderStyle::none);
    EXPECT_FALSE(field.hasFrame());
    field.setBorderStyle(platform::ui::TextField::BorderStyle::roundedRect);
    EXPECT_TRUE(field.hasFrame());
    EXPECT_EQ(field.borderStyle(), platform::ui::TextField::BorderStyle::roundedRect);
}

TEST(ControlStreams, TextFieldClearButtonShowsWhileEditing)
{
    // Focus changes are sent directly: real window activation is shared with every other test on the display.
    const auto sendFocus = [](QWidget* widget, QEvent::Type type) {
        QFocusEvent event(type, Qt::OtherFocusReason);
        QApplication::sendEvent(widget, &event);
    };
    platform::ui::TextField field;
    field.setClearButtonVisibility(platform::ui::TextField::ClearButtonVisibility::whileEditing);
    EXPECT_FALSE(field.isClearButtonEnabled());
    sendFocus(&field, QEvent::FocusIn);
    EXPECT_TRUE(field.isClearButtonEnabled());
    sendFocus(&field, QEvent::FocusOut);
    EXPECT_FALSE(field.isClearButtonEnabled());
    field.setClearButtonVisibility(platform::ui::TextField::ClearButtonVisibility::always);
    EXPECT_TRUE(field.isClearButtonEnabled());
    field.setClearButtonVisibility(platform::ui::TextField::ClearButtonVisibility::never);
    EXPECT_FALSE(field.isClearButtonEnabled());
}

} // namespace

namespace platform::ui {
namespace {

TEST(ButtonSelection, ASelectedButtonShowsItsSelectedImageTintedLikeTheOther)
{
    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(Qt::black);
    QImage large(16, 16, QImage::Format_ARGB32);
    large.fill(Qt::black);
    Button button;
    button.setImage(small);
    button.setTintColor(Qt::red);
    EXPECT_EQ(button.iconSize(), QSize(8, 8));

    button.setSelected(true);
    EXPECT_EQ(button.iconSize(), QSize(8, 8)) << "no selected image: the image stays";
    button.setSelectedImage(large);
    EXPECT_TRUE(button.isSelected());
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    EXPECT_EQ(button.icon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_FALSE(button.isChecked()) << "apart from the check state";

    button.setSelected(false);
    EXPECT_EQ(button.iconSize(), QSize(8, 8));
}

} // namespace
} // namespace platform::ui
