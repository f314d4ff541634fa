#include <GalleryView/GalleryDocumentDuplicateError.hpp>
#include <GalleryView/ProjectDuplication.hpp>

#include "ProjectValues.hpp"
#include "Sandbox.hpp"

#include <Common/Directories.hpp>
#include <Model/ComposedElement.hpp>
#include <Model/MaskLoadable.hpp>
#include <Model/MaskToolBuffers.hpp>
#include <Model/TextElement.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>

#include <QSaveFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;

QString uuidString(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

struct stat statOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.toLocal8Bit().constData(), &status), 0) << path.toStdString();
    return status;
}

class DuplicationTest : public ::testing::Test {
protected:
    model::GalleryDocument duplicate(const model::GalleryDocument& source)
    {
        const corvale::PackageServices services = sandbox.services();
        return gallery_view::duplicateProject(source, { services.store, directories(), services.dispatch });
    }

    // The store reads masks from the application's own folder, so the masks of these tests live there.
    static const common::Directories& directories() { return common::Directories::shared(); }

    QString maskPath(const QUuid& layerId)
    {
        const QString path = directories().maskImageURL(uuidString(layerId), true)->toLocalFile();
        maskFiles_.append(path);
        return path;
    }

    // A layer whose mask file is written.
    model::ComposedElement maskedLayer(std::int64_t index, int seed)
    {
        model::ComposedElement layer = layerOf(persistent_store_test::textElementValue(), index);
        corvale_test::writeFile(maskPath(layer.id), corvale_test::pngBytes(corvale_test::greyPattern(seed)));
        layer.maskLoadable = model::MaskLoadable::create(QUrl::fromLocalFile(maskPath(layer.id)), layer.id);
        return layer;
    }

    void TearDown() override
    {
        for (const QString& path : maskFiles_) {
            QFile::remove(path);
        }
    }

    corvale_test::Sandbox sandbox;

private:
    QStringList maskFiles_;
};

TEST_F(DuplicationTest, EmptyProjectCopiesGetNewIdsAndKeepTitleTagsAndThumbnail)
{
    model::CompositionDocument document = documentOf(compositionOf({}));
    document.title = QStringLiteral("Beach day");
    document.tags = QStringLiteral("beach sunset");
    const model::GalleryDocument source = sandbox.storeProject(document, {}, {}, QByteArray("thumb"));

    const model::GalleryDocument first = duplicate(source);
    const model::GalleryDocument second = duplicate(source);

    for (const model::GalleryDocument& copy : { first, second }) {
        EXPECT_NE(copy.id(), source.id());
        EXPECT_EQ(copy.title, source.title);
        EXPECT_EQ(copy.tags, source.tags);
        EXPECT_EQ(copy.thumbnailData, source.thumbnailData);
        EXPECT_FALSE(copy.isTutorial);
        const model::CompositionDocument stored = sandbox.storedProject(copy);
        EXPECT_NE(stored.composition.id(), document.composition.id());
        EXPECT_TRUE(stored.composition.composedElements.empty());
    }
    EXPECT_NE(first.id(), second.id());
    EXPECT_NE(sandbox.storedProject(first).composition.id(), sandbox.storedProject(second).composition.id());
    EXPECT_EQ(sandbox.projectCount(), 3U);
}

