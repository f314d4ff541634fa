#pragma once

#include <platform/hashing/Hasher.hpp>

#include <vector>

namespace model {

class DrawingElementWrapper;

// A group of drawing elements (shapes and nested symbols) in painting order. Code that copies, compares or
// hashes a symbol includes <Model/DrawingElementWrapper.hpp>.
struct Symbol {
    std::vector<DrawingElementWrapper> elements;

    // Same count and pairwise equal elements.
    friend bool operator==(const Symbol& a, const Symbol& b);
    // The count, then each element's own hashing.
    void hash(platform::hashing::Hasher& hasher) const;
};

} // namespace model
