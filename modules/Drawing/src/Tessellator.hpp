#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace drawing {

// A thin wrapper over GLU's polygon tessellator: contours in, triangles out. Only the odd (even-odd) winding
// rule is offered, and only triangles come out (an edge-flag callback keeps fans and strips away). One instance
// per tessellation; instances share nothing.
class Tessellator {
public:
    struct Vertex {
        float x = 0;
        float y = 0;
    };

    // Nothing when GLU cannot make a tessellator.
    [[nodiscard]] static std::unique_ptr<Tessellator> create();
    ~Tessellator();
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    // One contour, in the order given; an empty one adds nothing.
    void addContour(std::span<const Vertex> points);
    // False when GLU reports an error (the output is then empty).
    [[nodiscard]] bool tessellate();

    // The vertices the triangles use, in the order they are first used.
    [[nodiscard]] const std::vector<Vertex>& vertices() const { return output_; }
    // Three vertex indexes per triangle.
    [[nodiscard]] const std::vector<std::uint32_t>& elements() const { return elements_; }
    [[nodiscard]] std::size_t elementCount() const { return elements_.size() / 3; }

private:
    struct Input {
        double coordinates[3];
        Vertex vertex;
        // Position in output_, -1 until a triangle uses it.
        std::int64_t outputIndex = -1;
    };
    struct Callbacks;

    Tessellator() = default;

    void* tessellator_ = nullptr;
    // Addresses stay put while GLU holds them.
    std::deque<Input> inputs_;
    std::vector<std::vector<Input*>> contours_;
    std::vector<Vertex> output_;
    std::vector<std::uint32_t> elements_;
    bool failed_ = false;
};

} // namespace drawing
