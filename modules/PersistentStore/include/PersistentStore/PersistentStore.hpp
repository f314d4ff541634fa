#pragma once

#include <CoreDataModel/CoreDataModel.hpp>
#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>

#include <PersistentStore/MediaAssets.hpp>
#include <PersistentStore/MediaElementCreation.hpp>
#include <PersistentStore/RecordInputs.hpp>

#include <AssetInfo/AssetInfo.hpp>

#include <CoreDataModel/DrawingData.hpp>
#include <CoreDataModel/ManagedModelError.hpp>

#include <Model/CameraElement.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/DrawingSequenceDocument.hpp>
#include <Model/GalleryDocument.hpp>
#include <Model/PersistentStoreId.hpp>
#include <Model/TextElement.hpp>

#include <platform/async/Promise.hpp>
#include <platform/objectstore/Context.hpp>
#include <platform/objectstore/Store.hpp>
#include <platform/objectstore/ValueTransformer.hpp>
#include <platform/photos/PhotoLibrary.hpp>

#include <QSet>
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
    // Where image and video elements taken from the photo library live.
    std::shared_ptr<platform::photos::PhotoLibrary> photoLibrary;
    // The sample projects' resources, by name without extension.
    ResourceLocator sampleResource;
    // Set by the application to enter new image elements in its image cache; none: nothing is cached.
    ImageCacheEntry cacheImage;
    // The main screen's scale (device pixels per point) for thumbnails and PDF pages.
    std::function<double()> screenScale;
    // The largest texture side of the GPU: PDF pages render no larger. None or zero: no bound.
    std::function<int()> largestTextureSide;
    // Whether the earlier generation's store has been converted (or given up) for good; none: not yet.
    std::function<bool()> isLegacyMigrationCompleted;
    // How the stores are opened: exclusive only where no other process may read them while this one runs.
    platform::objectstore::StoreLocking storeLocking = platform::objectstore::StoreLocking::shared;

    // Application Support, the store model's transformers, the system clipboard, the photo library over the
    // user's Pictures and Videos folders, the sample projects' resources, the shared GPU's texture bound and
    // the migration's mark "legacyMigrationCompleted" in the user defaults; exclusive locking when this process holds
    // the data folder's instance lock (the application's entry point takes it before anything opens a store).
    [[nodiscard]] static PersistentStoreConfiguration standard();
};

