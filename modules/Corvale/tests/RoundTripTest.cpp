#include "PackageParser.hpp"
#include "PackageSandbox.hpp"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace corvale_test {
namespace {

using model::ComposedElement;
using model::Composition;

// Every id of the project: layers, elements, drawings, compositions.
void collectIds(const Composition& composition, std::set<QUuid>& ids)
{
    ids.insert(composition.id());
    for (const ComposedElement& layer : composition.composedElements) {
        ids.insert(layer.id);
        ids.insert(layer.element.id());
        if (const Composition* nested = layer.element.composition()) {
            collectIds(*nested, ids);
        }
        if (const model::DrawingSequence* sequence = layer.element.drawingSequence()) {
            for (const model::Drawing& drawing : sequence->drawings) {
                ids.insert(drawing.id);
            }
        }
    }
}

// Source and imported layers side by side, at every depth.
void pairLayers(const Composition& source, const Composition& imported,
    std::vector<std::pair<const ComposedElement*, const ComposedElement*>>& pairs)
{
    EXPECT_EQ(source.composedElements.size(), imported.composedElements.size());
    for (std::size_t i = 0; i < std::min(source.composedElements.size(), imported.composedElements.size()); ++i) {
        pairs.emplace_back(&source.composedElements[i], &imported.composedElements[i]);
        if (source.composedElements[i].element.isComposition()) {
            pairLayers(*source.composedElements[i].element.composition(),
                *imported.composedElements[i].element.composition(), pairs);
        }
    }
}

class RoundTrip : public PackageSandbox {
protected:
    // Checks the imported project against the source and gives its ids.
    std::set<QUuid> checkImported(const RoundTripProject& source, const model::GalleryDocument& gallery,
        const std::map<QString, QByteArray>& packageEntries)
    {
        EXPECT_NE(gallery.id(), source.gallery.id());
        EXPECT_EQ(gallery.title, source.document.title);
        EXPECT_EQ(gallery.thumbnailData, source.thumbnail);
        const model::CompositionDocument imported = storedProject(gallery);

        std::set<QUuid> sourceIds;
        std::set<QUuid> importedIds;
        collectIds(source.document.composition, sourceIds);
        collectIds(imported.composition, importedIds);
        for (const QUuid& id : importedIds) {
            // The store keeps one camera element for all its projects.
            EXPECT_TRUE(!sourceIds.contains(id) || id == cameraId(imported.composition)) << "fresh identifiers";
        }

        std::vector<std::pair<const ComposedElement*, const ComposedElement*>> pairs;
        pairLayers(source.document.composition, imported.composition, pairs);
        for (const auto& [from, to] : pairs) {
            EXPECT_EQ(from->element.kind(), to->element.kind());
            if (const auto mask = source.masks.find(from->id); mask != source.masks.end()) {
                EXPECT_EQ(QImage(maskPath(to->id)).convertToFormat(QImage::Format_Grayscale8), mask->second)
                    << "pixel-equal mask";
            }
            EXPECT_EQ(isStoredMasked(*to), source.masks.contains(from->id));
            const std::optional<model::DataLocator> locator = store().dataLocator(to->element);
            if (!from->element.isImageElement() && !from->element.isPDFElement() && !from->element.isVideoElement()) {
                continue;
            }
            EXPECT_TRUE(locator && locator->kind() == model::DataLocator::Kind::assetDirectoryFilename);
            if (!locator) {
                continue;
            }
            const QByteArray stored = readFile(assetPath(to->element.id(), locator->value()));
            EXPECT_EQ(stored, packageEntries.at(locator->value())) << "the map names the real entry";
            if (const auto file = source.files.find(from->element.id()); file != source.files.end()) {
                EXPECT_EQ(stored, file->second) << "byte-equal media " << locator->value().toStdString();
            } else {
                EXPECT_EQ(stored.mid(4, 4), QByteArrayLiteral("ftyp")) << "the movie as MPEG-4";
            }
        }
        for (const auto& [from, to] : pairs) {
            if (!from->element.isDrawingSequence()) {
                continue;
            }
            const auto& before = from->element.drawingSequence()->drawings;
            const auto& after = to->element.drawingSequence()->drawings;
            EXPECT_EQ(before.size(), after.size());
            for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
                const StoredDrawing& kept = drawings.at(before[i].id);
                const auto graphics = store().drawingGraphicsData(*after[i].persistentStoreId);
                const auto rendering = store().drawingRenderingData(*after[i].persistentStoreId);
                EXPECT_EQ(graphics.shapesData, kept.graphics.shapesData);
                EXPECT_EQ(graphics.drawingVersion, kept.graphics.drawingVersion);
                EXPECT_EQ(rendering.indexType, kept.rendering.indexType);
                EXPECT_EQ(rendering.indexData, kept.rendering.indexData);
                EXPECT_EQ(rendering.vertexData, kept.rendering.vertexData);
            }
        }
        return importedIds;
    }

