// Queries and edits of one drawing, and the commit step every edit ends with.
#include "DrawingFixtures.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/DrawingThumbnailCache.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace drawing;
using namespace drawing_test;
using Wrappers = std::vector<model::DrawingElementWrapper>;

class DrawingOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawingVersionManager::shared().reset();
        DrawingThumbnailCache::shared().needsUpdate.clear();
    }

    // Five distinguishable squares, A to E.
    static model::DrawingElementWrapper element(int n) { return square(10.0 * n, 0, 5); }
    static Wrappers elements(std::initializer_list<int> ns)
    {
        Wrappers result;
        for (const int n : ns) {
            result.push_back(element(n));
        }
        return result;
    }

    static bool marked(const model::Drawing& drawing)
    {
        return DrawingThumbnailCache::shared().needsUpdate.contains(drawing.id);
    }

    // The commit step's visible results.
    static void expectCommitted(const model::Drawing& before, const model::Drawing& after, const Wrappers& expected)
    {
        EXPECT_EQ(after.id, before.id);
        EXPECT_EQ(after.persistentStoreId, before.persistentStoreId);
        ASSERT_TRUE(after.elements);
        EXPECT_EQ(*after.elements, expected);
        EXPECT_EQ(after.bounds, bounds(expected));
        EXPECT_EQ(after.version, before.version + 1);
        EXPECT_TRUE(marked(before));
    }
};

TEST_F(DrawingOperationsTest, Moves)
{
    struct Case {
        IndexSet from;
        IndexSet to;
        std::optional<std::vector<int>> expected;
    };
    const std::vector<Case> cases {
        { { 0 }, { 2 }, std::vector { 1, 2, 0, 3 } },
        { { 0, 1 }, { 2, 3 }, std::vector { 2, 3, 0, 1 } },
        { { 0 }, { 9 }, std::vector { 1, 2, 3, 0 } }, // beyond the end: appended
        { { 3 }, { 0 }, std::vector { 3, 0, 1, 2 } },
        { { 1 }, { 1 }, std::nullopt },               // same sets
        { { 0, 1 }, { 2 }, std::nullopt },            // different counts
        { {}, {}, std::nullopt },
        { { 4 }, { 0 }, std::nullopt },               // past the last element
    };
    for (const auto& c : cases) {
        const auto frame = drawingOf(elements({ 0, 1, 2, 3 }), 3);
        const auto moved = movingElements(frame, c.from, c.to);
        ASSERT_EQ(moved.has_value(), c.expected.has_value());
        if (c.expected) {
            Wrappers expected;
            for (const int n : *c.expected) {
                expected.push_back(element(n));
            }
            expectCommitted(frame, *moved, expected);
        }
    }
    EXPECT_FALSE(movingElements(drawingOf(std::nullopt), { 0 }, { 1 }));
}

TEST_F(DrawingOperationsTest, GroupUngroupDuplicate)
{
    const auto five = drawingOf(elements({ 0, 1, 2, 3, 4 }));
    const auto grouped = groupingElements(five, { 1, 3 });
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->second, 1);
    expectCommitted(five, grouped->first,
        { element(0), model::Symbol { elements({ 1, 3 }) }, element(2), element(4) });
    EXPECT_FALSE(groupingElements(five, {}));
    EXPECT_FALSE(groupingElements(five, { 7 }));

    const auto withGroup = drawingOf(Wrappers { element(0), model::Symbol { elements({ 1, 2 }) }, element(3) });
    const auto ungrouped = ungroupingElements(withGroup, { 1 });
    ASSERT_TRUE(ungrouped);
    EXPECT_EQ(ungrouped->second, (IndexSet { 1, 2 }));
    expectCommitted(withGroup, ungrouped->first, elements({ 0, 1, 2, 3 }));
    EXPECT_FALSE(ungroupingElements(drawingOf(elements({ 0, 1 })), { 0 }));
    // A group holding only a group: nothing counts as ungrouped.
    EXPECT_FALSE(ungroupingElements(drawingOf(Wrappers { model::Symbol { { model::Symbol { elements({ 1 }) } } } }), { 0 }));

    const auto three = drawingOf(elements({ 0, 1, 2 }));
    const auto duplicated = duplicatingElements(three, { 0, 2 });
    ASSERT_TRUE(duplicated);
    EXPECT_EQ(duplicated->second, (IndexSet { 3, 4 }));
    expectCommitted(three, duplicated->first, elements({ 0, 1, 2, 0, 2 }));
    EXPECT_FALSE(duplicatingElements(three, { 5 }));
}

