#include "StoreSandbox.hpp"

#include <QUuid>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using persistent_store::PersistentStore;
using Fetches = StoreSandbox;

TEST_F(Fetches, UuidFetchesIgnoreLetterCase)
{
    auto image = insert<ManagedImageElement>();
    auto drawing = insert<ManagedDrawing>();
    const QString imageUuid = *image->string("uuid");
    ASSERT_EQ(imageUuid, imageUuid.toUpper());
    for (const bool saved : { false, true }) {
        if (saved) {
            context().save();
        }
        EXPECT_EQ(PersistentStore::fetchComposableElement(imageUuid.toLower(), context()), image);
        EXPECT_EQ(PersistentStore::fetchDrawing(drawing->string("uuid")->toLower(), context()), drawing);
        EXPECT_EQ(
            PersistentStore::fetchComposableElement(QUuid::createUuid().toString(QUuid::WithoutBraces), context()),
            nullptr);
    }
    EXPECT_EQ(PersistentStore::fetchCameraElement(context()), nullptr);
    auto camera = insert<ManagedCameraElement>();
    EXPECT_EQ(PersistentStore::fetchCameraElement(context()), camera);
}

TEST_F(Fetches, TheGalleryComesNewestFirstWithMissingUuidsRepairedInOneSave)
{
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    std::vector<std::shared_ptr<ManagedGalleryDocument>> entries;
    for (int day : { 3, 9, 1 }) {
        auto entry = insert<ManagedGalleryDocument>();
        entry->setValue("lastEditedDate", start.addDays(day));
        entries.push_back(entry);
    }
    entries[0]->setValue("uuid", platform::objectstore::Value());
    entries[2]->setValue("uuid", platform::objectstore::Value());
    context().save();
    const auto fetched = PersistentStore::fetchGalleryDocuments(context());
    EXPECT_EQ(fetched, (std::vector { entries[1], entries[0], entries[2] }));
    EXPECT_FALSE(context().hasChanges());
    reopen();
    for (const auto& entry : PersistentStore::fetchGalleryDocuments(context())) {
        EXPECT_TRUE(entry->uuid("uuid").has_value());
    }
}

TEST_F(Fetches, DeleteAndSaveAndSaveIfChanged)
{
    EXPECT_TRUE(PersistentStore::saveIfChanged(context()));
    auto camera = insert<ManagedCameraElement>();
    EXPECT_TRUE(PersistentStore::saveIfChanged(context()));
    EXPECT_FALSE(context().hasChanges());
    EXPECT_TRUE(PersistentStore::deleteAndSave(camera));
    EXPECT_EQ(context().count(ManagedCameraElement::fetchRequest()), 0u);
    EXPECT_FALSE(PersistentStore::deleteAndSave(camera));
}

} // namespace
} // namespace persistent_store_test
