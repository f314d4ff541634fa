#include "FakeWorkers.hpp"

#include <Worker/CompositionPlacement.hpp>
#include <Worker/LayerTimeEdits.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace {

using model::ComposedElement;
using model::Composition;

// A layer as the tests read it: name, row, start, end.
using Placement = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>;

class PlacementTest : public ::testing::Test {
protected:
    // A layer with a segmented (cuttable) motion spanning [start, end) in `row`, or a keyframe motion.
    ComposedElement layer(const std::string& name, std::int64_t start, std::int64_t end, std::int64_t row = 0,
        bool cuttable = true)
    {
        std::shared_ptr<const model::RenderingModel> motion;
        if (cuttable) {
            motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(end - start, QTransform(), QPointF());
        }
        worker_test::LayerSpec spec;
        spec.startTick = start;
        spec.duration = end - start;
        spec.layerIndex = row;
        spec.motion = motion;
        ComposedElement made = worker_test::makeLayer(spec);
        names[made.id] = name;
        return made;
    }

    std::vector<Placement> placements(const std::vector<ComposedElement>& layers)
    {
        std::vector<Placement> read;
        for (const ComposedElement& l : layers) {
            read.emplace_back(names.at(l.id), l.layerIndex, l.startTick, l.endTick());
        }
        return read;
    }
    std::vector<Placement> placements(const Composition& composition) { return placements(composition.composedElements); }

    std::map<QUuid, std::string> names;
};

TEST_F(PlacementTest, AddingGoesAboveTheHighestOverlappedRow)
{
    struct Case {
        std::int64_t start, end, expectedRow;
    };
    // Rows 0 and 3 hold layers over 0…100; row 0 also over 300…400.
    for (const Case& c : { Case { 50, 150, 4 }, Case { 100, 200, 0 }, Case { 150, 250, 0 }, Case { 350, 500, 1 },
             Case { 0, 1, 4 } }) {
        const Composition composition = worker_test::makeComposition(
            { layer("A", 0, 100, 0), layer("B", 0, 100, 3), layer("C", 300, 400, 0) });
        const auto placed = worker::addingComposedElement(composition, layer("N", c.start, c.end, 7));
        EXPECT_EQ(placed.layer.layerIndex, c.expectedRow) << c.start << "…" << c.end;
        EXPECT_EQ(placed.composition.composedElements.size(), 4U);
        EXPECT_EQ(placed.composition.id(), composition.id());
    }
}

TEST_F(PlacementTest, InsertingCutsTheNeighboursInItsRow)
{
    struct Case {
        const char* what;
        std::int64_t start;
        std::vector<Placement> expected;
    };
    const std::vector<Case> cases {
        { "left neighbour cut, new layer cut at the right one", 100,
            { { "A", 2, 0, 100 }, { "N", 2, 100, 120 }, { "B", 2, 120, 300 } } },
        { "at the left neighbour's start it goes", 0, { { "N", 2, 0, 50 }, { "B", 2, 120, 300 } } },
        { "in the gap nothing is cut", 115, { { "A", 2, 0, 110 }, { "N", 2, 115, 120 }, { "B", 2, 120, 300 } } },
        { "beyond the row's end", 400, { { "A", 2, 0, 110 }, { "B", 2, 120, 300 }, { "N", 2, 400, 450 } } },
    };
    for (const Case& c : cases) {
        names.clear();
        const Composition composition = worker_test::makeComposition(
            { layer("A", 0, 110, 2), layer("B", 120, 300, 2), layer("low", 0, 500, 1), layer("high", 0, 500, 3) });
        const auto placed = worker::insertingComposedElement(composition, layer("N", c.start, c.start + 50, 0), 2);
        std::vector<Placement> row2;
        for (const Placement& p : placements(placed.composition)) {
            if (std::get<1>(p) == 2) {
                row2.push_back(p);
            }
        }
        EXPECT_EQ(row2, c.expected) << c.what;
        EXPECT_EQ(placed.composition.composedElements.size(), 2U + c.expected.size()) << c.what;
    }
}

TEST_F(PlacementTest, InsertingLeavesANeighbourWhoseMotionCannotBeCut)
{
    const Composition composition = worker_test::makeComposition({ layer("A", 0, 110, 0, false) });
    const auto placed = worker::insertingComposedElement(composition, layer("N", 100, 150), 0);
    EXPECT_EQ(placements(placed.composition), (std::vector<Placement> { { "A", 0, 0, 110 }, { "N", 0, 100, 150 } }));
}

