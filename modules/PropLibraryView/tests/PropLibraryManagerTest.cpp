#include <PropLibraryView/CKPropLibraryManagerError.hpp>
#include <PropLibraryView/CloudKitPropLibraryManager.hpp>

#include "PropStore.hpp"

#include <platform/async/MainQueue.hpp>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace prop_library_view;
using prop_library_view::testing::HeldDatabase;
using prop_library_view::testing::PropStore;
using asset_info::AssetParameter;
using asset_info::PropData;
using platform::async::MainQueue;
using platform::cloud::Asset;
using platform::cloud::Record;
using platform::cloud::RecordID;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

class RecordingDelegate final : public PropLibraryManagerDelegate {
public:
    int reloads = 0;
    std::vector<std::vector<int>> insertions;
    void propLibraryDidReload() override { ++reloads; }
    void propLibraryDidInsertItems(const std::vector<int>& items) override { insertions.push_back(items); }
};

class RecordingCell final : public PropLibraryThumbnailImageConsumer {
public:
    std::optional<QString> id;
    std::vector<QImage> images;
    std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);

    [[nodiscard]] const std::optional<QString>& propId() const override { return id; }
    void setPropId(std::optional<QString> propId) override { id = std::move(propId); }
    void setThumbnailImage(const QImage& image) override { images.push_back(image); }
    [[nodiscard]] std::weak_ptr<const void> consumerLifetime() const override { return lifetime; }
};

class PropLibraryManager : public ::testing::Test {
protected:
    std::shared_ptr<CloudKitPropLibraryManager> make(std::shared_ptr<platform::cloud::Database> database)
    {
        PropLibraryEnvironment environment;
        environment.database = std::move(database);
        environment.cachesFolder = [this]() -> std::optional<QString> {
            return cachesAvailable ? std::optional<QString>(caches.path()) : std::nullopt;
        };
        environment.temporaryFolder = [this]() -> std::optional<QString> { return temporary.path(); };
        environment.debugLine = [this](const QString& line) { lines.push_back(line); };
        auto manager = CloudKitPropLibraryManager::make(std::move(environment));
        manager->setDelegate(delegate);
        return manager;
    }

    // p1 … p5 listed in this order; cat files p1 and p3, dog p3 and p5.
    void fillStore(PropStore& store)
    {
        for (int index = 1; index <= 5; ++index) {
            store.addProp(QStringLiteral("p%1").arg(index), PropStore::colorOf(index));
        }
        store.addTag(QStringLiteral("cat"), { QStringLiteral("p1"), QStringLiteral("p3") });
        store.addTag(QStringLiteral("dog"), { QStringLiteral("p3"), QStringLiteral("p5") });
    }

    QTemporaryDir caches;
    QTemporaryDir temporary;
    bool cachesAvailable = true;
    std::vector<QString> lines;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(PropLibraryManager, TagsAreThePiecesBetweenSpacesAndTabs)
{
    const struct {
        const char* text;
        QStringList tags;
    } cases[] = {
        { "  cat \t dog  ", { "cat", "dog" } },
        { "Cat  DOG", { "Cat", "DOG" } },
        { "", {} },
        { " \t ", {} },
        { "cat\ndog", { "cat\ndog" } },
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CloudKitPropLibraryManager::tagsOf(QString::fromUtf8(test.text)), test.tags) << test.text;
    }
}

