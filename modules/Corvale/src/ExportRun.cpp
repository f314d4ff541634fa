#include "ExportRun.hpp"

#include <Corvale/WorkingFolders.hpp>

#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QDir>

#include <tuple>

namespace corvale {

void MediaItems::add(const QUuid& id, MediaValue value)
{
    for (auto& [existing, media] : items_) {
        if (existing == id) {
            media = std::move(value);
            return;
        }
    }
    items_.emplace_back(id, std::move(value));
}

ExportRun::ExportRun(PackageServices services, Exporter exporter)
    : services_(std::move(services))
    , exporter_(exporter)
    , folder_(makeWorkingFolder(services_.temporaryFolder, WorkingFolderKind::export_))
{
}

ExportRun::~ExportRun()
{
    archive_.reset();
    if (!kept_) {
        std::ignore = platform::files::removeItemIfExists(folder_);
    }
}

void ExportRun::createArchive(const QString& path, std::set<QString> reserved)
{
    try {
        archive_ = std::make_unique<platform::files::ZipWriter>(path);
    } catch (const platform::files::ZipException& error) {
        fail(exporter_, ExportFailure::createArchiveFailed, error.what());
    }
    names_ = names::UniqueEntryNames(std::move(reserved));
}

QString ExportRun::temporaryFile(const QString& name)
{
    const QString media = QDir(folder_).filePath(QStringLiteral("media"));
    platform::files::createFolder(media);
    return QDir(media).filePath(name);
}

void ExportRun::closeArchive()
{
    archive_->close();
    archive_.reset();
    std::ignore = platform::files::removeItemIfExists(QDir(folder_).filePath(QStringLiteral("media")));
}

const model::CompositionDocument* asComposition(const model::ElementDocument& document)
{
    const auto* held = dynamic_cast<const model::ElementDocumentValue<model::CompositionDocument>*>(&document);
    return held ? &held->document() : nullptr;
}

const model::DrawingSequenceDocument* asDrawingSequence(const model::ElementDocument& document)
{
    const auto* held = dynamic_cast<const model::ElementDocumentValue<model::DrawingSequenceDocument>*>(&document);
    return held ? &held->document() : nullptr;
}

std::vector<const model::ComposedElement*> maskedLayers(const model::Composition& composition)
{
    std::vector<const model::ComposedElement*> layers;
    for (const model::ComposedElement& layer : composition.composedElements) {
        if (layer.maskLoadable) {
            layers.push_back(&layer);
        }
        if (const model::Composition* nested = layer.element.composition()) {
            const auto inner = maskedLayers(*nested);
            layers.insert(layers.end(), inner.begin(), inner.end());
        }
    }
    return layers;
}

} // namespace corvale