TEST_F(PlacementTest, MovingInItsRowCutsOnTheLeftAndPushesTheCovered)
{
    struct Case {
        const char* what;
        std::int64_t to;
        std::vector<Placement> expected;
    };
    const std::vector<Case> cases {
        { "C cut, D pushed to the running end, E stays", 100,
            { { "C", 0, 90, 100 }, { "M", 0, 100, 160 }, { "D", 0, 160, 220 }, { "E", 0, 400, 450 }, { "X", 1, 0, 50 } } },
        { "a push pushes the next", 130,
            { { "C", 0, 90, 130 }, { "M", 0, 130, 190 }, { "D", 0, 190, 250 }, { "E", 0, 400, 450 }, { "X", 1, 0, 50 } } },
        { "chain reaching E", 350,
            { { "C", 0, 90, 130 }, { "D", 0, 140, 200 }, { "M", 0, 350, 410 }, { "E", 0, 410, 460 }, { "X", 1, 0, 50 } } },
    };
    for (const Case& c : cases) {
        names.clear();
        const ComposedElement moved = layer("M", 600, 660);
        const std::vector<ComposedElement> others { layer("C", 90, 130), layer("D", 140, 200), layer("E", 400, 450) };
        std::vector<ComposedElement> all = others;
        all.push_back(moved);
        all.push_back(layer("X", 0, 50, 1));
        const Composition composition = worker_test::makeComposition(all);
        const auto placed = worker::moving(composition, moved, c.to, others);
        ASSERT_TRUE(placed.has_value()) << c.what;
        EXPECT_EQ(placements(placed->composition), c.expected) << c.what;
        EXPECT_EQ(placed->layer.startTick, c.to);
    }
}

TEST_F(PlacementTest, MovingToWhereItIsChangesNothing)
{
    const ComposedElement moved = layer("M", 100, 160);
    const std::vector<ComposedElement> others { layer("C", 0, 50), layer("D", 200, 260) };
    const Composition composition = worker_test::makeComposition({ others[0], moved, others[1] });
    EXPECT_FALSE(worker::moving(composition, moved, 100, others).has_value());
    EXPECT_FALSE(worker::moving(composition, moved, 100, 0, false).has_value());
}

TEST_F(PlacementTest, MovingToARowRenumbersTheOthers)
{
    struct Case {
        const char* what;
        std::int64_t bStart, bEnd;
        bool asNewLayer;
        std::vector<Placement> expected;
    };
    const std::vector<Case> cases {
        { "joins B's row when B does not overlap", 0, 100, false,
            { { "A", 1, 0, 100 }, { "B", 2, 0, 100 }, { "M", 2, 150, 250 } } },
        { "keeps a row of its own when B overlaps", 100, 200, false,
            { { "A", 0, 0, 100 }, { "B", 1, 100, 200 }, { "M", 2, 150, 250 } } },
        { "as a new layer, not overlapping", 0, 100, true,
            { { "A", 0, 0, 100 }, { "B", 1, 0, 100 }, { "M", 2, 150, 250 } } },
        { "as a new layer, overlapping", 100, 200, true,
            { { "A", 0, 0, 100 }, { "B", 1, 100, 200 }, { "M", 2, 150, 250 } } },
    };
    for (const Case& c : cases) {
        names.clear();
        const ComposedElement moved = layer("M", 200, 300, 2);
        const Composition composition
            = worker_test::makeComposition({ layer("A", 0, 100, 0), layer("B", c.bStart, c.bEnd, 1), moved });
        const auto placed = worker::moving(composition, moved, 150, 2, c.asNewLayer);
        ASSERT_TRUE(placed.has_value()) << c.what;
        EXPECT_EQ(placements(placed->composition), c.expected) << c.what;
    }
}

TEST_F(PlacementTest, MovingTheOnlyLayerOfARowUpClosesItsRow)
{
    const ComposedElement moved = layer("M", 0, 100, 1);
    const Composition composition = worker_test::makeComposition({ layer("R0", 0, 100, 0), moved, layer("R2", 0, 100, 2),
        layer("R3", 0, 100, 3), layer("R4", 0, 100, 4) });
    const auto placed = worker::moving(composition, moved, 0, 3, true);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placements(placed->composition),
        (std::vector<Placement> { { "R0", 0, 0, 100 }, { "R2", 1, 0, 100 }, { "R3", 2, 0, 100 }, { "M", 3, 0, 100 },
            { "R4", 4, 0, 100 } }));

    // Down: the rows between move up one.
    const auto back = worker::moving(placed->composition, placed->layer, 0, 1, true);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(placements(back->composition), placements(composition));
    EXPECT_FALSE(worker::moving(composition, layer("absent", 0, 10), 0, 1, true).has_value());
}

