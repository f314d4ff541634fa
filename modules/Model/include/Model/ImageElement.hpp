#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/ElementKinds.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QRectF>
#include <QUuid>

#include <memory>

namespace model {

// A still image; its pixels live outside the record, keyed by the element's id.
class ImageElement {
public:
    ImageElement(QUuid id, QRectF bounds);

    [[nodiscard]] const QUuid& id() const { return id_; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    // The image's rectangle in element coordinates.
    QRectF bounds;

    [[nodiscard]] static constexpr ComposableElementType elementType() { return ComposableElementType::imageElement; }

    // Keeps its id (its files are keyed by it), recorded as id -> id; the copy shares the store identifier.
    [[nodiscard]] ImageElement duplicate(IdMap& idMap) const;

    // id, then bounds (exactly).
    friend bool operator==(const ImageElement& a, const ImageElement& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QUuid id_;
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
