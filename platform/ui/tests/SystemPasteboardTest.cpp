#include <platform/ui/Pasteboard.hpp>

#include <platform/testing/ClipboardLock.hpp>
#include <platform/testing/ForeignClipboardOwner.hpp>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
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

// A picture of noise, which PNG cannot make much smaller, and its PNG bytes.
struct NoisePicture {
    QImage image;
    QByteArray png;

    explicit NoisePicture(QSize size)
        : image(size, QImage::Format_RGB32)
    {
        QRandomGenerator noise(7);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                line[x] = 0xff000000U | (noise.generate() & 0xffffffU);
            }
        }
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
};

// Takes the clipboard for `owner` and waits until its types are known here, as after another program's copy.
void takenBy(platform::testing::ForeignClipboardOwner& owner, const QString& oneType)
{
    ASSERT_TRUE(owner.ownsClipboard());
    // Types still kept from an earlier owner do not count: this one must have been asked.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const bool offered = systemPasteboard().contains(oneType);
            return owner.serveRequests() > 0 && offered;
        },
        60000))
        << "the types of another program's copy never came: " << oneType.toStdString();
}

struct ForeignReadCase {
    const char* name;
    QString type;
    QByteArray bytes;
    // Sends it in pieces of this many bytes when above 0.
    int pieceBytes;
    // The types asked for, in the order of preference.
    QStringList asked;
    // The picture read back, when the bytes are read as one.
    const QImage* picture;
};

TEST(SystemPasteboardTest, AnotherProgramsDataIsReadWhenItAnswersWholeOrInPieces)
{
    const platform::testing::ClipboardLock clipboardLock;
    const QString image = QString::fromLatin1(Pasteboard::imageType);
    const QString png = QString::fromLatin1(Pasteboard::pngType);
    const QString layerType = QStringLiteral("application/x-plumo3-test-layer");
    const NoisePicture small(QSize(40, 30));
    // More than one reply of the X server holds (4 MiB).
    const NoisePicture large(QSize(1600, 1000));
    ASSERT_GT(large.png.size(), 4 * 1024 * 1024);
    const std::vector<ForeignReadCase> cases {
        { "a PNG picture", png, small.png, 0, { layerType, image, png }, &small.image },
        { "a PNG picture in pieces", png, small.png, 1000, { layerType, image, png }, &small.image },
        { "a large PNG picture", png, large.png, 0, { image }, &large.image },
        { "a large PNG picture in pieces", png, large.png, 256 * 1024, { image }, &large.image },
        { "a layer before the picture also offered", layerType, QByteArray("layer bytes"), 0, { layerType, image },
            nullptr },
        { "PNG bytes asked as such", png, small.png, 0, { png, image }, nullptr },
    };
    Pasteboard& board = systemPasteboard();
    for (const ForeignReadCase& c : cases) {
        std::map<QString, QByteArray> data { { c.type, c.bytes } };
        if (c.type == layerType) {
            data.emplace(png, small.png);
        }
        platform::testing::ForeignClipboardOwner owner(data, c.pieceBytes);
        takenBy(owner, c.type);
        std::optional<MemoryPasteboard> read;
        const auto pending = board.read(c.asked, [&read](MemoryPasteboard contents) { read = std::move(contents); });
        ASSERT_NE(pending, nullptr) << c.name << ": another program's data cannot be there before it is sent";
        EXPECT_FALSE(read) << c.name;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                owner.serveRequests();
                return read.has_value();
            },
            60000))
            << c.name << ": the data never came";
        if (c.picture != nullptr) {
            EXPECT_EQ(read->types(), QStringList { image }) << c.name;
            EXPECT_EQ(read->image().convertToFormat(QImage::Format_RGB32), *c.picture) << c.name;
        } else {
            EXPECT_EQ(read->types(), QStringList { c.type }) << c.name;
            EXPECT_EQ(read->data(c.type), c.bytes) << c.name;
        }
    }
}

TEST(SystemPasteboardTest, AReadThatAnotherProgramRefusesOrThatIsDroppedGivesNothingOfIt)
{
    const platform::testing::ClipboardLock clipboardLock;
    const QString png = QString::fromLatin1(Pasteboard::pngType);
    Pasteboard& board = systemPasteboard();
    {
        // It offers a PNG picture, and sends none when asked.
        platform::testing::ForeignClipboardOwner refusing({ png });
        takenBy(refusing, png);
        std::optional<MemoryPasteboard> read;
        const auto pending = board.read({ png }, [&read](MemoryPasteboard contents) { read = std::move(contents); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                refusing.serveRequests();
                return read.has_value();
            },
            60000))
            << "a refusal never ends the read";
        EXPECT_TRUE(read->types().isEmpty());
    }
    {
        platform::testing::ForeignClipboardOwner answering(
            std::map<QString, QByteArray> { { png, QByteArray("bytes") } });
        takenBy(answering, png);
        const int requestsBefore = answering.serveRequests();
        bool answered = false;
        auto pending = board.read({ png }, [&answered](const MemoryPasteboard&) { answered = true; });
        pending.reset();
        EXPECT_EQ(answering.serveRequests(), requestsBefore + 1) << "the read was never sent";
        QTest::qWait(200);
        EXPECT_FALSE(answered) << "a dropped read still answered";
    }
}

TEST(SystemPasteboardTest, AnOwnerThatDoesNotAnswerIsNeverWaitedOn)
{
    const platform::testing::ClipboardLock clipboardLock;
    const QString png = QString::fromLatin1(Pasteboard::pngType);
    const QString layerType = QStringLiteral("application/x-plumo3-test-layer");
    Pasteboard& board = systemPasteboard();
    // It told which types it offers, then stopped.
    platform::testing::ForeignClipboardOwner hung(
        std::map<QString, QByteArray> { { png, NoisePicture(QSize(8, 8)).png }, { layerType, "layer" } });
    takenBy(hung, png);
    hung.hang();

    int turns = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&turns] { ++turns; });
    heartbeat.start(10);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(board.data(layerType), std::nullopt);
    EXPECT_EQ(board.data(png), std::nullopt);
    EXPECT_TRUE(board.image().isNull());
    bool answered = false;
    const auto pending = board.read({ layerType, png }, [&answered](const MemoryPasteboard&) { answered = true; });
    EXPECT_LT(clock.elapsed(), 1000) << "asking waited on the owner";
    EXPECT_NE(pending, nullptr);
    // The events go on while the read is open.
    EXPECT_TRUE(QTest::qWaitFor([&turns] { return turns >= 10; }, 1000)) << "the event loop stopped";
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace platform::ui