    bool isStoredMasked(const ComposedElement& layer)
    {
        return store().managedObject(*layer.persistentStoreId())->boolean("isMasked").value_or(false);
    }
    static QUuid cameraId(const Composition& composition)
    {
        for (const ComposedElement& layer : composition.composedElements) {
            if (layer.element.isCameraElement()) {
                return layer.element.id();
            }
        }
        return {};
    }

    QString maskPath(const QUuid& layerId) const
    {
        return directories().maskImageURL(layerId.toString(QUuid::WithoutBraces).toUpper(), false)->toLocalFile();
    }
    QString assetPath(const QUuid& elementId, const QString& name) const
    {
        return directories()
            .assetsDirectoryURL(elementId.toString(QUuid::WithoutBraces).toUpper(), name, false)
            ->toLocalFile();
    }
};

TEST_F(RoundTrip, AProjectOfEveryKindComesBackAsNewProjectsWithItsMediaMasksDrawingsAndThumbnail)
{
    const RoundTripProject source = storeRoundTripProject();
    const Outcome<QString> exported = exportPackage(source.document, source.thumbnail);
    ASSERT_TRUE(exported.value) << codeOf<corvale::CorvaleExportError>(exported.error).has_value();
    EXPECT_EQ(QFileInfo(*exported.value).fileName(), QStringLiteral("file.plumo-cy"));

    QByteArray bytes = readFile(*exported.value);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("7963515a")) << "ZQcy as a little-endian word";
    bytes.replace(0, 4, QByteArray::fromHex("504b0304"));
    const std::vector<ParsedEntry> entries = parseZip(bytes);
    std::map<QString, QByteArray> packageEntries;
    QStringList names;
    for (const ParsedEntry& entry : entries) {
        EXPECT_TRUE(entry.crcMatches) << entry.name.toStdString();
        EXPECT_EQ(entry.method, 0) << "stored";
        packageEntries[entry.name] = entry.data;
        names.append(entry.name);
    }
    // The document, eight media (two files named alike made unique), the map, three masks, the thumbnail.
    ASSERT_EQ(names.size(), 14);
    EXPECT_EQ(names.front(), QStringLiteral("zqcy2.data"));
    EXPECT_EQ(names[9], QStringLiteral("map.data"));
    EXPECT_TRUE(names.contains(QStringLiteral("pic.png")) && names.contains(QStringLiteral("pic-2.png")));
    std::vector<const ComposedElement*> maskedInOrder;
    for (const ComposedElement& layer : source.document.composition.composedElements) {
        if (layer.maskLoadable) {
            maskedInOrder.push_back(&layer);
        }
        if (const Composition* nested = layer.element.composition()) {
            for (const ComposedElement& inner : nested->composedElements) {
                if (inner.maskLoadable) {
                    maskedInOrder.push_back(&inner);
                }
            }
        }
    }
    ASSERT_EQ(maskedInOrder.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(names[10 + static_cast<qsizetype>(i)], maskedInOrder[i]->id.toString(QUuid::WithoutBraces).toUpper() + ".PNG");
    }
    EXPECT_EQ(names.back(), QStringLiteral("thumbnail.data"));
    EXPECT_EQ(packageEntries.at(QStringLiteral("thumbnail.data")), source.thumbnail);

    const QByteArray packageBefore = readFile(*exported.value);
    const Outcome<model::GalleryDocument> first = import(*exported.value);
    ASSERT_TRUE(first.value) << codeOf<corvale::CorvaleImportError>(first.error).has_value();
    const Outcome<model::GalleryDocument> second = import(*exported.value);
    ASSERT_TRUE(second.value);
    EXPECT_EQ(readFile(*exported.value), packageBefore) << "the package is only read";

    const std::set<QUuid> firstIds = checkImported(source, *first.value, packageEntries);
    const std::set<QUuid> secondIds = checkImported(source, *second.value, packageEntries);
    for (const QUuid& id : secondIds) {
        EXPECT_TRUE(!firstIds.contains(id) || id == cameraId(source.document.composition)) << "two projects";
    }
    EXPECT_EQ(projectCount(), 3U);
    QDir(QFileInfo(*exported.value).path()).removeRecursively();
}

} // namespace
} // namespace corvale_test
