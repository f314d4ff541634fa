#include "PackageSandbox.hpp"
#include "ProjectValues.hpp"

#include <Model/ComposedElement.hpp>

#include <QBuffer>

namespace corvale_test {

using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;

RoundTripProject PackageSandbox::storeRoundTripProject()
{
    std::map<QUuid, model::DataLocator> locators;
    std::set<QUuid> masked;
    std::map<QUuid, QByteArray> files;
    std::map<QUuid, QImage> masks;
    auto assetLayer = [&](model::ComposableElementWrapper element, std::int64_t index, const QString& name,
                          const QByteArray& bytes) {
        writeAsset(element.id(), name, bytes);
        locators.emplace(element.id(), model::DataLocator::assetDirectoryFilename(name));
        files[element.id()] = bytes;
        return layerOf(std::move(element), index);
    };
    auto mask = [&](model::ComposedElement& layer, int seed) {
        masks[layer.id] = greyPattern(seed);
        layer.maskLoadable = writeMask(layer.id, masks[layer.id]);
        masked.insert(layer.id);
    };

    model::ComposedElement image = assetLayer(model::ImageElement(QUuid::createUuid(), { -200, -150, 400, 300 }), 1,
        QStringLiteral("pic.png"), pngBytes(greyPattern(1, QSize(40, 30))));
    mask(image, 11);

    const platform::photos::PhotoAsset movie = addMovie(QStringLiteral("clip.mov"));
    const model::VideoElement video(QUuid::createUuid(), { -32, -24, 64, 48 }, 20, QTransform());
    locators.emplace(video.id(), model::DataLocator::localIdentifier(movie.localIdentifier));

    const QByteArray jpeg = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        greyPattern(3, QSize(32, 32)).convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG");
        return bytes;
    }();
    const platform::photos::PhotoAsset photo = addPhoto(QStringLiteral("beach.jpg"), jpeg);
    const model::ImageElement photoImage(QUuid::createUuid(), { 0, 0, 32, 32 });
    locators.emplace(photoImage.id(), model::DataLocator::localIdentifier(photo.localIdentifier));
    files[photoImage.id()] = jpeg;

    model::ComposedElement text = layerOf(persistent_store_test::textElementValue(), 5);
    mask(text, 12);

    const model::Drawing first(QUuid::createUuid(), { 0, 0, 10, 10 }, std::vector<model::DrawingElementWrapper> {}, 3);
    const model::Drawing second(QUuid::createUuid(), { 0, 0, 20, 10 }, std::vector<model::DrawingElementWrapper> {}, 4);

    model::ComposedElement nestedImage = assetLayer(model::ImageElement(QUuid::createUuid(), { 0, 0, 10, 10 }), 0,
        QStringLiteral("pic.png"), pngBytes(greyPattern(2, QSize(10, 10))));
    model::ComposedElement nestedMasked = assetLayer(
        model::ImageElement(QUuid::createUuid(), { 0, 0, 10, 10 }), 1, QStringLiteral("other.png"), "not decoded");
    mask(nestedMasked, 13);

    std::vector<model::ComposedElement> layers;
    layers.push_back(layerOf(model::CameraElement(QUuid::createUuid()), 0));
    layers.push_back(std::move(image));
    layers.push_back(layerOf(video, 2));
    layers.push_back(assetLayer(model::PDFElement(QUuid::createUuid(), { 0, 0, 612, 792 }, 1), 3,
        QStringLiteral("doc.pdf"), "%PDF-1.4 test bytes"));
    layers.push_back(layerOf(photoImage, 4));
    layers.push_back(std::move(text));
    layers.push_back(layerOf(model::DrawingSequence(QUuid::createUuid(), { first, second }, 12, std::nullopt, { 1, 2 }), 6));
    layers.push_back(layerOf(compositionOf({ std::move(nestedImage), std::move(nestedMasked) }), 7));

    RoundTripProject project { documentOf(compositionOf(std::move(layers))),
        model::GalleryDocument(QUuid::createUuid(), false, {}, {}, {}, {}), files, masks,
        pngBytes(greyPattern(9, QSize(41, 12))) };
    project.gallery = storeProject(project.document, locators, masked, project.thumbnail);
    return project;
}

} // namespace corvale_test
