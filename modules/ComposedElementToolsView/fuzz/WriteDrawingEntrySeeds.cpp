// Writes drawing entries of both index widths, with and without their optional data, as fuzz seeds.
#include "DrawingEntry.hpp"

#include <platform/testing/SeedWriter.hpp>

int main(int argc, char** argv)
{
    namespace cetv = composed_element_tools_view;
    core_data_model::DrawingGraphicsData graphics { 3, QByteArray("shapes"), std::nullopt };
    core_data_model::DrawingRenderingData wide;
    wide.indexType = common::RenderingIndexType::uint32;
    wide.indexData = QByteArray(12, '\1');
    wide.vertexData = QByteArray(36, '\2');
    core_data_model::DrawingRenderingData narrow;
    narrow.indexData = QByteArray(6, '\3');
    return platform::testing::writeSeeds(argc, argv,
        {
            { "wide", cetv::drawingEntryData(graphics, wide) },
            { "narrow-no-vertices", cetv::drawingEntryData({}, narrow) },
            { "empty", cetv::drawingEntryData({}, {}) },
        });
}
