#pragma once

#include <Model/Shape.hpp>
#include <Model/Symbol.hpp>

#include <platform/hashing/Hasher.hpp>

#include <cstdint>
#include <variant>

namespace model {

// One element of a drawing frame: a shape, or a symbol grouping further elements (to any depth). Copying a
// wrapper copies the whole tree.
class DrawingElementWrapper {
public:
    // Case positions, fed to the hash.
    enum class Kind : std::int64_t { shape = 0, symbol = 1 };

    DrawingElementWrapper(Shape shape)
        : payload_(std::in_place_index<0>, std::move(shape))
    {
    }
    DrawingElementWrapper(Symbol symbol)
        : payload_(std::in_place_index<1>, std::move(symbol))
    {
    }

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(payload_.index()); }

    // The payload when the wrapper holds that case; null otherwise.
    [[nodiscard]] const Shape* shape() const { return std::get_if<0>(&payload_); }
    [[nodiscard]] const Symbol* symbol() const { return std::get_if<1>(&payload_); }
    [[nodiscard]] Shape* shape() { return std::get_if<0>(&payload_); }
    [[nodiscard]] Symbol* symbol() { return std::get_if<1>(&payload_); }

    // Same case and equal payloads (shapes by paths and colour, never shapeInfo; symbols element by element).
    friend bool operator==(const DrawingElementWrapper& a, const DrawingElementWrapper& b);
    // The case position as a 64-bit integer, then the payload's own hashing.
    void hash(platform::hashing::Hasher& hasher) const;

private:
    std::variant<Shape, Symbol> payload_;
};

} // namespace model
