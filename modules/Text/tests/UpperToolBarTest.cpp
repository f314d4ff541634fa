#include "TextEditorStage.hpp"

#include "ColorSampleView.hpp"
#include "PaletteView.hpp"

#include <Text/FontNamesTableViewController.hpp>
#include <Text/TextToolBarLayout.hpp>

#include <ColorView/ColorViewController.hpp>
#include <Worker/TextMesh.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QToolButton>
#include <QTreeWidget>

namespace {

using model::TextAlignment;
using text::UpperToolViewController;
using text::testing::dejaVu;
using text::testing::EditorStage;
using text::testing::sampleElement;
using text::testing::waitFor;

bool showsCheckerboard(const QBrush& brush)
{
    return !brush.textureImage().isNull() || !brush.texture().isNull();
}

TEST(TextToolBarTest, ANewTextStartsBlackLeftAlignedAt72PointsWithoutFill)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    platform::ui::TextView& view = *stage.editor->textView();
    EXPECT_EQ(bar.fontSizeLabel()->text(), QStringLiteral("72 pt"));
    EXPECT_EQ(bar.fontSizeStepper()->value(), 72);
    EXPECT_EQ(bar.textColor(), QColor(Qt::black));
    EXPECT_EQ(view.foregroundColor(), QColor(Qt::black));
    EXPECT_EQ(bar.textColorButton()->titleColor(), QColor(Qt::black));
    EXPECT_EQ(bar.alignment(), TextAlignment::left);
    EXPECT_EQ(bar.textAlignmentSegmentedControl()->selectedIndex(), 0);
    EXPECT_FALSE(bar.fillColor());
    EXPECT_TRUE(showsCheckerboard(view.backgroundBrush()));
    // The face that is drawn, at 72 points whatever the default descriptor's own size.
    EXPECT_EQ(view.textFont().family(), text::defaultFontDescriptor().family());
    EXPECT_EQ(view.textFont().pointSizeF(), 72);
    EXPECT_EQ(bar.fontButton()->text(), text::fontButtonTitle(text::defaultFontDescriptor()).value());
    EXPECT_TRUE(platform::text::hasExactFamily(view.textFont())) << "the button names the face that is drawn";
}

TEST(TextToolBarTest, AnElementOpensWithItsOwnStyleWithinTheSizeRange)
{
    struct Case {
        const char* name;
        std::optional<double> size;
        TextAlignment alignment;
        double openedSize;
        int segment;
        TextAlignment openedAlignment;
    };
    const Case cases[] = {
        { "its size and alignment", 40, TextAlignment::right, 40, 2, TextAlignment::right },
        { "no size: 72", std::nullopt, TextAlignment::center, 72, 1, TextAlignment::center },
        { "below the range: 1", 0.5, TextAlignment::justified, 1, 3, TextAlignment::justified },
        { "above the range: 300", 400, TextAlignment::left, 300, 0, TextAlignment::left },
        { "natural becomes left", 20, TextAlignment::natural, 20, 0, TextAlignment::left },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont descriptor(QStringLiteral("DejaVu Sans"));
        descriptor.setStyleName(QStringLiteral("Bold"));
        model::TextElement element
            = sampleElement(QStringLiteral("x"), dejaVu("DejaVu Sans", 30, QStringLiteral("Bold")), c.alignment);
        element.fontDescriptor = descriptor;
        if (c.size) {
            element.fontDescriptor.setPointSizeF(*c.size);
        }
        element.fillColor = QColor(250, 200, 0);
        EditorStage stage(element, 1000, false);
        ASSERT_TRUE(stage.shown);
        UpperToolViewController& bar = stage.bar();
        EXPECT_EQ(bar.fontSize(), c.openedSize);
        EXPECT_EQ(bar.fontSizeStepper()->value(), c.openedSize);
        EXPECT_EQ(stage.editor->textView()->textFont().pointSizeF(), c.openedSize);
        EXPECT_EQ(bar.textAlignmentSegmentedControl()->selectedIndex(), c.segment);
        EXPECT_EQ(bar.alignment(), c.openedAlignment);
        EXPECT_EQ(bar.textColor(), element.textColor);
        EXPECT_EQ(bar.fillColor(), element.fillColor);
        EXPECT_EQ(stage.editor->textView()->backgroundBrush().color(), QColor(250, 200, 0));
        EXPECT_EQ(bar.fontButton()->text(), QStringLiteral("DejaVu Sans Bold"));
    }
}