using Points = std::set<std::pair<float, float>>;

// The node points of a one-path shape, whatever their order (mirroring turns a path round).
Points pointsOf(const model::DrawingElementWrapper& element)
{
    Points points;
    for (const auto& node : element.shape()->paths[0].nodes) {
        points.insert({ node.point.x, node.point.y });
    }
    return points;
}

TEST_F(DrawingOperationsTest, FlipMirrorsInPlaceAndTwiceRestores)
{
    model::Shape triangle;
    triangle.paths = { graphics::testing::polygon({ { 10, 0 }, { 14, 0 }, { 10, 2 } }) };
    triangle.color = model::Color::solid(Qt::red);
    const auto frame = drawingOf(Wrappers { triangle, element(4) });
    const auto once = flippingElements(frame, { 0 }, true);
    ASSERT_TRUE(once);
    EXPECT_EQ(pointsOf((*once->elements)[0]), (Points { { 10, 0 }, { 14, 0 }, { 14, 2 } }));
    EXPECT_EQ((*once->elements)[1], element(4));
    const auto twice = flippingElements(*once, { 0 }, true);
    ASSERT_TRUE(twice);
    EXPECT_EQ(pointsOf((*twice->elements)[0]), pointsOf(triangle));
    EXPECT_EQ(twice->version, frame.version + 2);

    const auto vertical = flippingElements(frame, { 0 }, false);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(pointsOf((*vertical->elements)[0]), (Points { { 10, 0 }, { 10, 2 }, { 14, 2 } }));
    EXPECT_FALSE(flippingElements(frame, { 5 }, true));
    EXPECT_FALSE(flippingElements(drawingOf(Wrappers { model::Symbol {} }), { 0 }, true));
}

TEST_F(DrawingOperationsTest, RemovalColourAndAppend)
{
    const auto frame = drawingOf(elements({ 0, 1, 2 }), 5);
    const auto none = removingElements(frame, {});
    ASSERT_TRUE(none);
    expectCommitted(frame, *none, *frame.elements);
    DrawingVersionManager::shared().reset();
    expectCommitted(frame, *removingElements(frame, { 1, 8 }), elements({ 0, 2 }));

    const auto recoloured = settingColor(frame, model::Color::solid(Qt::blue), { 1 });
    ASSERT_TRUE(recoloured);
    EXPECT_EQ((*recoloured->elements)[1], square(10, 0, 5, Qt::blue));
    EXPECT_EQ((*recoloured->elements)[0], element(0));

    DrawingVersionManager::shared().reset();
    const auto appended = appendingElements(frame, elements({ 3, 4 }));
    ASSERT_TRUE(appended);
    expectCommitted(frame, *appended, elements({ 0, 1, 2, 3, 4 }));
    EXPECT_EQ(appended->bounds, QRectF(0, 0, 45, 5));
}

TEST_F(DrawingOperationsTest, ADrawingNotLoadedHasNoEdits)
{
    const auto unloaded = drawingOf(std::nullopt);
    EXPECT_FALSE(appendingElement(unloaded, element(0)));
    EXPECT_FALSE(appendingElements(unloaded, elements({ 0 })));
    EXPECT_FALSE(removingElements(unloaded, {}));
    EXPECT_FALSE(duplicatingElements(unloaded, { 0 }));
    EXPECT_FALSE(groupingElements(unloaded, { 0 }));
    EXPECT_FALSE(ungroupingElements(unloaded, { 0 }));
    EXPECT_FALSE(settingColor(unloaded, model::Color::clear(), {}));
    EXPECT_FALSE(subtractingShape(unloaded, square(0, 0, 1)));
    EXPECT_FALSE(marked(unloaded));
    // Queries see an empty list.
    EXPECT_TRUE(shapesAbove(unloaded, std::nullopt).empty());
    EXPECT_FALSE(node(unloaded, { 0, 0, 0 }));
    EXPECT_FALSE(topmostShapeContaining(unloaded, { 0, 0 }));
}

