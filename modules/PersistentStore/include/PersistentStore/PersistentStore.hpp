#pragma once

#include <CoreDataModel/CoreDataModel.hpp>
#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>

#include <Model/PersistentStoreId.hpp>

#include <platform/objectstore/Context.hpp>
#include <platform/objectstore/ValueTransformer.hpp>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace persistent_store {

// Where the facade keeps its stores and how it learns which layer the clipboard holds.
struct PersistentStoreConfiguration {
    // The folder of the store files and of the "Masks" folder; none when it cannot be worked out.
    std::optional<QString> applicationSupportDirectory;
    std::shared_ptr<const platform::objectstore::ValueTransformerRegistry> transformers;
    // The uuid of the layer on the clipboard, or none; the clean-up spares that layer.
    std::function<std::optional<QString>()> clipboardLayerUuid;

    // Application Support, the store model's transformers and the system clipboard.
    [[nodiscard]] static PersistentStoreConfiguration standard();
};

// The one entry to the object store: the main store "plumo3", kept from first use to the end of the process,
// and the temporary stores of tutorial projects, each named by UUID text. Every store is used through its
// own main-thread context only. Store operations that do not throw report with their result whether their
// save happened and write a failure to the debug log.
class PersistentStore {
public:
    // Made on first use with the standard configuration; throws core_data_model::StoreLoadException when the
    // main store cannot be opened.
    [[nodiscard]] static PersistentStore& shared();

    explicit PersistentStore(PersistentStoreConfiguration configuration);
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    [[nodiscard]] const QString& mainStoreIdentifier() const { return mainStoreIdentifier_; }
    [[nodiscard]] core_data_model::CoreDataModel& mainCoreDataModel() { return *mainCoreDataModel_; }

    // The store of that container name, opened when it is not open yet; without a name a new store under
    // fresh UUID text. "plumo3" gives the main store. A name that is already open gives that store again,
    // never a second container on the same file. Throws core_data_model::StoreLoadException for a name that
    // is neither "plumo3" nor UUID text, or a file that cannot be opened.
    QString openStore(const std::optional<QString>& name = std::nullopt);
    // Closes a temporary store, dropping its unsaved changes, and deletes exactly its three files. Throws
    // PersistentStoreException (deletingMainStoreNotPermitted, coreDataModelNotFound) or, when a file
    // cannot be deleted, platform::objectstore::ObjectStoreException (the store is closed all the same).
    void removeStore(const QString& storeIdentifier);
    // Deletes the files of temporary stores that are not open: "<UUID text>.sqlite" and its "-shm" and
    // "-wal" companions. Nothing else in the folder is touched. Failures go to the debug log.
    void deleteLeftoverStoreFiles() noexcept;
    // Throws PersistentStoreException(coreDataModelNotFound) for an identifier that is not open.
    [[nodiscard]] QString containerName(const QString& storeIdentifier) const;
    // Saves the store's context when it has changes. False when the identifier names no open store or the
    // save failed (logged; the context keeps its changes).
    [[nodiscard]] bool save(const QString& storeIdentifier) noexcept;

    // The context of an open store; throws ManagedModelException(persistentStoreIdInvalid) otherwise.
    [[nodiscard]] platform::objectstore::Context& context(const QString& storeIdentifier);
    [[nodiscard]] bool isOpen(const QString& storeIdentifier) const;

    // The identifier of the store that holds a value's record. Throws ManagedModelException:
    // persistentStoreIdNotFound (no object ID), temporaryObjectId (never saved).
    [[nodiscard]] static QString storeIdentifier(const model::PersistentStoreId& persistentStoreId);
    // A new persistent-store id for an object URI of an open store. Throws ManagedModelException:
    // persistentStoreIdInvalid, uriRepresentationError.
    [[nodiscard]] std::shared_ptr<model::PersistentStoreId> persistentStoreId(
        const QString& uri, const QString& storeIdentifier);

    // The context and the record behind a value's persistent-store id. Throws ManagedModelException:
    // persistentStoreIdNotFound, temporaryObjectId, persistentStoreIdInvalid (its store is not open); a
    // record whose row no longer exists throws platform::objectstore::ObjectStoreException(objectNotFound).
    [[nodiscard]] platform::objectstore::Context& managedObjectContext(
        const model::PersistentStoreId& persistentStoreId);
    [[nodiscard]] std::shared_ptr<platform::objectstore::ManagedObject> managedObject(
        const model::PersistentStoreId& persistentStoreId);

    // Fetches; a failure gives none (or an empty list) and is logged.
    [[nodiscard]] static std::shared_ptr<core_data_model::ManagedCameraElement> fetchCameraElement(
        platform::objectstore::Context& context);
    // The first element or drawing whose uuid equals the text, ignoring letter case.
    [[nodiscard]] static std::shared_ptr<core_data_model::ManagedComposableElement> fetchComposableElement(
        const QString& uuid, platform::objectstore::Context& context);
    [[nodiscard]] static std::shared_ptr<core_data_model::ManagedDrawing> fetchDrawing(
        const QString& uuid, platform::objectstore::Context& context);
    // Every gallery entry, newest lastEditedDate first. Entries without uuid get a fresh one, saved once.
    [[nodiscard]] static std::vector<std::shared_ptr<core_data_model::ManagedGalleryDocument>> fetchGalleryDocuments(
        platform::objectstore::Context& context);

    // Deletes the record and saves its context; false when the record has no context or the save failed.
    [[nodiscard]] static bool deleteAndSave(const std::shared_ptr<platform::objectstore::ManagedObject>& record);
    // Saves when the context has changes; false only when a save failed (logged, the changes stay).
    [[nodiscard]] static bool saveIfChanged(platform::objectstore::Context& context);

    // The orphan clean-up of the main store, each step saved before the next: layers that belong to no
    // project (except the layer on the clipboard), elements no layer uses and no gallery entry lists,
    // drawings no sequence holds, tool settings no layer holds, and mask files no masked layer uses.
    // False when a save failed (the deletions then stay pending in the context).
    [[nodiscard]] bool deleteOrphans();

    // The clean-up steps, on any context. Each ends with saveIfChanged and returns its result.
    [[nodiscard]] static bool deleteUnreferencedLayers(
        platform::objectstore::Context& context, const std::optional<QString>& clipboardLayerUuid);
    [[nodiscard]] static bool deleteUnreferencedElements(platform::objectstore::Context& context);
    [[nodiscard]] static bool deleteUnreferencedDrawings(platform::objectstore::Context& context);
    [[nodiscard]] static bool deleteUnreferencedToolDocuments(platform::objectstore::Context& context);
    // Removes the files of `masksFolder` (hidden ones excepted) whose name without extension is the uuid of
    // no masked layer. Nothing happens when the folder does not exist.
    static void deleteOrphanedMaskFiles(platform::objectstore::Context& context, const QString& masksFolder);

private:
    [[nodiscard]] core_data_model::CoreDataModel* model(const QString& storeIdentifier) const;
    [[nodiscard]] QString storeFolder() const;

    PersistentStoreConfiguration configuration_;
    std::unique_ptr<core_data_model::CoreDataModel> mainCoreDataModel_;
    QString mainStoreIdentifier_;
    // Every open store but the main one, by store identifier.
    std::map<QString, std::unique_ptr<core_data_model::CoreDataModel>> temporaryCoreDataModels_;
};

} // namespace persistent_store
