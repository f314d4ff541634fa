#include "DrawingEntry.hpp"

#include <ComposedElementToolsView/ComposedElementPasteboardError.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace composed_element_tools_view {
namespace {

namespace archive = platform::archive;
using archive::ArchiveObject;
using E = ComposedElementPasteboardError;

std::optional<E> errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ComposedElementPasteboardException& error) {
        return error.code();
    }
    return std::nullopt;
}

QByteArray entryWith(std::vector<std::pair<const char*, ArchiveObject>> values)
{
    archive::ObjectDictionary entry;
    for (auto& [key, value] : values) {
        entry.entries.emplace_back(ArchiveObject::string(QString::fromLatin1(key)), std::move(value));
    }
    return archive::archivedData(ArchiveObject::dictionary(std::move(entry)));
}

TEST(DrawingEntryTest, ShapesAndGeometryComeBackForThePastedDrawingsVersion)
{
    core_data_model::DrawingGraphicsData graphics { 7, QByteArray("shapes"), QByteArray("thumbnail") };
    core_data_model::DrawingRenderingData rendering;
    rendering.indexType = common::RenderingIndexType::uint32;
    rendering.indexData = QByteArray(12, '\1');
    rendering.vertexData = QByteArray(36, '\2');
    const auto [readGraphics, readRendering] = drawingEntryFromData(drawingEntryData(graphics, rendering), 3);
    EXPECT_EQ(readGraphics.drawingVersion, 3);
    EXPECT_EQ(readGraphics.shapesData, QByteArray("shapes"));
    EXPECT_EQ(readGraphics.thumbnailData, std::nullopt);
    EXPECT_EQ(readRendering.indexType, common::RenderingIndexType::uint32);
    EXPECT_EQ(readRendering.indexData, rendering.indexData);
    EXPECT_EQ(readRendering.vertexData, rendering.vertexData);
}

struct EntryCase {
    std::string name;
    QByteArray bytes;
    std::optional<E> error;
};

TEST(DrawingEntryTest, IndexTypesAndDamagedEntriesFailAsTheyShould)
{
    const std::vector<EntryCase> cases {
        { "16-bit", entryWith({ { "indexType", ArchiveObject::integer(0) } }), std::nullopt },
        { "32-bit", entryWith({ { "indexType", ArchiveObject::integer(1) } }), std::nullopt },
        { "type 2", entryWith({ { "indexType", ArchiveObject::integer(2) } }), E::drawingIndexTypeInvalid },
        { "type -1", entryWith({ { "indexType", ArchiveObject::integer(-1) } }), E::drawingIndexTypeInvalid },
        { "type as text", entryWith({ { "indexType", ArchiveObject::string(QStringLiteral("0")) } }),
            E::nilDrawingIndexType },
        { "type as a real", entryWith({ { "indexType", ArchiveObject::real(0.0) } }), E::nilDrawingIndexType },
        { "no type", entryWith({ { "indexCount", ArchiveObject::integer(3) } }), E::nilDrawingIndexType },
        { "a string root", archive::archivedData(ArchiveObject::string(QStringLiteral("drawing"))),
            E::unarchiveDrawingEntryFailed },
        { "no archive", QByteArray("not an archive"), E::unarchiveDrawingEntryFailed },
        { "empty", QByteArray(), E::unarchiveDrawingEntryFailed },
    };
    for (const EntryCase& c : cases) {
        EXPECT_EQ(errorOf([&] { std::ignore = drawingEntryFromData(c.bytes, 1); }), c.error) << c.name;
    }
    // Without the optional data the drawing pastes with that data empty.
    const auto [graphics, rendering] = drawingEntryFromData(entryWith({ { "indexType", ArchiveObject::integer(0) } }), 1);
    EXPECT_EQ(graphics.shapesData, std::nullopt);
    EXPECT_EQ(rendering.indexData, std::nullopt);
    EXPECT_EQ(rendering.vertexData, std::nullopt);
}

} // namespace
} // namespace composed_element_tools_view
