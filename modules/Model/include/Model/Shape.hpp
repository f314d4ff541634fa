#pragma once

#include <Model/Color.hpp>
#include <Model/Path.hpp>

#include <platform/hashing/Hasher.hpp>

#include <any>
#include <vector>

namespace model {

// One fill colour over one or more outlines filled together.
struct Shape {
    std::vector<Path> paths;
    Color color = Color::clear();
    // A cache of the shape's analysis kept by the shape services (shared by copies when they store a shared
    // object in it); never part of equality or hashing.
    std::any shapeInfo;

    friend bool operator==(const Shape& a, const Shape& b) { return a.paths == b.paths && a.color == b.color; }
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(paths, color); }
};

} // namespace model
