#pragma once

#include "TestArchives.hpp"

#include <FennicModel/FennicCanvasClip.hpp>

#include <QByteArray>

#include <vector>

namespace fennic_model::testing {

// Writes a read graph back as a document's root array: every clip reachable from the main clip through its
// placements, each once, the main clip last; the fuzz targets compare a graph written once and twice.
[[nodiscard]] std::vector<Fixture> documentFixtures(const FennicCanvasClip& main);
// Packed path records of a path's elements.
[[nodiscard]] QByteArray pathRecordsOf(const platform::geometry::Path& path);

} // namespace fennic_model::testing
