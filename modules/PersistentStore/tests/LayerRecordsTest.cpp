#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/LayerRecords.hpp>

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <Common/Directories.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/MaskFiles.hpp>
#include <Model/MaskLoadable.hpp>
#include <Model/MaskToolBuffers.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
namespace archive = platform::archive;

class LayerRecords : public StoreSandbox {
protected:
    std::shared_ptr<ManagedComposedElement> stored(const model::ComposedElement& layer)
    {
        auto record = insertComposedElement(layer, inputsFor(compositionOf({ layer })), context());
        context().save();
        return record;
    }
};

TEST_F(LayerRecords, ReadingGivesAFreshStampWithoutChangingTheRecord)
{
    auto record = stored(layerOf(model::CameraElement(QUuid::createUuid()), 0, segmentedMotion()));
    const auto version = record->integer("modelVersion");
    reopen();
    auto reopened = std::dynamic_pointer_cast<ManagedComposedElement>(
        context().fetch(ManagedComposedElement::fetchRequest()).front());
    const model::ComposedElement first = readComposedElement(*reopened, nullptr, nullptr);
    reopen();
    reopened = std::dynamic_pointer_cast<ManagedComposedElement>(
        context().fetch(ManagedComposedElement::fetchRequest()).front());
    const model::ComposedElement second = readComposedElement(*reopened, nullptr, nullptr);
    EXPECT_NE(first.renderingModel->version(), second.renderingModel->version());
    EXPECT_EQ(reopened->integer("modelVersion"), version);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(LayerRecords, TheMotionIsArchivedAgainOnlyWhenItChanged)
{
    const model::ComposedElement layer = layerOf(model::CameraElement(QUuid::createUuid()), 0, segmentedMotion());
    auto record = stored(layer);
    const QByteArray archived = *record->data("modelData");
    PendingObjectIds pending;

    const struct {
        const char* name;
        std::shared_ptr<const model::RenderingModel> motion;
        bool rewritten;
    } cases[] = {
        { "the same model", layer.renderingModel, false },
        { "a new segmented model", segmentedMotion(99), true },
        { "a keyframe model", keyframeMotion(1), true },
        { "an equal keyframe model", keyframeMotion(1), false },
        { "another keyframe model", keyframeMotion(2), true },
    };
    QByteArray last = archived;
    for (const auto& c : cases) {
        model::ComposedElement edited = layer;
        edited.renderingModel = c.motion;
        updateComposedElement(*record, edited, pending);
        EXPECT_EQ(*record->data("modelData") != last, c.rewritten) << c.name;
        last = *record->data("modelData");
        context().save();
    }
}

TEST_F(LayerRecords, DamagedMotionArchivesAreReported)
{
    archive::ObjectDictionary withoutType;
    withoutType.entries.emplace_back(archive::ArchiveObject::string("x"), archive::ArchiveObject::integer(1));
    const struct {
        const char* name;
        std::optional<QByteArray> data;
        ManagedModelError error;
    } cases[] = {
        { "no archive", std::nullopt, ManagedModelError::renderingModelNotFound },
        { "an array", archive::archivedData(archive::ArchiveObject::array({})), ManagedModelError::renderingModelDataInvalid },
        { "no type", archive::archivedData(archive::ArchiveObject::dictionary(withoutType)),
            ManagedModelError::invalidRenderingModelType },
    };
    auto record = stored(imageLayer(0));
    for (const auto& c : cases) {
        record->setValue("modelData", c.data ? platform::objectstore::Value(*c.data) : platform::objectstore::Value());
        record->setObject("renderingModelObj", std::any());
        EXPECT_EQ(modelErrorOf([&] { std::ignore = readComposedElement(*record, nullptr, nullptr); }), c.error) << c.name;
    }
}

TEST_F(LayerRecords, FilterMaskAndToolSettingsFollowTheLayer)
{
    model::ComposedElement layer = imageLayer(0);
    layer.chromaFilter = common::ChromaFilter(true, QColor(Qt::red), 0.25F, 0.5F);
    auto record = stored(layer);
    const auto filter = record->toOne("chromaFilter");
    PendingObjectIds pending;

    layer.chromaFilter.reset();
    updateComposedElement(*record, layer, pending);
    EXPECT_TRUE(filter->isDeleted()) << "a removed filter takes its record with it";
    layer.chromaFilter = common::ChromaFilter(false, QColor(Qt::blue), 0.75F, 0.125F);
    updateComposedElement(*record, layer, pending);
    const model::ComposedElement read = readComposedElement(*record, nullptr, nullptr);
    EXPECT_EQ(read.chromaFilter, layer.chromaFilter) << "added back with the layer's values, not the defaults";

    // A masked layer whose mask file is gone reads unmasked; the next update stores that.
    record->setValue("isMasked", true);
    EXPECT_EQ(readComposedElement(*record, nullptr, nullptr).maskLoadable, nullptr);
    const std::optional<QUrl> mask = common::maskImageURL(layer.id.toString(QUuid::WithoutBraces).toUpper(), true);
    ASSERT_TRUE(mask);
    QFile file(mask->toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const model::ComposedElement masked = readComposedElement(*record, nullptr, nullptr);
    ASSERT_NE(masked.maskLoadable, nullptr);
    ASSERT_TRUE(QFile::remove(mask->toLocalFile()));
    updateComposedElement(*record, readComposedElement(*record, nullptr, nullptr), pending);
    EXPECT_EQ(record->boolean("isMasked"), false);
}

// A mask file of one grey level.
void writeMask(const QString& path, int level)
{
    QImage image(8, 4, QImage::Format_Grayscale8);
    image.fill(level);
    ASSERT_TRUE(image.save(path, "PNG"));
}

int maskLevel(const QString& path)
{
    return qGray(QImage(path).pixel(0, 0));
}

// A layer's stored mask file is written by the store when it saves the layer, and every layer value read from the
// store shows a snapshot of it: replacing the stored file never changes a mask that an open document shows.
TEST_F(LayerRecords, StoredMasksStayWithTheDocumentsThatShowThem)
{
    const model::ComposedElement layer = imageLayer(0);
    const QString storedFile
        = common::maskImageURL(layer.id.toString(QUuid::WithoutBraces).toUpper(), true)->toLocalFile();
    writeMask(storedFile, 10);
    auto record = stored(layer);
    record->setValue("isMasked", true);
    context().save();
    const auto reread = [this] {
        return readComposedElement(*std::dynamic_pointer_cast<ManagedComposedElement>(
                                       context().fetch(ManagedComposedElement::fetchRequest()).front()),
            nullptr, nullptr);
    };
    const auto savedWith = [&](const model::ComposedElement& value) {
        PendingObjectIds pending;
        const int before = maskLevel(storedFile);
        updateComposedElement(*record, value, pending);
        EXPECT_EQ(maskLevel(storedFile), before) << "nothing replaced before the save commits";
        context().save();
        pending.assign();
    };

    // Opened with mask A.
    const model::ComposedElement opened = reread();
    ASSERT_NE(opened.maskLoadable, nullptr);
    const QString openedFile = opened.maskLoadable->url().toLocalFile();
    EXPECT_NE(openedFile, storedFile) << "a snapshot, not the stored file";
    EXPECT_EQ(maskLevel(openedFile), 10);

    // The mask tool commits B, a saved buffer file; the store saves the layer and the stored file becomes B.
    const QString committed = *model::MaskToolMaskBuffer::savedBuffersDirectory() + QStringLiteral("/")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    writeMask(committed, 20);
    model::ComposedElement edited = opened;
    edited.maskLoadable = model::MaskLoadable::create(QUrl::fromLocalFile(committed), layer.id);
    savedWith(edited);
    EXPECT_EQ(maskLevel(storedFile), 20);
    EXPECT_TRUE(model::isSameFile(storedFile, committed)) << "linked, not encoded again";

    // Back to the opening document (an undo in the editor): it still shows A, and saving it stores A again.
    EXPECT_EQ(maskLevel(openedFile), 10);
    savedWith(opened);
    EXPECT_EQ(maskLevel(storedFile), 10);
    reopen();
    const model::ComposedElement reopened = reread();
    ASSERT_NE(reopened.maskLoadable, nullptr);
    EXPECT_EQ(maskLevel(reopened.maskLoadable->url().toLocalFile()), 10);

    // An update whose save never commits leaves A on disk and no staged file behind.
    record = std::dynamic_pointer_cast<ManagedComposedElement>(
        context().fetch(ManagedComposedElement::fetchRequest()).front());
    {
        PendingObjectIds pending;
        updateComposedElement(*record, edited, pending);
        EXPECT_FALSE(pending.maskFiles().empty());
        context().rollback();
    }
    EXPECT_EQ(maskLevel(storedFile), 10);
    const QStringList left = QDir(QFileInfo(storedFile).path())
                                 .entryList({ QFileInfo(storedFile).fileName() + QStringLiteral("*") }, QDir::Files);
    EXPECT_EQ(left, QStringList { QFileInfo(storedFile).fileName() });
    QFile::remove(storedFile);
}

// Every attribute of the layer's own is written by an update, saved and read back after reopening.
TEST_F(LayerRecords, EachEditOfTheLayerIsSavedAndReopened)
{
    const struct {
        const char* name;
        std::function<void(model::ComposedElement&)> edit;
    } edits[] = {
        { "person segmentation on", [](auto& layer) { layer.isPersonSegmentationEnabled = true; } },
        { "person segmentation off", [](auto& layer) { layer.isPersonSegmentationEnabled = false; } },
        { "audio level", [](auto& layer) { layer.audioLevel = 0.25F; } },
        { "crop", [](auto& layer) { layer.cropInsets = platform::geometry::EdgeInsets { 1, 2, 3, 4 }; } },
        { "no crop", [](auto& layer) { layer.cropInsets.reset(); } },
        { "layer index", [](auto& layer) { layer.layerIndex = 3; } },
        { "start tick", [](auto& layer) { layer.startTick = 42; } },
        { "trim tick", [](auto& layer) { layer.trimTick = 7; } },
    };
    model::ComposedElement layer = imageLayer(0);
    stored(layer);
    PendingObjectIds pending;
    for (const auto& each : edits) {
        auto record = std::dynamic_pointer_cast<ManagedComposedElement>(
            context().fetch(ManagedComposedElement::fetchRequest()).front());
        each.edit(layer);
        updateComposedElement(*record, layer, pending);
        context().save();
        reopen();
        record = std::dynamic_pointer_cast<ManagedComposedElement>(
            context().fetch(ManagedComposedElement::fetchRequest()).front());
        const model::ComposedElement read = readComposedElement(*record, nullptr, nullptr);
        EXPECT_EQ(read.isPersonSegmentationEnabled, layer.isPersonSegmentationEnabled) << each.name;
        EXPECT_EQ(read.audioLevel, layer.audioLevel) << each.name;
        EXPECT_EQ(read.cropInsets, layer.cropInsets) << each.name;
        EXPECT_EQ(read.layerIndex, layer.layerIndex) << each.name;
        EXPECT_EQ(read.startTick, layer.startTick) << each.name;
        EXPECT_EQ(read.trimTick, layer.trimTick) << each.name;
    }
}

TEST_F(LayerRecords, CameraLayersShareOneValueAndOneRecord)
{
    const model::CameraElement camera(QUuid::createUuid());
    auto first = stored(layerOf(camera, 0));
    auto second = stored(layerOf(model::CameraElement(QUuid::createUuid()), 1));
    EXPECT_EQ(first->toOne("element"), second->toOne("element"));
    ElementCache cache;
    const model::ComposedElement a = readComposedElement(*first, &cache, nullptr);
    const model::ComposedElement b = readComposedElement(*second, &cache, nullptr);
    EXPECT_EQ(a.element.persistentStoreId(), b.element.persistentStoreId());
    EXPECT_EQ(a.element.id(), camera.id());

    ElementCache conflicting;
    conflicting.emplace(camera.id(), model::ComposableElementWrapper(model::ImageElement(camera.id(), {})));
    EXPECT_EQ(modelErrorOf([&] { std::ignore = readComposedElement(*first, &conflicting, nullptr); }),
        ManagedModelError::elementTypeDoesNotMatch);
}

TEST_F(LayerRecords, InsertAndUpdateRefuseWhatTheyCannotStore)
{
    const model::ComposedElement image = imageLayer(0);
    EXPECT_EQ(modelErrorOf([&] { insertComposedElement(image, RecordCreationInputs {}, context()); }),
        ManagedModelError::dataLocatorNotFound);
    auto record = stored(image);
    model::ComposedElement otherKind = image;
    otherKind.element = model::ComposableElementWrapper(model::CameraElement(QUuid::createUuid()));
    otherKind.audioLevel = 0.125F;
    PendingObjectIds pending;
    EXPECT_EQ(modelErrorOf([&] { updateComposedElement(*record, otherKind, pending); }),
        ManagedModelError::elementTypeInvalid);
    EXPECT_FALSE(record->isUpdated()) << "nothing of the layer is written first";
    model::ComposedElement otherLayer = imageLayer(0);
    EXPECT_EQ(modelErrorOf([&] { updateComposedElement(*record, otherLayer, pending); }),
        ManagedModelError::uuidNotMatched);
}

} // namespace
} // namespace persistent_store_test
