#include "Drawing/LegacyArchiveClassNames.hpp"

#include <Graphics/DrawingElementSerializer.hpp>
#include <Graphics/PathSerializer.hpp>
#include <Graphics/ShapeSerializer.hpp>
#include <Graphics/SymbolSerializer.hpp>
#include <Model/ColorSerializer.hpp>

#include <platform/archive/ClassRegistry.hpp>

namespace drawing {

void registerDrawingArchiveClassNames()
{
    registerLegacyArchiveClassNames();
}

void registerLegacyArchiveClassNames()
{
    // The classes themselves must be known before names can stand for them.
    graphics::DrawingElementSerializer::registerArchiveClasses();
    auto& registry = platform::archive::ClassRegistry::shared();
    if (registry.resolve(graphics::PathSerializer::legacyClassName) == graphics::PathSerializer::className) {
        return;
    }
    registry.registerAlias(graphics::PathSerializer::legacyClassName, graphics::PathSerializer::className);
    registry.registerAlias(graphics::ShapeSerializer::legacyClassName, graphics::ShapeSerializer::className);
    registry.registerAlias(graphics::SymbolSerializer::legacyClassName, graphics::SymbolSerializer::className);
    registry.registerAlias(model::ColorSerializer::legacyClassName, model::ColorSerializer::className);
}

} // namespace drawing