TEST_F(PlacementTest, CompactingRanksRows)
{
    struct Case {
        std::vector<std::int64_t> rows;
        std::optional<std::vector<std::int64_t>> expected;
    };
    const std::vector<Case> cases {
        { { -1, 0, 2 }, std::vector<std::int64_t> { 0, 1, 2 } },
        { { 0, 1, 2 }, std::nullopt },
        { { 0, 0, 1 }, std::nullopt },
        { { 1, 2 }, std::vector<std::int64_t> { 0, 1 } },
        { { 0, 3, 3, 7 }, std::vector<std::int64_t> { 0, 1, 1, 2 } },
        { {}, std::nullopt },
    };
    for (const Case& c : cases) {
        std::vector<ComposedElement> layers;
        std::int64_t start = 0;
        for (const std::int64_t row : c.rows) {
            layers.push_back(layer("L", start, start + 10, row));
            start += 20;
        }
        const auto compacted = worker::compactingLayerIndexes(worker_test::makeComposition(layers));
        ASSERT_EQ(compacted.has_value(), c.expected.has_value()) << c.rows.size();
        if (compacted) {
            std::vector<std::int64_t> rows;
            for (const ComposedElement& l : compacted->composedElements) {
                rows.push_back(l.layerIndex);
            }
            EXPECT_EQ(rows, *c.expected);
        }
    }
}

TEST_F(PlacementTest, NearestLayersByDistanceToTheirSpans)
{
    const Composition composition = worker_test::makeComposition(
        { layer("P", 0, 100, 0), layer("Q", 550, 600, 1), layer("R", 400, 450, 2) });
    struct Case {
        std::int64_t tick;
        std::vector<std::string> expected;
    };
    for (const Case& c : { Case { 500, { "Q", "R" } }, Case { 510, { "Q" } }, Case { 100, { "P" } },
             Case { 249, { "P" } }, Case { 250, { "P", "R" } }, Case { 251, { "R" } }, Case { 575, { "Q" } } }) {
        std::vector<std::string> found;
        for (const ComposedElement& l : worker::composedElementsNearestTo(composition, c.tick)) {
            found.push_back(names.at(l.id));
        }
        EXPECT_EQ(found, c.expected) << c.tick;
    }
    EXPECT_TRUE(worker::composedElementsNearestTo(worker_test::makeComposition({}), 5).empty());
}

TEST_F(PlacementTest, RemovingAndReplacing)
{
    const ComposedElement a = layer("A", 0, 100, 0);
    const ComposedElement b = layer("B", 0, 100, 1);
    const Composition composition = worker_test::makeComposition({ a, b });
    EXPECT_EQ(worker::lastLayerIndex(composition), 1);
    EXPECT_FALSE(worker::lastLayerIndex(worker_test::makeComposition({})).has_value());

    EXPECT_FALSE(worker::removingComposedElement(composition, QUuid::createUuid()).has_value());
    const auto removed = worker::removingComposedElement(composition, a.id);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(placements(*removed), (std::vector<Placement> { { "B", 1, 0, 100 } }));
    EXPECT_EQ(removed->duration, 100);

    const Composition longer = worker::replacingComposedElement(composition, worker::settingStartTick(b, 300));
    EXPECT_EQ(placements(longer), (std::vector<Placement> { { "A", 0, 0, 100 }, { "B", 1, 300, 400 } }));
    EXPECT_EQ(longer.duration, 400);

    const Composition split = worker::replacingComposedElement(
        composition, a.id, { layer("A1", 0, 40, 0), layer("A2", 40, 100, 0) });
    EXPECT_EQ(placements(split),
        (std::vector<Placement> { { "A1", 0, 0, 40 }, { "A2", 0, 40, 100 }, { "B", 1, 0, 100 } }));
    EXPECT_EQ(placements(worker::replacingComposedElement(composition, a.id, {})), placements(*removed));
}

TEST(LayerTimeEdits, TrimmingCutsOnlyStrictlyInsideASegmentedMotion)
{
    worker_test::LayerSpec spec;
    spec.startTick = 30;
    spec.trimTick = 12;
    spec.duration = 100;
    spec.motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(100, QTransform(), QPointF());
    const ComposedElement segmented = worker_test::makeLayer(spec);
    spec.motion = nullptr;
    const ComposedElement keyframed = worker_test::makeLayer(spec);

    struct Case {
        std::int64_t tick;
        std::optional<std::int64_t> duration;
    };
    for (const Case& c : { Case { 40, 40 }, Case { 1, 1 }, Case { 99, 99 }, Case { 0, std::nullopt },
             Case { 100, std::nullopt }, Case { -5, std::nullopt }, Case { 150, std::nullopt } }) {
        const auto trimmed = worker::trimming(segmented, c.tick);
        ASSERT_EQ(trimmed.has_value(), c.duration.has_value()) << c.tick;
        if (trimmed) {
            EXPECT_EQ(trimmed->duration(), *c.duration);
            EXPECT_EQ(trimmed->startTick, 30);
            EXPECT_EQ(trimmed->trimTick, 12);
            EXPECT_EQ(trimmed->id, segmented.id);
        }
        EXPECT_FALSE(worker::trimming(keyframed, c.tick).has_value()) << c.tick;
    }
    EXPECT_EQ(segmented.duration(), 100);
}

} // namespace
