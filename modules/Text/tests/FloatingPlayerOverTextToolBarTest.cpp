#include "TextEditorStage.hpp"

#include <HelpView/FloatingViewController.hpp>

#include <platform/testing/ChildWidgets.hpp>

#include <QTest>

namespace {

using text::testing::EditorStage;
using text::testing::waitFor;

TEST(TextToolBarTest, APresentationBringsTheFloatingPlayerToTheFront)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    help_view::FloatingViewController::show(QStringLiteral("keying"), QStringLiteral("Keying"),
        QUrl(QStringLiteral("about:blank")), QUrl(), help_view::FloatingViewPosition::cornerBottomRight(),
        stage.editor->view());
    const auto player = help_view::FloatingViewController::current();
    ASSERT_NE(player, nullptr);
    QWidget* card = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (auto* widget : stage.host.findChildren<QWidget*>()) {
            if (widget->inherits("help_view::FloatingCardView") && widget->parentWidget() != nullptr) {
                card = widget;
            }
        }
        return card != nullptr;
    }));
    QWidget& layer = *card->parentWidget();
    auto* cover = new QWidget(&layer);
    cover->show();
    cover->raise();
    QTest::mouseClick(stage.bar().textColorButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return platform::testing::topmostChild(layer) == card; }));
    player->close();
    waitFor([] { return help_view::FloatingViewController::current() == nullptr; });
}

} // namespace
