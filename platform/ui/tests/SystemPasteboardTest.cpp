#include <platform/ui/Pasteboard.hpp>

#include <platform/testing/ClipboardLock.hpp>
#include <platform/testing/ForeignClipboardOwner.hpp>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace platform::ui {
namespace {

TEST(SystemPasteboardTest, ReadsAndWritesTheDesktopClipboard)
{
    const platform::testing::ClipboardLock clipboardLock;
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

TEST(SystemPasteboardTest, LettingGoOfTheClipboardLockLeavesNothingOfThisProgramThere)
{
    {
        const platform::testing::ClipboardLock clipboardLock;
        systemPasteboard().setData(QStringLiteral("text/plain"), QByteArray("left behind"));
        ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    }
    // Another test program asking for it would wait on this one, busy with other work.
    EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
}

struct OfferCase {
    const char* name;
    QStringList offered;
    QStringList types;
};

TEST(SystemPasteboardTest, TheTypesAnotherProgramOffersAreTheOnesItAnsweredAtItsCopy)
{
    const platform::testing::ClipboardLock clipboardLock;
    const QString image = QString::fromLatin1(Pasteboard::imageType);
    const std::vector<OfferCase> cases {
        { "a layer", { QStringLiteral("application/x-plumo3-test-layer") },
            { QStringLiteral("application/x-plumo3-test-layer") } },
        { "a PNG picture", { QStringLiteral("image/png") }, { QStringLiteral("image/png"), image } },
        { "a picture of a type Qt cannot read", { QStringLiteral("image/x-plumo3-unreadable") },
            { QStringLiteral("image/x-plumo3-unreadable") } },
        { "text under X's names", { QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8") },
            { QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8") } },
    };
    Pasteboard& board = systemPasteboard();
    // Something of this program's first, which every other program's copy replaces.
    board.setData(QStringLiteral("text/plain"), QByteArray("ours"));
    for (const OfferCase& c : cases) {
        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::changed);
        platform::testing::ForeignClipboardOwner owner(c.offered);
        ASSERT_TRUE(owner.ownsClipboard()) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 60000)) << c.name;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                owner.serveRequests();
                return board.types() == c.types;
            },
            60000))
            << c.name << ": " << board.types().join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
} // namespace platform::ui
