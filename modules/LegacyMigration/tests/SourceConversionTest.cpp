#include "ConversionSandbox.hpp"
#include "SourceFixtures.hpp"

#include <LegacyMigration/LegacyConversionError.hpp>
#include <LegacyMigration/LegacySourceConversion.hpp>

#include <LegacyModel/LegacyRecord.hpp>

#include <Model/CameraElement.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>

#include <platform/files/FilesError.hpp>
#include <platform/files/Zip.hpp>
#include <platform/photos/FolderPhotoLibrary.hpp>

#include "MediaTestClips.hpp"
#include "TestArchives.hpp"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace legacy_migration {
namespace {

using namespace testing;
using legacy_model::LegacyRecord;

std::shared_ptr<legacy_model::LegacySourceModel> recordSource(
    const char* entity, std::initializer_list<std::pair<const char*, ArchiveObject>> attributes)
{
    LegacyRecord record(QString::fromLatin1(entity));
    record.setAttribute(
        QStringLiteral("uuid"), ArchiveObject::string(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    for (const auto& [key, value] : attributes) {
        record.setAttribute(QString::fromLatin1(key), value);
    }
    return legacy_model::LegacySourceModel::make(record);
}

ArchiveObject textObject(const char* value)
{
    return ArchiveObject::string(QString::fromUtf8(value));
}

QString assetFile(const Sandbox& sandbox, const legacy_model::LegacySourceModel& source, const QString& name)
{
    return sandbox.directories
        .assetsDirectoryURL(source.composableElementId().toString(QUuid::WithoutBraces).toUpper(), name, true)
        ->toLocalFile();
}

ino_t inodeOf(const QString& path)
{
    struct stat info { };
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
}

TEST(LegacySourceConversion, ImagesAreFoundInLookupOrderAndLinked)
{
    Sandbox sandbox;
    QDir(sandbox.documents()).mkpath(QStringLiteral("media"));
    const QString earlier = sandbox.documents() + QStringLiteral("/media/shot.png");
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(earlier));

    auto extracted = recordSource("ImageSource", { { "localIdentifier", textObject("PHOTO/1") } });
    extracted->setAssetFilename(QStringLiteral("own.png"));
    ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(assetFile(sandbox, *extracted, QStringLiteral("own.png"))));
    auto context = sandbox.context();
    const auto fromAssets = convertSource(*extracted, { 1280, 720 }, context);
    EXPECT_EQ(fromAssets.bounds, QRectF(-4, -3, 8, 6));
    EXPECT_EQ(sandbox.dataLocatorMap.at(extracted->composableElementId()),
        model::DataLocator::assetDirectoryFilename(QStringLiteral("own.png")));

    const auto relative = recordSource("ImageSource", { { "relativePath", textObject("media/shot.png") } });
    const auto linked = convertSource(*relative, { 1280, 720 }, context);
    EXPECT_EQ(linked.bounds, QRectF(-20, -15, 40, 30));
    ASSERT_TRUE(linked.element.imageElement());
    EXPECT_EQ(linked.element.id(), relative->composableElementId());
    const QString destination = assetFile(sandbox, *relative, QStringLiteral("shot.png"));
    EXPECT_EQ(inodeOf(destination), inodeOf(earlier));
    EXPECT_EQ(sandbox.dataLocatorMap.at(relative->composableElementId()),
        model::DataLocator::assetDirectoryFilename(QStringLiteral("shot.png")));

    const auto byURL = recordSource("ImageSource",
        { { "assetURL", ArchiveObject::url(QUrl(QStringLiteral("file:///private/var/mobile/Documents/shot.png"))) } });
    ASSERT_TRUE(QFile::copy(earlier, sandbox.documents() + QStringLiteral("/shot.png")));
    EXPECT_EQ(convertSource(*byURL, { 1280, 720 }, context).bounds, QRectF(-20, -15, 40, 30));
}

TEST(LegacySourceConversion, UnresolvableMediaFailsTheSourceAndTouchesNothingOutside)
{
    Sandbox sandbox;
    QDir(sandbox.root.path()).mkpath(QStringLiteral("outside"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(sandbox.root.filePath(QStringLiteral("outside/x.png"))));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(sandbox.root.filePath(QStringLiteral("secret.png"))));
    const struct {
        const char* name;
        std::shared_ptr<legacy_model::LegacySourceModel> source;
        bool withDirectory;
        std::optional<LegacyConversionError> expected;
    } cases[] {
        { "photo without library", recordSource("ImageSource", { { "localIdentifier", textObject("PHOTO/1") } }), true,
            LegacyConversionError::assetNotFound },
        { "relative path without directory", recordSource("ImageSource", { { "relativePath", textObject("a.png") } }),
            false, LegacyConversionError::nilFileDirectoryURL },
        { "web URL",
            recordSource(
                "ImageSource", { { "assetURL", ArchiveObject::url(QUrl(QStringLiteral("https://x.org/a.png"))) } }),
            true, LegacyConversionError::unrecognizedAssetURL },
        { "no locator", recordSource("VideoSource", {}), true, LegacyConversionError::nilLocator },
        { "graphics without locator", recordSource("PlumoSource", {}), true, LegacyConversionError::nilLocator },
        { "parent folders", recordSource("ImageSource", { { "relativePath", textObject("../outside/x.png") } }), true,
            std::nullopt },
        { "absolute path", recordSource("ImageSource", { { "relativePath", textObject("/etc/passwd") } }), true,
            std::nullopt },
        { "file URL outside",
            recordSource(
                "ImageSource", { { "assetURL", ArchiveObject::url(QUrl(QStringLiteral("file:///etc/passwd"))) } }),
            true, std::nullopt },
        { "graphics file URL outside",
            recordSource(
                "PlumoSource", { { "assetURL", ArchiveObject::url(QUrl(QStringLiteral("file:///etc/passwd"))) } }),
            true, std::nullopt },
    };
    for (const auto& c : cases) {
        auto context = c.withDirectory ? sandbox.context() : sandbox.context(std::nullopt);
        try {
            (void)convertSource(*c.source, { 1280, 720 }, context);
            ADD_FAILURE() << c.name << " converted";
        } catch (const LegacyConversionException& error) {
            EXPECT_EQ(std::optional(error.code()), c.expected) << c.name;
        } catch (const std::exception&) {
            EXPECT_FALSE(c.expected) << c.name;
        }
        EXPECT_FALSE(sandbox.dataLocatorMap.contains(c.source->composableElementId())) << c.name;
        EXPECT_FALSE(
            QDir(sandbox.directories
                     .assetsDirectoryURL(c.source->composableElementId().toString(QUuid::WithoutBraces).toUpper())
                     ->toLocalFile())
                .exists(QStringLiteral("passwd")))
            << c.name;
    }
}

dev_t deviceOf(const QString& path)
{
    struct stat info { };
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_dev : 0;
}

TEST(LegacySourceConversion, MediaOnAnotherFileSystemIsCopied)
{
    Sandbox sandbox;
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/plumo-earlier-XXXXXX"));
    if (!elsewhere.isValid() || deviceOf(elsewhere.path()) == deviceOf(sandbox.root.path())) {
        GTEST_SKIP() << "/dev/shm is not a file system apart from the temporary folder's, so nothing can be linked "
                        "across file systems";
    }
    const QString earlier = elsewhere.filePath(QStringLiteral("far.png"));
    ASSERT_TRUE(QImage(6, 4, QImage::Format_RGB32).save(earlier));
    const auto source = recordSource("ImageSource", { { "relativePath", textObject("far.png") } });
    auto context = sandbox.context(elsewhere.path());
    EXPECT_EQ(convertSource(*source, { 1280, 720 }, context).bounds, QRectF(-3, -2, 6, 4));

    const QString destination = assetFile(sandbox, *source, QStringLiteral("far.png"));
    QFile copied(destination);
    QFile original(earlier);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original.readAll());
    EXPECT_FALSE(QFile::exists(destination + QStringLiteral(".partial")));
    EXPECT_EQ(sandbox.dataLocatorMap.at(source->composableElementId()),
        model::DataLocator::assetDirectoryFilename(QStringLiteral("far.png")));
}

