#include <CloudKitFacade/CloudKitFacade.hpp>
#include <CloudKitFacade/CloudKitFacadeError.hpp>

#include <FakeDatabase.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/CloudError.hpp>
#include <platform/files/FilesError.hpp>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

namespace cloud_kit_facade {
namespace {

using namespace platform::cloud;
using platform::async::MainQueue;
using platform::cloud::testing::FakeDatabase;
using Error = CloudKitFacadeError;

// What a download ended with: nothing, a facade error, a file error or another error.
using Outcome = std::variant<std::monostate, Error, platform::files::FilesError, CloudError>;

class CloudKitFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(source_.isValid() && target_.isValid());
        directory_ = target_.filePath(QStringLiteral("Tutorials/abc-3"));
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile out(source_.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }

    Record tutorial(std::optional<QString> project = std::nullopt)
    {
        Record record(QStringLiteral("Tutorial"), RecordID { QStringLiteral("t") });
        record.set(QStringLiteral("html_ckAsset"), Asset { file(QStringLiteral("page.html"), "<p>page</p>") });
        record.set(QStringLiteral("assets_ckAsset"),
            std::vector<Asset> {
                Asset { file(QStringLiteral("a.png"), "A") }, Asset { file(QStringLiteral("b.webm"), "B") } });
        record.set(QStringLiteral("assetNames"), QStringList { QStringLiteral("a.png"), QStringLiteral("b.webm") });
        if (project) {
            record.set(QStringLiteral("projectRecordName"), *project);
        }
        return record;
    }

    Record project(QStringList assetRecords = {})
    {
        Record record(QStringLiteral("Project"), RecordID { QStringLiteral("p") });
        record.set(QStringLiteral("document_json"), QStringLiteral("{\"assetMap\":{}}"));
        record.set(QStringLiteral("assets"), std::vector<QByteArray> { "inline" });
        record.set(QStringLiteral("assetNames"), QStringList { QStringLiteral("small.png") });
        if (!assetRecords.isEmpty()) {
            record.set(QStringLiteral("assetRecordNames"), assetRecords);
        }
        return record;
    }

    Record asset(const QString& recordName, const QString& fileName)
    {
        Record record(QStringLiteral("Asset"), RecordID { recordName });
        record.set(QStringLiteral("name"), fileName);
        record.set(
            QStringLiteral("data_ckAsset"), Asset { file(recordName + QStringLiteral(".data"), recordName.toUtf8()) });
        return record;
    }

    void put(const Record& record) { database_->records[record.recordID().recordName] = record; }

    Outcome download()
    {
        std::optional<Outcome> outcome;
        facade_.downloadTutorial(QStringLiteral("t"), directory_, [this](double p) { progress_.push_back(p); })
            .then([&] { outcome = std::monostate {}; })
            .catchError([&](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const CloudKitFacadeException& thrown) {
                    outcome = thrown.code();
                } catch (const platform::files::FilesException& thrown) {
                    outcome = thrown.code();
                } catch (const CloudException& thrown) {
                    outcome = thrown.code();
                }
            });
        EXPECT_TRUE(MainQueue::runUntil([&] { return outcome.has_value(); }, std::chrono::seconds(30)));
        MainQueue::drain();
        return outcome.value_or(std::monostate {});
    }

    // Every file below the target folder, relative to it.
    QStringList written() const
    {
        QStringList files;
        QDirIterator it(target_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(QDir(target_.path()).relativeFilePath(it.next()));
        }
        files.sort();
        return files;
    }

    QTemporaryDir source_;
    QTemporaryDir target_;
    QString directory_;
    std::shared_ptr<FakeDatabase> database_ = std::make_shared<FakeDatabase>();
    CloudKitFacade facade_ { database_ };
    std::vector<double> progress_;
};

TEST_F(CloudKitFacadeTest, ATutorialWithoutAProjectWritesItsPageAndFilesInAThirdOfTheProgress)
{
    put(tutorial());
    EXPECT_EQ(download(), Outcome {});
    EXPECT_EQ(written(),
        (QStringList { QStringLiteral("Tutorials/abc-3/a.png"), QStringLiteral("Tutorials/abc-3/b.webm"),
            QStringLiteral("Tutorials/abc-3/index.html") }));
    ASSERT_FALSE(progress_.empty());
    EXPECT_LE(progress_.back(), 1.0 / 3);
}

