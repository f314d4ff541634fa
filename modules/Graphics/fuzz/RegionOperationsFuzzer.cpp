// Feeds shapes made from arbitrary bytes to the eraser and to both fill operations. Refusals with the kernel's
// own errors are expected; crashes, hangs, leaks and other exceptions are not, nor results that are not closed
// outlines of finite points, nor results that fill other points than the shapes' own filled areas say.
#include "RegionOperationBytes.hpp"

#include <platform/testing/FuzzRoundTrip.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool isFinite(const model::FloatPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isWellFormed(const model::Shape& piece)
{
    for (const auto& path : piece.paths) {
        if (!path.isClosed || path.nodes.empty()) {
            return false;
        }
        for (const auto& node : path.nodes) {
            if (!isFinite(node.point) || (node.inHandle && !isFinite(*node.inHandle))
                || (node.outHandle && !isFinite(*node.outHandle))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    graphics::fuzzing::ByteReader reader(data, size);
    const graphics::testing::RegionOperationInput input = graphics::fuzzing::readInput(reader);
    const auto outcome = graphics::testing::run(input);
    if (outcome.refusal) {
        return 0;
    }
    for (const auto& piece : outcome.pieces) {
        // The eraser hands back a shape it misses as it was, open outlines and all.
        if (!(piece == input.shape) && !isWellFormed(piece)) {
            platform::testing::fuzzFinding("a piece of the result is not a closed outline of finite points");
        }
    }
    if (const int wrong = graphics::testing::wrongPoints(input, outcome); wrong > 0) {
        platform::testing::fuzzFinding(std::to_string(wrong) + " points filled otherwise than the shapes say");
    }
    return 0;
}
