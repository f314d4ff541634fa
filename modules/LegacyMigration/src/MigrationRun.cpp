#include <LegacyMigration/MigrationRun.hpp>

#include <LegacyMigration/LegacyProjectConversion.hpp>
#include <LegacyMigration/MigratedProjects.hpp>
#include <LegacyMigration/LegacyStoreReader.hpp>
#include <LegacyMigration/MigrationError.hpp>
#include <LegacyMigration/MigrationTexts.hpp>

#include <AppSettings/AppSettings.hpp>
#include <LegacyModel/LegacyProjectModels.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/RecordInputs.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace legacy_migration {

namespace {

const QString imageDurationKey = QStringLiteral("ImageDurationInSeconds");

std::optional<QString> documentsFolderOf(const MigrationServices& services)
{
    return services.documentsFolder ? services.documentsFolder() : std::nullopt;
}

MigrationResult lost(const std::exception& error, std::optional<QString> title)
{
    return { std::nullopt, QString::fromStdString(error.what()), std::move(title) };
}

std::optional<QString> titleOf(const legacy_model::LegacyRecord& record)
{
    const platform::archive::ArchiveObject* title = record.attribute(QStringLiteral("title"));
    return title && title->asString() ? std::optional(*title->asString()) : std::nullopt;
}

} // namespace

void deleteLegacyData(const MigrationServices& services)
{
    if (const std::optional<QString> documents = documentsFolderOf(services)) {
        // A file that stays is found by the next launch's check, which then clears it.
        static_cast<void>(MigrationLedger(services.defaults).complete(*documents));
    }
}

std::optional<QString> legacyDataSetAsideFolder(const MigrationServices& services)
{
    const std::optional<QUrl> data = services.directories.applicationSupportDirectoryURL();
    if (!data) {
        return std::nullopt;
    }
    return MigrationLedger::setAsideFolder(data->toLocalFile());
}

bool setLegacyDataAside(const MigrationServices& services, const QString& folder)
{
    const std::optional<QString> documents = documentsFolderOf(services);
    if (!documents) {
        return false;
    }
    std::vector<QString> namedFiles;
    try {
        namedFiles = LegacyStoreReader(QDir(*documents).filePath(legacyStoreFileName), services.storeCopyFolderPattern)
                         .namedFiles();
    } catch (const std::exception& error) {
        qWarning("the earlier store stays in Documents, since the files it names are unknown: %s", error.what());
        return false;
    }
    if (const std::error_code error = MigrationLedger(services.defaults).setAside(*documents, folder, namedFiles)) {
        qWarning("the earlier store stays in Documents: %s", error.message().c_str());
        return false;
    }
    return true;
}

MigrationRun::MigrationRun(MigrationServices services, Observer observer)
    : services_(std::move(services))
    , observer_(std::move(observer))
{
}

MigrationRun::~MigrationRun() = default;

void MigrationRun::start()
{
    migrateImageDuration();
    if (!services_.isApplicationActive()) {
        fail(QString::fromStdString(describe(MigrationError::applicationNotActive)));
        return;
    }
    documents_ = documentsFolderOf(services_);
    if (!documents_) {
        fail(QString::fromStdString(describe(MigrationError::nilContainerURL)));
        return;
    }
    try {
        reader_ = std::make_unique<LegacyStoreReader>(
            QDir(*documents_).filePath(legacyStoreFileName), services_.storeCopyFolderPattern);
        keys_ = reader_->projectKeys();
    } catch (const std::exception& error) {
        fail(QString::fromStdString(error.what()));
        return;
    }
    scheduleNext();
}

void MigrationRun::migrateImageDuration()
{
    const std::int64_t seconds = migratedImageDuration(services_.defaults.real(imageDurationKey));
    services_.settings.setDefaultDuration(seconds, model::ComposableElementType::imageElement);
}

void MigrationRun::scheduleNext()
{
    // A turn of the event loop per project lets the window handle its events in between: a timer fires only after
    // the posted events, whereas work posted at once would overtake the low-priority ones.
    QTimer::singleShot(0, QCoreApplication::instance(), [weak = weak_from_this()] {
        if (const auto run = weak.lock()) {
            run->migrateNext();
        }
    });
}

void MigrationRun::migrateNext()
{
    if (next_ == keys_.size()) {
        finish();
        return;
    }
    if (auto result = migrateProject(keys_[next_])) {
        results_.push_back(std::move(*result));
    }
    ++next_;
    if (observer_.progressed) {
        observer_.progressed(next_, keys_.size());
    }
    scheduleNext();
}

std::optional<MigrationResult> MigrationRun::migrateProject(std::int64_t key)
{
    using legacy_model::LegacyCompositorDocumentModel;
    std::optional<QString> title;
    try {
        std::optional<LegacyCompositorDocumentModel> project;
        QString projectKey;
        {
            // Only the built project outlives this scope, not the record it was read from.
            const auto record = reader_->projectRecord(key);
            title = titleOf(*record);
            if (LegacyCompositorDocumentModel::isTutorialRecord(*record)) {
                return std::nullopt;
            }
            projectKey = projectKeys_.keyOf(key, LegacyCompositorDocumentModel::recordId(*record));
            if (isMigrated(services_.store, projectKey)) {
                return std::nullopt;
            }
            project = LegacyCompositorDocumentModel::fromRecord(*record);
        }
        persistent_store::PersistentStore& store = services_.store;
        persistent_store::RecordCreationInputs inputs;
        inputs.storeDataProvider = services_.drawingData;
        LegacyConversionContext context { services_.directories, services_.photoLibrary, services_.dispatch,
            store.cameraElement(store.mainStoreIdentifier()).id(), services_.settings.cameraPosition(), documents_,
            inputs.dataLocators, inputs.maskedComposedElementIds };
        const auto converted = convertLegacyDocument(*project, context);
        // Saved with the project in one transaction, the entry's id marks the earlier project as converted.
        const model::GalleryDocument& entry = converted.galleryDocument;
        const model::GalleryDocument gallery(migratedProjectId(projectKey), entry.isTutorial, entry.lastEditedDate,
            entry.tags, entry.thumbnailData, entry.title);
        store.insertGalleryDocument(gallery, converted.compositionDocument, inputs, store.mainStoreIdentifier());
        if (observer_.stored) {
            observer_.stored();
        }
        const auto& storeId = gallery.persistentStoreId();
        const auto* object = storeId ? storeId->objectIdentifier<platform::objectstore::ObjectId>() : nullptr;
        if (object == nullptr) {
            throw MigrationException(MigrationError::nilObjectId);
        }
        return MigrationResult { *object, {}, std::move(title) };
    } catch (const std::exception& error) {
        return lost(error, std::move(title));
    }
}

void MigrationRun::finish()
{
    reader_.reset();
    // Every insert saved already; this save only catches what the conversions may have left.
    static_cast<void>(services_.store.save(services_.store.mainStoreIdentifier()));
    if (lostCount(results_) == 0) {
        deleteLegacyData(services_);
    }
    if (observer_.finished) {
        observer_.finished(results_);
    }
}

std::size_t MigrationRun::lostCount(const std::vector<MigrationResult>& results)
{
    return static_cast<std::size_t>(
        std::count_if(results.begin(), results.end(), [](const MigrationResult& result) { return !result.succeeded(); }));
}

void MigrationRun::fail(const QString& description)
{
    reader_.reset();
    if (observer_.failed) {
        observer_.failed(description);
    }
}

} // namespace legacy_migration