TEST_F(CloudKitFacadeTest, AProjectWithoutAssetRecordsEndsAtTwoThirds)
{
    put(tutorial(QStringLiteral("p")));
    put(project());
    EXPECT_EQ(download(), Outcome {});
    EXPECT_TRUE(written().contains(QStringLiteral("Tutorials/abc-3/project.json")));
    EXPECT_TRUE(written().contains(QStringLiteral("Tutorials/abc-3/small.png")));
    EXPECT_EQ(progress_, (std::vector<double> { 1.0 / 3, 2.0 / 3 }));
}

TEST_F(CloudKitFacadeTest, AssetRecordsReportTheMeanOfTheirProgress)
{
    put(tutorial(QStringLiteral("p")));
    put(project({ QStringLiteral("x"), QStringLiteral("y") }));
    put(asset(QStringLiteral("x"), QStringLiteral("clip.webm")));
    put(asset(QStringLiteral("y"), QStringLiteral("drawing.data")));
    database_->progress[QStringLiteral("t")] = { 0.5, 1 };
    database_->progress[QStringLiteral("y")] = { 0.5 };
    EXPECT_EQ(download(), Outcome {});
    EXPECT_EQ(progress_, (std::vector<double> { 0.5 / 3, 1.0 / 3, 2.0 / 3, (0.5 + 2) / 3, (0.75 + 2) / 3 }));
    EXPECT_TRUE(written().contains(QStringLiteral("Tutorials/abc-3/clip.webm")));
    EXPECT_TRUE(written().contains(QStringLiteral("Tutorials/abc-3/drawing.data")));
}

TEST_F(CloudKitFacadeTest, EveryFailureIsReportedAndLeavesWhatTheTableSays)
{
    const QString old = QStringLiteral("Tutorials/abc-3/old.txt");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Outcome outcome;
        bool oldFolderKept;
        QStringList mustNotExist;
    };
    const std::vector<Case> cases = {
        { "tutorial missing", [] {}, Error::tutorialFetchFailed, true, {} },
        { "store error",
            [&] { database_->fetchError = std::make_exception_ptr(CloudException(CloudError::storeUnavailable)); },
            CloudError::storeUnavailable, true, {} },
        { "no page",
            [&] {
                Record record = tutorial();
                record.remove(QStringLiteral("html_ckAsset"));
                put(record);
            },
            Error::tutorialHtmlNotFound, true, {} },
        { "a file without its local copy",
            [&] {
                Record record = tutorial();
                record.set(QStringLiteral("assets_ckAsset"),
                    std::vector<Asset> {
                        Asset { file(QStringLiteral("1"), "1") }, Asset {}, Asset { file(QStringLiteral("3"), "3") } });
                record.set(QStringLiteral("assetNames"),
                    QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
                put(record);
            },
            Error::tutorialAssetCountsNotEqual, true, {} },
        { "two files of one name",
            [&] {
                Record record = tutorial();
                record.set(
                    QStringLiteral("assetNames"), QStringList { QStringLiteral("same"), QStringLiteral("same") });
                put(record);
            },
            platform::files::FilesError::createFailed, false, {} },
        { "project missing", [&] { put(tutorial(QStringLiteral("p"))); }, Error::projectFetchFailed, false, {} },
        { "project without document",
            [&] {
                put(tutorial(QStringLiteral("p")));
                Record record = project();
                record.set(QStringLiteral("document_json"), std::int64_t { 4 });
                put(record);
            },
            Error::projectDocumentNotFound, false, {} },
        { "project document not UTF-8",
            [&] {
                put(tutorial(QStringLiteral("p")));
                Record record = project();
                record.set(QStringLiteral("document_json"), QString(QChar(0xD800)));
                put(record);
            },
            Error::projectDocumentInvalid, false, {} },
        { "project counts differ",
            [&] {
                put(tutorial(QStringLiteral("p")));
                Record record = project();
                record.set(QStringLiteral("assetNames"), QStringList {});
                put(record);
            },
            Error::projectAssetCountsNotEqual, false, {} },
        { "an asset record missing: nothing copied",
            [&] {
                put(tutorial(QStringLiteral("p")));
                put(project({ QStringLiteral("x"), QStringLiteral("gone") }));
                put(asset(QStringLiteral("x"), QStringLiteral("clip.webm")));
            },
            Error::assetsFetchFailed, false, { QStringLiteral("Tutorials/abc-3/clip.webm") } },
        { "an asset record named twice: nothing fetched",
            [&] {
                put(tutorial(QStringLiteral("p")));
                put(project({ QStringLiteral("x"), QStringLiteral("x") }));
                put(asset(QStringLiteral("x"), QStringLiteral("clip.webm")));
            },
            Error::assetsFetchFailed, false, { QStringLiteral("Tutorials/abc-3/clip.webm") } },
        { "asset without name",
            [&] {
                put(tutorial(QStringLiteral("p")));
                put(project({ QStringLiteral("x") }));
                Record record = asset(QStringLiteral("x"), QStringLiteral("clip.webm"));
                record.remove(QStringLiteral("name"));
                put(record);
            },
            Error::assetNameNotFound, false, {} },
        { "asset without data",
            [&] {
                put(tutorial(QStringLiteral("p")));
                put(project({ QStringLiteral("x") }));
                Record record = asset(QStringLiteral("x"), QStringLiteral("clip.webm"));
                record.set(QStringLiteral("data_ckAsset"), QStringLiteral("not an asset"));
                put(record);
            },
            Error::assetDataNotFound, false, {} },
        { "asset data without file",
            [&] {
                put(tutorial(QStringLiteral("p")));
                put(project({ QStringLiteral("x") }));
                Record record = asset(QStringLiteral("x"), QStringLiteral("clip.webm"));
                record.set(QStringLiteral("data_ckAsset"), Asset {});
                put(record);
            },
            Error::assetUrlNotFound, false, {} },
    };
    for (const auto& c : cases) {
        database_->records.clear();
        database_->fetchError = nullptr;
        database_->fetches.clear();
        ASSERT_TRUE(QDir().mkpath(target_.filePath(QStringLiteral("Tutorials/abc-3"))));
        QFile(target_.filePath(old)).open(QIODevice::WriteOnly);
        c.arrange();
        EXPECT_EQ(download(), c.outcome) << c.name;
        EXPECT_EQ(written().contains(old), c.oldFolderKept) << c.name;
        for (const auto& path : c.mustNotExist) {
            EXPECT_FALSE(written().contains(path)) << c.name;
        }
        if (std::string_view(c.name) == "an asset record named twice: nothing fetched") {
            EXPECT_EQ(database_->fetches.size(), 2U) << "the tutorial and the project only";
        }
    }
}

