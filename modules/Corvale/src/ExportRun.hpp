#pragma once

#include "ExportFailure.hpp"
#include "PackageNames.hpp"

#include <Model/DrawingSequenceDocument.hpp>

#include <Corvale/PackageServices.hpp>

#include <Model/ElementDocument.hpp>

#include <platform/files/Zip.hpp>

#include <QString>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace corvale {

// The media of one item: a photo-library asset, a file, or a drawing whose stored geometry is written.
using MediaValue = std::variant<platform::photos::PhotoAsset, QString, model::Drawing>;

// Media items in the order found; a later item of an identifier already present replaces the earlier one.
class MediaItems {
public:
    void add(const QUuid& id, MediaValue value);
    [[nodiscard]] const std::vector<std::pair<QUuid, MediaValue>>& items() const { return items_; }

private:
    std::vector<std::pair<QUuid, MediaValue>> items_;
};

// One export in progress: its own folder, the archive being written and the names taken in it.
class ExportRun {
public:
    // Makes a fresh folder inside the services' temporary folder (a FilesException when it cannot).
    ExportRun(PackageServices services, Exporter exporter);
    // Removes the folder unless it was kept.
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    [[nodiscard]] const PackageServices& services() const { return services_; }
    [[nodiscard]] Exporter exporter() const { return exporter_; }
    [[nodiscard]] const QString& folder() const { return folder_; }

    // Creates the archive at the path inside the folder; createArchiveFailed when the writer cannot. Entry
    // names from `reserved` are never handed to media.
    void createArchive(const QString& path, std::set<QString> reserved);
    [[nodiscard]] platform::files::ZipWriter& archive() { return *archive_; }
    [[nodiscard]] QString claimName(const QString& wanted) { return names_.claim(wanted); }
    // A path for a temporary file of the export, removed once the archive is closed.
    [[nodiscard]] QString temporaryFile(const QString& name);
    // Closes the archive and removes the temporary files.
    void closeArchive();
    // The export succeeded: the folder now belongs to the caller.
    void keepFolder() { kept_ = true; }

private:
    PackageServices services_;
    Exporter exporter_;
    QString folder_;
    std::unique_ptr<platform::files::ZipWriter> archive_;
    names::UniqueEntryNames names_;
    bool kept_ = false;
};

// The media items of a project or drawing-sequence document (unimplementedElementDocumentType for another):
// media elements through their stored locators at every depth of nested compositions, every drawing of every
// drawing sequence. The locators are read on the main queue.
[[nodiscard]] MediaItems collectMediaItems(const ExportRun& run, const model::ElementDocument& document);

// Writes one entry per item and returns the asset map: item identifier -> entry name.
[[nodiscard]] std::map<QUuid, QString> addMediaEntries(ExportRun& run, const MediaItems& items);

// The layers with a mask, at every depth of nested compositions, in layer order.
[[nodiscard]] std::vector<const model::ComposedElement*> maskedLayers(const model::Composition& composition);

// The document as one of the two kinds; null when it is the other or neither.
[[nodiscard]] const model::CompositionDocument* asComposition(const model::ElementDocument& document);
[[nodiscard]] const model::DrawingSequenceDocument* asDrawingSequence(const model::ElementDocument& document);

} // namespace corvale