TEST_F(DrawingOperationsTest, EraserCommitsUnlessASubtractionThrows)
{
    const auto frame = drawingOf(Wrappers { square(0, 0, 10), square(20, 0, 4) }, 2);
    // Covers the second square entirely and misses the first.
    const auto erased = subtractingShape(frame, square(18, -2, 8));
    ASSERT_TRUE(erased);
    expectCommitted(frame, *erased, { square(0, 0, 10) });

    DrawingThumbnailCache::shared().needsUpdate.clear();
    const auto untouched = subtractingShape(frame, square(100, 100, 1));
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->version, frame.version + 2); // the second version issued for this drawing
    EXPECT_TRUE(marked(frame));

    // A crossed (bow-tie) eraser over the first square makes the region operation throw: the drawing comes back
    // as it was.
    DrawingVersionManager::shared().reset();
    DrawingThumbnailCache::shared().needsUpdate.clear();
    model::Shape bowTie = square(0, 0, 1);
    bowTie.paths = { graphics::testing::polygon({ { -5, -5 }, { 15, 15 }, { 15, -5 }, { -5, 15 } }) };
    const auto failed = subtractingShape(frame, bowTie);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->version, frame.version);
    EXPECT_EQ(*failed->elements, *frame.elements);
    EXPECT_FALSE(marked(frame));
    EXPECT_EQ(DrawingVersionManager::shared().nextVersion(frame), frame.version + 1);
}

TEST_F(DrawingOperationsTest, Queries)
{
    const auto a = square(0, 0, 10, Qt::red);
    const auto b = square(5, 5, 10, Qt::green);
    const auto c = square(20, 0, 5, Qt::blue);
    const auto frame = drawingOf(Wrappers { a, model::Symbol { { b, c } } });

    EXPECT_EQ(shapesAbove(frame, std::nullopt), (std::vector { a, b, c }));
    EXPECT_EQ(shapesAbove(frame, graphics::Address {}), (std::vector { a, b, c }));
    EXPECT_EQ(shapesAbove(frame, graphics::Address { 0 }), (std::vector { b, c }));
    EXPECT_EQ(shapesAbove(frame, graphics::Address { 1, 0 }), (std::vector { c }));
    EXPECT_TRUE(shapesAbove(frame, graphics::Address { 2 }).empty());
    EXPECT_TRUE(shapesAbove(frame, graphics::Address { -1 }).empty());
    EXPECT_TRUE(shapesAbove(drawingOf(Wrappers { a }), graphics::Address { 0 }).empty());

    EXPECT_EQ(node(frame, { 1, 1, 0, 2 }), c.paths[0].nodes[2]);
    EXPECT_FALSE(node(frame, {}));
    EXPECT_FALSE(node(frame, { 2, 0, 0 }));

    // Overlap: the later shape wins; outside it, the one below.
    const auto hit = topmostShapeContaining(frame, { 7, 7 });
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape, b);
    EXPECT_EQ(hit->address, (graphics::Address { 1, 0 }));
    const auto below = topmostShapeContaining(frame, { 2, 2 });
    ASSERT_TRUE(below);
    EXPECT_EQ(below->address, (graphics::Address { 0 }));
    EXPECT_FALSE(topmostShapeContaining(frame, { 50, 50 }));

    // A hole falls through to the shape below.
    model::Shape ring = square(0, 0, 10, Qt::black);
    ring.paths.push_back(graphics::testing::rectangle(3, 3, 4, 4, false));
    const auto holed = drawingOf(Wrappers { a, ring });
    EXPECT_EQ(topmostShapeContaining(holed, { 5, 5 })->address, (graphics::Address { 0 }));
}

TEST_F(DrawingOperationsTest, BoundsOfNothingIsTheNullRectangle)
{
    EXPECT_TRUE(core_data_model::coded::isNullRect(bounds({})));
    EXPECT_TRUE(core_data_model::coded::isNullRect(bounds({ model::Symbol {}, model::Shape {} })));
    EXPECT_EQ(bounds({ square(1, 2, 3), square(-1, 0, 1) }), QRectF(-1, 0, 5, 5));
}

} // namespace
