#include <Common/ControlBuilders.hpp>

#include <platform/ui/StandardColors.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace {

using common::SizeLimits;

// Gives the application's named colours and images a folder of their own for one test.
class ControlBuildersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedColors = QDir::searchPaths("colors");
        savedImages = QDir::searchPaths("images");
        QDir::setSearchPaths("colors", { folder.path() });
        QDir::setSearchPaths("images", { folder.path() });
    }

    void TearDown() override
    {
        QDir::setSearchPaths("colors", savedColors);
        QDir::setSearchPaths("images", savedImages);
    }

    void provideStandardButtonColor(const QColor& color)
    {
        QFile file(folder.filePath("standardButton"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(color.name(QColor::HexArgb).toUtf8());
    }

    QTemporaryDir folder;
    QStringList savedColors;
    QStringList savedImages;
};

TEST_F(ControlBuildersTest, AutoLayoutReleasesAPinnedSizeAndReturnsTheSameWidget)
{
    platform::ui::Slider slider;
    slider.setFixedSize(10, 10);
    platform::ui::Slider* const result = common::autoLayout(&slider);
    EXPECT_EQ(result, &slider);
    EXPECT_EQ((SizeLimits { slider.minimumSize(), slider.maximumSize() }), SizeLimits::unconstrained());
}

// Every builder pins exactly the sizes it lists, in both its direct and its curried form.
TEST_F(ControlBuildersTest, BuildersPinTheirSizes)
{
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget* parent)> build;
        int fixedWidth; // 0: left to the layout
        int fixedHeight;
    };
    const std::vector<Case> cases = {
        { "label", [](QWidget* p) { return common::makeLabel(new platform::ui::Label(p), "x"); }, 0, 21 },
        { "label curried", [](QWidget* p) { return common::pipe(new platform::ui::Label(p), common::makeLabel("x")); },
            0, 21 },
        { "segments",
            [](QWidget* p) { return common::makeSegmentedControl(new platform::ui::SegmentedControl(p), { "a" }, 0); },
            0, 28 },
        { "slider", [](QWidget* p) { return common::makeSlider(new platform::ui::Slider(p), 0, 1, 0); }, 0, 30 },
        { "stepper", [](QWidget* p) { return common::makeStepper(new platform::ui::Stepper(p), 0, 1, 0, 1); }, 94, 29 },
        { "stepper curried",
            [](QWidget* p) { return common::pipe(new platform::ui::Stepper(p), common::makeStepper(0, 1, 0, 1)); }, 94,
            29 },
        { "switch", [](QWidget* p) { return common::makeSwitch(new platform::ui::Switch(p), true); }, 47, 31 },
        { "text field",
            [](QWidget* p) {
                return common::makeTextField(new platform::ui::TextField(p), std::nullopt, std::nullopt);
            },
            0, 30 },
        { "text button",
            [](QWidget* p) { return common::makeStandardTextButton(new platform::ui::Button(p), "Done", 17); }, 0, 0 },
        { "image button", [](QWidget* p) { return common::makeStandardButton(new platform::ui::Button(p), "gear"); }, 0,
            0 },
    };
    QWidget parent;
    for (const Case& c : cases) {
        const QWidget* widget = c.build(&parent);
        if (c.fixedWidth != 0) {
            EXPECT_EQ(widget->minimumWidth(), c.fixedWidth) << c.name;
            EXPECT_EQ(widget->maximumWidth(), c.fixedWidth) << c.name;
        } else {
            EXPECT_EQ(widget->maximumWidth(), QWIDGETSIZE_MAX) << c.name;
        }
        if (c.fixedHeight != 0) {
            EXPECT_EQ(widget->minimumHeight(), c.fixedHeight) << c.name;
            EXPECT_EQ(widget->maximumHeight(), c.fixedHeight) << c.name;
        } else {
            EXPECT_EQ(widget->maximumHeight(), QWIDGETSIZE_MAX) << c.name;
        }
    }
}