TEST_F(DuplicationTest, MaskIsASecondLinkThatOutlivesTheSourceFileAndIsNotSharedByLaterWrites)
{
    const model::ComposedElement layer = maskedLayer(0, 5);
    const QUuid oldLayerId = layer.id;
    const model::GalleryDocument source
        = sandbox.storeProject(documentOf(compositionOf({ layer })), {}, { oldLayerId });
    const QByteArray sourceBytes = corvale_test::readFile(maskPath(oldLayerId));

    const model::GalleryDocument copy = duplicate(source);
    const model::CompositionDocument stored = sandbox.storedProject(copy);
    ASSERT_EQ(stored.composition.composedElements.size(), 1U);
    const QUuid newLayerId = stored.composition.composedElements[0].id;
    ASSERT_NE(newLayerId, oldLayerId);
    EXPECT_TRUE(stored.composition.composedElements[0].maskLoadable);

    // Reading a project links snapshots of its masks into the saved-buffers folder; without them the two layers'
    // files are the only names of the mask.
    model::MaskToolMaskBuffer::removeSavedBuffersDirectory();
    const struct stat oldStatus = statOf(maskPath(oldLayerId));
    const struct stat newStatus = statOf(maskPath(newLayerId));
    EXPECT_EQ(oldStatus.st_ino, newStatus.st_ino);
    EXPECT_EQ(newStatus.st_nlink, 2U);

    // A mask edit writes a new file and renames it over the old name.
    QSaveFile edit(maskPath(newLayerId));
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.write(corvale_test::pngBytes(corvale_test::greyPattern(77)));
    ASSERT_TRUE(edit.commit());
    EXPECT_EQ(corvale_test::readFile(maskPath(oldLayerId)), sourceBytes);

    ASSERT_TRUE(QFile::remove(maskPath(oldLayerId)));
    EXPECT_EQ(corvale_test::readFile(maskPath(newLayerId)), corvale_test::pngBytes(corvale_test::greyPattern(77)));
}

TEST_F(DuplicationTest, MaskFileGoneBeforeTheCopyLeavesTheCopyUnmaskedWithoutALink)
{
    // The store reads a layer whose mask file is gone as unmasked.
    const model::ComposedElement layer = maskedLayer(0, 5);
    const model::GalleryDocument source
        = sandbox.storeProject(documentOf(compositionOf({ layer })), {}, { layer.id });
    ASSERT_TRUE(QFile::remove(maskPath(layer.id)));

    const model::CompositionDocument stored = sandbox.storedProject(duplicate(source));
    ASSERT_EQ(stored.composition.composedElements.size(), 1U);
    EXPECT_EQ(stored.composition.composedElements[0].maskLoadable, nullptr);
    EXPECT_FALSE(QFileInfo::exists(maskPath(stored.composition.composedElements[0].id)));
    EXPECT_EQ(sandbox.projectCount(), 2U);
}

TEST_F(DuplicationTest, MaskLinkReplacesAStaleFileAndFailsWithoutASourceFile)
{
    const QUuid oldLayerId = QUuid::createUuid();
    const QUuid newLayerId = QUuid::createUuid();
    corvale_test::writeFile(maskPath(newLayerId), "stale");

    EXPECT_THROW(gallery_view::linkMaskFile(oldLayerId, newLayerId, directories()), std::filesystem::filesystem_error);

    corvale_test::writeFile(maskPath(oldLayerId), "mask");
    gallery_view::linkMaskFile(oldLayerId, newLayerId, directories());
    EXPECT_EQ(statOf(maskPath(newLayerId)).st_ino, statOf(maskPath(oldLayerId)).st_ino);
    EXPECT_EQ(corvale_test::readFile(maskPath(newLayerId)), "mask");
}

