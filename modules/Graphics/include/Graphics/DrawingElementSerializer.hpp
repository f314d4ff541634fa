#pragma once

#include <Graphics/DrawingElement.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <platform/archive/ArchiveObject.hpp>

#include <QByteArray>

#include <optional>
#include <vector>

namespace graphics {

// The archive object of one drawing element (a shape or a symbol).
class DrawingElementSerializer : public platform::archive::Codable {
public:
    virtual DrawingElementPointer drawingElement() const = 0;

    // Registers the element, path and colour archive classes with their earlier names; safe to call more than
    // once and from any thread.
    static void registerArchiveClasses();

    // An element list as a keyed archive whose root is the list of the elements' archive objects.
    // Throws platform::archive::ArchiveException.
    static QByteArray archivedElements(const std::vector<model::DrawingElementWrapper>& elements);
    // The elements of such an archive, reading only the element archive classes; nothing when the root is no
    // list. Throws platform::archive::ArchiveException for damaged or disallowed contents.
    static std::optional<std::vector<model::DrawingElementWrapper>> unarchivedElements(const QByteArray& data);
};

} // namespace graphics