TEST(TextToolBarTest, FontButtonTitles)
{
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setStyleName(QStringLiteral("Oblique"));
    EXPECT_EQ(text::fontButtonTitle(face), QStringLiteral("DejaVu Sans Oblique"));
    EXPECT_EQ(text::fontButtonTitle(text::familyDescriptor(QStringLiteral("DejaVu Serif"))),
        QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(text::fontButtonTitle(text::familyDescriptor(QString())));
}

TEST(TextToolBarTest, TheSizeStepsByOneWithinOneTo300)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    platform::ui::Stepper& stepper = *bar.fontSizeStepper();
    QTest::mouseClick(stepper.incrementButton(), Qt::LeftButton);
    EXPECT_EQ(bar.fontSize(), 73);
    EXPECT_EQ(bar.fontSizeLabel()->text(), QStringLiteral("73 pt"));
    EXPECT_EQ(stage.editor->textView()->textFont().pointSizeF(), 73);
    platform::testing::keyClickActive(stage.editor->textView(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(bar.fontSize(), 74);
    platform::testing::keyClickActive(stage.editor->textView(), Qt::Key_Minus, Qt::ControlModifier);
    platform::testing::keyClickActive(stage.editor->textView(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(bar.fontSize(), 72);

    stepper.setValue(300);
    EXPECT_FALSE(stepper.incrementButton()->isEnabled());
    platform::testing::keyClickActive(stage.editor->textView(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(stepper.value(), 300);
    stepper.setValue(1);
    QTest::mouseClick(stepper.decrementButton(), Qt::LeftButton);
    EXPECT_EQ(stepper.value(), 1);
}

TEST(TextToolBarTest, AlignmentSegmentsAlignTheText)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    const std::pair<int, TextAlignment> segments[]
        = { { 1, TextAlignment::center }, { 2, TextAlignment::right }, { 3, TextAlignment::justified },
              { 0, TextAlignment::left } };
    for (const auto& [segment, alignment] : segments) {
        QTest::mouseClick(bar.textAlignmentSegmentedControl()->segmentButton(segment), Qt::LeftButton);
        EXPECT_EQ(bar.alignment(), alignment);
        EXPECT_EQ(stage.editor->textView()->paragraphAlignment(),
            platform::text::qtAlignment(worker::paragraphAlignment(alignment)));
    }
}

platform::ui::NavigationController* presentedNavigation(UpperToolViewController& bar)
{
    return dynamic_cast<platform::ui::NavigationController*>(bar.presentedViewController());
}

TEST(TextToolBarTest, TheFontPickerSetsAFamilyOrAFaceAndKeepsTheSize)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    bar.fontSizeStepper()->setValue(50);
    QTest::mouseClick(bar.fontSizeStepper()->incrementButton(), Qt::LeftButton);

    const auto openFamilies = [&]() -> text::FontNamesTableViewController* {
        QTest::mouseClick(bar.fontButton(), Qt::LeftButton);
        text::FontNamesTableViewController* families = nullptr;
        EXPECT_TRUE(waitFor([&] {
            auto* navigation = presentedNavigation(bar);
            families = navigation ? dynamic_cast<text::FontNamesTableViewController*>(navigation->topViewController())
                                  : nullptr;
            return families != nullptr && !families->fontFamilyNamesAndDescriptors().empty()
                && families->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
        }));
        return families;
    };
    const auto rowOf = [](const text::FontNamesTableViewController& families, const QString& name) {
        const auto& list = families.fontFamilyNamesAndDescriptors();
        const auto found = std::find_if(list.begin(), list.end(), [&](const auto& f) { return f.familyName == name; });
        return static_cast<int>(found - list.begin());
    };

    // A family: the row itself.
    auto* families = openFamilies();
    ASSERT_NE(families, nullptr);
    EXPECT_EQ(bar.presentedViewController()->modalPresentationStyle(), platform::ui::PresentationStyle::popover);
    const int sansRow = rowOf(*families, QStringLiteral("DejaVu Sans"));
    QTreeWidgetItem* sansItem = families->tableView()->topLevelItem(sansRow);
    ASSERT_NE(sansItem, nullptr);
    families->tableView()->scrollToItem(sansItem);
    QTest::mouseClick(families->tableView()->viewport(), Qt::LeftButton, {},
        families->tableView()->visualItemRect(sansItem).center());
    ASSERT_TRUE(waitFor([&] { return bar.presentedViewController() == nullptr; })) << "choosing closes the picker";
    EXPECT_EQ(stage.editor->textView()->textFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(stage.editor->textView()->textFont().pointSizeF(), 51);
    EXPECT_EQ(bar.fontButton()->text(), QStringLiteral("DejaVu Sans"));

    // A face: the family's disclosure button, then the face.
    families = openFamilies();
    ASSERT_NE(families, nullptr);
    const int serifRow = rowOf(*families, QStringLiteral("DejaVu Serif"));
    auto* disclosure = qobject_cast<QToolButton*>(families->accessoryView(serifRow));
    ASSERT_NE(disclosure, nullptr);
    families->tableView()->scrollToItem(families->tableView()->topLevelItem(serifRow));
    QTest::mouseClick(disclosure, Qt::LeftButton);
    text::FontStylesTableViewController* styles = nullptr;
    ASSERT_TRUE(waitFor([&] {
        auto* navigation = presentedNavigation(bar);
        styles = navigation ? dynamic_cast<text::FontStylesTableViewController*>(navigation->topViewController())
                            : nullptr;
        return styles != nullptr && styles->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
    }));
    EXPECT_EQ(styles->title(), QStringLiteral("DejaVu Serif"));
    int boldRow = -1;
    for (int row = 0; row < styles->tableView()->topLevelItemCount(); ++row) {
        if (styles->tableView()->topLevelItem(row)->text(0) == QStringLiteral("Bold")) {
            boldRow = row;
        }
    }
    ASSERT_GE(boldRow, 0);
    QTreeWidgetItem* boldItem = styles->tableView()->topLevelItem(boldRow);
    QTest::mouseClick(styles->tableView()->viewport(), Qt::LeftButton, {},
        styles->tableView()->visualItemRect(boldItem).center());
    ASSERT_TRUE(waitFor([&] { return bar.presentedViewController() == nullptr; }));
    EXPECT_EQ(stage.editor->textView()->textFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(stage.editor->textView()->textFont().styleName(), QStringLiteral("Bold"));
    EXPECT_EQ(stage.editor->textView()->textFont().pointSizeF(), 51);
    EXPECT_EQ(bar.fontButton()->text(), QStringLiteral("DejaVu Serif Bold"));
}

color_view::ColorViewController* openChooser(UpperToolViewController& bar, platform::ui::Button* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    color_view::ColorViewController* chooser = nullptr;
    EXPECT_TRUE(waitFor([&] {
        chooser = dynamic_cast<color_view::ColorViewController*>(bar.presentedViewController());
        return chooser != nullptr && chooser->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
    }));
    return chooser;
}

void tapSwatch(color_view::ColorViewController& chooser, int index)
{
    color_view::PaletteView* palette = chooser.standardPaletteView();
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->swatchRect(index).center());
}

TEST(TextToolBarTest, ColourChoosersSetTheTextAndFillColoursAndClearTheFill)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    platform::ui::TextView& view = *stage.editor->textView();

    color_view::ColorViewController* chooser = openChooser(bar, bar.textColorButton());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->preferredContentSize(), QSize(320, 554));
    EXPECT_EQ(chooser->modalPresentationStyle(), platform::ui::PresentationStyle::popover);
    EXPECT_EQ(chooser->clearButton(), nullptr) << "text has no clear colour";
    tapSwatch(*chooser, 12 * 3 + 4);
    const QColor picked = chooser->standardPaletteView()->colors().at(12 * 3 + 4).value();
    EXPECT_EQ(bar.textColor(), picked);
    EXPECT_EQ(view.foregroundColor(), picked);
    EXPECT_EQ(bar.textColorButton()->titleColor(), picked);
    EXPECT_EQ(chooser->currentColor(), picked) << "the chooser's sample follows";
    platform::testing::keyClickActive(chooser->view(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return bar.presentedViewController() == nullptr; })) << "Escape closes the chooser";

    chooser = openChooser(bar, bar.fillColorButton());
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->clearButton(), nullptr);
    tapSwatch(*chooser, 12 * 2 + 7);
    const QColor fill = chooser->standardPaletteView()->colors().at(12 * 2 + 7).value();
    EXPECT_EQ(bar.fillColor(), fill);
    EXPECT_EQ(view.backgroundBrush().color(), fill);
    QTest::mouseClick(reinterpret_cast<QWidget*>(chooser->clearButton()), Qt::LeftButton);
    EXPECT_FALSE(bar.fillColor());
    EXPECT_TRUE(showsCheckerboard(view.backgroundBrush()));
    EXPECT_EQ(bar.textColor(), picked) << "the text colour stays";
    platform::testing::keyClickActive(chooser->view(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return bar.presentedViewController() == nullptr; }));
}

