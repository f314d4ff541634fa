// One export and one import of a project of a movie file and a drawing sequence, in a sandbox of its own, as a
// process of its own so that its peak memory can be measured. Usage:
//   Corvale_package <movie file> <drawings> <result file>
// The movie is copied into the project's assets first (not measured); the result file receives
// "<export seconds> <import seconds>".
#include "ProjectValues.hpp"
#include "Sandbox.hpp"
#include "Settled.hpp"

#include <Corvale/ProjectPackages.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;

model::CompositionDocument storedProject(corvale_test::Sandbox& sandbox, const QString& movie, int drawingCount)
{
    const QUuid video = QUuid::createUuid();
    const QString name = QFileInfo(movie).fileName();
    const QString asset = sandbox.writeAsset(video, name, {});
    std::filesystem::copy_file(movie.toStdString(), asset.toStdString(),
        std::filesystem::copy_options::overwrite_existing);
    std::vector<model::Drawing> drawings;
    for (int i = 0; i < drawingCount; ++i) {
        drawings.emplace_back(QUuid::createUuid(), QRectF(0, 0, 10, 10), std::vector<model::DrawingElementWrapper> {}, i);
    }
    const model::CompositionDocument document = documentOf(compositionOf({
        layerOf(model::VideoElement(video, { 0, 0, 64, 48 }, 60, QTransform()), 0),
        layerOf(model::DrawingSequence(QUuid::createUuid(), std::move(drawings), 12, std::nullopt, { 0, 0 }), 1),
    }));
    sandbox.storeProject(document, { { video, model::DataLocator::assetDirectoryFilename(name) } }, {});
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <movie file> <drawings> <result file>\n", argv[0]);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    corvale_test::Sandbox sandbox;
    const model::CompositionDocument document = storedProject(sandbox, QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]));

    const auto exportStart = Clock::now();
    const auto exported = corvale_test::settle(
        corvale::exportProjectPackage(sandbox.services(), model::makeElementDocument(document), std::nullopt));
    const auto exportEnd = Clock::now();
    if (!exported.value) {
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    const auto imported = corvale_test::settle(corvale::importProjectPackage(sandbox.services(), *exported.value));
    const auto importEnd = Clock::now();
    if (!imported.value) {
        std::fprintf(stderr, "the import failed\n");
        return 1;
    }
    QFile result(QString::fromLocal8Bit(argv[3]));
    if (!result.open(QIODevice::WriteOnly)) {
        return 1;
    }
    const auto seconds = [](Clock::duration duration) { return std::chrono::duration<double>(duration).count(); };
    result.write(QByteArray::number(seconds(exportEnd - exportStart)) + ' '
        + QByteArray::number(seconds(importEnd - exportEnd)));
    return 0;
}