TEST_F(ControlBuildersTest, LabelAndTextField)
{
    platform::ui::Label label;
    common::makeLabel(&label, "Opacity");
    EXPECT_EQ(label.text(), "Opacity");
    EXPECT_EQ(label.font().pixelSize(), 15);
    EXPECT_TRUE(label.alignment().testFlag(Qt::AlignLeft));

    platform::ui::TextField field;
    field.setText("old");
    field.setPlaceholderText("old");
    common::makeTextField(&field, QString("Name"), std::nullopt);
    EXPECT_EQ(field.placeholderText(), "Name");
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(field.font().pixelSize(), 14);
    EXPECT_FALSE(field.isAutocorrectionEnabled());
    EXPECT_FALSE(field.isAutoCapitalizationEnabled());
    EXPECT_EQ(field.borderStyle(), platform::ui::TextField::BorderStyle::roundedRect);
    EXPECT_EQ(field.clearButtonVisibility(), platform::ui::TextField::ClearButtonVisibility::whileEditing);

    common::makeTextField(std::nullopt, QString("typed"))(&field);
    EXPECT_TRUE(field.placeholderText().isEmpty());
    EXPECT_EQ(field.text(), "typed");
}

TEST_F(ControlBuildersTest, ValueControlsTakeTheirValuesInOrder)
{
    // The minimum is set first: a value below the old range survives only because the range moves first.
    platform::ui::Slider slider;
    common::makeSlider(&slider, 5, 10, 7);
    EXPECT_EQ(slider.minimumValue(), 5);
    EXPECT_EQ(slider.maximumValue(), 10);
    EXPECT_EQ(slider.currentValue(), 7);

    platform::ui::Stepper stepper;
    common::makeStepper(&stepper, -10, -2, -4, 0.5);
    EXPECT_EQ(stepper.minimumValue(), -10);
    EXPECT_EQ(stepper.maximumValue(), -2);
    EXPECT_EQ(stepper.value(), -4);
    EXPECT_EQ(stepper.stepValue(), 0.5);

    platform::ui::Switch toggle;
    toggle.setOnColor(Qt::red);
    common::makeSwitch(true)(&toggle);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.onColor(), platform::ui::defaultTintColor());

    platform::ui::SegmentedControl segments;
    common::makeSegmentedControl(&segments, { "Solid", "Gradient", "Clear" }, 1);
    ASSERT_EQ(segments.segmentCount(), 3);
    EXPECT_EQ(segments.segmentTitle(0), "Solid");
    EXPECT_EQ(segments.segmentTitle(2), "Clear");
    EXPECT_EQ(segments.selectedIndex(), 1);
}

TEST_F(ControlBuildersTest, StandardButtonsUseTheNamedColourOrTheDefaultTint)
{
    platform::ui::Button plain;
    common::makeStandardTextButton(&plain, "Done", 17);
    EXPECT_EQ(plain.text(), "Done");
    EXPECT_EQ(plain.font().pixelSize(), 17);
    EXPECT_EQ(plain.titleColor(), platform::ui::defaultTintColor());

    provideStandardButtonColor(QColor(10, 20, 30));
    platform::ui::Button text;
    common::makeStandardTextButton("Done", 12)(&text);
    EXPECT_EQ(text.titleColor(), QColor(10, 20, 30));

    QImage gear(8, 8, QImage::Format_ARGB32);
    gear.fill(Qt::black);
    ASSERT_TRUE(gear.save(folder.filePath("gear.png")));
    platform::ui::Button image;
    common::makeStandardButton(&image, "gear");
    EXPECT_EQ(image.image().size(), QSize(8, 8));
    EXPECT_EQ(image.tintColor(), QColor(10, 20, 30));

    platform::ui::Button missing;
    common::makeStandardButton("no such image")(&missing);
    EXPECT_TRUE(missing.icon().isNull());
}

} // namespace
