#include "StoreSandbox.hpp"

#include <PersistentStore/MediaElementErrors.hpp>
#include <PersistentStore/MediaElementRecords.hpp>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
using MediaElementRecords = StoreSandbox;

// Each edit is saved whole: none and empty stay apart, and a change of one tick's page or time alone is kept.
TEST_F(MediaElementRecords, PageTickEditsAreSavedAndReopened)
{
    const std::optional<std::vector<model::PDFPageTick>> cases[] = {
        std::nullopt,
        std::vector<model::PDFPageTick> {},
        std::vector<model::PDFPageTick> { { 120, 2 }, { 0, 0 } },
        std::vector<model::PDFPageTick> { { 120, 1 }, { 0, 0 } },
        std::vector<model::PDFPageTick> { { 90, 1 }, { 0, 0 } },
    };
    const model::PDFElement stored(QUuid::createUuid(), { 0, 0, 612, 792 }, 3);
    auto record = insertPDFElement(stored, model::DataLocator::assetDirectoryFilename("a.pdf"), context());
    for (const auto& ticks : cases) {
        model::PDFElement value = stored;
        value.pageTicks = ticks;
        updatePDFElement(*record, value);
        context().save();
        reopen();
        record = std::dynamic_pointer_cast<ManagedPDFElement>(context().fetch(ManagedPDFElement::fetchRequest()).front());
        EXPECT_EQ(readPDFElement(*record, nullptr).pageTicks, ticks) << (ticks ? ticks->size() : -1);
    }
}

TEST_F(MediaElementRecords, AnIdentityTransformIsStoredAsNothing)
{
    model::VideoElement video(QUuid::createUuid(), { 0, 0, 64, 48 }, 150, QTransform(0, 1, -1, 0, 48, 0));
    auto record = insertVideoElement(video, model::DataLocator::assetDirectoryFilename("v.mov"), context());
    EXPECT_TRUE(record->object("transformValue").has_value());
    video.transform = QTransform();
    updateVideoElement(*record, video);
    EXPECT_FALSE(record->object("transformValue").has_value());
    EXPECT_TRUE(readVideoElement(*record, nullptr).transform.isIdentity());
}

TEST_F(MediaElementRecords, AUuidInOtherLetterCaseIsFoundButNotBound)
{
    const QUuid id = QUuid::createUuid();
    const model::ImageElement image(id, { 0, 0, 4, 4 });
    const model::PDFElement pdf(id, { 0, 0, 4, 4 }, 1);
    auto record = insertImageElement(image, model::DataLocator::assetDirectoryFilename("a.png"), context());
    record->setValue("uuid", id.toString(QUuid::WithoutBraces).toLower());
    context().save();
    EXPECT_EQ(insertImageElement(image, model::DataLocator::resourceName("other"), context()), record);
    EXPECT_EQ(modelErrorOf([&] { insertPDFElement(pdf, model::DataLocator::resourceName("x"), context()); }),
        ManagedModelError::composableElementTypeDoesNotMatch);
    try {
        updateImageElement(*record, image);
        ADD_FAILURE() << "the image write compares text";
    } catch (const ManagedImageElementException& exception) {
        EXPECT_EQ(exception.code(), ManagedImageElementError::uuidDoesNotMatch);
    }
    EXPECT_EQ(modelErrorOf([&] { bindPersistentStoreId(*record, image); }), ManagedModelError::uuidNotMatched);
}

} // namespace
} // namespace persistent_store_test
