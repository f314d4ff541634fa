#include "PackageArchives.hpp"
#include "PackageSandbox.hpp"
#include "RawZip.hpp"

#include <Corvale/EarlierGenerationImport.hpp>

#include <LegacyMigration/LegacyConversionError.hpp>
#include <LegacyModel/LegacyMediaTime.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QImage>

namespace corvale_test {
namespace {

using corvale::CorvaleImportError;
using platform::archive::ArchiveObject;
using platform::archive::ObjectDictionary;
using platform::files::testing::rawZip;
using platform::files::testing::RawZipEntry;

RawZipEntry zipEntry(const QString& name, const QByteArray& content)
{
    RawZipEntry made;
    made.name = name.toUtf8();
    made.content = content;
    return made;
}

ArchiveObject text(const QString& value)
{
    return ArchiveObject::string(value);
}

ObjectDictionary dictionary(std::initializer_list<std::pair<const char*, ArchiveObject>> entries)
{
    ObjectDictionary made;
    for (const auto& [key, value] : entries) {
        made.entries.emplace_back(text(QString::fromLatin1(key)), value);
    }
    return made;
}

// Half transparent: the left column clear, the rest black.
QImage halfClearMask()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::black);
    image.setPixelColor(0, 0, Qt::transparent);
    image.setPixelColor(0, 1, Qt::transparent);
    return image;
}

struct EarlierSource {
    std::int64_t type = 3;
    QUuid id = QUuid::createUuid();
    std::optional<QString> maskfile;
};

class EarlierImport : public PackageSandbox {
protected:
    [[nodiscard]] QByteArray dataEntry(const std::vector<EarlierSource>& sources, bool withCompositor = true) const
    {
        ObjectDictionary project = dictionary({ { "title", text(QStringLiteral("Old times")) } });
        if (!withCompositor) {
            return platform::archive::archivedData(ArchiveObject::dictionary(project));
        }
        platform::archive::ObjectArray sourceObjects;
        for (const auto& source : sources) {
            ObjectDictionary made = dictionary({ { "type", ArchiveObject::integer(source.type) },
                { "uuid", text(source.id.toString(QUuid::WithoutBraces)) },
                { "range",
                    legacy_model::dictionaryOf(legacy_model::LegacyMediaTimeRange {
                        legacy_model::LegacyMediaTime::zero(), { 600, 600, 1, 0 } }) } });
            if (source.maskfile) {
                made.entries.emplace_back(text(QStringLiteral("maskfile")), text(*source.maskfile));
            }
            sourceObjects.push_back(ArchiveObject::dictionary(std::move(made)));
        }
        const auto layer = dictionary({ { "sources", ArchiveObject::array(std::move(sourceObjects)) } });
        const auto compositor
            = dictionary({ { "layers", ArchiveObject::array({ ArchiveObject::dictionary(layer) }) } });
        project.entries.emplace_back(text(QStringLiteral("compositor")), ArchiveObject::dictionary(compositor));
        return platform::archive::archivedData(ArchiveObject::dictionary(project));
    }

    [[nodiscard]] static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

    Outcome<model::GalleryDocument> importEntries(const QString& name, const std::vector<RawZipEntry>& entries)
    {
        const QString file = path(QStringLiteral("picked/") + name);
        writeFile(file, rawZip(entries));
        corvale::PackageServices services = this->services();
        const corvale::PackageServices inner = services;
        services.earlierGenerationReader = [inner, this](const corvale::EarlierGenerationPackage& package) {
            return corvale::importEarlierGenerationPackage(
                inner, { model::CameraPosition::front, drawingData() }, package);
        };
        return await(corvale::importProjectPackage(services, file));
    }
};

