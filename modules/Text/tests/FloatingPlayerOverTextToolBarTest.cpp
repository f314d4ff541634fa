#include "TextEditorStage.hpp"

#include <HelpView/FloatingViewController.hpp>

#include <QTest>

namespace {

using text::testing::EditorStage;
using text::testing::waitFor;

QWidget* topmostChild(QWidget& parent)
{
    QWidget* top = nullptr;
    for (QObject* child : parent.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && !widget->isWindow()) {
            top = widget;
        }
    }
    return top;
}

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
    ASSERT_TRUE(waitFor([&] { return topmostChild(layer) == card; }));
    player->close();
    waitFor([] { return help_view::FloatingViewController::current() == nullptr; });
}

} // namespace
