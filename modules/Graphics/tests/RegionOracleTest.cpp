#include <Graphics/PathOperations.hpp>

#include "RandomShapes.hpp"
#include "RegionOperationBytes.hpp"
#include "RasterOracle.hpp"
#include "RegionOperationRuns.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace graphics {
namespace {

using testing::RegionOperationInput;
using testing::RegionOperationKind;
using testing::ShapeRandom;
using testing::randomInput;

const char* nameOf(RegionOperationKind kind)
{
    switch (kind) {
    case RegionOperationKind::erase:
        return "erase";
    case RegionOperationKind::fillInside:
        return "fill inside";
    case RegionOperationKind::fillRemovingInside:
        break;
    }
    return "fill removing inside";
}

// Within this many pixels (one unit) of an edge the oracle does not insist.
constexpr int edgeTolerance = 2;

std::string describe(const RegionOperationInput& input)
{
    std::ostringstream text;
    text << nameOf(input.kind) << " of " << debugText(input.shape.paths.front()).toStdString() << " with "
         << debugText(input.other.paths.front()).toStdString();
    return text.str();
}

// Pixels where the operation's result and the rasterised shapes disagree beyond the edge tolerance. The eraser
// keeps all of the shape outside the eraser. The fill tool keeps one piece: it must lie within the kept area and
// hold all of the kept area around the point that is joined to it by more than a hair (pieces may touch at a
// crossing, where pixels run together).
int disagreeingPixels(const RegionOperationInput& input, const std::vector<model::Shape>& pieces)
{
    namespace raster = testing::raster;
    const QImage kept = raster::masked(raster::filled(input.shape.paths), raster::filled(input.other.paths),
        input.kind == RegionOperationKind::fillInside);
    const QImage result = raster::filled(pieces);
    if (input.kind == RegionOperationKind::erase) {
        return raster::mismatchesAwayFromEdges(kept, result, edgeTolerance);
    }
    const QImage core = raster::component(raster::eroded(kept, edgeTolerance),
        static_cast<int>(input.point.x * raster::pixelsPerUnit),
        static_cast<int>(input.point.y * raster::pixelsPerUnit));
    return raster::pixelsOutside(raster::eroded(result, edgeTolerance), kept) + raster::pixelsOutside(core, result);
}

TEST(RegionOracle, OperationsOnGeneratedShapesAgreeWithRasterisedPaths)
{
    // Every input the generator makes for this seed, each kind in turn.
    ShapeRandom random(7);
    for (int i = 0; i < 240; ++i) {
        const RegionOperationInput input = randomInput(random, static_cast<RegionOperationKind>(i % 3));
        const auto outcome = testing::run(input);
        if (outcome.refusal) {
            ADD_FAILURE() << describe(input) << " refused: " << *outcome.refusal;
            continue;
        }
        EXPECT_EQ(disagreeingPixels(input, outcome.pieces), 0) << "operation " << i << ", " << describe(input);
    }
}

model::Path closedPath(std::vector<model::Node> nodes)
{
    model::Path path;
    path.isClosed = true;
    path.nodes = std::move(nodes);
    return path;
}

model::Node corner(double x, double y)
{
    return makeNode({ x, y }, std::nullopt, std::nullopt);
}

model::Node smooth(double x, double y, Point in, Point out)
{
    return makeNode({ x, y }, in, out);
}

model::Shape drawn(model::Path path)
{
    return makeShape({ std::move(path) }, testing::red(), model::ShapeType::unknown);
}

// A self-crossing star, and an eraser of a lens and an outline that runs along four of the star's edges through
// all five of its points before its curves cross them.
model::Shape starAlongTheEraser()
{
    return drawn(closedPath({ corner(40.4115358, 68.3025864), corner(9.14030671, 17.1494621),
        corner(64.504921, 40.1533532), corner(6.19226368, 54.0860609), corner(45.179675, 8.53788052) }));
}

model::Shape eraserAlongTheStar()
{
    return makeShape(
        { closedPath({ corner(17.9624628, 6.95033188),
              smooth(79.3385214, 108.59556, { -6.87434195, 83.2826734 }, { -9.52208743, 87.1865415 }) }),
            closedPath(
                { corner(-9.63012131, 93.4616617), corner(-9.81689174, 21.668574), corner(-9.87548638, 22.0585946),
                    corner(-9.86816205, 68.2842756), corner(40.4115358, 68.3025864), corner(9.14030671, 17.1494621),
                    corner(64.504921, 40.1533532), corner(6.19226368, 54.0860609), corner(45.179675, 8.53788052),
                    smooth(33.8635843, -9.42320897, { 6.95033188, 57.8489357 }, { 60.7768368, -9.99816892 }),
                    smooth(-6.87434195, 83.2826734, { -7.27718013, 29.7509728 }, { 70.1574731, 85.091783 }),
                    smooth(75.962005, -9.81689174, { 57.4973678, -9.87548638 }, { 22.0585946, 58.9274434 }) }) },
        testing::red(), model::ShapeType::unknown);
}

// Inputs that the operations once refused or answered wrongly, each kept with what went wrong.
TEST(RegionOracle, InputsOnceRefusedOrAnsweredWronglyAgreeWithRasterisedPaths)
{
    const RegionOperationInput inputs[] = {
        // A star crossing a curved outline at a shallow angle: the solver gave the crossing as three hits a
        // hair apart, two of them touches, and the walk found runs that did not alternate.
        { RegionOperationKind::erase,
            drawn(closedPath({ corner(102.878609, 24.3269348), corner(37.9328041, 62.021183),
                corner(68.3189392, -6.64828968), corner(84.0989456, 66.7669983), corner(28.1802254, 16.648037) })),
            drawn(closedPath({ smooth(84.5466385, 30.5142632, { 80.9885559, 16.1574993 }, { 88.1047211, 44.8710289 }),
                smooth(67.5974579, 56.3375664, { 102.738235, 70.5798264 }, { 32.4566803, 42.0953026 }),
                smooth(52.4594498, 48.338459, { 55.5733261, 78.7513962 }, { 49.3455696, 17.9255219 }),
                smooth(21.879427, 43.5156631, { 13.5306273, 45.7315788 }, { 30.2282257, 41.2997513 }),
                smooth(48.0443687, -1.57491207, { 42.2416344, -9.70253277 }, { 53.8471031, 6.55270863 }),
                smooth(79.2927475, 11.4881639, { 62.4637909, 28.3293724 }, { 96.1217041, -5.35304403 }) })),
            {} },
        // Two blobs that cross and then touch: beside the real crossing the solver found a stray hit 0.026
        // along, a touch as seen from both outlines.
        { RegionOperationKind::fillInside,
            drawn(closedPath({ smooth(62.2733231, 23.5847893, { 67.1698685, 19.4172821 }, { 57.3767815, 27.7522945 }),
                smooth(28.2787628, 43.614254, { 43.9354477, 49.3912086 }, { 12.6220779, 37.8372993 }),
                smooth(11.2444067, 13.0694103, { 16.0576954, 42.8732681 }, { 6.43111801, -16.7344456 }) })),
            drawn(closedPath({ smooth(82.1457901, 33.8606186, { 82.8030701, 26.0796642 }, { 81.4885178, 41.641571 }),
                smooth(50.4182816, 47.2794685, { 54.0690689, 56.8580132 }, { 46.767498, 37.7009201 }),
                smooth(32.7005157, 28.3593235, { 39.5401611, 43.1828156 }, { 25.8608685, 13.5358324 }),
                smooth(42.7512703, 10.3583498, { 20.9615898, -10.7431784 }, { 64.540947, 31.459877 }) })),
            { 48.6535, 36.2623 } },
        // A loop of the shape touches the other outline at (110, 110), its first node, and lies inside it: tested
        // at that node, which is on the outline, the loop counted as outside and the kept piece was lost.
        { RegionOperationKind::fillInside,
            drawn(closedPath({ corner(42.8450432, 26.2371254),
                smooth(64.2192688, 48.5946426, { 62.1355019, 73.9075317 }, { 31.7962914, 21.9761963 }),
                corner(110, 110) })),
            drawn(closedPath({ corner(-10, -10), smooth(110, 110, { 110, 110 }, { 110, -9.63195229 }) })),
            { 80, 75 } },
        // The two outlines share the corner (-10, -10), where the eraser's node is repeated: beside a segment of
        // a single point the crossing test saw no crossing there, so the crossing elsewhere had no partner, was
        // taken for a touch, and the eraser's area inside the shape was kept.
        { RegionOperationKind::erase,
            drawn(closedPath({ corner(71.6040268, -10), corner(-10, -10), corner(18.3323421, 38.0695801) })),
            drawn(closedPath({ corner(34.4238968, -9.33714771), corner(-6.24811172, 46.9521637),
                corner(18.6088352, 64.5323868), corner(-10, -10), corner(-10, -10) })),
            {} },
        // The star erased along its own edges: a loop went out from the tip (9.1, 17.1) along the star's edges and
        // straight back along the eraser's copies of them, and passed for a piece that filled the tip (seen on the
        // grid, too thin for the pixels).
        { RegionOperationKind::erase, starAlongTheEraser(), eraserAlongTheStar(), {} },
        // The eraser leaves the shape's largest loop across its side and comes back at the corner (-10, -10), from
        // where both run on along the bottom edge to (73.6, -10). Without a crossing marked where the edges part,
        // the one crossing left looked like a touch and was removed, and the input was refused.
        { RegionOperationKind::erase,
            drawn(closedPath({ corner(97.9533081, -10), corner(-10, -10),
                smooth(-9.5220871, 26.9897003, { 110, 110 }, { 110, 110 }) })),
            drawn(closedPath({ corner(29.174181, 56.8528252), corner(73.5834274, -10), corner(-10, -10) })), {} },
    };
    for (const auto& input : inputs) {
        const auto outcome = testing::run(input);
        ASSERT_FALSE(outcome.refusal) << describe(input) << ": " << *outcome.refusal;
        EXPECT_FALSE(outcome.pieces.empty()) << describe(input);
        EXPECT_EQ(disagreeingPixels(input, outcome.pieces), 0) << describe(input);
        EXPECT_EQ(testing::wrongPoints(input, outcome), 0) << describe(input);
    }
}

// Inputs the fuzz target found, in its byte form: each result must fill what the shapes say and be made of closed
// outlines, or, where the geometry cannot be made consistent, the input must be refused.
TEST(RegionOracle, FuzzFindingsFillWhatTheShapesSay)
{
    const struct {
        const char* name;
        const char* base64;
        // The error the input is refused with; none for an input that must be answered.
        const char* refusal = nullptr;
    } findings[] = {
        // The shape's edge from (110, 110) to (-10, -10) runs along the eraser's closing edge. One loop of the
        // self-crossing shape leaves that edge for a corner outside the eraser and comes back to it; the eraser
        // crosses it nowhere, and the loop was taken whole, its corner lost with the rest of it.
        { "eraser closing along the shape's diagonal edge",
            "AAABBnC8TU4Ap/U5egDVHcSEADBbWBYAnlV9AG+Z47MAWSpEN/////8AAAAAAAAASy3/////////////AMkOuA4AKnKcGx4AVRVV" },
        // The eraser crosses into the shape, runs along its bottom edge from the corner (-10, -10) and leaves the
        // edge inside a sliver of the shape to cross out again. The shape's run between those two crossings lies
        // outside the eraser but for the shared edge, where it was measured: both crossings passed for touches and
        // the shape came back untouched.
        { "eraser running along the bottom edge between its two crossings",
            "AAABA64WAAAAAAAAAK48cWaMgICBAZ8igIF53oCBasRexQFqxHFmasSBAAEGTCOMgD0IAXkBAAEDgM5m7QFjf4x/Rp+eHsYIZp/glw==" },
        // The eraser covers whole loops of the shape without crossing them (sharing an edge or a corner with them,
        // or lying along part of their outline): the loops inside it were left out, but with no loop traced and none
        // of the eraser's used, the result passed for unchanged and the shape came back whole.
        { "eraser along one loop of a self-crossing shape, the other loop kept",
            "AAABAsbFXgBfuJ9gAAAAAABYQ1ZEAIlFjQCJRY1WRACJRY0HeVUAX7ifYAAAAAAAWENWRACJRY0AiUWNVkQAiUWNB3lVMlU=" },
        { "eraser whose diagonal runs along the shape's closing edge",
            "AAABBjIyMjIyMjIyMjIyMjIyMjIyMlR/SN0AvUxR2gBa+gBHztMrALPhaSAAFX5VFVXs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7A==" },
        { "eraser over the loops of a shape of repeated nodes",
            "AAUoAVhDaxqp9+MnSHC4AAABBlR/SN0AvVHaAP///6Ojo6Ojo6Ojo6Oj////g0OPEABOMTBfX2N4eGFiaXYxMjBfX3NpX2NsYXNzX3R5cGVfaW50tHZp9wBHAAAAAAAAAAATAAABztO3ALPhaSAAFUxR2gBa+nc5AKNYKuQAg0OPEAB0tCbkAK8Efm4AAAECtCbkAK8Efm4AACkBW2dYETlJswECn592" },
        // The eraser enters the shape through one of the shape's nodes and runs on along its bottom edge, and its
        // other loops cross the shape elsewhere. With crossings elsewhere, the ends of the shared edge were not
        // marked; the crossing at the node then looked like a touch and was removed, and the shape's corner outside
        // the eraser was lost with the run around it.
        { "eraser entering the shape at a node and running on along its bottom edge",
            "AAABA64WAAAAAAAAAK48cWYQAICBYJ8igIF53oCBasRexQMAAABQasSBAAEGTCOMgD0IAXkBAAEDgM5m7QEBAAAOY3+Mf0afnh7GCG6f4Jc=" },
        { "eraser running along the bottom edge from the shared corner, crossing the shape elsewhere",
            "AAABA+ZMAAAAAAAAAOZNAQEDAAEFTunh////////////////////////////////////////////6rdnnO/YQAHFdNhAdGqh4thAdGrYQFOSjp5TdDlleGNlcHSyTwAAs5UzBAAAAAAAAAAAAAAAAAAuAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAkAAAAAAAAAAAAAaW8BAAFuFVUVVQADgM5m7QFjf0afngA=" },
        // A tip of the star lies inside the eraser and shares two edges with it, the copies a hair apart as each
        // shape rounded its own: tested there, the untouched tip counted as outside the eraser and was kept.
        { "star tip inside the eraser, sharing two of its edges",
            "AAABBGuLpwsAKNU56wCe8Wr+ACKLiLcCAAEEoMUAuDmjVAC/CXpZqmIAjseA+ABJxUvJAAABAklRr/YALsmpxgCcV0oLAFPGTQ8BBGuLpwsAKNU46wCe8Wr+ACKLiLcAdbcnjABdkwE7pyQpkL6W/QABBqvHAAEFz1TNqwDK3LdiAL6W/QABBqvHAAEFz1TNqwDK3LdiZEOP/gBERGSTCwCr5aXaABVVFVU=" },
        // The shape folds back on itself in spikes at a repeated corner: the kernel's containment test counts points
        // beside the spikes, inside the eraser, as filled, where Qt's winding fill does not. The eraser misses the
        // shape, which comes back whole.
        { "shape of spikes folding back at a repeated corner, beside the eraser",
            "AAABBKFq//////////////////////////////////////8Aydvzqe1Vf4nfAAED//////////////////////8Aydvzqe1Vf4nfAAED6iOO4wHq////////AgAgCmBV" },
        // The same shape by a larger eraser: tested at a point the kernel counts as filled, the eraser's loop passed
        // for one inside the shape, many times its area, and became a hole, filling the eraser outside the shape.
        { "shape of spikes folding back at a repeated corner, its sliver beside a larger eraser",
            "AAABBKFq//////////////////////////////////////8Aydvzqe1Vf4nfAAED//////////////////////8Aydvzqe1Vf4nfAAED6iOOegHq////////CgAgCmA/Pz8/Pz8/Pz8/Pz8/Pz9V" },
        // Three passes of the outlines through one point or along one line, or outlines that meet only tangentially
        // at a corner of repeated nodes: crossings go unmarked or pass for touches, and runs reach to both sides of
        // the other outline, where no winding is right. These were answered wrongly; they are refused.
        { "eraser along the diagonal edge and on along a tiny loop that starts at its end",
            "AAABBjIyMjIyMjIyMjIyMjIyMjIyMlR/SN0AvUxR////////////////////////////////////////////////////////////////////////////////////////////////2gBa+gBHztMrQLPhaQB+FRVVVSDs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs////////////////////////7Ozs",
            "ValidationError.singleIntersection" },
        { "open eraser whose closing edge crosses its outline, meeting the shape tangentially at a repeated corner",
            "AP8EAAEGcLxNTgCn9TnDANUdxIQAMFtYFgCeVX0AbzvjswBZKkQ3////I/////////////////////////////////////8AAAAAAAAAPP////////////////////////////////////////////9A////AMkOuA4AKnKcGwAVVRVV",
            "ValidationError.windingsDoNotAlternate" },
        { "eraser passing twice through the shape's corner and running on along its bottom edge",
            "AAABA+ZMAAAAAAAAAOZNAQEDAAEFTunh/64A////////////////////////////////////////6rdnnO/YQAHFdNhAdGqh4thAdGrYQFOSjp5TdDlleGNlcHSyTwAAs5UxBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAP9pb24VVRVVAAAAAAAAAAAAAAAAAAABZbgoBVVV",
            "ValidationError.windingsDoNotAlternate" },
        { "shape running three times along the eraser's diagonal edge",
            "AAD/+Y9DsrkAp/U5wwDVHcSEADBbWBYAnlV9AG+Z47MAWSpEN/////////////////////////////////////////8AAAAAAAAAPP////8/////////////////////////////////////////////9/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f3AMkOuA4AKnKcGwAVVRVV",
            "ValidationError.windingsDoNotAlternate" },
        // The eraser's spikes double back through its repeated nodes, and its own loops are left with a lobe wound
        // against the rest of the loop: walked as it is wound, the lobe turned the result inside out there.
        { "eraser with a lobe wound against its loop, its spikes doubling back along the diagonal",
            "AAABBgDn4UFJZE6UygC0MRrTAKGsqx0Ac8EhFADZA4mFAFB3V1sAAAEEm8ts1wHp2XWNTbxkIm4BoPQBrfmL8y4JtfU7Hpe/AWWMfqQQsbDbPFZUCQEz0WOoRNpEa3bs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7OzsOOzs7Ozs7Ozs7Ozs7Ozs7Ozs7OzsAQAAAOzs7Ozs7Ozs7Ow+NrkBhVQAAGcogDIVVRVV",
            "ValidationError.windingsDoNotMatch" },
        { "open eraser of repeated corners with a lobe wound against its loop at the bottom edge",
            "AAABA+ZMAAAAAAAAAOZNAQEDAAH//07hKAX//////////////////////ycAALOVMAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGlvbhVVFVUAAAAwAAAAAAAAAAAAAAFluCgFVVU=",
            "ValidationError.windingsDoNotMatch" },
    };
    for (const auto& finding : findings) {
        SCOPED_TRACE(finding.name);
        const QByteArray bytes = QByteArray::fromBase64(finding.base64);
        fuzzing::ByteReader reader(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size()));
        const RegionOperationInput input = fuzzing::readInput(reader);
        const auto outcome = testing::run(input);
        if (finding.refusal) {
            EXPECT_EQ(outcome.refusal.value_or("a result"), finding.refusal) << describe(input);
            continue;
        }
        if (outcome.refusal) {
            ADD_FAILURE() << describe(input) << ": " << *outcome.refusal;
            continue;
        }
        for (const auto& piece : outcome.pieces) {
            for (const auto& path : piece.paths) {
                EXPECT_TRUE(path.isClosed);
            }
        }
        EXPECT_EQ(testing::wrongPoints(input, outcome), 0) << describe(input);
        EXPECT_EQ(disagreeingPixels(input, outcome.pieces), 0) << describe(input);
    }
}