// The one entry to the object store: the main store "plumo3", kept from first use to the end of the process,
// and the temporary stores of tutorial projects, each named by UUID text. Every store is used through its
// own main-thread context only. Store operations that do not throw report with their result whether their
// save happened and print a failure to the console.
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
    // The identifier of the open store of that container name; none when no such store is open.
    [[nodiscard]] std::optional<QString> openStoreIdentifier(const QString& containerName) const;
    // Closes a temporary store, dropping its unsaved changes, and deletes exactly its three files. Throws
    // PersistentStoreException (deletingMainStoreNotPermitted, coreDataModelNotFound) or, when a file
    // cannot be deleted, platform::objectstore::ObjectStoreException (the store is closed all the same).
    void removeStore(const QString& storeIdentifier);
    // Deletes the files of temporary stores that are not open: "<UUID text>.sqlite" and its "-shm" and
    // "-wal" companions. Nothing else in the folder is touched. Failures are printed to the console.
    void deleteLeftoverStoreFiles() noexcept;
    // Throws PersistentStoreException(coreDataModelNotFound) for an identifier that is not open.
    [[nodiscard]] QString containerName(const QString& storeIdentifier) const;
    // Saves the store's context when it has changes. False when the identifier names no open store or the
    // save failed (logged; the context keeps its changes).
    [[nodiscard]] bool save(const QString& storeIdentifier) noexcept;
    // Drops every unsaved change of the store's context, such as what a failed save left in it, so that no later
    // save commits it: its records read as last saved. Nothing happens for an identifier that names no open store.
    void discardChanges(const QString& storeIdentifier) noexcept;

    // The context of an open store; throws ManagedModelException(persistentStoreIdInvalid) otherwise.
    [[nodiscard]] platform::objectstore::Context& context(const QString& storeIdentifier);
    [[nodiscard]] bool isOpen(const QString& storeIdentifier) const;

    // The identifier of the store that holds a value's record. Throws ManagedModelException:
    // persistentStoreIdNotFound (no object ID), temporaryObjectId (never saved).
    [[nodiscard]] static QString storeIdentifier(const model::PersistentStoreId& persistentStoreId);
    // The URI that names a value's record after a restart (read back through `persistentStoreId`); none for a
    // value without an id or never saved, whose temporary id names nothing later.
    [[nodiscard]] static std::optional<QString> uriRepresentation(
        const std::shared_ptr<model::PersistentStoreId>& persistentStoreId);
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
    // drawings no sequence holds, tool settings no layer holds; then the mask files of the layers it deleted and
    // of unmasked layers, and the media of ended work (deleteAbandonedMedia).
    // False when a save failed (the deletions then stay pending in the context).
    [[nodiscard]] bool deleteOrphans();
    // Takes back what a failed add stored: the element of that uuid in the named store (saved or not), its asset
    // folder with the save, and for a nested project its layers and their elements, each only while no layer and
    // no document uses it. Nothing else goes, unlike deleteOrphans, which would also take the layers an open
    // editor's undo can still bring back. False when the store is not open or the deletion could not be saved.
    [[nodiscard]] bool deleteAddedElement(const QUuid& elementId, const QString& storeIdentifier);

    // The clean-up steps, on any context. Each ends with saveIfChanged and returns its result. The uuids of the
    // layers deleted and saved join `deletedUuids` when given.
    [[nodiscard]] static bool deleteUnreferencedLayers(platform::objectstore::Context& context,
        const std::optional<QString>& clipboardLayerUuid, QSet<QString>* deletedUuids = nullptr);
    [[nodiscard]] static bool deleteUnreferencedElements(platform::objectstore::Context& context);
    [[nodiscard]] static bool deleteUnreferencedDrawings(platform::objectstore::Context& context);
    [[nodiscard]] static bool deleteUnreferencedToolDocuments(platform::objectstore::Context& context);
    // Removes the mask files in `dataFolder`'s Masks of the layers in `deletedLayers` that no layer record names
    // again, and of the layers that are not masked. Any other mask file stays; nothing happens when the layers
    // cannot be fetched.
    static void deleteUnusedMaskFiles(
        platform::objectstore::Context& context, const QString& dataFolder, const QSet<QString>& deletedLayers);

    // Removes the media that ended work (a run killed, or work that failed) wrote into the data folder and noted in
    // its journal (common::PendingMediaJournal) but that no record of the main store names: asset folders no
    // element uses and mask files of no layer. Media nothing noted stays, whatever the store holds, and so does the
    // media of work still running in this process. Passed over while a temporary store's files are in the data
    // folder, and when the main store was created at this start while Assets holds folders (logged).
    void deleteAbandonedMedia();
    // The same on any context and data folder, without those checks. Nothing is removed when the records cannot be
    // fetched; a note is settled once its media is gone or found named.
    static void deleteMediaOfAbandonedNotes(platform::objectstore::Context& context, const QString& dataFolder);

    // Store operations of the screens. Records are found by the value's persistent-store id (errors of
    // managedObject; persistentStoreIdTypeError for a record of another kind) or by store identifier
    // (persistentStoreIdInvalid for one that is not open). Errors of the record conversions pass on; failed
    // saves are platform::objectstore::ObjectStoreException. Inserts write the new object IDs into the values.

    [[nodiscard]] model::CompositionDocument compositionDocument(
        const model::PersistentStoreId& persistentStoreId, const MakeWorker& makeWorker);
    // The gallery entry of a project or drawing document; none when it has none.
    [[nodiscard]] std::optional<model::GalleryDocument> galleryDocument(
        const model::PersistentStoreId& elementDocumentId);
    [[nodiscard]] std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData> drawingData(
        const model::PersistentStoreId& drawingId);
    [[nodiscard]] core_data_model::DrawingGraphicsData drawingGraphicsData(const model::PersistentStoreId& drawingId);
    [[nodiscard]] core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId& drawingId);
    [[nodiscard]] std::int32_t drawingVersion(const model::PersistentStoreId& drawingId);
    // The drawing document of a stored sequence; with `createIfMissing` one with the defaults is stored.
    [[nodiscard]] std::optional<model::DrawingSequenceDocument> drawingSequenceDocument(
        const model::DrawingSequence& drawingSequence, bool createIfMissing);
    // The stored locator of an image, PDF or video element; none for other kinds (the store is not asked).
    [[nodiscard]] std::optional<model::DataLocator> dataLocator(const model::ComposableElementWrapper& element);
    // The locators of the composition's media layers at every depth of nested compositions; the first layer of
    // an element wins.
    [[nodiscard]] std::map<QUuid, model::DataLocator> dataLocators(const model::Composition& composition);
    // Newest first; entries that cannot be read are left out.
    [[nodiscard]] std::vector<model::GalleryDocument> galleryDocuments(const QString& storeIdentifier);
    // The store's one camera element (made and saved when there is none). uuidError.
    [[nodiscard]] model::CameraElement cameraElement(const QString& storeIdentifier);

    // A tutorial document is left alone. One transaction: rolled back whole on any error. A layer whose element the
    // store no longer has (an undo brought back a layer whose records were deleted) is left out and the rest saved;
    // then PersistentStoreException(layersNotStored) says so.
    void updateCompositionDocument(const model::CompositionDocument& document);
    // Unsaved: the caller saves.
    void updateGalleryDocument(const model::GalleryDocument& document);
    // Without thumbnail bytes the gallery thumbnail stays. managedObjectContextNotFound.
    void updateDrawingSequenceDocument(const model::DrawingSequenceDocument& document,
        const DrawingStoreDataProvider& storeDataProvider, const std::optional<QByteArray>& thumbnailData);
    // Deletes the entry, saves and runs the orphan clean-up.
    void deleteGalleryDocument(const model::GalleryDocument& document);

    // Saves first, then inserts, saves and binds; any failure after the first save rolls the context back.
    void insertCompositionDocument(
        const model::CompositionDocument& document, const RecordCreationInputs& inputs, const QString& storeIdentifier);
    void insertGalleryDocument(const model::GalleryDocument& galleryDocument,
        const model::CompositionDocument& document, const RecordCreationInputs& inputs,
        const QString& storeIdentifier);
    // Insert (or take the stored record with the uuid), save, bind.
    void insertComposition(
        const model::Composition& composition, const RecordCreationInputs& inputs, const QString& storeIdentifier);
    void insertDrawingSequence(const model::DrawingSequence& drawingSequence,
        const DrawingStoreDataProvider& storeDataProvider, const QString& storeIdentifier);
    void insertTextElement(const model::TextElement& textElement, const QString& storeIdentifier);
    void insertImageElement(
        const model::ImageElement& element, const model::DataLocator& dataLocator, const QString& storeIdentifier);
    void insertPDFElement(
        const model::PDFElement& element, const model::DataLocator& dataLocator, const QString& storeIdentifier);
    void insertVideoElement(
        const model::VideoElement& element, const model::DataLocator& dataLocator, const QString& storeIdentifier);
    // Every camera element of a store shares its one camera record.
    void insertCameraElement(const model::CameraElement& camera, const QString& storeIdentifier);
    [[nodiscard]] model::Drawing newDrawing(const QString& storeIdentifier);
    [[nodiscard]] model::DrawingSequence newDrawingSequence(const QString& storeIdentifier);
    // The document of a stored sequence. drawingSequenceDocumentAlreadyInserted,
    // drawingSequenceAlreadyHasDocument.
    void insertDrawingSequenceDocument(const model::DrawingSequenceDocument& document);

    // Image, PDF and video elements made from a chooser's asset description (saved; see MediaElementCreation).
    [[nodiscard]] model::ImageElement insertImageElement(
        const asset_info::AssetInfo& assetInfo, const QString& storeIdentifier);
    [[nodiscard]] model::PDFElement insertPDFElement(
        const asset_info::AssetInfo& assetInfo, const QString& storeIdentifier);
    [[nodiscard]] model::VideoElement insertVideoElement(
        const asset_info::AssetInfo& assetInfo, const QString& storeIdentifier);

    // The media of stored elements, wherever their locators point. Failures reject the promise (loaders never
    // throw): the record lookup's errors, ManagedModelException(persistentStoreIdTypeError),
    // ImageElementPersistentStoreException / VideoElementPersistentStoreException. Photo-library requests run
    // on the serial queue "com.plumo.plumo3.PersistentStore.load"; a cloud-identifier locator whose first
    // request fails is retried once with the identifier looked up again. Paths made from locator text pass the
    // checked join: a locator that would leave its folder is refused (nilAssetURL, nilResourceURL).
    // The image upright at scale 1: full size, or as a thumbnail that covers the timeline thumbnail box.
    [[nodiscard]] platform::async::Promise<QImage> loadImage(const model::ImageElement& element, bool thumbnail);
    // One page at the screen's scale (smaller for a page too large to draw whole, see pdfPageRendering), or a
    // thumbnail covering the timeline box. Throws
    // PDFElementPersistentStoreException (pageIndexOutOfRange before anything else, unimplementedLocatorType,
    // nilAssetURL, unableToLoadPDF, unableToLoadPage) and the lookup errors.
    [[nodiscard]] QImage pdfPageImage(const model::PDFElement& element, int pageIndex, bool thumbnail);
    [[nodiscard]] platform::async::Promise<VideoAsset> loadVideoAsset(const model::VideoElement& element);

    // Launch checks on the main store. True while the earlier generation's store file lies in Documents and
    // its migration is not marked completed, whatever the main store holds; nothing is deleted, since only a
    // finished migration may give up the earlier projects.
    [[nodiscard]] bool needsLegacyMigration() const;
    // Converts every project that still holds the old video size, then saves. Failures are logged.
    void migrateVideoResolutions();
    // The conversion on any context; false when the fetch or the save failed.
    [[nodiscard]] static bool convertVideoResolutions(platform::objectstore::Context& context);