TEST(LegacySourceConversion, AnExistingDestinationFailsTheLink)
{
    Sandbox sandbox;
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(sandbox.documents() + QStringLiteral("/clip.png")));
    const auto source = recordSource("ImageSource", { { "relativePath", textObject("clip.png") } });
    ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(assetFile(sandbox, *source, QStringLiteral("clip.png"))));
    auto context = sandbox.context();
    EXPECT_THROW((void)convertSource(*source, { 1280, 720 }, context), platform::files::FilesException);
    EXPECT_FALSE(sandbox.dataLocatorMap.contains(source->composableElementId()));
}

TEST(LegacySourceConversion, CamerasShareTheStoresCameraAndVideosAreMeasured)
{
    Sandbox sandbox;
    auto context = sandbox.context();
    const auto first = convertSource(*recordSource("CameraSource", {}), { 1920, 1080 }, context);
    const auto second = convertSource(*recordSource("CameraSource", {}), { 1920, 1080 }, context);
    EXPECT_EQ(first.element.id(), sandbox.cameraElementId);
    EXPECT_EQ(second.element.id(), sandbox.cameraElementId);
    EXPECT_EQ(first.bounds, QRectF(-960, -540, 1920, 1080));

    media_test::ClipSpec spec;
    spec.frameCount = 30;
    media_test::writeClip((sandbox.documents() + QStringLiteral("/take.mov")).toStdString(), spec);
    const auto video = recordSource("VideoSource", { { "relativePath", textObject("take.mov") } });
    const auto converted = convertSource(*video, { 1920, 1080 }, context);
    ASSERT_TRUE(converted.element.videoElement());
    EXPECT_EQ(converted.bounds, QRectF(-32, -24, 64, 48));
    EXPECT_NEAR(converted.element.videoElement()->duration, 60, 1);
    EXPECT_TRUE(converted.element.videoElement()->transform.isIdentity());
    EXPECT_EQ(sandbox.dataLocatorMap.at(video->composableElementId()),
        model::DataLocator::assetDirectoryFilename(QStringLiteral("take.mov")));

    QFile notes(sandbox.documents() + QStringLiteral("/notes.mov"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("shopping list");
    notes.close();
    const auto notAVideo = recordSource("VideoSource", { { "relativePath", textObject("notes.mov") } });
    EXPECT_ANY_THROW((void)convertSource(*notAVideo, { 1920, 1080 }, context));
    EXPECT_FALSE(sandbox.dataLocatorMap.contains(notAVideo->composableElementId()));
}

TEST(LegacySourceConversion, PhotoLibraryItemsAreFoundByTheirIdentifier)
{
    Sandbox sandbox;
    const QString pictures = sandbox.root.filePath(QStringLiteral("Pictures"));
    QDir().mkpath(pictures);
    ASSERT_TRUE(QImage(30, 20, QImage::Format_RGB32).save(pictures + QStringLiteral("/still.png")));
    media_test::ClipSpec spec;
    spec.frameCount = 30;
    media_test::writeClip((pictures + QStringLiteral("/take.mp4")).toStdString(), spec);
    auto library = std::make_shared<platform::photos::FolderPhotoLibrary>(
        QStringList { pictures }, sandbox.root.filePath(QStringLiteral("photo-index.json")));
    sandbox.photoLibrary = library;
    const auto itemNamed = [&library](const QString& name) {
        for (const auto& asset : library->assets()) {
            if (QFileInfo(asset.path).fileName() == name) {
                return asset.localIdentifier;
            }
        }
        ADD_FAILURE() << name.toStdString() << " not listed";
        return QString();
    };
    auto context = sandbox.context();

    // The identifier comes before a relative path that would also resolve.
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(sandbox.documents() + QStringLiteral("/still.png")));
    const auto image = recordSource("ImageSource",
        { { "localIdentifier", ArchiveObject::string(itemNamed(QStringLiteral("still.png"))) },
            { "relativePath", textObject("still.png") } });
    const auto convertedImage = convertSource(*image, { 1280, 720 }, context);
    EXPECT_EQ(convertedImage.bounds, QRectF(-15, -10, 30, 20));
    EXPECT_EQ(sandbox.dataLocatorMap.at(image->composableElementId()),
        model::DataLocator::localIdentifier(itemNamed(QStringLiteral("still.png"))));
    EXPECT_FALSE(QFile::exists(assetFile(sandbox, *image, QStringLiteral("still.png")))) << "nothing linked";

    const auto video = recordSource(
        "VideoSource", { { "localIdentifier", ArchiveObject::string(itemNamed(QStringLiteral("take.mp4"))) } });
    const auto convertedVideo = convertSource(*video, { 1280, 720 }, context);
    ASSERT_TRUE(convertedVideo.element.videoElement());
    EXPECT_EQ(convertedVideo.bounds, QRectF(-32, -24, 64, 48));
    EXPECT_NEAR(convertedVideo.element.videoElement()->duration, 60, 1);
    EXPECT_EQ(sandbox.dataLocatorMap.at(video->composableElementId()),
        model::DataLocator::localIdentifier(itemNamed(QStringLiteral("take.mp4"))));

    const auto gone = recordSource("ImageSource", { { "localIdentifier", textObject("no-such-item") } });
    try {
        (void)convertSource(*gone, { 1280, 720 }, context);
        ADD_FAILURE() << "an unknown identifier resolved";
    } catch (const LegacyConversionException& error) {
        EXPECT_EQ(error.code(), LegacyConversionError::assetNotFound);
    }
}

TEST(LegacySourceConversion, GraphicsDocumentsAreReadAndConvertedInPlace)
{
    using namespace fennic_model::testing;
    Sandbox sandbox;
    const auto writeDocument = [&sandbox](const QString& name, const std::vector<Fixture>& layers) {
        platform::files::ZipWriter writer(sandbox.documents() + QLatin1Char('/') + name);
        writer.addBytes(QStringLiteral("plumo.data"),
            documentArchive({ drawingSequence(QStringLiteral("S"), { drawing(QStringLiteral("D"), layers) }, 12) }));
        writer.close();
    };
    writeDocument(QStringLiteral("art.fn"),
        { drawingLayer({ shape({ path(square(10, 20, 40, true), true) }, solidColor(Qt::red)) }) });
    writeDocument(QStringLiteral("blank.fn"), {});
    auto context = sandbox.context();

    const auto art = recordSource("PlumoSource", { { "relativePath", textObject("art.fn") } });
    const auto converted = convertSource(*art, { 1280, 720 }, context);
    ASSERT_TRUE(converted.element.isDrawingSequence());
    EXPECT_EQ(converted.element.drawingSequence()->drawings.size(), 1U);
    EXPECT_FALSE(converted.bounds.isEmpty());
    EXPECT_FALSE(sandbox.dataLocatorMap.contains(art->composableElementId())) << "drawings live in the store";

    const auto blank = recordSource("PlumoSource", { { "relativePath", textObject("blank.fn") } });
    try {
        (void)convertSource(*blank, { 1280, 720 }, context);
        ADD_FAILURE() << "a document without shapes was placed";
    } catch (const LegacyConversionException& error) {
        EXPECT_EQ(error.code(), LegacyConversionError::unknownGraphicsElement);
    }
}

} // namespace
} // namespace legacy_migration
