#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/ElementKinds.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QImage>
#include <QUuid>

#include <memory>

namespace model {

// The live camera feed as a layer. Frames and size come from the capture subsystem; the record holds identity only.
class CameraElement {
public:
    explicit CameraElement(QUuid id);

    [[nodiscard]] const QUuid& id() const { return id_; }
    void setId(QUuid id) { id_ = id; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    [[nodiscard]] static constexpr ComposableElementType elementType() { return ComposableElementType::cameraElement; }

    // The placeholder thumbnail shared by all camera elements: the named image "img_camera", or a red 72 x 45 image
    // where there is none. Made once, on first use, and the same image for the life of the process.
    [[nodiscard]] static const QImage& thumbnailImage();

    // The camera keeps its id (recorded as id -> id) and shares its store identifier with the copy.
    [[nodiscard]] CameraElement duplicate(IdMap& idMap) const;

    friend bool operator==(const CameraElement& a, const CameraElement& b) { return a.id_ == b.id_; }
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QUuid id_;
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
