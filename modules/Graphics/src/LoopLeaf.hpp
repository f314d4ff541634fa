#pragma once

#include <Graphics/KernelErrors.hpp>
#include <Model/Path.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace graphics {

// A node of the containment tree of a shape's closed loops: its children lie directly inside its loop; the root
// has no path and stands for the plane around everything. A leaf owns its children and refers to its parent
// weakly.
class LoopLeaf : public std::enable_shared_from_this<LoopLeaf> {
    struct Private { };

public:
    LoopLeaf(Private, std::optional<model::Path> path);

    static std::shared_ptr<LoopLeaf> make(std::optional<model::Path> path);
    // The tree of a plain shape: a root whose one child is the first path, holding every further path.
    static std::shared_ptr<LoopLeaf> make(const std::vector<model::Path>& paths);

    LoopLeaf(const LoopLeaf&) = delete;
    LoopLeaf& operator=(const LoopLeaf&) = delete;

    std::optional<model::Path> path;

    std::shared_ptr<LoopLeaf> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<LoopLeaf>>& children() const { return children_; }

    // Places the leaf into this leaf's subtree: into the first child containing it, at every level. Throws
    // LoopLeafException when the leaf has no path or a leaf on the way down has no parent.
    void insert(const std::shared_ptr<LoopLeaf>& leaf);
    void insertAmongChildren(const std::shared_ptr<LoopLeaf>& leaf);
    // Throws LoopLeafException without a parent.
    void removeFromParent(bool promotingChildren);
    // Pre-order over the leaves with a path; the visit returns true to stop. True when stopped. A leaf that its
    // visit removes from the tree leaves its place to the next sibling.
    bool traverse(const std::function<bool(LoopLeaf&)>& visit);

    // Sum of the directions (+1 closed with positive area, else -1) of this leaf and its ancestors with a path.
    int winding() const;
    // Ancestors with a path; children of the root have depth 0.
    int depth() const;
    // +1 for a closed path with positive signed area, -1 otherwise.
    static int direction(const model::Path& path);

    // Whether closed path `inner` lies inside closed path `outer`: overlapping boxes, a smaller absolute area and
    // the midpoint of inner's longest segment enclosed by outer.
    static bool isPath(const model::Path& inner, const model::Path& outer);

    // Same presence of a parent, equal paths and pairwise equal children.
    friend bool operator==(const LoopLeaf& a, const LoopLeaf& b);

private:
    void appendChild(const std::shared_ptr<LoopLeaf>& child);
    void removeChild(const LoopLeaf& child);

    std::weak_ptr<LoopLeaf> parent_;
    std::vector<std::shared_ptr<LoopLeaf>> children_;
};

} // namespace graphics
