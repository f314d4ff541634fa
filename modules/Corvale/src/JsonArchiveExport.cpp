#include "Background.hpp"
#include "ExportRun.hpp"

#include <Corvale/ProjectPackages.hpp>

#include <Codable/JsonEncoder.hpp>
#include <Model/CloudKitElementDocument.hpp>

#include <QDir>

namespace corvale {

namespace {

QString writeJSONArchive(ExportRun& run, const std::shared_ptr<const model::ElementDocument>& document,
    const std::optional<QByteArray>& thumbnailData, const MediaItems& items)
{
    const model::CompositionDocument* project = asComposition(*document);
    const QString fileName
        = names::exportBaseName(project ? project->filename : std::nullopt) + QLatin1Char('.') + names::zipExtension;
    const QString path = QDir(run.folder()).filePath(fileName);
    const std::vector<const model::ComposedElement*> masked
        = project ? maskedLayers(project->composition) : std::vector<const model::ComposedElement*>();

    std::set<QString> reserved { names::documentJsonEntry, names::thumbnailPngEntry };
    for (const model::ComposedElement* layer : masked) {
        reserved.insert(names::maskEntryName(layer->id));
    }
    run.createArchive(path, reserved);
    model::CloudKitElementDocument cloudDocument { addMediaEntries(run, items), document };
    codable::JsonEncoder encoder;
    encoder.prettyPrinted = true;
    run.archive().addBytes(names::documentJsonEntry, encoder.encode(cloudDocument));
    for (const model::ComposedElement* layer : masked) {
        run.archive().addFile(names::maskEntryName(layer->id), layer->maskLoadable->url().toLocalFile());
    }
    if (thumbnailData) {
        run.archive().addBytes(names::thumbnailPngEntry, *thumbnailData);
    }
    run.closeArchive();
    return path;
}

} // namespace

platform::async::Promise<QString> exportJSONArchive(const PackageServices& services,
    std::shared_ptr<const model::ElementDocument> document, std::optional<QByteArray> thumbnailData)
{
    return onBackgroundQueue<QString>([services, document = std::move(document), thumbnailData] {
        ExportRun run(services, Exporter::jsonArchive);
        const MediaItems items = collectMediaItems(run, *document);
        QString path = writeJSONArchive(run, document, thumbnailData, items);
        run.keepFolder();
        return path;
    });
}

} // namespace corvale
