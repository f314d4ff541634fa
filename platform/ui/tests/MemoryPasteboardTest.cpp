#include <platform/ui/Pasteboard.hpp>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(MemoryPasteboardTest, HoldsOneItemOrAPictureAndCanAddForms)
{
    MemoryPasteboard board;
    EXPECT_TRUE(board.types().isEmpty());
    EXPECT_FALSE(board.data(QStringLiteral("text/plain")));

    board.setData(QStringLiteral("application/x-layer"), QByteArray("abc"));
    EXPECT_EQ(board.types(), QStringList { QStringLiteral("application/x-layer") });
    EXPECT_EQ(board.data(QStringLiteral("application/x-layer")), QByteArray("abc"));

    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    board.setImage(picture);
    EXPECT_FALSE(board.contains(QStringLiteral("application/x-layer")));
    EXPECT_TRUE(board.contains(QString::fromLatin1(Pasteboard::imageType)));
    EXPECT_EQ(board.image().size(), QSize(4, 3));

    board.addData(QString::fromLatin1(Pasteboard::pngType), QByteArray("png"));
    EXPECT_TRUE(board.contains(QString::fromLatin1(Pasteboard::imageType)));
    EXPECT_TRUE(board.contains(QString::fromLatin1(Pasteboard::pngType)));

    board.clear();
    EXPECT_TRUE(board.types().isEmpty());
    EXPECT_TRUE(board.image().isNull());
}

} // namespace
} // namespace platform::ui