TEST_F(CloudKitFacadeTest, HostileNamesWriteAndDeleteNothingOutsideTheFolder)
{
    const QString outside = target_.filePath(QStringLiteral("Tutorials/keep.txt"));
    for (const char* hostile : { "../x", "/abs", "a/b", "", ".." }) {
        const QString name = QString::fromLatin1(hostile);
        const std::vector<std::pair<const char*, std::function<void()>>> places = {
            { "tutorial file",
                [&] {
                    Record record = tutorial();
                    record.set(QStringLiteral("assetNames"), QStringList { QStringLiteral("a.png"), name });
                    put(record);
                } },
            { "inline project asset",
                [&] {
                    put(tutorial(QStringLiteral("p")));
                    Record record = project();
                    record.set(QStringLiteral("assetNames"), QStringList { name });
                    put(record);
                } },
            { "asset record file",
                [&] {
                    put(tutorial(QStringLiteral("p")));
                    put(project({ QStringLiteral("x") }));
                    put(asset(QStringLiteral("x"), name));
                } },
        };
        for (const auto& [place, arrange] : places) {
            database_->records.clear();
            ASSERT_TRUE(QDir().mkpath(target_.filePath(QStringLiteral("Tutorials"))));
            QFile keep(outside);
            ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
            keep.close();
            arrange();
            EXPECT_NE(download(), Outcome {}) << place << " " << hostile;
            for (const auto& path : written()) {
                EXPECT_TRUE(
                    path.startsWith(QStringLiteral("Tutorials/abc-3/")) || path == QStringLiteral("Tutorials/keep.txt"))
                    << place << " " << hostile << " wrote " << path.toStdString();
            }
            EXPECT_TRUE(QFile::exists(outside)) << place << " " << hostile;
            EXPECT_FALSE(QFile::exists(target_.filePath(QStringLiteral("x")))) << place << " " << hostile;
            EXPECT_FALSE(QFile::exists(QStringLiteral("/abs")));
        }
    }
}

} // namespace
} // namespace cloud_kit_facade
