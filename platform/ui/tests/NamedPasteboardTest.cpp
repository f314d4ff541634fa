#include <platform/ui/NamedPasteboard.hpp>

#include <platform/testing/ClipboardLock.hpp>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(NamedPasteboardTest, ExistsOnlyOnceCreatedIsSharedByNameAndIsNotTheClipboard)
{
    const platform::testing::ClipboardLock clipboardLock;
    const QString name = QStringLiteral("test.NamedPasteboard.one");
    const QString other = QStringLiteral("test.NamedPasteboard.two");
    EXPECT_EQ(namedPasteboard(name, false), nullptr);

    const auto made = namedPasteboard(name, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(namedPasteboard(name, false), made);
    EXPECT_EQ(namedPasteboard(name, true), made) << "asking again with creation keeps the content";

    made->setData(QStringLiteral("application/x-elements"), QByteArray("abc"));
    EXPECT_EQ(namedPasteboard(other, false), nullptr);
    EXPECT_FALSE(systemPasteboard().contains(QStringLiteral("application/x-elements")));
    systemPasteboard().setData(QStringLiteral("text/plain"), QByteArray("text elsewhere"));
    EXPECT_EQ(namedPasteboard(name, false)->data(QStringLiteral("application/x-elements")), QByteArray("abc"));

    removeNamedPasteboard(name);
    EXPECT_EQ(namedPasteboard(name, false), nullptr);
    EXPECT_EQ(made->data(QStringLiteral("application/x-elements")), QByteArray("abc"));
    EXPECT_TRUE(namedPasteboard(name, true)->types().isEmpty());
    removeNamedPasteboard(name);
}

} // namespace
} // namespace platform::ui
