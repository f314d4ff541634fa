#include <ComposerView/ProjectSaving.hpp>

#include <ComposerView/ComposerError.hpp>

#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>
#include <Worker/ElementThumbnails.hpp>
#include <Worker/ProjectThumbnail.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QBuffer>
#include <QDebug>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace composer_view {

namespace {

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

double screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

} // namespace

ProjectSavingServices ProjectSavingServices::resolved() const
{
    ProjectSavingServices services = *this;
    if (!services.writeDocument) {
        services.writeDocument = [](const model::CompositionDocument& document) {
            persistent_store::PersistentStore::shared().updateCompositionDocument(document);
        };
    }
    if (!services.galleryDocument) {
        services.galleryDocument
            = [](const model::CompositionDocument& document) -> std::optional<model::GalleryDocument> {
            const auto& id = document.persistentStoreId();
            if (!id) {
                return std::nullopt;
            }
            return persistent_store::PersistentStore::shared().galleryDocument(*id);
        };
    }
    if (!services.writeGalleryDocument) {
        services.writeGalleryDocument = [](const model::GalleryDocument& gallery) {
            persistent_store::PersistentStore::shared().updateGalleryDocument(gallery);
        };
    }
    if (!services.saveStore) {
        services.saveStore = [](const QString& identifier) {
            return persistent_store::PersistentStore::shared().save(identifier);
        };
    }
    if (!services.removeStore) {
        services.removeStore = [](const QString& identifier) {
            persistent_store::PersistentStore::shared().removeStore(identifier);
        };
    }
    if (!services.discardChanges) {
        services.discardChanges
            = [](const QString& identifier) { persistent_store::PersistentStore::shared().discardChanges(identifier); };
    }
    if (!services.makeThumbnailData) {
        services.makeThumbnailData = [](const model::CompositionDocument& document) {
            auto elementServices = std::make_shared<const worker::ThumbnailServices>(worker::ThumbnailServices::standard());
            worker::ProjectThumbnailSources sources;
            sources.cached = [](const std::shared_ptr<const model::ThumbnailProvider>& provider, std::int64_t index) {
                return thumbnail_cache::ThumbnailCache::shared().thumbnail(provider, index, false);
            };
            sources.provider = [elementServices](const model::ComposableElementWrapper& element) {
                return worker::thumbnailProvider(element, *elementServices);
            };
            return worker::makeProjectThumbnail(document.composition, screenScale(), std::move(sources));
        };
    }
    if (services.notificationCenter == nullptr) {
        services.notificationCenter = &common::NotificationCenter::defaultCenter();
    }
    return services;
}

QByteArray blankProjectThumbnailData()
{
    const QImage image = platform::ui::namedImage(QStringLiteral("img_blank_project_thumbnail"));
    QByteArray data;
    QBuffer buffer(&data);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        throw ComposerException(ComposerError::defaultProjectThumbnailNotFound);
    }
    return data;
}

platform::async::Promise<std::optional<QString>> saveProject(const model::CompositionDocument& document,
    const QString& storeIdentifier, bool postsNotifications, const ProjectSavingServices& services)
{
    using Outcome = std::optional<QString>;
    std::optional<model::GalleryDocument> gallery;
    try {
        services.writeDocument(document);
        gallery = services.galleryDocument(document);
    } catch (...) {
        const QString failure = describe(std::current_exception());
        qWarning().noquote() << "The project could not be written:" << failure;
        // Whatever the context took of the write still reaches the file.
        services.saveStore(storeIdentifier);
        return platform::async::Promise<Outcome>::resolved(failure);
    }
    const auto finish = [services, storeIdentifier]() -> Outcome {
        if (!services.saveStore(storeIdentifier)) {
            qWarning().noquote() << "The project's store could not be saved:" << storeIdentifier;
            return QStringLiteral("The project could not be saved.");
        }
        return std::nullopt;
    };
    if (!gallery) {
        return platform::async::Promise<Outcome>::resolved(finish());
    }
    // The gallery hears of the edit and of the stored picture only once the store has committed them.
    return services.makeThumbnailData(document)
        .recover([](std::exception_ptr error) {
            qWarning().noquote() << "The project's picture could not be made:" << describe(error);
            return blankProjectThumbnailData();
        })
        .then([services, summary = *gallery](const QByteArray& data) -> std::optional<QByteArray> {
            model::GalleryDocument changed = summary;
            changed.thumbnailData = data;
            services.writeGalleryDocument(changed);
            return data;
        })
        .recover([](std::exception_ptr error) -> std::optional<QByteArray> {
            qWarning().noquote() << "The project's picture was not stored:" << describe(error);
            return std::nullopt;
        })
        .then([finish, services, summary = *gallery, postsNotifications](const std::optional<QByteArray>& picture) {
            Outcome outcome = finish();
            if (outcome || !postsNotifications) {
                return outcome;
            }
            const QString galleryKey = QString::fromLatin1(common::NotificationName::galleryDocument.rawValue());
            services.notificationCenter->post(common::NotificationName::elementDocumentEdited, nullptr,
                { { galleryKey, QVariant::fromValue(summary) } });
            if (picture) {
                services.notificationCenter->post(common::NotificationName::galleryThumbnailUpdated, nullptr,
                    { { QString(common::galleryDocumentIdKey), summary.id() },
                        { QString(common::galleryDocumentThumbnailDataKey), *picture } });
            }
            return outcome;
        });
}

} // namespace composer_view
