#include <Graphics/PathSerializer.hpp>
#include <Graphics/ShapeElement.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSerializer.hpp>
#include <Model/ColorSerializer.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

namespace graphics {

namespace archive = platform::archive;

ShapeSerializer::ShapeSerializer(model::Shape shape)
    : ShapeSerializer(Decoded {}, std::move(shape))
{
    type_ = type(shape_);
}

ShapeSerializer::ShapeSerializer(Decoded, model::Shape shape)
    : shape_(std::move(shape))
    , colorSerializer_(std::make_shared<const model::ColorSerializer>(shape_.color))
{
    pathSerializers_.reserve(shape_.paths.size());
    for (const auto& path : shape_.paths) {
        pathSerializers_.push_back(std::make_shared<const PathSerializer>(path));
    }
}

DrawingElementPointer ShapeSerializer::drawingElement() const
{
    return ShapeElement::make(shape_);
}

void ShapeSerializer::encode(archive::KeyedEncoder& encoder) const
{
    archive::ObjectArray paths;
    paths.reserve(pathSerializers_.size());
    for (const auto& serializer : pathSerializers_) {
        paths.push_back(archive::ArchiveObject::codable(serializer));
    }
    encoder.encodeObject(u"paths", archive::ArchiveObject::array(std::move(paths)));
    encoder.encodeCodable(u"color", colorSerializer_);
    encoder.encodeInt(u"type", model::rawValue(type_ ? *type_ : type(shape_)));
}

std::shared_ptr<const ShapeSerializer> ShapeSerializer::decode(archive::KeyedDecoder& decoder)
{
    const auto pathSerializers = decoder.decodeArrayOfObjectsOfClass<PathSerializer>(u"paths");
    if (!pathSerializers) {
        return nullptr;
    }
    std::vector<model::Path> paths;
    paths.reserve(pathSerializers->size());
    for (const auto& serializer : *pathSerializers) {
        if (!serializer) {
            return nullptr;
        }
        paths.push_back(serializer->path());
    }
    const auto color = decoder.decodeObjectOfClass<model::ColorSerializer>(u"color");
    if (!color) {
        return nullptr;
    }
    // Only "normal" is trusted; anything else is analysed again on first use.
    const bool normal = decoder.decodeInt(u"type") == model::rawValue(model::ShapeType::normal);
    return std::make_shared<const ShapeSerializer>(Decoded {},
        makeShape(std::move(paths), color->color(), normal ? model::ShapeType::normal : model::ShapeType::unknown));
}

} // namespace graphics