TEST_F(PropLibraryManager, ListsPageByPageAndSearchesTheUnionOfTagsInDescendingOrder)
{
    PropStore store(2);
    fillStore(store);
    store.addTag(QStringLiteral("bad"), {});
    store.save([] {
        Record record(QStringLiteral("Tag"), RecordID { QStringLiteral("/odd/") });
        record.set(QStringLiteral("props"), QStringLiteral("not a list"));
        return record;
    }());
    auto held = std::make_shared<HeldDatabase>(store.database());
    const auto manager = make(held);
    ASSERT_TRUE(waitFor([&] { return manager->allPropIds().size() == 5 && delegate->reloads == 1; }));
    EXPECT_EQ(manager->propIds(), (QStringList { "p1", "p2", "p3", "p4", "p5" }));
    EXPECT_EQ(delegate->insertions, (std::vector<std::vector<int>> { { 0, 1 }, { 2, 3 } }));
    EXPECT_EQ(lines.back(), QStringLiteral("QUERY ALL COMPLETE: 5 PROPS"));

    manager->setSearchString(QStringLiteral("  cat \t dog  "));
    EXPECT_TRUE(manager->propIds().isEmpty()) << "emptied until the result arrives";
    ASSERT_TRUE(waitFor([&] { return delegate->reloads == 2; }));
    EXPECT_EQ(manager->propIds(), (QStringList { "p5", "p3", "p1" }));
    EXPECT_EQ(held->fetchedNames().back(), (QStringList { "/cat/", "/dog/" }));
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), QStringLiteral("UPDATE, SEARCH TAGS: [\"cat\", \"dog\"]")));

    // The same tags written differently start nothing.
    const auto fetches = held->fetchedNames().size();
    const auto id = manager->searchID();
    manager->setSearchString(QStringLiteral("cat dog"));
    EXPECT_EQ(held->fetchedNames().size(), fetches);
    EXPECT_EQ(manager->searchID(), id);

    // A tag without a record, and records without a list of props, add nothing.
    manager->setSearchString(QStringLiteral("cat bird odd"));
    ASSERT_TRUE(waitFor([&] { return delegate->reloads == 3; }));
    EXPECT_EQ(manager->propIds(), (QStringList { "p3", "p1" }));
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), QStringLiteral("PROP IDS NOT FOUND: /odd/")));

    // Cleared: the whole list at once, with no request.
    manager->setSearchString(QStringLiteral(""));
    EXPECT_EQ(manager->propIds(), manager->allPropIds());
    EXPECT_EQ(delegate->reloads, 4);
    EXPECT_EQ(held->fetchedNames().size(), fetches + 1);
}

TEST_F(PropLibraryManager, LateSearchResultsAreDropped)
{
    PropStore store;
    fillStore(store);
    auto held = std::make_shared<HeldDatabase>(store.database());
    const auto manager = make(held);
    ASSERT_TRUE(waitFor([&] { return manager->allPropIds().size() == 5; }));
    held->holdFetches = true;

    manager->setSearchString(QStringLiteral("cat"));
    manager->setSearchString(QStringLiteral("dog"));
    held->release(1);
    ASSERT_TRUE(waitFor([&] { return manager->propIds() == QStringList { "p5", "p3" }; }));
    const int reloads = delegate->reloads;
    held->release(0);
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(manager->propIds(), (QStringList { "p5", "p3" })) << "the older search lands nowhere";
    EXPECT_EQ(delegate->reloads, reloads);

    // A search still under way when the tags are cleared does not land in the full list.
    manager->setSearchString(QStringLiteral("cat"));
    manager->setSearchString(std::nullopt);
    EXPECT_EQ(manager->propIds(), manager->allPropIds());
    held->release(2);
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(manager->propIds(), manager->allPropIds());
}

