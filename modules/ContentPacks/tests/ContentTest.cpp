#include <ContentPacks/AssetLinkBridge.hpp>
#include <ContentPacks/CloudKitContentManager.hpp>
#include <ContentPacks/ContentHost.hpp>
#include <ContentPacks/ContentIndexTableViewCell.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/FolderDatabase.hpp>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace content_packs;
using platform::cloud::Record;

TEST(ContentTest, RecordsGiveContentsWithTypedFieldsOnly)
{
    Record full(QStringLiteral("Content"), { QStringLiteral("a") });
    full.set(QStringLiteral("contentId"), QStringLiteral("pack-1"));
    full.set(QStringLiteral("title"), QStringLiteral("Sea"));
    full.set(QStringLiteral("description"), QStringLiteral("Waves"));
    full.set(QStringLiteral("tags"), QStringList { QStringLiteral("water") });
    full.set(QStringLiteral("image_ckAsset"), platform::cloud::Asset { QStringLiteral("/tmp/sea.png") });
    const auto content = Content::fromRecord(full);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(*content,
        (Content { QStringLiteral("pack-1"), QStringLiteral("Waves"), QStringLiteral("/tmp/sea.png"),
            { QStringLiteral("water") }, QStringLiteral("Sea") }));

    Record odd(QStringLiteral("Content"), { QStringLiteral("b") });
    odd.set(QStringLiteral("contentId"), QStringLiteral("pack-2"));
    odd.set(QStringLiteral("title"), std::int64_t { 42 });
    odd.set(QStringLiteral("tags"), QStringLiteral("not a list"));
    const auto numeric = Content::fromRecord(odd);
    ASSERT_TRUE(numeric.has_value());
    EXPECT_FALSE(numeric->title.has_value()) << "a number is no title";
    EXPECT_TRUE(numeric->tags.isEmpty());
    EXPECT_FALSE(numeric->imageUrl.has_value());

    Record nameless(QStringLiteral("Content"), { QStringLiteral("c") });
    nameless.set(QStringLiteral("contentId"), std::int64_t { 7 });
    EXPECT_FALSE(Content::fromRecord(nameless).has_value());
}

TEST(ContentTest, TheHostIsHttpsOrThisMachineAndNamesStayInsideThePack)
{
    EXPECT_FALSE(ContentHost::make(QUrl(QStringLiteral("http://packs.example.com/"))).has_value());
    EXPECT_FALSE(ContentHost::make(QUrl(QStringLiteral("ftp://packs.example.com/"))).has_value());
    EXPECT_TRUE(ContentHost::make(QUrl(QStringLiteral("http://127.0.0.1:8080/packs"))).has_value());
    const auto host = ContentHost::make(QUrl(QStringLiteral("https://packs.example.com/content")));
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(host->packPageUrl(QStringLiteral("sea")), QUrl(QStringLiteral("https://packs.example.com/content/sea/index.html")));
    EXPECT_EQ(host->assetUrl(QStringLiteral("sea"), QStringLiteral("clip.mp4")),
        QUrl(QStringLiteral("https://packs.example.com/content/sea/assets/clip.mp4")));
    for (const char* name : { "..", "a/b", "", ".", "x?y" }) {
        EXPECT_FALSE(host->assetUrl(QStringLiteral("sea"), QString::fromLatin1(name)).has_value()) << name;
        EXPECT_FALSE(host->packPageUrl(QString::fromLatin1(name)).has_value()) << name;
    }
    EXPECT_TRUE(isAssetLink(QUrl(QStringLiteral("plumo://add/clip.mp4"))));
    EXPECT_TRUE(isAssetLink(QUrl(QStringLiteral("plumo://x/images/picture.png"))));
    EXPECT_FALSE(isAssetLink(QUrl(QStringLiteral("plumo:///clip.mp4"))));
    EXPECT_FALSE(isAssetLink(QUrl(QStringLiteral("http://add/clip.mp4"))));

    // The page script's stand-in navigation carries the link back out; nothing else does.
    EXPECT_EQ(assetLinkOf(QUrl(QStringLiteral("http://127.0.0.1:8080/plumo-asset-link?plumo%3A%2F%2Fadd%2Fclip.mp4"))),
        QUrl(QStringLiteral("plumo://add/clip.mp4")));
    EXPECT_FALSE(assetLinkOf(QUrl(QStringLiteral("http://127.0.0.1/plumo-asset-link?http%3A%2F%2Fx%2Fy"))).has_value());
    EXPECT_FALSE(assetLinkOf(QUrl(QStringLiteral("http://127.0.0.1/other.html"))).has_value());
}

class RowRecorder final : public ContentManagerDelegate {
public:
    void contentsAppended(const std::vector<int>& rows) override { reports.push_back(rows); }
    std::vector<std::vector<int>> reports;
};

TEST(ContentTest, PagesOfRecordsAreAppendedNewestFirstAndNumberedOn)
{
    QTemporaryDir folder;
    auto database = std::make_shared<platform::cloud::FolderDatabase>(folder.path(), 2);
    for (int index = 0; index < 3; ++index) {
        Record record(QStringLiteral("Content"), { QStringLiteral("r%1").arg(index) });
        record.set(QStringLiteral("contentId"), QStringLiteral("pack-%1").arg(index));
        record.set(QStringLiteral("sortDate"), QDateTime(QDate(2024, 1, 1 + index), QTime(0, 0), Qt::UTC));
        database->saveRecord(record);
    }
    Record broken(QStringLiteral("Content"), { QStringLiteral("broken") });
    broken.set(QStringLiteral("sortDate"), QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC));
    database->saveRecord(broken);

    auto recorder = std::make_shared<RowRecorder>();
    const auto manager = CloudKitContentManager::make(database);
    manager->setDelegate(recorder);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return recorder->reports.size() == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(recorder->reports[0], (std::vector<int> { 0, 1 }));
    EXPECT_EQ(recorder->reports[1], (std::vector<int> { 2 })) << "the broken record is skipped";
    ASSERT_EQ(manager->contents().size(), 3U);
    EXPECT_EQ(manager->contents()[0].contentId, QStringLiteral("pack-2"));
    EXPECT_EQ(manager->contents()[2].contentId, QStringLiteral("pack-0"));
}

TEST(ContentTest, WithoutAConfiguredHostTheCatalogueIsEmpty)
{
    ASSERT_FALSE(ContentHost::configured().has_value()) << "the tests run with settings of their own";
    const auto manager = CloudKitContentManager::shared();
    EXPECT_EQ(CloudKitContentManager::shared(), manager) << "one manager for the process";
    platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(manager->contents().empty());
}

TEST(ContentTest, OutsidePicturesAreReadOnlyWithinBounds)
{
    QTemporaryDir folder;
    const auto picture = [&folder](const char* name, QSize size) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::cyan);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    };
    QFile text(folder.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    struct Case {
        QString path;
        bool read;
    };
    const Case cases[] {
        { picture("small.png", { 120, 80 }), true },
        { picture("widest.png", { 8192, 4 }), true },
        { picture("too-wide.png", { 8193, 4 }), false },
        { picture("too-tall.png", { 4, 9000 }), false },
        { text.fileName(), false },
        { folder.filePath(QStringLiteral("missing.png")), false },
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(readBoundedImage(testCase.path).has_value(), testCase.read) << testCase.path.toStdString();
    }
}

} // namespace
