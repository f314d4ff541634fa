#include <Graphics/DrawingElementSerializer.hpp>
#include <Graphics/PathSerializer.hpp>
#include <Graphics/ShapeSerializer.hpp>
#include <Graphics/SymbolSerializer.hpp>
#include <Model/ColorSerializer.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <mutex>

namespace graphics {

namespace archive = platform::archive;

void DrawingElementSerializer::registerArchiveClasses()
{
    model::ColorSerializer::registerArchiveClasses();
    PathSerializer::registerArchiveClasses();
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = archive::ClassRegistry::shared();
        registry.registerClass<ShapeSerializer>();
        registry.registerAlias(ShapeSerializer::legacyClassName, ShapeSerializer::className);
        registry.registerClass<SymbolSerializer>();
        registry.registerAlias(SymbolSerializer::legacyClassName, SymbolSerializer::className);
    });
}

QByteArray DrawingElementSerializer::archivedElements(const std::vector<model::DrawingElementWrapper>& elements)
{
    archive::ObjectArray objects;
    objects.reserve(elements.size());
    for (const auto& element : elements) {
        objects.push_back(archive::ArchiveObject::codable(graphics::drawingElement(element)->serializer()));
    }
    return archive::archivedData(archive::ArchiveObject::array(std::move(objects)));
}

std::optional<std::vector<model::DrawingElementWrapper>> DrawingElementSerializer::unarchivedElements(
    const QByteArray& data)
{
    registerArchiveClasses();
    const archive::ArchiveObject root = archive::unarchivedObject(
        data, { archive::class_names::array, ShapeSerializer::className, SymbolSerializer::className });
    const auto* objects = root.asArray();
    if (!objects) {
        return std::nullopt;
    }
    std::vector<model::DrawingElementWrapper> elements;
    elements.reserve(objects->size());
    for (const auto& object : *objects) {
        const auto serializer = object.asCodable<DrawingElementSerializer>();
        if (!serializer) {
            return std::nullopt;
        }
        elements.push_back(serializer->drawingElement()->elementWrapper());
    }
    return elements;
}

} // namespace graphics
