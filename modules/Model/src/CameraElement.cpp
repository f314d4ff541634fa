#include <Model/CameraElement.hpp>

#include <Model/TextValues.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QColor>

namespace model {

CameraElement::CameraElement(QUuid id)
    : id_(id)
    , persistentStoreId_(PersistentStoreId::make())
{
}

const QImage& CameraElement::thumbnailImage()
{
    // A function-local static is initialised once, safely against concurrent first use.
    static const QImage image = [] {
        QImage named = platform::ui::namedImage(QStringLiteral("img_camera"));
        if (!named.isNull()) {
            return named;
        }
        QImage red(72, 45, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        return red;
    }();
    return image;
}

CameraElement CameraElement::duplicate(IdMap& idMap) const
{
    idMap[id_] = id_;
    return *this;
}

void CameraElement::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id_);
}

} // namespace model
