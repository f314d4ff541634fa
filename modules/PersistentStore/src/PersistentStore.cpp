#include <PersistentStore/PersistentStore.hpp>

#include <PersistentStore/ClipboardLayer.hpp>
#include <PersistentStore/PersistentStoreError.hpp>

#include "RecordSupport.hpp"
#include "StoreLog.hpp"

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <FontAtlas/FontAtlasCoding.hpp>
#include <RenderingModel/BezierPathObject.hpp>

#include <Common/Directories.hpp>

#include <SampleProjects/SampleProjects.hpp>

#include <platform/gpu/Device.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/photos/FolderPhotoLibrary.hpp>
#include <platform/settings/UserDefaults.hpp>

#include <platform/objectstore/ObjectStoreError.hpp>
#include <platform/objectstore/Store.hpp>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QFileInfo>
#include <QUuid>

#include <platform/files/FileRemoval.hpp>
#include <platform/files/InstanceLock.hpp>

#include <map>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using core_data_model::CoreDataModel;
using core_data_model::ManagedModelError;

PersistentStoreConfiguration PersistentStoreConfiguration::standard()
{
    PersistentStoreConfiguration configuration;
    if (const std::optional<QUrl> folder = common::applicationSupportDirectoryURL()) {
        configuration.applicationSupportDirectory = folder->toLocalFile();
    }
    configuration.transformers = core_data_model::valueTransformers();
    configuration.clipboardLayerUuid = [] { return persistent_store::clipboardLayerUuid(); };
    configuration.photoLibrary = platform::photos::FolderPhotoLibrary::standard();
    configuration.sampleResource = [](const QString& name) {
        return sample_projects::SampleProjects::resourceBundle().path(name, std::nullopt);
    };
    configuration.screenScale = [] {
        const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
            ? QGuiApplication::primaryScreen()
            : nullptr;
        return screen != nullptr ? screen->devicePixelRatio() : 1.0;
    };
    configuration.largestTextureSide = [] {
        // Without a device no texture is made at all; its smallest bound still keeps a page's memory in reason.
        constexpr int guaranteedTextureSide = 16384;
        try {
            return platform::gpu::Device::systemDefault()->maxTextureSize();
        } catch (const platform::gpu::GpuException&) {
            return guaranteedTextureSide;
        }
    };
    // The legacy migration writes this mark when it has finished or the user gave the earlier projects up.
    configuration.isLegacyMigrationCompleted = [] {
        return platform::settings::UserDefaults::standard()
            .boolean(QStringLiteral("legacyMigrationCompleted"))
            .value_or(false);
    };
    // The folder is this instance's alone while it holds the lock: nothing else may read its stores meanwhile.
    if (configuration.applicationSupportDirectory
        && platform::files::holdsInstanceLock(*configuration.applicationSupportDirectory)) {
        configuration.storeLocking = objectstore::StoreLocking::exclusive;
    }
    return configuration;
}

PersistentStore& PersistentStore::shared()
{
    static PersistentStore store(PersistentStoreConfiguration::standard());
    return store;
}

namespace {

bool isUuidText(const QString& text)
{
    return detail::uuidFromText(text).has_value();
}

// A store file that exists but cannot be written opens all the same, read-only, and then every save fails; such a
// store is refused at once, naming the file. Opening for writing asks the system itself, which knows permissions,
// file flags and read-only mounts alike.
void checkStoreFilesWritable(const QString& folder, const std::optional<QString>& name)
{
    const QString storeName = name.value_or(QString::fromLatin1(CoreDataModel::defaultName));
    if (storeName != QLatin1String(CoreDataModel::defaultName) && !isUuidText(storeName)) {
        return; // refused by its name when opened
    }
    for (const QString& fileName : objectstore::Store::fileNames(storeName)) {
        QFile file(QDir(folder).filePath(fileName));
        if (file.exists() && !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
            throw PersistentStoreException(PersistentStoreError::storeFileNotWritable, file.fileName());
        }
    }
}

std::unique_ptr<CoreDataModel> openContainer(
    const PersistentStoreConfiguration& configuration, const std::optional<QString>& name)
{
    if (!configuration.applicationSupportDirectory) {
        // Fails the same way as every other store that cannot be opened.
        return std::make_unique<CoreDataModel>(name);
    }
    checkStoreFilesWritable(*configuration.applicationSupportDirectory, name);
    return std::make_unique<CoreDataModel>(*configuration.applicationSupportDirectory, name,
        configuration.transformers ? configuration.transformers : core_data_model::valueTransformers(),
        configuration.storeLocking);
}

} // namespace

