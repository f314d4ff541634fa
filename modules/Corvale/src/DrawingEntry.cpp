#include "DrawingEntry.hpp"

#include "PackageArchives.hpp"

#include <Corvale/CorvaleErrors.hpp>
#include <Graphics/DrawingElementSerializer.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/PropertyListError.hpp>

#include <cmath>
#include <cstring>

namespace corvale::drawing_entry {

namespace {

namespace archive = platform::archive;
using core_data_model::DrawingGraphicsData;
using core_data_model::DrawingRenderingData;

const QString shapesDataKey = QStringLiteral("shapesData");
const QString indexCountKey = QStringLiteral("indexCount");
const QString indexTypeKey = QStringLiteral("indexType");
const QString indexDataKey = QStringLiteral("indexData");
const QString vertexDataKey = QStringLiteral("vertexData");

void entry(archive::ObjectDictionary& dictionary, const QString& key, archive::ArchiveObject value)
{
    dictionary.entries.emplace_back(archive::ArchiveObject::string(key), std::move(value));
}

const QByteArray* bytesUnder(const archive::ObjectDictionary& dictionary, const QString& key)
{
    const archive::ArchiveObject* value = dictionary.find(key);
    return value == nullptr ? nullptr : value->get<QByteArray>();
}

[[noreturn]] void reject(const char* detail)
{
    throw CorvaleImportException(CorvaleImportError::packageRejected, std::string("drawing entry: ") + detail);
}

template <typename Index> std::uint32_t indexAt(const QByteArray& bytes, qsizetype position)
{
    Index value = 0;
    std::memcpy(&value, bytes.constData() + position * static_cast<qsizetype>(sizeof(Index)), sizeof(Index));
    return value;
}

// The geometry is drawn straight from these bytes, so it must describe whole triangles over existing vertices.
void checkGeometry(const DrawingRenderingData& rendering)
{
    const qsizetype width = rendering.indexType == common::RenderingIndexType::uint32 ? 4 : 2;
    const QByteArray indices = rendering.indexData.value_or(QByteArray());
    const QByteArray vertices = rendering.vertexData.value_or(QByteArray());
    if (indices.size() % width != 0) {
        reject("index bytes are not whole indices");
    }
    if ((indices.size() / width) % 3 != 0) {
        reject("indices are not whole triangles");
    }
    if (vertices.size() % DrawingRenderingData::bytesPerVertex != 0) {
        reject("vertex bytes are not whole vertices");
    }
    const qsizetype vertexCount = vertices.size() / DrawingRenderingData::bytesPerVertex;
    for (qsizetype i = 0; i < indices.size() / width; ++i) {
        const std::uint32_t index = width == 4 ? indexAt<std::uint32_t>(indices, i) : indexAt<std::uint16_t>(indices, i);
        if (static_cast<qsizetype>(index) >= vertexCount) {
            reject("an index past the vertices");
        }
    }
    for (qsizetype vertex = 0; vertex < vertexCount; ++vertex) {
        float position[2];
        std::memcpy(position, vertices.constData() + vertex * DrawingRenderingData::bytesPerVertex, sizeof(position));
        if (!std::isfinite(position[0]) || !std::isfinite(position[1])) {
            reject("a vertex that is not finite");
        }
    }
}

} // namespace

QByteArray archived(const DrawingGraphicsData& graphics, const DrawingRenderingData& rendering)
{
    archive::ObjectDictionary dictionary;
    if (graphics.shapesData) {
        entry(dictionary, shapesDataKey, archive::ArchiveObject::data(*graphics.shapesData));
    }
    entry(dictionary, indexCountKey, archive::ArchiveObject::integer(rendering.indexCount()));
    entry(dictionary, indexTypeKey,
        archive::ArchiveObject::integer(rendering.indexType == common::RenderingIndexType::uint32 ? 1 : 0));
    if (rendering.indexData) {
        entry(dictionary, indexDataKey, archive::ArchiveObject::data(*rendering.indexData));
    }
    if (rendering.vertexData) {
        entry(dictionary, vertexDataKey, archive::ArchiveObject::data(*rendering.vertexData));
    }
    return archive::archivedData(archive::ArchiveObject::dictionary(std::move(dictionary)));
}

std::pair<DrawingGraphicsData, DrawingRenderingData> read(const QByteArray& bytes, std::int32_t drawingVersion)
{
    namespace n = archive::class_names;
    const std::optional<archive::ObjectDictionary> dictionary
        = package_archives::stringKeyedDictionary(bytes, { n::dictionary, n::string, n::number, n::data });
    if (!dictionary) {
        throw CorvaleImportException(CorvaleImportError::unarchiveDrawingEntryFailed);
    }
    const QByteArray* shapes = bytesUnder(*dictionary, shapesDataKey);
    if (shapes == nullptr) {
        throw CorvaleImportException(CorvaleImportError::nilDrawingShapesData);
    }
    const archive::ArchiveObject* indexTypeValue = dictionary->find(indexTypeKey);
    const archive::Number* indexType = indexTypeValue ? indexTypeValue->get<archive::Number>() : nullptr;
    if (indexType == nullptr || !std::holds_alternative<std::int64_t>(indexType->value)) {
        throw CorvaleImportException(CorvaleImportError::nilDrawingIndexType);
    }
    const std::int64_t width = std::get<std::int64_t>(indexType->value);
    if (width != 0 && width != 1) {
        throw CorvaleImportException(CorvaleImportError::drawingIndexTypeUnknown);
    }
    graphics::DrawingElementSerializer::registerArchiveClasses();
    try {
        if (!graphics::DrawingElementSerializer::unarchivedElements(*shapes)) {
            reject("shapes that are no element list");
        }
    } catch (const archive::ArchiveException& error) {
        reject(error.what());
    } catch (const archive::PropertyListException& error) {
        reject(error.what());
    }

    DrawingRenderingData rendering;
    rendering.indexType = width == 1 ? common::RenderingIndexType::uint32 : common::RenderingIndexType::uint16;
    if (const QByteArray* indices = bytesUnder(*dictionary, indexDataKey)) {
        rendering.indexData = *indices;
    }
    if (const QByteArray* vertices = bytesUnder(*dictionary, vertexDataKey)) {
        rendering.vertexData = *vertices;
    }
    checkGeometry(rendering);
    return { DrawingGraphicsData { drawingVersion, *shapes, std::nullopt }, rendering };
}

} // namespace corvale::drawing_entry
