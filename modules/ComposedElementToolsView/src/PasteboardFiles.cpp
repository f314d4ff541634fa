#include "PasteboardFiles.hpp"

#include <Codable/ElementKindDispatch.hpp>
#include <Model/Composition.hpp>
#include <Model/MaskFiles.hpp>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <filesystem>

namespace composed_element_tools_view {

namespace {

std::filesystem::path pathOf(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void collectMasked(const model::ComposedElement& layer, std::vector<std::pair<QUuid, QUrl>>& masked)
{
    if (layer.maskLoadable && !layer.maskLoadable->url().isEmpty()) {
        masked.emplace_back(layer.id, layer.maskLoadable->url());
    }
    if (const model::Composition* composition = layer.element.composition()) {
        for (const model::ComposedElement& nested : composition->composedElements) {
            collectMasked(nested, masked);
        }
    }
}

} // namespace

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::vector<std::pair<QUuid, QUrl>> maskedLayers(const model::ComposedElement& layer)
{
    std::vector<std::pair<QUuid, QUrl>> masked;
    collectMasked(layer, masked);
    return masked;
}

model::ComposedElement reloadingMasks(const model::ComposedElement& layer, const codable::ElementKindDispatch& dispatch)
{
    model::ComposedElement reloaded = layer;
    if (layer.maskLoadable) {
        // A snapshot, as layers read from the store show: a later save that replaces the stored file leaves the
        // pasted layer's mask, and every document an undo goes back to, as it was.
        const QUrl& url = layer.maskLoadable->url();
        const std::optional<QUrl> snapshot
            = url.isLocalFile() ? model::snapshotMaskFile(url.toLocalFile()) : std::nullopt;
        reloaded.maskLoadable = model::MaskLoadable::create(snapshot.value_or(url), layer.maskLoadable->id());
    }
    if (const model::Composition* composition = layer.element.composition()) {
        model::Composition nested = *composition;
        for (model::ComposedElement& inner : nested.composedElements) {
            inner = reloadingMasks(inner, dispatch);
        }
        reloaded.element = model::ComposableElementWrapper(std::move(nested));
        reloaded.worker = dispatch.makeWorker(reloaded.element);
    }
    return reloaded;
}

CreatedFiles::~CreatedFiles()
{
    for (const QString& path : paths_) {
        if (!QFile::remove(path)) {
            std::fprintf(stderr, "%s\n", qPrintable(path));
        }
    }
    for (const QString& folder : folders_) {
        QDir().rmdir(folder);
    }
}

void hardLink(const QString& source, const QString& target)
{
    std::error_code ignored;
    std::filesystem::remove(pathOf(target), ignored);
    std::filesystem::create_hard_link(pathOf(source), pathOf(target));
}

void copyReplacing(const QString& source, const QString& target)
{
    std::filesystem::copy_file(pathOf(source), pathOf(target), std::filesystem::copy_options::overwrite_existing);
}

void makeFolder(const QString& path)
{
    std::filesystem::create_directories(pathOf(path));
}

} // namespace composed_element_tools_view
