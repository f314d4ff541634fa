#include <Corvale/EarlierGenerationImport.hpp>

#include <Corvale/CorvaleErrors.hpp>
#include <Corvale/WorkingFolders.hpp>

#include "ImportedFiles.hpp"
#include "PackageArchives.hpp"
#include "PackageNames.hpp"

#include <LegacyMigration/LegacyProjectConversion.hpp>
#include <LegacyModel/LegacyProjectModels.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/async/Queue.hpp>
#include <platform/files/CheckedPath.hpp>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace corvale {

namespace {

using legacy_model::LegacySourceModel;
using legacy_model::LegacySourceType;
using platform::files::ZipEntry;

// Earlier masks matched the earlier video frames, at most 4K.
constexpr int maximumMaskSide = 8192;

class EarlierPackageReader {
public:
    EarlierPackageReader(const PackageServices& services, const EarlierGenerationPackage& package)
        : services_(services)
        , package_(package)
    {
    }

    // Reads the project and brings its files; the masks land in `maskFolder`.
    legacy_model::LegacyCompositorDocumentModel read(const QString& maskFolder)
    {
        const auto form = package_archives::stringKeyedDictionary(
            package_.archive->readAll(package_.dataEntry), package_archives::documentClasses());
        if (!form) {
            throw CorvaleImportException(CorvaleImportError::unarchiveDataEntryFailed);
        }
        auto project = legacy_model::LegacyCompositorDocumentModel::fromDictionary(*form);
        if (project.compositor() && project.compositor()->sourceLayers()) {
            for (const auto& layer : *project.compositor()->sourceLayers()) {
                for (const auto& source :
                    layer.sources().value_or(std::vector<std::shared_ptr<LegacySourceModel>> {})) {
                    readSource(*source, maskFolder);
                }
            }
        }
        return project;
    }

    ImportedFiles written;

private:
    const ZipEntry& entry(const QString& name, CorvaleImportError missing) const
    {
        const auto found = package_.entries.find(name);
        if (found == package_.entries.end()) {
            throw CorvaleImportException(missing, name);
        }
        return found->second;
    }

    void readSource(LegacySourceModel& source, const QString& maskFolder)
    {
        const auto mapped = package_.assetMap.find(names::uuidText(source.id()));
        if (mapped != package_.assetMap.end()) {
            const QString& entryName = mapped->second;
            source.setAssetFilename(entryName);
            const ZipEntry& media = entry(entryName, CorvaleImportError::missingAssetEntry);
            const QString folder = names::uuidText(source.composableElementId());
            services_.directories.notePendingMedia(common::PendingMediaKind::assetFolder, folder);
            const auto destination = services_.directories.assetsDirectoryURL(folder, entryName, true);
            if (!destination) {
                throw CorvaleImportException(CorvaleImportError::nilAssetURL, entryName);
            }
            written.add(services_.directories.assetsDirectoryURL(folder)->toLocalFile());
            package_.archive->extract(media, destination->toLocalFile());
        } else if (source.type() != LegacySourceType::camera) {
            throw CorvaleImportException(CorvaleImportError::nilAssetFilename, names::uuidText(source.id()));
        }
        readMask(source, maskFolder);
    }

    // The mask goes to the private folder once; the conversion turns it and writes the layer's mask file.
    void readMask(const LegacySourceModel& source, const QString& maskFolder)
    {
        if (!source.maskFilename()) {
            return;
        }
        const QString& name = *source.maskFilename();
        const ZipEntry& mask = entry(name, CorvaleImportError::missingMaskEntry);
        QByteArray bytes = package_.archive->readAll(mask);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > maximumMaskSide || size.height() > maximumMaskSide
            || reader.read().isNull()) {
            throw CorvaleImportException(CorvaleImportError::nilMaskImage, name);
        }
        const QString destination
            = platform::files::checkedJoin(maskFolder, name, platform::files::NameKind::relativePath);
        QDir().mkpath(QFileInfo(destination).absolutePath());
        package_.archive->extract(mask, destination);
    }

    const PackageServices& services_;
    const EarlierGenerationPackage& package_;
};

} // namespace

platform::async::Promise<model::GalleryDocument> importEarlierGenerationPackage(
    const PackageServices& services, const EarlierGenerationSettings& settings, const EarlierGenerationPackage& package)
{
    QDir().mkpath(services.temporaryFolder);
    QTemporaryDir maskFolder(workingFolderPattern(services.temporaryFolder, WorkingFolderKind::earlierGenerationMasks));
    if (!maskFolder.isValid()) {
        throw CorvaleImportException(CorvaleImportError::nilMaskURL);
    }
    EarlierPackageReader reader(services, package);
    const auto project = reader.read(maskFolder.path());

    std::optional<model::GalleryDocument> gallery;
    platform::async::sync(platform::async::mainQueue(), [&] {
        persistent_store::PersistentStore& store = services.store;
        persistent_store::RecordCreationInputs inputs;
        inputs.storeDataProvider = settings.drawingData;
        legacy_migration::LegacyConversionContext context { services.directories, services.photoLibrary,
            services.dispatch, store.cameraElement(store.mainStoreIdentifier()).id(), settings.cameraPosition,
            maskFolder.path(), inputs.dataLocators, inputs.maskedComposedElementIds };
        const auto converted = legacy_migration::convertLegacyDocument(project, context);
        store.insertGalleryDocument(
            converted.galleryDocument, converted.compositionDocument, inputs, store.mainStoreIdentifier());
        gallery = converted.galleryDocument;
    });
    reader.written.keep();
    return platform::async::Promise<model::GalleryDocument>::resolved(*gallery);
}

} // namespace corvale