private:
    [[nodiscard]] platform::photos::PhotoLibrary& photoLibrary() const;
    [[nodiscard]] double screenScale() const;
    [[nodiscard]] platform::async::Promise<QImage> requestPhotoImage(
        const QString& localIdentifier, int callSiteCode, bool thumbnail) const;
    [[nodiscard]] platform::async::Promise<VideoAsset> requestPhotoVideo(
        const QString& localIdentifier, int callSiteCode) const;

    // The record of a value's persistent-store id; persistentStoreIdTypeError for a record of another kind.
    template <typename Record>
    [[nodiscard]] std::shared_ptr<Record> record(const model::PersistentStoreId& persistentStoreId)
    {
        auto typed = std::dynamic_pointer_cast<Record>(managedObject(persistentStoreId));
        if (typed == nullptr) {
            throw core_data_model::ManagedModelException(core_data_model::ManagedModelError::persistentStoreIdTypeError);
        }
        return typed;
    }

    [[nodiscard]] core_data_model::CoreDataModel* model(const QString& storeIdentifier) const;
    [[nodiscard]] QString storeFolder() const;

    PersistentStoreConfiguration configuration_;
    std::unique_ptr<core_data_model::CoreDataModel> mainCoreDataModel_;
    QString mainStoreIdentifier_;
    // The main store's file was not there before this instance opened it.
    bool mainStoreIsNew_ = false;
    // Every open store but the main one, by store identifier.
    std::map<QString, std::unique_ptr<core_data_model::CoreDataModel>> temporaryCoreDataModels_;
};

} // namespace persistent_store
