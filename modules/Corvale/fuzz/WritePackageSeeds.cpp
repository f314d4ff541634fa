// Writes exported packages as the seed corpus of the package import's fuzz target: a project of camera layers
// only, and one of a masked image, a masked text, a drawing sequence and a nested composition with an image.
#include "ProjectValues.hpp"
#include "Sandbox.hpp"
#include "Settled.hpp"

#include <Corvale/ProjectPackages.hpp>

#include <platform/testing/SeedWriter.hpp>

#include <QGuiApplication>

#include <cstdio>

namespace {

using corvale_test::Sandbox;
using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;

QByteArray exported(Sandbox& sandbox, const model::CompositionDocument& document)
{
    const auto outcome = corvale_test::settle(corvale::exportProjectPackage(
        sandbox.services(), model::makeElementDocument(document), corvale_test::pngBytes(corvale_test::greyPattern(1))));
    if (!outcome.value) {
        throw std::runtime_error("the seed project does not export");
    }
    return corvale_test::readFile(*outcome.value);
}

QByteArray cameraProject(Sandbox& sandbox)
{
    const model::CompositionDocument document
        = documentOf(compositionOf({ layerOf(model::CameraElement(QUuid::createUuid()), 0) }));
    sandbox.storeProject(document, {}, {});
    return exported(sandbox, document);
}

QByteArray mixedProject(Sandbox& sandbox)
{
    const QUuid image = QUuid::createUuid();
    const QUuid nestedImage = QUuid::createUuid();
    model::ComposedElement imageLayer = layerOf(model::ImageElement(image, { 0, 0, 8, 8 }), 0);
    imageLayer.maskLoadable = sandbox.writeMask(imageLayer.id, corvale_test::greyPattern(2, QSize(8, 8)));
    model::ComposedElement textLayer = layerOf(persistent_store_test::textElementValue(), 1);
    textLayer.maskLoadable = sandbox.writeMask(textLayer.id, corvale_test::greyPattern(3, QSize(8, 8)));
    const model::Drawing drawing(QUuid::createUuid(), { 0, 0, 5, 5 }, std::vector<model::DrawingElementWrapper> {}, 2);
    sandbox.writeAsset(image, QStringLiteral("pic.png"), corvale_test::pngBytes(corvale_test::greyPattern(4, QSize(8, 8))));
    sandbox.writeAsset(nestedImage, QStringLiteral("pic.png"), QByteArrayLiteral("bytes"));
    const model::CompositionDocument document = documentOf(compositionOf({ std::move(imageLayer), std::move(textLayer),
        layerOf(model::DrawingSequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, { 0, 0 }), 2),
        layerOf(compositionOf({ layerOf(model::ImageElement(nestedImage, { 0, 0, 4, 4 }), 0) }), 3) }));
    sandbox.storeProject(document,
        { { image, model::DataLocator::assetDirectoryFilename("pic.png") },
            { nestedImage, model::DataLocator::assetDirectoryFilename("pic.png") } },
        { document.composition.composedElements[0].id, document.composition.composedElements[1].id });
    return exported(sandbox, document);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        Sandbox sandbox;
        return platform::testing::writeSeeds(
            argc, argv, { { "camera-only.plumo-cy", cameraProject(sandbox) }, { "mixed.plumo-cy", mixedProject(sandbox) } });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