TEST_F(PropLibraryManager, ThumbnailsComeFromTheCacheOrInBatchesOfTheLatestTwelve)
{
    PropStore store;
    for (int index = 0; index < 30; ++index) {
        store.addProp(QStringLiteral("p%1").arg(index, 2, 10, QLatin1Char('0')), PropStore::colorOf(index), false);
    }
    auto held = std::make_shared<HeldDatabase>(store.database());
    const auto manager = make(held);
    ASSERT_TRUE(waitFor([&] { return manager->propCount() == 30; }));

    std::vector<RecordingCell> cells(30);
    for (int index = 0; index < 30; ++index) {
        manager->requestThumbnail(index, cells[static_cast<std::size_t>(index)]);
    }
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(cells.begin(), cells.end(), [](const RecordingCell& cell) { return !cell.images.empty(); });
    }));
    ASSERT_TRUE(waitFor([&] { return !manager->isFetchingThumbnails(); }));
    const auto fetched = held->fetchedNames();
    ASSERT_EQ(fetched.size(), 3U);
    const auto names = [](int from, int to) {
        QStringList list;
        for (int index = from; index < to; ++index) {
            list.push_back(QStringLiteral("p%1").arg(index, 2, 10, QLatin1Char('0')));
        }
        return list;
    };
    EXPECT_EQ(fetched[0], names(18, 30));
    EXPECT_EQ(fetched[1], names(6, 18));
    EXPECT_EQ(fetched[2], names(0, 6));
    EXPECT_EQ(QColor(cells[7].images.front().pixel(5, 5)).rgb(), PropStore::colorOf(7).rgb());

    // Cached now: a new cell gets the picture once decoded, without a request.
    RecordingCell again;
    manager->requestThumbnail(7, again);
    ASSERT_TRUE(waitFor([&] { return !again.images.empty(); }));
    EXPECT_EQ(QColor(again.images.front().pixel(5, 5)).rgb(), PropStore::colorOf(7).rgb());
    MainQueue::drain();
    EXPECT_EQ(held->fetchedNames().size(), 3U);
    EXPECT_TRUE(QFileInfo::exists(QDir(caches.path()).filePath("PropThumbnails/p07")));
    EXPECT_TRUE(QFileInfo::exists(QDir(store.folder()).filePath("p07")))
        << "the store keeps its own file; the cache holds a copy";
    manager->requestThumbnail(-1, again);
    manager->requestThumbnail(30, again);
    MainQueue::drain();
    EXPECT_EQ(again.images.size(), 1U);
}

TEST_F(PropLibraryManager, ACachedThumbnailThatDoesNotReadIsDownloadedAgain)
{
    PropStore store;
    store.addProp(QStringLiteral("p1"), PropStore::colorOf(1), false);
    auto held = std::make_shared<HeldDatabase>(store.database());
    const auto manager = make(held);
    ASSERT_TRUE(waitFor([&] { return manager->propCount() == 1; }));
    ASSERT_TRUE(QDir(caches.path()).mkpath("PropThumbnails"));
    QFile broken(QDir(caches.path()).filePath("PropThumbnails/p1"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    RecordingCell cell;
    manager->requestThumbnail(0, cell);
    ASSERT_TRUE(waitFor([&] { return !cell.images.empty(); }));
    EXPECT_EQ(QColor(cell.images.front().pixel(5, 5)).rgb(), PropStore::colorOf(1).rgb());
    EXPECT_EQ(held->fetchedNames(), std::vector<QStringList> { QStringList { "p1" } });
}

TEST_F(PropLibraryManager, AReusedCellGetsOnlyTheImageOfItsNewProp)
{
    PropStore store;
    store.addProp(QStringLiteral("first"), PropStore::colorOf(1), false);
    store.addProp(QStringLiteral("second"), PropStore::colorOf(2), false);
    store.addProp(QStringLiteral("plain"), std::nullopt, false);
    auto held = std::make_shared<HeldDatabase>(store.database());
    const auto manager = make(held);
    ASSERT_TRUE(waitFor([&] { return manager->propCount() == 3; }));
    held->holdFetches = true;
    RecordingCell cell;
    manager->requestThumbnail(0, cell);
    MainQueue::drain();
    // Reused for the second prop before the first one's picture came.
    manager->requestThumbnail(1, cell);
    RecordingCell plain;
    manager->requestThumbnail(2, plain);
    held->holdFetches = false;
    held->release(0);
    ASSERT_TRUE(waitFor([&] { return !cell.images.empty() && !manager->isFetchingThumbnails(); }));
    ASSERT_EQ(cell.images.size(), 1U);
    EXPECT_EQ(QColor(cell.images.front().pixel(5, 5)).rgb(), PropStore::colorOf(2).rgb());
    EXPECT_TRUE(plain.images.empty());
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), QStringLiteral("THUMBNAIL ASSET NOT FOUND: plain")));

    // A cell that is gone gets nothing, and nothing breaks.
    {
        RecordingCell gone;
        manager->requestThumbnail(0, gone);
        gone.lifetime.reset();
    }
    MainQueue::runUntil([&] { return !manager->isFetchingThumbnails() && manager->thumbnailsToFetch().isEmpty(); },
        std::chrono::seconds(10));
}

