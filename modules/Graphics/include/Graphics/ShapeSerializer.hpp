#pragma once

#include <Graphics/DrawingElementSerializer.hpp>
#include <Model/Shape.hpp>
#include <Model/ShapeType.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace model {
class ColorSerializer;
} // namespace model

namespace graphics {

class PathSerializer;

// The archived form of a shape: "paths" (path archive objects), "color" (a colour archive object) and "type"
// (the analysed shape type's raw value). Only type 1 (normal) is trusted on reading; any other value gives the
// shape a new analysis.
class ShapeSerializer : public DrawingElementSerializer {
    struct Decoded { };

public:
    static constexpr std::string_view className = "com_plumo_ShapeSerializer";
    static constexpr std::string_view legacyClassName = "plumo3.ShapeSerializer";

    explicit ShapeSerializer(model::Shape shape);
    // A wrapper read from an archive; it leaves the shape's analysis for first use.
    ShapeSerializer(Decoded, model::Shape shape);

    const model::Shape& shape() const { return shape_; }
    DrawingElementPointer drawingElement() const override;

    std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // nullptr when "paths" or "color" cannot be read.
    static std::shared_ptr<const ShapeSerializer> decode(platform::archive::KeyedDecoder& decoder);

private:
    model::Shape shape_;
    // Made with the wrapper so that they live as long as the archive being written.
    std::vector<std::shared_ptr<const PathSerializer>> pathSerializers_;
    std::shared_ptr<const model::ColorSerializer> colorSerializer_;
    // Decided when the wrapper is made for writing, on the thread that owns the shape, so that writing reads
    // nothing shared; a wrapper read from an archive leaves the analysis for first use.
    std::optional<model::ShapeType> type_;
};

} // namespace graphics
