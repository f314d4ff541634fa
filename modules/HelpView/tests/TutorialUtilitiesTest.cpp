#include <HelpView/TutorialUtilities.hpp>

#include "ProjectFixture.hpp"

#include <CoreDataModel/ValueTransformers.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/objectstore/ObjectId.hpp>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace help_view {
namespace {

using platform::archive::ArchiveObject;
using platform::archive::ObjectDictionary;

using testing::drawingId;
using testing::entries;
using testing::projectJson;

class TutorialUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(support_.isValid());
        store_ = testing::makeStore(support_.path());
        folder_ = support_.filePath(QStringLiteral("Tutorials/abc-3"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(folder_ + QStringLiteral("/picture.png")));
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder_ + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TutorialUtilities::AssetFile assetFile() const
    {
        return [folder = folder_](const QString& name) -> std::optional<QString> {
            const QString path = folder + QLatin1Char('/') + name;
            return QFile::exists(path) ? std::optional<QString>(path) : std::nullopt;
        };
    }

    model::CompositionDocument setUp(const QByteArray& json)
    {
        write(QStringLiteral("project.json"), json);
        return TutorialUtilities::tutorialDocument(folder_ + QStringLiteral("/project.json"), assetFile(),
            QStringLiteral("Tutorials/abc-3"), dispatch_, *store_);
    }

    int storeFiles() const { return QDir(support_.path()).entryList({ QStringLiteral("*.sqlite") }).size(); }

    QTemporaryDir support_;
    QString folder_;
    std::unique_ptr<persistent_store::PersistentStore> store_;
    document_test_fixtures::RecordingDispatch dispatch_;
};

TEST_F(TutorialUtilitiesTest, DrawingDataArchivesGiveTheStoredDataOrTheirError)
{
    model::Drawing drawing(QUuid(drawingId), QRectF(0, 0, 100, 80), std::nullopt, 7);
    const std::map<QUuid, QString> assetMap { { QUuid(drawingId), QStringLiteral("drawing.data") } };
    struct Case {
        const char* name;
        std::optional<ArchiveObject> root;
        std::optional<TutorialUtilitiesError> error;
        common::RenderingIndexType indexType = common::RenderingIndexType::uint16;
        bool hasIndexData = false;
    };
    const Case cases[] = {
        { "16-bit with every part",
            entries({ { "indexType", ArchiveObject::integer(0) }, { "indexData", ArchiveObject::data("ii") },
                { "vertexData", ArchiveObject::data("vvvvvvvvvvvv") }, { "shapesData", ArchiveObject::data("s") } }),
            std::nullopt, common::RenderingIndexType::uint16, true },
        { "32-bit without indices", entries({ { "indexType", ArchiveObject::integer(1) } }), std::nullopt,
            common::RenderingIndexType::uint32, false },
        { "index type 2", entries({ { "indexType", ArchiveObject::integer(2) } }),
            TutorialUtilitiesError::drawingIndexTypeInvalid },
        { "index type as text", entries({ { "indexType", ArchiveObject::string("1") } }),
            TutorialUtilitiesError::drawingIndexTypeNotFound },
        { "no index type", entries({ { "indexData", ArchiveObject::data("ii") } }),
            TutorialUtilitiesError::drawingIndexTypeNotFound },
        { "root array", ArchiveObject::array({ ArchiveObject::integer(0) }),
            TutorialUtilitiesError::unarchiveDrawingEntryFailed },
        { "no file", std::nullopt, TutorialUtilitiesError::drawingDataUrlNotFound },
    };
    for (const auto& c : cases) {
        QFile::remove(folder_ + QStringLiteral("/drawing.data"));
        if (c.root) {
            write(QStringLiteral("drawing.data"), platform::archive::archivedData(*c.root));
        }
        try {
            const auto [graphics, rendering] = TutorialUtilities::drawingStoreData(drawing, assetMap, assetFile());
            ASSERT_FALSE(c.error) << c.name;
            EXPECT_EQ(rendering.indexType, c.indexType) << c.name;
            EXPECT_EQ(rendering.indexData.has_value(), c.hasIndexData) << c.name;
            EXPECT_EQ(graphics.drawingVersion, 7) << c.name;
            EXPECT_FALSE(graphics.thumbnailData) << c.name;
        } catch (const TutorialUtilitiesException& error) {
            EXPECT_EQ(std::optional(error.code()), c.error) << c.name;
        }
    }
    try {
        std::ignore = TutorialUtilities::drawingStoreData(drawing, {}, assetFile());
        ADD_FAILURE() << "a drawing without an asset name";
    } catch (const TutorialUtilitiesException& error) {
        EXPECT_EQ(error.code(), TutorialUtilitiesError::assetNameNotFound);
    }
}

TEST_F(TutorialUtilitiesTest, ADownloadedTutorialBecomesAProjectInANewStore)
{
    write(QStringLiteral("drawing.data"),
        platform::archive::archivedData(entries({ { "indexType", ArchiveObject::integer(0) } })));
    const int before = storeFiles();
    const auto document = setUp(projectJson(QStringLiteral("picture.png"), QStringLiteral("drawing.data")));
    EXPECT_EQ(storeFiles(), before + 1);
    EXPECT_NE(document.persistentStoreId()->objectIdentifier<platform::objectstore::ObjectId>(), nullptr);
}

TEST_F(TutorialUtilitiesTest, AProjectWithoutOneOfItsMediaFilesIsNotSetUp)
{
    write(QStringLiteral("drawing.data"), testing::drawingData());
    ASSERT_TRUE(QFile::remove(folder_ + QStringLiteral("/picture.png")));
    const int before = storeFiles();
    try {
        std::ignore = setUp(projectJson(QStringLiteral("picture.png"), QStringLiteral("drawing.data")));
        ADD_FAILURE() << "set up without its picture";
    } catch (const TutorialUtilitiesException& error) {
        EXPECT_EQ(error.code(), TutorialUtilitiesError::sampleDataNotFound);
        EXPECT_EQ(error.detail(), "picture.png");
    }
    EXPECT_EQ(storeFiles(), before);
}

TEST_F(TutorialUtilitiesTest, AFailedSetUpRemovesItsStore)
{
    const int before = storeFiles();
    // The drawing's data is missing.
    EXPECT_THROW(std::ignore = setUp(projectJson(QStringLiteral("picture.png"), QStringLiteral("drawing.data"))),
        TutorialUtilitiesException);
    EXPECT_EQ(storeFiles(), before);

    try {
        std::ignore = setUp(projectJson(QString(), QString(), true));
        ADD_FAILURE() << "a drawing sequence set up as a project";
    } catch (const TutorialUtilitiesException& error) {
        EXPECT_EQ(error.code(), TutorialUtilitiesError::elementDocumentInvalid);
    }
    EXPECT_EQ(storeFiles(), before);

    // A name that is no bare file name is refused, by the document's decoding or by the copy; either way
    // nothing is read from outside the tutorial's folder and the store goes.
    for (const char* hostile : { "../x", "/abs", "a/b", "", ".." }) {
        EXPECT_ANY_THROW(std::ignore = setUp(projectJson(QString::fromLatin1(hostile), QStringLiteral("drawing.data"))))
            << hostile;
    }
    EXPECT_EQ(storeFiles(), before);
}

} // namespace
} // namespace help_view
