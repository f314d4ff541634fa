#include "TextEditorStage.hpp"

#include <Text/FontNamesTableViewController.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QTreeWidget>

#include <atomic>

namespace {

using text::FontNamesTableViewController;
using text::FontStylesTableViewController;
using text::testing::waitFor;

QFont face(const QString& family, const QString& style)
{
    QFont descriptor(family);
    descriptor.setStyleName(style);
    return descriptor;
}

// Remembers what a picker handed over.
class PickedFonts final : public text::FontPickerDelegate {
public:
    void fontPickerDidPickFontDescriptor(const QFont& descriptor) override { picked.push_back(descriptor); }
    std::vector<QFont> picked;
};

struct PickerStage {
    PickerStage()
        : fonts(std::make_shared<text::CommonFonts>([this] {
            ++builds;
            return std::optional(std::vector<QFont> { face("DejaVu Serif", "Book"), face("DejaVu Sans", "Bold"),
                face("DejaVu Sans", ""), face("DejaVu Sans", "Oblique") });
        }))
    {
    }

    std::shared_ptr<FontNamesTableViewController> openFamilies()
    {
        auto families = std::make_shared<FontNamesTableViewController>(*fonts);
        families->setDelegate(delegate);
        auto navigation = std::make_shared<platform::ui::NavigationController>(families);
        navigation->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
        navigation->popoverOptions().sourceView = host.rootViewController()->view();
        host.rootViewController()->present(navigation, false);
        return families;
    }

    platform::testing::FocusLock focus;
    std::atomic<int> builds = 0;
    std::shared_ptr<text::CommonFonts> fonts;
    std::shared_ptr<PickedFonts> delegate = std::make_shared<PickedFonts>();
    platform::ui::WindowHost host;
};

TEST(FontPickersTest, FamiliesListTheirFacesBehindADisclosureAndAFamilyChoiceNamesTheFamilyAlone)
{
    PickerStage stage;
    stage.host.setRootViewController(std::make_shared<platform::ui::ViewController>());
    stage.host.resize(700, 700);
    ASSERT_TRUE(platform::testing::showActive(stage.host));

    auto families = stage.openFamilies();
    ASSERT_TRUE(waitFor([&] { return families->tableView()->topLevelItemCount() == 2; }));
    QTreeWidget& table = *families->tableView();
    EXPECT_EQ(table.topLevelItem(0)->text(0), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(table.topLevelItem(0)->font(0).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(table.topLevelItem(0)->font(0).styleName(), QStringLiteral("Bold")) << "drawn in its first face";
    EXPECT_EQ(table.topLevelItem(0)->font(0).pixelSize(), 14);
    EXPECT_NE(families->accessoryView(0), nullptr) << "three faces: a disclosure";
    EXPECT_EQ(families->accessoryView(1), nullptr) << "one face: none";

    // The disclosure shows the faces under the family's name; the face without a name has an empty row.
    const auto styles = families->showStyles(0);
    ASSERT_NE(styles, nullptr);
    ASSERT_TRUE(waitFor([&] {
        return styles->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
    }));
    EXPECT_EQ(styles->title(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(styles->delegate().lock(), stage.delegate);
    ASSERT_EQ(styles->tableView()->topLevelItemCount(), 3);
    EXPECT_EQ(styles->tableView()->topLevelItem(0)->text(0), QStringLiteral("Bold"));
    EXPECT_TRUE(styles->tableView()->topLevelItem(1)->text(0).isEmpty());
    EXPECT_EQ(styles->tableView()->topLevelItem(1)->font(0).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(styles->tableView()->topLevelItem(2)->text(0), QStringLiteral("Oblique"));
    styles->selectRow(2);
    ASSERT_TRUE(waitFor([&] { return stage.host.rootViewController()->presentedViewController() == nullptr; }));
    ASSERT_EQ(stage.delegate->picked.size(), 1U);
    EXPECT_EQ(stage.delegate->picked.back().styleName(), QStringLiteral("Oblique"));

    // A second opening shows the kept list at once; choosing a family sends the family alone, without a size.
    families = stage.openFamilies();
    EXPECT_EQ(families->tableView()->topLevelItemCount(), 2);
    EXPECT_EQ(stage.builds.load(), 1);
    families->selectRow(1);
    ASSERT_TRUE(waitFor([&] { return stage.host.rootViewController()->presentedViewController() == nullptr; }));
    ASSERT_EQ(stage.delegate->picked.size(), 2U);
    const QFont family = stage.delegate->picked.back();
    EXPECT_EQ(family.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(family.styleName().isEmpty());
    EXPECT_EQ(family.resolveMask() & QFont::SizeResolved, 0U) << "size 0: none set";

    // Without a delegate the choice is dropped and the picker still closes.
    stage.delegate.reset();
    families = stage.openFamilies();
    families->selectRow(0);
    ASSERT_TRUE(waitFor([&] { return stage.host.rootViewController()->presentedViewController() == nullptr; }));
}

} // namespace
