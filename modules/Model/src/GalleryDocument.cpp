#include <Model/GalleryDocument.hpp>

#include <Model/TextValues.hpp>

namespace model {

GalleryDocument::GalleryDocument(QUuid id, bool isTutorial, QDateTime lastEditedDate, std::optional<QString> tags,
    std::optional<QByteArray> thumbnailData, std::optional<QString> title)
    : isTutorial(isTutorial)
    , lastEditedDate(std::move(lastEditedDate))
    , tags(std::move(tags))
    , title(std::move(title))
    , thumbnailData(std::move(thumbnailData))
    , persistentStoreId_(PersistentStoreId::make())
    , elementDocumentPersistentStoreId_(PersistentStoreId::make())
    , id_(id)
{
}

bool GalleryDocument::operator==(const GalleryDocument& other) const
{
    return *persistentStoreId_ == *other.persistentStoreId_
        && *elementDocumentPersistentStoreId_ == *other.elementDocumentPersistentStoreId_ && id_ == other.id_
        && isTutorial == other.isTutorial && lastEditedDate == other.lastEditedDate && textEqual(tags, other.tags)
        && textEqual(title, other.title) && thumbnailData == other.thumbnailData;
}

} // namespace model
