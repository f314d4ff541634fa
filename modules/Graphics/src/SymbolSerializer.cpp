#include <Graphics/ShapeSerializer.hpp>
#include <Graphics/SymbolElement.hpp>
#include <Graphics/SymbolSerializer.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

namespace graphics {

namespace archive = platform::archive;

SymbolSerializer::SymbolSerializer(model::Symbol symbol)
    : symbol_(std::move(symbol))
{
    elementSerializers_.reserve(symbol_.elements.size());
    for (const auto& element : symbol_.elements) {
        elementSerializers_.push_back(graphics::drawingElement(element)->serializer());
    }
}

DrawingElementPointer SymbolSerializer::drawingElement() const
{
    return SymbolElement::make(symbol_);
}

void SymbolSerializer::encode(archive::KeyedEncoder& encoder) const
{
    archive::ObjectArray elements;
    elements.reserve(elementSerializers_.size());
    for (const auto& serializer : elementSerializers_) {
        elements.push_back(archive::ArchiveObject::codable(serializer));
    }
    encoder.encodeObject(u"elements", archive::ArchiveObject::array(std::move(elements)));
}

std::shared_ptr<const SymbolSerializer> SymbolSerializer::decode(archive::KeyedDecoder& decoder)
{
    const auto objects
        = decoder.decodeArrayOfObjects(u"elements", { ShapeSerializer::className, SymbolSerializer::className });
    if (!objects) {
        return nullptr;
    }
    model::Symbol symbol;
    symbol.elements.reserve(objects->size());
    for (const auto& object : *objects) {
        const auto serializer = object.asCodable<DrawingElementSerializer>();
        if (!serializer) {
            return nullptr;
        }
        symbol.elements.push_back(serializer->drawingElement()->elementWrapper());
    }
    return std::make_shared<const SymbolSerializer>(std::move(symbol));
}

} // namespace graphics
