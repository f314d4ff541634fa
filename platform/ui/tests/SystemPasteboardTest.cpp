#include <platform/ui/Pasteboard.hpp>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(SystemPasteboardTest, ReadsAndWritesTheDesktopClipboard)
{
    Pasteboard& board = systemPasteboard();
    ASSERT_TRUE(board.isAvailable());
    const QString layerType = QStringLiteral("application/x-plumo3-test-layer");
    board.setData(layerType, QByteArray("layer bytes"));
    EXPECT_TRUE(board.contains(layerType));
    EXPECT_EQ(board.data(layerType), QByteArray("layer bytes"));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(layerType));

    QImage picture(5, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    board.setImage(picture);
    EXPECT_FALSE(board.contains(layerType));
    EXPECT_TRUE(board.contains(QString::fromLatin1(Pasteboard::imageType)));
    EXPECT_EQ(board.image().size(), QSize(5, 2));

    // Another program's PNG bytes.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(Pasteboard::pngType), QByteArray("\x89PNG"));
    QApplication::clipboard()->setMimeData(mime);
    EXPECT_EQ(board.data(QString::fromLatin1(Pasteboard::pngType)), QByteArray("\x89PNG"));

    board.clear();
    EXPECT_FALSE(board.contains(QString::fromLatin1(Pasteboard::pngType)));
    EXPECT_FALSE(board.data(layerType));
}

} // namespace
} // namespace platform::ui
