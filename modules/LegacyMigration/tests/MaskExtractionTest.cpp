#include "ConversionSandbox.hpp"
#include "SourceFixtures.hpp"

#include <LegacyMigration/LegacyConversionError.hpp>
#include <LegacyMigration/LegacyLayerBuilding.hpp>
#include <LegacyMigration/LegacyMaskExtraction.hpp>

#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace legacy_migration {
namespace {

using namespace testing;
using legacy_model::LegacySourceType;

// Corners: top-left red, top-right green, bottom-left blue, bottom-right transparent; 3 × 2 pixels.
QImage cornerMask()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::black);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(2, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(2, 1, Qt::transparent);
    return image;
}

QImage writtenMask(const Sandbox& sandbox, const QUuid& layerId)
{
    return QImage(
        sandbox.directories.maskImageURL(layerId.toString(QUuid::WithoutBraces).toUpper(), false)->toLocalFile());
}

TEST(LegacyMaskExtraction, TurnsLikeTheEarlierFramesAndFlattensOverWhite)
{
    const struct {
        const char* name;
        QTransform transform;
        QSize size;
        // top-left, top-right, bottom-left, bottom-right
        QColor corners[4];
    } cases[] {
        { "unturned", QTransform(), { 3, 2 }, { Qt::red, Qt::green, Qt::blue, Qt::white } },
        // y up: a quarter turn anticlockwise, as seen.
        { "quarter turn", QTransform(0, 1, -1, 0, 0, 0), { 2, 3 }, { Qt::green, Qt::white, Qt::red, Qt::blue } },
        { "half turn", QTransform(-1, 0, 0, -1, 0, 0), { 3, 2 }, { Qt::white, Qt::blue, Qt::green, Qt::red } },
        { "mirrored", QTransform(-1, 0, 0, 1, 0, 0), { 3, 2 }, { Qt::green, Qt::red, Qt::white, Qt::blue } },
    };
    for (const auto& c : cases) {
        Sandbox sandbox;
        const QString source = sandbox.root.filePath(QStringLiteral("mask.png"));
        ASSERT_TRUE(cornerMask().save(source));
        const QUuid layerId = QUuid::createUuid();
        extractMask(source, layerId, c.transform, sandbox.directories);
        const QImage mask = writtenMask(sandbox, layerId);
        ASSERT_EQ(mask.size(), c.size) << c.name;
        const int right = mask.width() - 1;
        const int bottom = mask.height() - 1;
        EXPECT_EQ(mask.pixelColor(0, 0), c.corners[0]) << c.name;
        EXPECT_EQ(mask.pixelColor(right, 0), c.corners[1]) << c.name;
        EXPECT_EQ(mask.pixelColor(0, bottom), c.corners[2]) << c.name;
        EXPECT_EQ(mask.pixelColor(right, bottom), c.corners[3]) << c.name;
        EXPECT_FALSE(mask.hasAlphaChannel()) << c.name;
    }
}

TEST(LegacyMaskExtraction, LayersGetMasksOnlyFromInsideTheFileDirectory)
{
    Sandbox sandbox;
    ASSERT_TRUE(cornerMask().save(sandbox.documents() + QStringLiteral("/mask.png")));
    ASSERT_TRUE(cornerMask().save(sandbox.root.filePath(QStringLiteral("secret.png"))));
    const QRectF bounds(-1.5, -1, 3, 2);
    const struct {
        const char* name;
        const char* maskfile;
        bool withDirectory;
        bool masked;
    } cases[] {
        { "in Documents", "mask.png", true, true },
        { "no file directory", "mask.png", false, false },
        { "missing file", "gone.png", true, false },
        { "parent folder", "../secret.png", true, false },
        { "absolute path", "/etc/passwd", true, false },
        { "not an image", ".", true, false },
    };
    for (const auto& c : cases) {
        sandbox.maskedElementIds.clear();
        const auto source = packageSource(LegacySourceType::image,
            { { "range", seconds(0, 1) }, { "maskfile", ArchiveObject::string(QString::fromLatin1(c.maskfile)) } });
        auto context = c.withDirectory ? sandbox.context() : sandbox.context(std::nullopt);
        const auto built = makeComposedElement({ *source, model::ImageElement(source->composableElementId(), bounds),
                                                   bounds, 0, 60, { 1024, 576 }, { 1280, 720 } },
            context);
        EXPECT_EQ(sandbox.maskedElementIds.contains(built.layer.id), c.masked) << c.name;
        EXPECT_EQ(!writtenMask(sandbox, built.layer.id).isNull(), c.masked) << c.name;
    }
}

TEST(LegacyMaskExtraction, ReplacesAnOlderMaskAndRefusesWhatIsNoImage)
{
    Sandbox sandbox;
    const QUuid layerId = QUuid::createUuid();
    const QString older
        = sandbox.directories.maskImageURL(layerId.toString(QUuid::WithoutBraces).toUpper(), true)->toLocalFile();
    ASSERT_TRUE(QImage(9, 9, QImage::Format_RGB32).save(older));
    const QString source = sandbox.root.filePath(QStringLiteral("mask.png"));
    ASSERT_TRUE(cornerMask().save(source));
    extractMask(source, layerId, QTransform(), sandbox.directories);
    EXPECT_EQ(writtenMask(sandbox, layerId).size(), QSize(3, 2));

    const QString text = sandbox.root.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QUuid other = QUuid::createUuid();
    EXPECT_THROW(extractMask(text, other, QTransform(), sandbox.directories), LegacyConversionException);
    EXPECT_TRUE(writtenMask(sandbox, other).isNull());
}

} // namespace
} // namespace legacy_migration