TEST_F(PropLibraryManager, NamesThatCannotBeCacheFilesShowUncachedAndAMissingFolderStopsNothing)
{
    PropStore store;
    store.addProp(QStringLiteral("../x"), PropStore::colorOf(1), false);
    store.addProp(QStringLiteral("a/b"), PropStore::colorOf(2), false);
    store.addProp(QStringLiteral("c"), PropStore::colorOf(3), false);
    auto held = std::make_shared<HeldDatabase>(store.database());
    const auto manager = make(held);
    ASSERT_TRUE(waitFor([&] { return manager->propCount() == 3; }));
    std::vector<RecordingCell> cells(3);
    cachesAvailable = false;
    manager->requestThumbnail(2, cells[2]);
    MainQueue::drain();
    EXPECT_TRUE(held->fetchedNames().empty());
    EXPECT_FALSE(manager->isFetchingThumbnails()) << "no folder leaves the fetching flag clear";

    cachesAvailable = true;
    for (int index = 0; index < 3; ++index) {
        manager->requestThumbnail(index, cells[static_cast<std::size_t>(index)]);
    }
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(cells.begin(), cells.end(), [](const RecordingCell& cell) { return !cell.images.empty(); });
    }));
    QStringList cached;
    QDirIterator files(caches.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        cached.push_back(QDir(caches.path()).relativeFilePath(files.next()));
    }
    EXPECT_EQ(cached, QStringList { "PropThumbnails/c" });
}