PersistentStore::PersistentStore(PersistentStoreConfiguration configuration)
    : configuration_(std::move(configuration))
{
    font_atlas::registerArchiveClasses();
    core_data_model::FontDescriptorCoding::registerArchiveClass();
    rendering_model::BezierPathObject::registerArchiveClass();
    mainStoreIsNew_ = configuration_.applicationSupportDirectory
        && !QFileInfo::exists(
            QDir(*configuration_.applicationSupportDirectory)
                .filePath(QString::fromLatin1(CoreDataModel::defaultName) + QStringLiteral(".sqlite")));
    mainCoreDataModel_ = openContainer(configuration_, std::nullopt);
    mainStoreIdentifier_ = mainCoreDataModel_->storeIdentifier();
}

PersistentStore::~PersistentStore() = default;

CoreDataModel* PersistentStore::model(const QString& storeIdentifier) const
{
    if (storeIdentifier == mainStoreIdentifier_) {
        return mainCoreDataModel_.get();
    }
    const auto found = temporaryCoreDataModels_.find(storeIdentifier);
    return found != temporaryCoreDataModels_.end() ? found->second.get() : nullptr;
}

bool PersistentStore::isOpen(const QString& storeIdentifier) const
{
    return model(storeIdentifier) != nullptr;
}

QString PersistentStore::openStore(const std::optional<QString>& name)
{
    if (name) {
        if (std::optional<QString> open = openStoreIdentifier(*name)) {
            return *open;
        }
    }
    const QString containerName = name.value_or(detail::uuidText(QUuid::createUuid()));
    auto container = openContainer(configuration_, containerName);
    QString identifier = container->storeIdentifier();
    temporaryCoreDataModels_[identifier] = std::move(container);
    return identifier;
}

std::optional<QString> PersistentStore::openStoreIdentifier(const QString& containerName) const
{
    if (containerName == QLatin1String(CoreDataModel::defaultName)) {
        return mainStoreIdentifier_;
    }
    for (const auto& [identifier, open] : temporaryCoreDataModels_) {
        if (open->name() == containerName) {
            return identifier;
        }
    }
    return std::nullopt;
}

void PersistentStore::removeStore(const QString& storeIdentifier)
{
    if (storeIdentifier == mainStoreIdentifier_) {
        throw PersistentStoreException(PersistentStoreError::deletingMainStoreNotPermitted);
    }
    auto found = temporaryCoreDataModels_.find(storeIdentifier);
    if (found == temporaryCoreDataModels_.end()) {
        throw PersistentStoreException(PersistentStoreError::coreDataModelNotFound);
    }
    std::unique_ptr<CoreDataModel> container = std::move(found->second);
    temporaryCoreDataModels_.erase(found);
    CoreDataModel::remove(std::move(container));
}

namespace {

// The files of temporary stores in the folder, open or not ("<UUID text>.sqlite" and its "-shm" and "-wal"
// companions), by file name with the name of their store.
std::map<QString, QString> temporaryStoreFiles(const QDir& folder)
{
    const QStringList endings { QStringLiteral(".sqlite"), QStringLiteral(".sqlite-shm"),
        QStringLiteral(".sqlite-wal") };
    std::map<QString, QString> files;
    for (const QString& fileName : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString& ending : endings) {
            if (!fileName.endsWith(ending)) {
                continue;
            }
            const QString storeName = fileName.chopped(ending.size());
            if (isUuidText(storeName)) {
                files.emplace(fileName, storeName);
            }
            break;
        }
    }
    return files;
}

} // namespace

void PersistentStore::deleteLeftoverStoreFiles() noexcept
{
    if (!configuration_.applicationSupportDirectory) {
        return;
    }
    const QDir folder(*configuration_.applicationSupportDirectory);
    QStringList openNames;
    for (const auto& entry : temporaryCoreDataModels_) {
        openNames.push_back(entry.second->name());
    }
    for (const auto& [fileName, storeName] : temporaryStoreFiles(folder)) {
        if (openNames.contains(storeName)) {
            continue;
        }
        if (const std::error_code error = platform::files::removeItemIfExists(folder.filePath(fileName))) {
            detail::logFailure(QStringLiteral("deleting the leftover store file %1").arg(fileName),
                QString::fromStdString(error.message()));
        }
    }
}

