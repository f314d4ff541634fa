#pragma once

#include <Graphics/Chain.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Model/Path.hpp>
#include <Model/ShapeType.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace graphics {

class LoopLeaf;

using ChainList = std::vector<std::shared_ptr<Chain>>;

// The analysis of a shape's paths into simple, oriented, nested loops: outlines with positive signed area, holes
// with zero or negative area, in a containment tree. Made once per shape value and shared by its copies; the
// analysis runs on first use and its result, success or failure, is kept.
class ShapeInfo {
    struct Private { };

public:
    struct Analysis {
        model::ShapeType type = model::ShapeType::unknown;
        ChainList normalizedChains;
        std::shared_ptr<LoopLeaf> root;
    };

    ShapeInfo(Private, std::vector<model::Path> paths, model::ShapeType type);
    // `type` is `unknown` (analyse on first use) or `normal` (the paths are taken as outline and holes).
    static std::shared_ptr<ShapeInfo> make(std::vector<model::Path> paths, model::ShapeType type);

    ShapeInfo(const ShapeInfo&) = delete;
    ShapeInfo& operator=(const ShapeInfo&) = delete;

    const std::vector<model::Path>& paths() const { return paths_; }
    // `unknown` only when the analysis failed.
    model::ShapeType type();
    // New closed chains over copies of the stored segments, so that callers may split and relink them freely.
    // Segments that are a single point (repeated nodes) are left out; a chain of nothing else gives no chain.
    ChainList normalizedChains();
    std::shared_ptr<LoopLeaf> root();
    // Whether the point lies in the filled area: the innermost normalized loop around it decides. Reads chains
    // kept for queries only, so repeated tests copy nothing.
    bool containsPoint(const Point& point);
    // Whether the analysis ran and failed.
    bool hasFailed() const { return failed_; }

    // Runs the analysis (again) and stores its result; the chains handed back are the caller's own copies. Never
    // throws: a failure gives type `unknown`, no chains and a bare root.
    Analysis analyze();

private:
    Analysis run() const;
    // Runs the analysis and keeps its result, success or failure.
    void store();
    bool isAnalysed() const { return static_cast<bool>(analysis_.root); }
    void analyseIfNeeded();

    std::vector<model::Path> paths_;
    Analysis analysis_;
    bool failed_ = false;
    std::optional<ChainList> queryChains_;
};

} // namespace graphics
