#pragma once

#include <Model/PersistentStoreId.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace model {

// The gallery's summary of one stored element document: what the gallery lists, searches and sorts by
// without loading the document. Identified by `id`.
class GalleryDocument {
public:
    // Note the order: thumbnailData before title. Gives the entry two fresh, empty store identifiers.
    GalleryDocument(QUuid id, bool isTutorial, QDateTime lastEditedDate, std::optional<QString> tags,
        std::optional<QByteArray> thumbnailData, std::optional<QString> title);

    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& elementDocumentPersistentStoreId() const
    {
        return elementDocumentPersistentStoreId_;
    }
    [[nodiscard]] const QUuid& id() const { return id_; }

    bool isTutorial = false;
    QDateTime lastEditedDate;
    std::optional<QString> tags;
    std::optional<QString> title;
    std::optional<QByteArray> thumbnailData;

    // Compares every field, the two store identifiers included (by their own equality), in declaration order.
    bool operator==(const GalleryDocument& other) const;

private:
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
    std::shared_ptr<PersistentStoreId> elementDocumentPersistentStoreId_;
    QUuid id_;
};

} // namespace model