TEST_F(EarlierImport, MediaAndMasksBecomeTheProjectsFiles)
{
    const EarlierSource image { 3, QUuid::createUuid(), QStringLiteral("masks/m.png") };
    const EarlierSource camera { 1, QUuid::createUuid(), std::nullopt };
    const std::vector<RawZipEntry> entries { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ image, camera })),
        zipEntry(QStringLiteral("map.data"),
            corvale::package_archives::archivedStringMap({ { idText(image.id), QStringLiteral("pic.png") } })),
        zipEntry(QStringLiteral("pic.png"), pngBytes(greyPattern(1, QSize(4, 2)))),
        zipEntry(QStringLiteral("masks/m.png"), pngBytes(halfClearMask())) };
    const std::size_t before = projectCount();

    const auto first = importEntries(QStringLiteral("old.plumo-cy"), entries);
    ASSERT_TRUE(first.value);
    EXPECT_EQ(first.value->title, QStringLiteral("Old times"));
    const model::CompositionDocument stored = storedProject(*first.value);
    ASSERT_EQ(stored.composition.composedElements.size(), 2U);
    const auto imageLayer = std::ranges::find_if(stored.composition.composedElements,
        [](const model::ComposedElement& layer) { return layer.element.isImageElement(); });
    ASSERT_NE(imageLayer, stored.composition.composedElements.end());
    const QImage mask(directories().maskImageURL(idText(imageLayer->id), false)->toLocalFile());
    ASSERT_EQ(mask.size(), QSize(4, 2));
    EXPECT_EQ(mask.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(mask.pixelColor(3, 1), QColor(Qt::black));

    const auto second = importEntries(QStringLiteral("again.plumo-cy"), entries);
    ASSERT_TRUE(second.value);
    EXPECT_EQ(projectCount(), before + 2);
    const model::CompositionDocument again = storedProject(*second.value);
    EXPECT_NE(again.composition.composedElements.front().element.id(),
        stored.composition.composedElements.front().element.id());
}

TEST_F(EarlierImport, WithoutAMapMediaIsFoundByTheSourceId)
{
    const EarlierSource image { 3, QUuid::createUuid(), std::nullopt };
    const auto imported = importEntries(QStringLiteral("nomap.plumo-cy"),
        { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ image })),
            zipEntry(idText(image.id) + QStringLiteral(".png"), pngBytes(greyPattern(2, QSize(6, 4)))) });
    ASSERT_TRUE(imported.value);
    const auto stored = storedProject(*imported.value);
    ASSERT_EQ(stored.composition.composedElements.size(), 1U);
    EXPECT_EQ(stored.composition.composedElements.front().element.imageElement()->bounds, QRectF(-3, -2, 6, 4));
}

TEST_F(EarlierImport, RefusedPackagesStoreNothing)
{
    const EarlierSource video { 2, QUuid::createUuid(), std::nullopt };
    const EarlierSource image { 3, QUuid::createUuid(), std::nullopt };
    const EarlierSource graphics { 4, QUuid::createUuid(), std::nullopt };
    const EarlierSource masked { 1, QUuid::createUuid(), QStringLiteral("m.png") };
    const EarlierSource escaping { 1, QUuid::createUuid(), QStringLiteral("../secret.png") };
    const std::size_t before = projectCount();
    const struct {
        const char* name;
        std::vector<RawZipEntry> entries;
        std::optional<CorvaleImportError> expected;
    } cases[] {
        { "video without media", { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ video })) },
            CorvaleImportError::nilAssetFilename },
        { "image without media", { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ image })) },
            CorvaleImportError::nilAssetFilename },
        { "graphics without media", { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ graphics })) },
            CorvaleImportError::nilAssetFilename },
        { "missing mask", { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ masked })) },
            CorvaleImportError::missingMaskEntry },
        { "mask not an image",
            { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ masked })),
                zipEntry(QStringLiteral("m.png"), QByteArrayLiteral("words")) },
            CorvaleImportError::nilMaskImage },
        { "mask outside the package's folder",
            { zipEntry(QStringLiteral("zqcy.data"), dataEntry({ escaping })),
                zipEntry(QStringLiteral("../secret.png"), pngBytes(halfClearMask())) },
            CorvaleImportError::packageRejected },
    };
    for (const auto& c : cases) {
        const auto outcome = importEntries(QString::fromLatin1(c.name) + QStringLiteral(".plumo-cy"), c.entries);
        ASSERT_FALSE(outcome.value) << c.name;
        EXPECT_EQ(codeOf<CorvaleImportError>(outcome.error), c.expected) << c.name;
    }
    const auto noCompositor = importEntries(
        QStringLiteral("empty.plumo-cy"), { zipEntry(QStringLiteral("zqcy.data"), dataEntry({}, false)) });
    EXPECT_EQ(codeOf<legacy_migration::LegacyConversionError>(noCompositor.error),
        legacy_migration::LegacyConversionError::nilCompositor);
    EXPECT_EQ(projectCount(), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("secret.png"))));
}

} // namespace
} // namespace corvale_test