// The font and colour popovers give the keyboard back to the text when Escape closes them: typing and undo reach
// it again without a click.
TEST(TextToolBarTest, AClosedPopoverGivesTheKeysBackToTheText)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    platform::ui::TextView& view = *stage.editor->textView();
    const auto type = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(platform::testing::typeIntoWindow(stage.host, key, modifiers))
            << "the window has no keyboard focus";
    };
    const struct {
        const char* name;
        platform::ui::Button* source;
    } cases[] = {
        { "font", bar.fontButton() },
        { "text colour", bar.textColorButton() },
        { "fill colour", bar.fillColorButton() },
    };
    for (const auto& each : cases) {
        QApplication::setActiveWindow(&stage.host);
        view.setFocus();
        type(Qt::Key_A);
        QTest::mouseClick(each.source, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            const auto* popover = bar.presentedViewController();
            return popover != nullptr
                && popover->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
        })) << each.name;
        type(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return bar.presentedViewController() == nullptr; })) << each.name;
        EXPECT_EQ(platform::testing::keysOf(stage.host), &view) << each.name << ": the keys are back on the text";
        const QString before = view.text();
        type(Qt::Key_B);
        EXPECT_EQ(view.text(), before + QStringLiteral("b")) << each.name;
        type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(view.text(), before + QStringLiteral("b")) << each.name << ": undo reaches the text";
    }
}

