#include <Model/GalleryDocument.hpp>

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

namespace model {
namespace {

const QUuid entryId { "{5b1d2e9a-31c4-4c1e-9a51-0f6b2d0c7e11}" };
const QDateTime edited = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);

GalleryDocument sampleEntry()
{
    return { entryId, false, edited, QString("tag"), QByteArray("\x89PNG", 4), QString("Title") };
}

TEST(GalleryDocumentTest, EntriesFromTheSameArgumentsAreEqual)
{
    const GalleryDocument a = sampleEntry();
    const GalleryDocument b = sampleEntry();
    EXPECT_NE(a.persistentStoreId(), b.persistentStoreId());
    EXPECT_NE(a.persistentStoreId(), a.elementDocumentPersistentStoreId());
    EXPECT_EQ(a, b);
}

TEST(GalleryDocumentTest, RecordedStoreIdentifierTakesPartAndShowsThroughCopies)
{
    GalleryDocument a = sampleEntry();
    const GalleryDocument copy = a;
    const GalleryDocument other = sampleEntry();
    a.persistentStoreId()->setObjectIdentifier(QString("x-store://entry/1"));
    EXPECT_NE(a, other);
    EXPECT_EQ(a, copy);
    a.elementDocumentPersistentStoreId()->setObjectIdentifier(QString("x-store://document/1"));
    EXPECT_EQ(a, copy);
    EXPECT_EQ(copy.elementDocumentPersistentStoreId().get(), a.elementDocumentPersistentStoreId().get());
}

TEST(GalleryDocumentTest, EachStoreIdentifierRecordedOnOneSideOnlyMakesEntriesDiffer)
{
    using Identifier = std::function<std::shared_ptr<PersistentStoreId>(const GalleryDocument&)>;
    const std::vector<std::pair<const char*, Identifier>> identifiers {
        { "persistentStoreId", [](const GalleryDocument& d) { return d.persistentStoreId(); } },
        { "elementDocumentPersistentStoreId",
            [](const GalleryDocument& d) { return d.elementDocumentPersistentStoreId(); } },
    };
    for (const auto& [name, identifier] : identifiers) {
        const GalleryDocument recorded = sampleEntry();
        const GalleryDocument unrecorded = sampleEntry();
        identifier(recorded)->setObjectIdentifier(QString("x-store://object/7"));
        EXPECT_NE(recorded, unrecorded) << name;
        EXPECT_NE(unrecorded, recorded) << name;
        identifier(unrecorded)->setObjectIdentifier(QString("x-store://object/7"));
        EXPECT_EQ(recorded, unrecorded) << name;
    }
}

TEST(GalleryDocumentTest, EveryWritableFieldTakesPart)
{
    const std::vector<std::function<void(GalleryDocument&)>> changes {
        [](GalleryDocument& d) { d.isTutorial = true; },
        [](GalleryDocument& d) { d.lastEditedDate = d.lastEditedDate.addMSecs(1); },
        [](GalleryDocument& d) { d.tags = std::nullopt; },
        [](GalleryDocument& d) { d.tags = QString(); },
        [](GalleryDocument& d) { d.title = QString("title"); },
        [](GalleryDocument& d) { (*d.thumbnailData)[3] = 'h'; },
        [](GalleryDocument& d) { d.thumbnailData = QByteArray(); },
        [](GalleryDocument& d) { d.thumbnailData = std::nullopt; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        GalleryDocument changed = sampleEntry();
        changes[i](changed);
        EXPECT_NE(changed, sampleEntry()) << "change " << i;
    }
    GalleryDocument otherId { QUuid::createUuid(), false, edited, QString("tag"), QByteArray("\x89PNG", 4),
        QString("Title") };
    EXPECT_NE(otherId, sampleEntry());
}

TEST(GalleryDocumentTest, AbsentThumbnailDiffersFromEmptyBytes)
{
    GalleryDocument absent = sampleEntry();
    absent.thumbnailData = std::nullopt;
    GalleryDocument empty = sampleEntry();
    empty.thumbnailData = QByteArray();
    EXPECT_NE(absent, empty);
}

} // namespace
} // namespace model
