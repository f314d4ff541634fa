#include "DrawingEntry.hpp"

#include <Corvale/CorvaleErrors.hpp>
#include <Graphics/DrawingElementSerializer.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace archive = platform::archive;
using corvale::CorvaleImportError;
using corvale::CorvaleImportException;

QByteArray bytesOf(const std::vector<float>& floats)
{
    return QByteArray(reinterpret_cast<const char*>(floats.data()), static_cast<qsizetype>(floats.size() * 4));
}

// Three vertices (x, y and a colour word each) and one triangle of 16-bit indices.
QByteArray vertices(float x = 1)
{
    return bytesOf({ 0, 0, 0, x, 0, 0, 0, 1, 0 });
}
QByteArray indices16(std::uint16_t last = 2)
{
    const std::uint16_t values[3] = { 0, 1, last };
    return QByteArray(reinterpret_cast<const char*>(values), sizeof(values));
}

QByteArray entryOf(const std::vector<std::pair<QString, archive::ArchiveObject>>& values)
{
    archive::ObjectDictionary dictionary;
    for (const auto& [key, value] : values) {
        dictionary.entries.emplace_back(archive::ArchiveObject::string(key), value);
    }
    return archive::archivedData(archive::ArchiveObject::dictionary(std::move(dictionary)));
}

std::optional<CorvaleImportError> errorOf(const QByteArray& bytes)
{
    try {
        static_cast<void>(corvale::drawing_entry::read(bytes, 7));
    } catch (const CorvaleImportException& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST(DrawingEntry, WrittenEntriesReadBack)
{
    core_data_model::DrawingGraphicsData graphics { 7, graphics::DrawingElementSerializer::archivedElements({}),
        QByteArray("thumbnail") };
    core_data_model::DrawingRenderingData rendering;
    rendering.indexType = common::RenderingIndexType::uint32;
    const std::uint32_t wide[3] = { 0, 2, 1 };
    rendering.indexData = QByteArray(reinterpret_cast<const char*>(wide), sizeof(wide));
    rendering.vertexData = vertices();
    const auto [readGraphics, readRendering] = corvale::drawing_entry::read(
        corvale::drawing_entry::archived(graphics, rendering), 7);
    EXPECT_EQ(readGraphics.shapesData, graphics.shapesData);
    EXPECT_EQ(readGraphics.drawingVersion, 7);
    EXPECT_FALSE(readGraphics.thumbnailData) << "thumbnails do not travel";
    EXPECT_EQ(readRendering.indexType, common::RenderingIndexType::uint32);
    EXPECT_EQ(readRendering.indexData, rendering.indexData);
    EXPECT_EQ(readRendering.vertexData, rendering.vertexData);

    const auto [bare, bareRendering]
        = corvale::drawing_entry::read(corvale::drawing_entry::archived(graphics, {}), 7);
    EXPECT_FALSE(bareRendering.indexData);
    EXPECT_FALSE(bareRendering.vertexData) << "no index and vertex data stays none";
}

TEST(DrawingEntry, EntriesThatDoNotAddUpAreRefused)
{
    const archive::ArchiveObject shapes
        = archive::ArchiveObject::data(graphics::DrawingElementSerializer::archivedElements({}));
    const auto with = [&](archive::ArchiveObject indexType, QByteArray indices, QByteArray vertexBytes) {
        return entryOf({ { "shapesData", shapes }, { "indexType", std::move(indexType) },
            { "indexData", archive::ArchiveObject::data(std::move(indices)) },
            { "vertexData", archive::ArchiveObject::data(std::move(vertexBytes)) } });
    };
    const auto integer = [](std::int64_t value) { return archive::ArchiveObject::integer(value); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        QByteArray entry;
        std::optional<CorvaleImportError> error;
    } cases[] {
        { "indexType 0", with(integer(0), indices16(), vertices()), std::nullopt },
        { "indexType 1", with(integer(1), QByteArray(12, '\0'), vertices()), std::nullopt },
        { "indexType 2", with(integer(2), indices16(), vertices()), CorvaleImportError::drawingIndexTypeUnknown },
        { "indexType -1", with(integer(-1), indices16(), vertices()), CorvaleImportError::drawingIndexTypeUnknown },
        { "indexType \"1\"", with(archive::ArchiveObject::string("1"), indices16(), vertices()),
            CorvaleImportError::nilDrawingIndexType },
        { "indexType 1.0", with(archive::ArchiveObject::real(1), indices16(), vertices()),
            CorvaleImportError::nilDrawingIndexType },
        { "no shapes", entryOf({ { "indexType", integer(0) } }), CorvaleImportError::nilDrawingShapesData },
        { "shapes that are no element list", entryOf({ { "shapesData", archive::ArchiveObject::data("junk") },
                                                   { "indexType", integer(0) } }),
            CorvaleImportError::packageRejected },
        { "an index past the vertices", with(integer(0), indices16(3), vertices()), CorvaleImportError::packageRejected },
        { "ragged indices", with(integer(0), indices16() + "x", vertices()), CorvaleImportError::packageRejected },
        { "a partial triangle", with(integer(0), indices16().left(4), vertices()), CorvaleImportError::packageRejected },
        { "ragged vertices", with(integer(0), indices16(), vertices() + "x"), CorvaleImportError::packageRejected },
        { "a NaN coordinate", with(integer(0), indices16(), vertices(nan)), CorvaleImportError::packageRejected },
        { "an infinite coordinate", with(integer(0), indices16(), vertices(INFINITY)),
            CorvaleImportError::packageRejected },
        { "not a dictionary", archive::archivedData(archive::ArchiveObject::string("x")),
            CorvaleImportError::unarchiveDrawingEntryFailed },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(errorOf(test.entry), test.error);
    }
}

TEST(CorvaleErrors, CodesArePositionsWithPackageRejectedLast)
{
    EXPECT_EQ(static_cast<int>(corvale::CorvaleExportError::unimplementedMediaType), 17);
    EXPECT_EQ(static_cast<int>(corvale::CloudKitExportError::unimplementedMediaType), 16);
    EXPECT_EQ(static_cast<int>(corvale::CloudKitExportError::nilResourceURL), 9);
    EXPECT_EQ(static_cast<int>(CorvaleImportError::createArchiveFailed), 1);
    EXPECT_EQ(static_cast<int>(CorvaleImportError::nilLegacyCompositorDocument), 25);
    EXPECT_EQ(static_cast<int>(CorvaleImportError::unknownElementDocument), 34);
    EXPECT_EQ(static_cast<int>(CorvaleImportError::packageRejected), 35);
    EXPECT_EQ(corvale::describe(CorvaleImportError::packageRejected), "CorvaleImportError.packageRejected");
}

} // namespace