// Where the eraser runs along the shape's edges, the result's outlines must not run along each other: a notch that
// one of its curves cuts at such an edge came out as a hole of two nodes lying on the outline of its piece.
TEST(RegionOracle, ErasingAlongTheShapesOwnEdgesLeavesNoHoleOnAnOutline)
{
    const auto pieces = subtracting(starAlongTheEraser(), eraserAlongTheStar());
    std::vector<std::size_t> nodesPerPath;
    for (const auto& piece : pieces) {
        for (const auto& path : piece.paths) {
            nodesPerPath.push_back(path.nodes.size());
        }
    }
    // Two tips, and the body with the star's centre as its hole.
    EXPECT_EQ(pieces.size(), 3U);
    EXPECT_EQ(nodesPerPath.size(), 4U);
    EXPECT_EQ(std::count(nodesPerPath.begin(), nodesPerPath.end(), 2U), 0);
}

// Inputs whose geometry the operations cannot make consistent: they must refuse them, never hand back a result
// that fills the wrong side of an outline.
TEST(RegionOracle, InputsThatCannotBeMadeConsistentAreRefused)
{
    // The eraser's outline runs from (110, 110) down the diagonal to (14, 14), around near-degenerate nodes and
    // back up the diagonal from (-10, -10): its loops pass twice through each point where the diagonal crosses
    // the shape. The second pass got no crossing there; its loop passed for untouched and became a hole reaching
    // far outside the shape.
    const model::Shape shape = drawn(closedPath({ corner(11.0830851, 72.8436737), corner(17.6292057, 75.5500107),
        corner(46.413826, 43.3046455), smooth(70.6884842, 14, { 110, 110 }, { 110, 110 }) }));
    const model::Shape eraser = drawn(closedPath({ smooth(110, 110, { 110, 110 }, { 110, 110 }),
        smooth(110, 110, { 109.626457, 14 }, { 14, 14 }), smooth(14, 14, { 14, 14 }, { 14, 14 }),
        smooth(14, 14, { 14, 14.0073242 }, { 27.9693298, -9.99816895 }), corner(-6.88349724, 12.454566),
        smooth(32.6569023, 70.5786209, { 95.4703598, 37.4250412 }, { 86.9393463, -9.99816895 }),
        corner(29.8828106, 29.8443584), corner(-10, -10) }));
    struct Case {
        RegionOperationInput input;
        const char* refusal;
    };
    const Case cases[] = {
        { { RegionOperationKind::erase, shape, eraser, {} }, "ValidationError.windingsDoNotAlternate" },
        { { RegionOperationKind::fillInside, shape, eraser, { 40, 60 } }, "ValidationError.windingsDoNotAlternate" },
        { { RegionOperationKind::fillRemovingInside, shape, eraser, { 30, 70 } },
            "ValidationError.windingsDoNotAlternate" },
    };
    for (const auto& c : cases) {
        const auto outcome = testing::run(c.input);
        EXPECT_EQ(outcome.refusal.value_or("a result"), c.refusal) << describe(c.input);
    }
}

// The randomised check of the eraser and the fill tool: 1,200 operations on generated shapes, each result
// sampled on a grid against the shapes' own filled areas.
TEST(RegionOracle, RandomisedOperationsFillExactlyWhatTheShapesSay)
{
    constexpr int operations = 1200;
    ShapeRandom random(20261214);
    std::map<std::string, int> refusals;
    int wrong = 0;
    for (int i = 0; i < operations; ++i) {
        const RegionOperationInput input = randomInput(random, static_cast<RegionOperationKind>(i % 3));
        const auto outcome = testing::run(input);
        if (outcome.refusal) {
            ++refusals[*outcome.refusal];
            continue;
        }
        const int wrongPoints = testing::wrongPoints(input, outcome);
        if (wrongPoints > 0) {
            ++wrong;
            ADD_FAILURE() << "operation " << i << ", " << describe(input) << ": " << wrongPoints << " points wrong";
        }
    }
    int refused = 0;
    for (const auto& [message, count] : refusals) {
        refused += count;
        ADD_FAILURE() << count << " refused with " << message;
    }
    RecordProperty("refused", refused);
    RecordProperty("wrong", wrong);
}

} // namespace
} // namespace graphics
