#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/RecordFile.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform::cloud {
namespace {

TEST(RecordFileTest, EveryFieldTypeRoundTrips)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile picture(folder.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();

    const RecordID id { QStringLiteral("tutorial-1") };
    Record record(QStringLiteral("Tutorial"), id);
    record.set(QStringLiteral("title"), QStringLiteral("Keying"));
    record.set(QStringLiteral("appVersion"), std::int64_t { 1 });
    record.set(QStringLiteral("ratio"), 0.5);
    record.set(QStringLiteral("sortDate"), QDateTime(QDate(2023, 4, 1), QTime(12, 0), Qt::UTC));
    record.set(QStringLiteral("data"), QByteArray("\x00\x01\xff", 3));
    record.set(QStringLiteral("image"), Asset { picture.fileName() });
    record.set(QStringLiteral("names"), QStringList { QStringLiteral("a"), QStringLiteral("b") });
    record.set(QStringLiteral("blocks"), std::vector<QByteArray> { "x", "yz" });
    record.set(QStringLiteral("files"), std::vector<Asset> { Asset { picture.fileName() } });
    record.set(QStringLiteral("propId"),
        Reference { RecordID { QStringLiteral("prop-7"), QStringLiteral("zone") }, Reference::Action::deleteSelf });

    const Record read = readRecord(writeRecord(record), folder.path(), id);
    EXPECT_EQ(read, record);
    const auto reference = read.value<Reference>(QStringLiteral("propId"));
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->recordID.zoneName, QStringLiteral("zone"));
    EXPECT_EQ(reference->action, Reference::Action::deleteSelf);
}

TEST(RecordFileTest, MalformedRecordsAndHostileAssetNamesAreRefused)
{
    QTemporaryDir folder;
    const RecordID id { QStringLiteral("r") };
    struct Case {
        const char* json;
        CloudError error;
    };
    const Case cases[] = {
        { "[]", CloudError::recordUnreadable },
        { "{\"fields\":{}}", CloudError::recordUnreadable },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"int\":1.5}}}", CloudError::recordUnreadable },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"what\":1}}}", CloudError::recordUnreadable },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"strings\":[1]}}}", CloudError::recordUnreadable },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"bytes\":\"***\"}}}", CloudError::recordUnreadable },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"asset\":\"../x\"}}}", CloudError::invalidName },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"asset\":\"/abs\"}}}", CloudError::invalidName },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"assets\":[\"a/b\"]}}}", CloudError::invalidName },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"asset\":\"\"}}}", CloudError::invalidName },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"reference\":\"p\"}}}", CloudError::recordUnreadable },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"reference\":{\"recordName\":\"\",\"zoneName\":\"z\","
          "\"action\":\"none\"}}}}",
            CloudError::recordUnreadable },
        { "{\"recordType\":\"T\",\"fields\":{\"a\":{\"reference\":{\"recordName\":\"p\",\"zoneName\":\"z\","
          "\"action\":\"explode\"}}}}",
            CloudError::recordUnreadable },
    };
    for (const auto& [json, error] : cases) {
        try {
            std::ignore = readRecord(QByteArray(json), folder.path(), id);
            ADD_FAILURE() << json;
        } catch (const CloudException& thrown) {
            EXPECT_EQ(thrown.code(), error) << json;
        }
    }
}

TEST(RecordFileTest, AnAssetWhoseFileIsMissingHasNoLocalFile)
{
    QTemporaryDir folder;
    const Record read = readRecord(
        "{\"recordType\":\"T\",\"fields\":{\"a\":{\"asset\":\"gone.png\"}}}", folder.path(), RecordID { "r" });
    EXPECT_EQ(read.value<Asset>(QStringLiteral("a")), Asset {});
}

} // namespace
} // namespace platform::cloud