TEST_F(DuplicationTest, NestedMaskAndMediaAtEveryDepthAreKept)
{
    const model::ComposedElement nestedMasked = maskedLayer(0, 9);
    const model::VideoElement video(QUuid::createUuid(), { 0, 0, 64, 48 }, 2, QTransform());
    const model::ImageElement picture(QUuid::createUuid(), { 0, 0, 8, 8 });
    sandbox.writeAsset(picture.id(), QStringLiteral("pic.png"), "picture bytes");
    const std::map<QUuid, model::DataLocator> locators {
        { video.id(), model::DataLocator::localIdentifier(QStringLiteral("clip-in-library")) },
        { picture.id(), model::DataLocator::assetDirectoryFilename(QStringLiteral("pic.png")) },
    };
    model::Composition nested = compositionOf({ nestedMasked, layerOf(video, 1) });
    const model::GalleryDocument source = sandbox.storeProject(
        documentOf(compositionOf({ layerOf(picture, 0), layerOf(std::move(nested), 1) })), locators,
        { nestedMasked.id });
    const QStringList filesBefore = sandbox.mediaFiles();

    const model::GalleryDocument copy = duplicate(source);
    const model::CompositionDocument stored = sandbox.storedProject(copy);
    ASSERT_EQ(stored.composition.composedElements.size(), 2U);
    const model::Composition* storedNested = stored.composition.composedElements[1].element.composition();
    ASSERT_NE(storedNested, nullptr);
    ASSERT_EQ(storedNested->composedElements.size(), 2U);
    const model::ComposedElement& copiedMasked = storedNested->composedElements[0];
    EXPECT_NE(copiedMasked.id, nestedMasked.id);
    EXPECT_TRUE(copiedMasked.maskLoadable);
    EXPECT_EQ(statOf(maskPath(copiedMasked.id)).st_ino, statOf(maskPath(nestedMasked.id)).st_ino);

    // The copy points at the same media under its new element ids; no media file is copied.
    std::map<QUuid, model::DataLocator> copiedLocators = sandbox.store().dataLocators(stored.composition);
    EXPECT_EQ(copiedLocators.at(stored.composition.composedElements[0].element.id()), locators.at(picture.id()));
    EXPECT_EQ(copiedLocators.at(storedNested->composedElements[1].element.id()), locators.at(video.id()));
    QStringList filesAfter = sandbox.mediaFiles();
    EXPECT_EQ(filesAfter, filesBefore);
}

TEST_F(DuplicationTest, DrawingsGetNewIdsAndTheSourcesStoredDataByteForByte)
{
    const model::Drawing first(QUuid::createUuid(), { 0, 0, 10, 10 }, std::vector<model::DrawingElementWrapper> {}, 3);
    const model::Drawing second(QUuid::createUuid(), { 0, 0, 20, 10 }, std::vector<model::DrawingElementWrapper> {}, 4);
    const model::DrawingSequence sequence(QUuid::createUuid(), { first, second }, 12, std::nullopt, { 1, 2 });
    const model::GalleryDocument source = sandbox.storeProject(
        documentOf(compositionOf({ layerOf(compositionOf({ layerOf(sequence, 0) }), 0) })), {}, {});
    const model::CompositionDocument stored = sandbox.storedProject(source);
    const auto sourceDrawings = stored.composition.composedElements[0]
                                    .element.composition()
                                    ->composedElements[0]
                                    .element.drawingSequence()
                                    ->drawings;

    const model::CompositionDocument copied = sandbox.storedProject(duplicate(source));
    const auto copiedDrawings = copied.composition.composedElements[0]
                                    .element.composition()
                                    ->composedElements[0]
                                    .element.drawingSequence()
                                    ->drawings;
    ASSERT_EQ(copiedDrawings.size(), 2U);
    for (std::size_t index = 0; index < copiedDrawings.size(); ++index) {
        EXPECT_NE(copiedDrawings[index].id, sourceDrawings[index].id);
        const auto [oldGraphics, oldRendering] = sandbox.store().drawingData(*sourceDrawings[index].persistentStoreId);
        const auto [newGraphics, newRendering] = sandbox.store().drawingData(*copiedDrawings[index].persistentStoreId);
        EXPECT_EQ(newGraphics.drawingVersion, oldGraphics.drawingVersion);
        EXPECT_EQ(newGraphics.shapesData, oldGraphics.shapesData);
        EXPECT_EQ(newGraphics.thumbnailData, oldGraphics.thumbnailData);
        EXPECT_EQ(newRendering.indexType, oldRendering.indexType);
        EXPECT_EQ(newRendering.indexData, oldRendering.indexData);
        EXPECT_EQ(newRendering.vertexData, oldRendering.vertexData);
    }
}

} // namespace