void PersistentStore::deleteAbandonedMedia()
{
    if (!configuration_.applicationSupportDirectory) {
        return;
    }
    const QDir folder(*configuration_.applicationSupportDirectory);
    // A temporary store a killed run left may open again with the restored window; the layers of the tutorial
    // in it may have media of their own. Their media wait until its files are gone.
    if (!temporaryCoreDataModels_.empty() || !temporaryStoreFiles(folder).empty()) {
        return;
    }
    // A store made at this start beside media is not the store of that media (one moved aside, or lost): what
    // its notes call abandoned may be a user's only copy.
    const qsizetype assetFolders
        = QDir(folder.filePath(QStringLiteral("Assets"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    const qsizetype maskFiles = QDir(folder.filePath(QStringLiteral("Masks"))).entryList(QDir::Files).size();
    if (mainStoreIsNew_ && assetFolders + maskFiles > 0) {
        detail::logFailure(QStringLiteral("removing abandoned media"),
            QStringLiteral("the store was created at this start while Assets holds %1 folders and Masks %2 files; "
                           "nothing is removed")
                .arg(assetFolders)
                .arg(maskFiles));
        return;
    }
    deleteMediaOfAbandonedNotes(mainCoreDataModel_->viewContext(), folder.path());
}

QString PersistentStore::containerName(const QString& storeIdentifier) const
{
    const CoreDataModel* found = model(storeIdentifier);
    if (found == nullptr) {
        throw PersistentStoreException(PersistentStoreError::coreDataModelNotFound);
    }
    return found->name();
}

bool PersistentStore::save(const QString& storeIdentifier) noexcept
{
    CoreDataModel* found = model(storeIdentifier);
    if (found == nullptr) {
        detail::logFailure(QStringLiteral("saving"), QStringLiteral("no open store %1").arg(storeIdentifier));
        return false;
    }
    return saveIfChanged(found->viewContext());
}

void PersistentStore::discardChanges(const QString& storeIdentifier) noexcept
{
    if (CoreDataModel* found = model(storeIdentifier)) {
        found->viewContext().rollback();
    }
}

objectstore::Context& PersistentStore::context(const QString& storeIdentifier)
{
    CoreDataModel* found = model(storeIdentifier);
    if (found == nullptr) {
        detail::fail(ManagedModelError::persistentStoreIdInvalid);
    }
    return found->viewContext();
}

namespace {

const objectstore::ObjectId& objectIdOf(const model::PersistentStoreId& persistentStoreId)
{
    const auto* objectId = persistentStoreId.objectIdentifier<objectstore::ObjectId>();
    if (objectId == nullptr) {
        detail::fail(ManagedModelError::persistentStoreIdNotFound);
    }
    return *objectId;
}

} // namespace

QString PersistentStore::storeIdentifier(const model::PersistentStoreId& persistentStoreId)
{
    const std::optional<QString> identifier = objectIdOf(persistentStoreId).storeIdentifier();
    if (!identifier) {
        detail::fail(ManagedModelError::temporaryObjectId);
    }
    return *identifier;
}

std::optional<QString> PersistentStore::uriRepresentation(
    const std::shared_ptr<model::PersistentStoreId>& persistentStoreId)
{
    const auto* objectId = persistentStoreId ? persistentStoreId->objectIdentifier<objectstore::ObjectId>() : nullptr;
    if (objectId == nullptr || objectId->isTemporary()) {
        return std::nullopt;
    }
    return objectId->uriRepresentation();
}

std::shared_ptr<model::PersistentStoreId> PersistentStore::persistentStoreId(
    const QString& uri, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    try {
        return model::PersistentStoreId::make(storeContext.objectIdForUri(uri));
    } catch (const objectstore::ObjectStoreException&) {
        detail::fail(ManagedModelError::uriRepresentationError);
    }
}

objectstore::Context& PersistentStore::managedObjectContext(const model::PersistentStoreId& persistentStoreId)
{
    return context(storeIdentifier(persistentStoreId));
}

std::shared_ptr<objectstore::ManagedObject> PersistentStore::managedObject(
    const model::PersistentStoreId& persistentStoreId)
{
    return managedObjectContext(persistentStoreId).object(objectIdOf(persistentStoreId));
}

QString PersistentStore::storeFolder() const
{
    return configuration_.applicationSupportDirectory.value_or(QString());
}

bool PersistentStore::deleteOrphans()
{
    objectstore::Context& mainContext = mainCoreDataModel_->viewContext();
    const std::optional<QString> clipboardLayer
        = configuration_.clipboardLayerUuid ? configuration_.clipboardLayerUuid() : std::nullopt;
    QSet<QString> deletedLayers;
    bool saved = deleteUnreferencedLayers(mainContext, clipboardLayer, &deletedLayers);
    saved = deleteUnreferencedElements(mainContext) && saved;
    saved = deleteUnreferencedDrawings(mainContext) && saved;
    saved = deleteUnreferencedToolDocuments(mainContext) && saved;
    if (configuration_.applicationSupportDirectory) {
        deleteUnusedMaskFiles(mainContext, storeFolder(), deletedLayers);
        deleteAbandonedMedia();
    }
    return saved;
}

} // namespace persistent_store
