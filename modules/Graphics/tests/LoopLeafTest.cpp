#include "LoopLeaf.hpp"

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using testing::rectangle;

std::shared_ptr<LoopLeaf> treeOf(const std::vector<model::Path>& loops)
{
    auto root = LoopLeaf::make(std::nullopt);
    for (const auto& loop : loops) {
        root->insert(LoopLeaf::make(loop));
    }
    return root;
}

TEST(LoopLeaf, TrivialTrees)
{
    EXPECT_TRUE(LoopLeaf::make(std::vector<model::Path> {})->children().empty());
    const auto one = LoopLeaf::make(std::vector { rectangle(0, 0, 10, 10) });
    ASSERT_EQ(one->children().size(), 1u);
    EXPECT_TRUE(one->children()[0]->children().empty());
    const auto three
        = LoopLeaf::make(std::vector { rectangle(0, 0, 10, 10), rectangle(1, 1, 2, 2), rectangle(5, 5, 2, 2) });
    const auto& holes = three->children()[0]->children();
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[0]->path, rectangle(1, 1, 2, 2));
    EXPECT_EQ(holes[1]->parent(), three->children()[0]);
}

TEST(LoopLeaf, ContainmentTest)
{
    EXPECT_TRUE(LoopLeaf::isPath(rectangle(2, 2, 2, 2), rectangle(0, 0, 10, 10)));
    EXPECT_TRUE(LoopLeaf::isPath(rectangle(2, 2, 2, 2, false), rectangle(0, 0, 10, 10, false)));
    EXPECT_FALSE(LoopLeaf::isPath(rectangle(0, 0, 10, 10), rectangle(2, 2, 2, 2)));
    EXPECT_FALSE(LoopLeaf::isPath(rectangle(0, 0, 10, 10), rectangle(0, 0, 10, 10)));
    EXPECT_FALSE(LoopLeaf::isPath(rectangle(10, 0, 2, 2), rectangle(0, 0, 10, 10))); // boxes share an edge
    model::Path open = rectangle(2, 2, 2, 2);
    open.isClosed = false;
    EXPECT_FALSE(LoopLeaf::isPath(open, rectangle(0, 0, 10, 10)));
}

TEST(LoopLeaf, InsertionNestsByContainment)
{
    const auto root = treeOf({ rectangle(0, 0, 100, 100), rectangle(10, 10, 50, 50, false), rectangle(20, 20, 5, 5),
        rectangle(70, 70, 10, 10) });
    ASSERT_EQ(root->children().size(), 1u);
    const auto outline = root->children()[0];
    ASSERT_EQ(outline->children().size(), 2u);
    const auto hole = outline->children()[0];
    ASSERT_EQ(hole->children().size(), 1u);
    const auto island = hole->children()[0];
    EXPECT_EQ(island->depth(), 2);
    EXPECT_EQ(hole->depth(), 1);
    EXPECT_EQ(outline->winding(), 1);
    EXPECT_EQ(hole->winding(), 0);
    EXPECT_EQ(island->winding(), 1);

    // Equal areas are never nested; an open path is never nested.
    const auto twins = treeOf({ rectangle(0, 0, 10, 10), rectangle(0, 0, 10, 10) });
    EXPECT_EQ(twins->children().size(), 2u);
    model::Path open = rectangle(2, 2, 2, 2);
    open.isClosed = false;
    const auto withOpen = treeOf({ rectangle(0, 0, 10, 10), open });
    EXPECT_EQ(withOpen->children().size(), 2u);

    // A larger loop inserted later takes the place of the loop it contains.
    const auto adopted = treeOf({ rectangle(2, 2, 2, 2), rectangle(0, 0, 10, 10) });
    ASSERT_EQ(adopted->children().size(), 1u);
    EXPECT_EQ(adopted->children()[0]->path, rectangle(0, 0, 10, 10));
    EXPECT_EQ(adopted->children()[0]->children().size(), 1u);

    EXPECT_THROW(root->insert(LoopLeaf::make(std::nullopt)), LoopLeafException);
}

TEST(LoopLeaf, TraversalSurvivesRemovalAndEqualityIgnoresParentIdentity)
{
    const auto root = LoopLeaf::make(
        std::vector { rectangle(0, 0, 100, 100), rectangle(1, 1, 2, 2), rectangle(5, 5, 2, 2), rectangle(9, 9, 2, 2) });
    std::vector<double> visited;
    root->traverse([&visited](LoopLeaf& leaf) {
        visited.push_back(leaf.path->nodes[0].point.x);
        if (leaf.path->nodes[0].point.x == 1) {
            leaf.removeFromParent(false);
        }
        return false;
    });
    EXPECT_EQ(visited, (std::vector<double> { 0, 1, 5, 9 }));
    EXPECT_EQ(root->children()[0]->children().size(), 2u);

    const bool stopped = root->traverse([](LoopLeaf& leaf) { return leaf.path->nodes[0].point.x == 5; });
    EXPECT_TRUE(stopped);

    const auto a = LoopLeaf::make(std::vector { rectangle(0, 0, 10, 10) });
    const auto b = LoopLeaf::make(std::vector { rectangle(0, 0, 10, 10) });
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(*a->children()[0], *b->children()[0]);
    EXPECT_FALSE(*a == *b->children()[0]);
    EXPECT_FALSE(*a == *LoopLeaf::make(std::vector { rectangle(0, 0, 10, 11) }));

    const auto leaf = a->children()[0];
    const auto promoted = LoopLeaf::make(std::vector { rectangle(0, 0, 10, 10), rectangle(1, 1, 2, 2) });
    promoted->children()[0]->removeFromParent(true);
    ASSERT_EQ(promoted->children().size(), 1u);
    EXPECT_EQ(promoted->children()[0]->path, rectangle(1, 1, 2, 2));
    EXPECT_THROW(promoted->removeFromParent(false), LoopLeafException);
}

} // namespace
} // namespace graphics