TEST_F(PropLibraryManager, PayloadsAreTheLegacyIdAndTheBytesOrTheFile)
{
    QTemporaryDir files;
    const QString payloadFile = QDir(files.path()).filePath("payload.bin");
    QFile file(payloadFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("file payload");
    file.close();
    const auto legacy = [](std::optional<QString> id, std::optional<QByteArray> data, std::optional<QString> asset) {
        Record record(QStringLiteral("LegacyData"), RecordID { QStringLiteral("r") });
        if (id) {
            record.set(QStringLiteral("legacyId"), *id);
        }
        if (data) {
            record.set(QStringLiteral("data"), *data);
        }
        if (asset) {
            record.set(QStringLiteral("data_ckAsset"), Asset { *asset });
        }
        return record;
    };
    const QString storedPayload = payloadFile;
    const struct {
        const char* name;
        Record record;
        std::optional<CKPropLibraryManagerError> error;
        std::optional<PropData> data;
    } cases[] = {
        { "bytes and file", legacy("L1", QByteArray("bytes"), storedPayload), std::nullopt,
            PropData::data("bytes") },
        { "file only", legacy("L1", std::nullopt, storedPayload), std::nullopt,
            PropData::url(QUrl::fromLocalFile(storedPayload)) },
        { "neither", legacy("L1", std::nullopt, std::nullopt), CKPropLibraryManagerError::propDataNotFound,
            std::nullopt },
        { "no legacy id", legacy(std::nullopt, QByteArray("bytes"), std::nullopt),
            CKPropLibraryManagerError::propIdNotFound, std::nullopt },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            const auto parameters = CloudKitPropLibraryManager::assetParameters(test.record);
            ASSERT_FALSE(test.error);
            EXPECT_EQ(parameters,
                (std::vector<AssetParameter> { AssetParameter::propId("L1"), AssetParameter::propData(*test.data) }));
        } catch (const CKPropLibraryManagerException& error) {
            ASSERT_TRUE(test.error);
            EXPECT_EQ(error.code(), *test.error);
        }
    }

    // Through the store: the record whose reference names the prop.
    PropStore store;
    store.addProp(QStringLiteral("p1"), std::nullopt);
    store.addProp(QStringLiteral("p2"), std::nullopt);
    store.addProp(QStringLiteral("lonely"), std::nullopt, false);
    const auto manager = make(store.database());
    ASSERT_TRUE(waitFor([&] { return manager->propCount() == 3; }));
    std::optional<std::vector<AssetParameter>> fetched;
    manager->propAssetParameters(1).then([&](std::vector<AssetParameter> parameters) { fetched = parameters; });
    ASSERT_TRUE(waitFor([&] { return fetched.has_value(); }));
    EXPECT_EQ(*fetched,
        (std::vector<AssetParameter> { AssetParameter::propId("legacy-p2"),
            AssetParameter::propData(PropData::data("payload of p2")) }));

    const auto errorOf = [&](int index) {
        std::optional<CKPropLibraryManagerError> code;
        bool settled = false;
        manager->propAssetParameters(index)
            .then([](std::vector<AssetParameter>) {})
            .catchError([&](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const CKPropLibraryManagerException& thrown) {
                    code = thrown.code();
                } catch (...) {
                }
            })
            .finally([&] { settled = true; });
        EXPECT_TRUE(waitFor([&] { return settled; }));
        return code;
    };
    EXPECT_EQ(errorOf(-1), CKPropLibraryManagerError::propIndexOutOfRange);
    EXPECT_EQ(errorOf(manager->propCount()), CKPropLibraryManagerError::propIndexOutOfRange);
    EXPECT_EQ(errorOf(2), CKPropLibraryManagerError::elementNotFound);
}

TEST_F(PropLibraryManager, APayloadFileIsHandedOverAsACopyThatTheReaderMayDelete)
{
    PropStore store;
    store.addProp(QStringLiteral("p1"), std::nullopt, false);
    QTemporaryDir files;
    const QString source = QDir(files.path()).filePath("payload.bin");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("file payload");
    file.close();
    Record payload(QStringLiteral("LegacyData"), RecordID { QStringLiteral("p1-data") });
    payload.set(QStringLiteral("propId"),
        platform::cloud::Reference { RecordID { QStringLiteral("p1") }, platform::cloud::Reference::Action::deleteSelf });
    payload.set(QStringLiteral("legacyId"), QStringLiteral("L1"));
    payload.set(QStringLiteral("data_ckAsset"), Asset { source });
    store.save(payload);
    const QString kept = QDir(store.folder()).filePath("p1-data/payload.bin");

    const auto manager = make(store.database());
    ASSERT_TRUE(waitFor([&] { return manager->propCount() == 1; }));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::optional<std::vector<AssetParameter>> fetched;
        manager->propAssetParameters(0).then([&](std::vector<AssetParameter> parameters) { fetched = parameters; });
        ASSERT_TRUE(waitFor([&] { return fetched.has_value(); }));
        const QUrl* url = (*fetched)[1].payloadIf<PropData>()->fileURL();
        ASSERT_NE(url, nullptr);
        EXPECT_EQ(QFileInfo(url->toLocalFile()).path(), temporary.path());
        QFile copy(url->toLocalFile());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("file payload"));
        copy.close();
        // What the editor does once it has read the prop.
        ASSERT_TRUE(QFile::remove(url->toLocalFile()));
        EXPECT_TRUE(QFileInfo::exists(kept)) << "the store keeps its file";
    }
}

} // namespace
