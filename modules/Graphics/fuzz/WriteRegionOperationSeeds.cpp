// Seeds of the region-operation fuzz target: operations of each kind on the generated shapes the oracle tests
// use (polygons, stars, blobs with looping handles, circles), in the target's byte form.
#include "RegionOperationBytes.hpp"

#include <platform/testing/SeedWriter.hpp>

#include <string>

int main(int argc, char** argv)
{
    graphics::testing::ShapeRandom random(20261214);
    platform::testing::NamedSeeds seeds;
    for (int i = 0; i < 36; ++i) {
        const auto input = graphics::testing::randomInput(random, static_cast<graphics::testing::RegionOperationKind>(i % 3));
        seeds.emplace_back("generated-" + std::to_string(i), graphics::fuzzing::ByteWriter().input(input));
    }
    return platform::testing::writeSeeds(argc, argv, seeds);
}
