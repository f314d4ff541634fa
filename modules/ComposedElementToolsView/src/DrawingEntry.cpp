#include "DrawingEntry.hpp"

#include <ComposedElementToolsView/ComposedElementPasteboardError.hpp>

#include <Common/PropStatus.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyListError.hpp>

namespace composed_element_tools_view {

namespace archive = platform::archive;
using archive::ArchiveObject;

namespace {

const archive::ClassSet& drawingEntryClasses()
{
    namespace n = archive::class_names;
    static const archive::ClassSet classes { n::array, n::data, n::dictionary, n::string, n::value, n::number };
    return classes;
}

std::optional<QByteArray> dataAt(const archive::ObjectDictionary& entry, const char* key)
{
    const ArchiveObject* value = entry.find(QString::fromLatin1(key));
    const auto* bytes = value != nullptr ? value->get<QByteArray>() : nullptr;
    return bytes != nullptr ? std::optional(*bytes) : std::nullopt;
}

[[noreturn]] void throwError(ComposedElementPasteboardError error)
{
    throw ComposedElementPasteboardException(error);
}

} // namespace

QByteArray drawingEntryData(
    const core_data_model::DrawingGraphicsData& graphics, const core_data_model::DrawingRenderingData& rendering)
{
    archive::ObjectDictionary entry;
    const auto add = [&entry](const char* key, ArchiveObject value) {
        entry.entries.emplace_back(ArchiveObject::string(QString::fromLatin1(key)), std::move(value));
    };
    add("indexCount", ArchiveObject::integer(rendering.indexCount()));
    add("indexType", ArchiveObject::integer(common::rawValue(rendering.indexType)));
    if (rendering.indexData) {
        add("indexData", ArchiveObject::data(*rendering.indexData));
    }
    if (rendering.vertexData) {
        add("vertexData", ArchiveObject::data(*rendering.vertexData));
    }
    if (graphics.shapesData) {
        add("shapesData", ArchiveObject::data(*graphics.shapesData));
    }
    return archive::archivedData(ArchiveObject::dictionary(std::move(entry)));
}

std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData> drawingEntryFromData(
    const QByteArray& bytes, std::int32_t drawingVersion)
{
    ArchiveObject root;
    try {
        root = archive::unarchivedObject(bytes, drawingEntryClasses());
    } catch (const archive::ArchiveException&) {
        throwError(ComposedElementPasteboardError::unarchiveDrawingEntryFailed);
    } catch (const archive::PropertyListException&) {
        throwError(ComposedElementPasteboardError::unarchiveDrawingEntryFailed);
    }
    const archive::ObjectDictionary* entry = root.asDictionary();
    if (entry == nullptr) {
        throwError(ComposedElementPasteboardError::unarchiveDrawingEntryFailed);
    }
    for (const auto& [key, value] : entry->entries) {
        if (key.asString() == nullptr) {
            throwError(ComposedElementPasteboardError::unarchiveDrawingEntryFailed);
        }
    }
    const ArchiveObject* indexType = entry->find(u"indexType");
    const auto* number = indexType != nullptr ? indexType->get<archive::Number>() : nullptr;
    const auto* integer = number != nullptr ? std::get_if<std::int64_t>(&number->value) : nullptr;
    if (integer == nullptr) {
        throwError(ComposedElementPasteboardError::nilDrawingIndexType);
    }
    const std::optional<common::RenderingIndexType> width = common::renderingIndexTypeFromRawValue(*integer);
    if (!width) {
        throwError(ComposedElementPasteboardError::drawingIndexTypeInvalid);
    }
    core_data_model::DrawingRenderingData rendering;
    rendering.indexType = *width;
    rendering.indexData = dataAt(*entry, "indexData");
    rendering.vertexData = dataAt(*entry, "vertexData");
    core_data_model::DrawingGraphicsData graphics;
    graphics.drawingVersion = drawingVersion;
    graphics.shapesData = dataAt(*entry, "shapesData");
    return { std::move(graphics), std::move(rendering) };
}

} // namespace composed_element_tools_view
