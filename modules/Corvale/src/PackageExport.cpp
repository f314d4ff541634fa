#include "Background.hpp"
#include "ExportRun.hpp"
#include "PackageArchives.hpp"

#include <Corvale/CorvaleErrors.hpp>
#include <Corvale/ProjectPackages.hpp>

#include <Common/Constants.hpp>
#include <DictionaryRepresentable/DocumentDictionary.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QDir>
#include <QFile>

namespace corvale {

namespace {

namespace archive = platform::archive;

// "ZQcy" as a little-endian word over the first local header's signature.
constexpr char packageSignature[4] = { 0x79, 0x63, 0x51, 0x5A };

QByteArray documentEntry(const model::ElementDocument& document)
{
    if (const model::CompositionDocument* project = asComposition(document)) {
        return archive::archivedData(archive::ArchiveObject::dictionary(dictionary_representable::dictionary(*project)));
    }
    if (const model::DrawingSequenceDocument* sequence = asDrawingSequence(document)) {
        return archive::archivedData(
            archive::ArchiveObject::dictionary(dictionary_representable::dictionary(*sequence)));
    }
    throw CorvaleExportException(CorvaleExportError::unimplementedElementDocumentType);
}

void writePackageSignature(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.write(packageSignature, 4) != 4 || !file.flush()) {
        throw platform::files::ZipException(
            platform::files::ZipError::writeFailed, path.toStdString() + ": " + file.errorString().toStdString());
    }
}

QString writeProjectPackage(ExportRun& run, const model::ElementDocument& document,
    const std::optional<QByteArray>& thumbnailData, const MediaItems& items)
{
    const model::CompositionDocument* project = asComposition(document);
    const QString packageExtension = QString(common::Constants::projectPackageExtension);
    QString fileName = names::exportBaseName(project ? project->filename : std::nullopt);
    const QString extension = names::pathExtension(fileName);
    if (extension != packageExtension && extension != names::zipExtension) {
        fileName += QLatin1Char('.') + packageExtension;
    }
    const QString path = QDir(run.folder()).filePath(fileName);
    const QString dataEntry = project ? names::compositionEntry : names::drawingSequenceEntry;
    const std::vector<const model::ComposedElement*> masked
        = project ? maskedLayers(project->composition) : std::vector<const model::ComposedElement*>();

    std::set<QString> reserved { dataEntry, names::mapEntry, names::thumbnailEntry };
    for (const model::ComposedElement* layer : masked) {
        reserved.insert(names::maskEntryName(layer->id));
    }
    run.createArchive(path, reserved);
    run.archive().addBytes(dataEntry, documentEntry(document));

    std::map<QString, QString> assetMap;
    for (const auto& [id, name] : addMediaEntries(run, items)) {
        assetMap[names::uuidText(id)] = name;
    }
    run.archive().addBytes(names::mapEntry, package_archives::archivedStringMap(assetMap));
    for (const model::ComposedElement* layer : masked) {
        run.archive().addFile(names::maskEntryName(layer->id), layer->maskLoadable->url().toLocalFile());
    }
    if (thumbnailData) {
        run.archive().addBytes(names::thumbnailEntry, *thumbnailData);
    }
    run.closeArchive();
    if (extension != names::zipExtension) {
        writePackageSignature(path);
    }
    return path;
}

} // namespace

platform::async::Promise<QString> exportProjectPackage(const PackageServices& services,
    std::shared_ptr<const model::ElementDocument> document, std::optional<QByteArray> thumbnailData)
{
    return onBackgroundQueue<QString>([services, document = std::move(document), thumbnailData] {
        ExportRun run(services, Exporter::package);
        const MediaItems items = collectMediaItems(run, *document);
        QString path = writeProjectPackage(run, *document, thumbnailData, items);
        run.keepFolder();
        return path;
    });
}

} // namespace corvale