TEST(TextToolBarTest, AKeyboardKeepsTheTextViewsBottomFree)
{
    EditorStage stage(std::nullopt, 1000, true, nullptr, QSize(800, 600));
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    platform::ui::TextView& view = *stage.editor->textView();
    const QPoint windowOrigin = stage.editor->view()->mapToGlobal(QPoint(0, 0));
    const double bottom = view.geometry().y() + view.height();
    using Notification = UpperToolViewController::KeyboardNotification;
    struct Case {
        const char* name;
        Notification notification;
        std::optional<double> keyboardTop;
        double inset;
    };
    const Case cases[] = {
        { "a keyboard over the bottom", Notification::willChangeFrame, bottom - 250, 250 },
        { "no frame changes nothing", Notification::willChangeFrame, std::nullopt, 250 },
        { "a keyboard below the view", Notification::willChangeFrame, bottom + 40, 0 },
        { "a keyboard over it again", Notification::willChangeFrame, bottom - 100, 100 },
        { "hidden", Notification::willHide, bottom - 100, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QRectF> frame;
        if (c.keyboardTop) {
            frame = QRectF(windowOrigin.x(), windowOrigin.y() + *c.keyboardTop, 800, 300);
        }
        bar.handleKeyboardNotification(c.notification, frame);
        EXPECT_EQ(view.contentInset().bottom, c.inset);
        EXPECT_EQ(view.contentInset().top, 0);
    }
}

TEST(TextToolBarTest, OneRowOrTwoRowsFollowTheWindow)
{
    EditorStage stage(std::nullopt, 1000, true, nullptr, QSize(390, 800));
    ASSERT_TRUE(stage.shown);
    UpperToolViewController& bar = stage.bar();
    for (const QSize size : { QSize(390, 800), QSize(1024, 700), QSize(390, 800), QSize(800, 400) }) {
        stage.host.resize(size);
        const bool twoRows = size.width() < platform::ui::regularWidthThreshold
            && size.height() >= platform::ui::regularHeightThreshold;
        ASSERT_TRUE(waitFor([&] { return bar.isTwoRowLayout() == twoRows; })) << size.width();
        const QRect barRect = bar.view()->rect();
        EXPECT_EQ(barRect.height(), twoRows ? 88 : (size.height() < platform::ui::regularHeightThreshold ? 44 : 50));
        EXPECT_EQ(bar.doneButton()->geometry().right(), barRect.right() - 8);
        const QRect font = bar.fontButton()->geometry();
        const QRect sizes = bar.fontSizeLabel()->geometry().united(bar.fontSizeStepper()->geometry());
        const QRect alignment = bar.textAlignmentSegmentedControl()->geometry();
        EXPECT_GE(font.width(), 196);
        EXPECT_GE(alignment.width(), 165);
        if (twoRows) {
            EXPECT_EQ(font.top(), 4);
            EXPECT_EQ(font.left(), 8);
            EXPECT_NEAR(sizes.center().y(), barRect.height() - 6 - 16, 2);
            EXPECT_GT(alignment.top(), font.bottom());
            // Equal gaps before, between and after the size group and the alignment control.
            const int before = sizes.left();
            const int between = alignment.left() - sizes.right();
            const int after = barRect.right() - alignment.right();
            EXPECT_NEAR(before, between, 3);
            EXPECT_NEAR(between, after, 3);
        } else {
            for (QWidget* control : { static_cast<QWidget*>(bar.fontButton()), static_cast<QWidget*>(bar.doneButton()),
                     static_cast<QWidget*>(bar.textAlignmentSegmentedControl()),
                     static_cast<QWidget*>(bar.textColorButton()) }) {
                EXPECT_NEAR(control->geometry().center().y(), barRect.center().y(), 2);
            }
            EXPECT_LT(font.right(), sizes.left());
            EXPECT_LT(sizes.right(), alignment.left());
            // The gap before the font button is two and a half of those between the groups.
            EXPECT_NEAR(font.left(), 2.5 * (sizes.left() - font.right() - 1), 4);
        }
    }
}

// The layout alone: one row shares the free width in gaps of 2.5 : 1 : 1 : 1 : 2.5.
TEST(TextToolBarLayoutTest, GapsShareTheFreeWidth)
{
    const auto one = text::textToolBarLayout(QSize(1024, 50), false, 100, QSize(94, 29));
    const double gap = one.sizeGroup.left() - one.fontButton.right() - 1;
    EXPECT_EQ(one.fontButton.width(), 196);
    EXPECT_NEAR(one.colorGroup.left() - one.sizeGroup.right() - 1, gap, 1);
    EXPECT_NEAR(one.alignmentControl.left() - one.colorGroup.right() - 1, gap, 1);
    EXPECT_NEAR(one.fontButton.left(), 2.5 * gap, 3);
    EXPECT_NEAR(one.doneButton.left() - one.alignmentControl.right() - 1, 2.5 * gap, 3);
    EXPECT_EQ(one.doneButton, QRect(1024 - 8 - 44, 5, 44, 40));
    EXPECT_EQ(one.fontSizeStepper.size(), QSize(94, 29));
    EXPECT_EQ(one.fontSizeLabel.width(), 56);
    // A long title widens the button, never past the room the row leaves.
    EXPECT_EQ(text::textToolBarLayout(QSize(1024, 50), false, 300, QSize(94, 29)).fontButton.width(), 300);
    const auto narrow = text::textToolBarLayout(QSize(700, 50), false, 900, QSize(94, 29));
    EXPECT_LE(narrow.doneButton.left() - narrow.alignmentControl.right(), 1);
    const auto two = text::textToolBarLayout(QSize(390, 88), true, 100, QSize(94, 29));
    EXPECT_NEAR(two.colorGroup.left() - two.fontButton.right() - 1, two.doneButton.left() - two.colorGroup.right() - 1, 1);
    EXPECT_EQ(two.sizeGroup.bottom(), 88 - 6 - 1);
}

} // namespace
