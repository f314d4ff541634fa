#pragma once

#include <Drawing/DrawingElements.hpp>

#include <Model/DrawingSequence.hpp>
#include <Model/Shape.hpp>

#include <platform/errors/CodedException.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drawing {

enum class SVGSerializerError {
    // A number has no plain decimal form (it is not finite).
    formatterError,
    // No document text was produced.
    nilXMLString,
    // Two frames or more at a frame rate that is not positive have no timeline.
    invalidFrameRate,
};

[[nodiscard]] std::string describe(SVGSerializerError error);

using SVGSerializerException = platform::errors::CodedException<SVGSerializerError>;

// Plain decimal text with at most three decimals and no trailing zeros, never an exponent; with `signedPlus`, a
// "+" before zero and positive values. Nothing for a number that is not finite.
class SVGNumberFormatter {
public:
    explicit SVGNumberFormatter(bool signedPlus)
        : signedPlus_(signedPlus)
    {
    }
    [[nodiscard]] std::optional<QString> string(double value) const;

private:
    bool signedPlus_;
};

// Writes a drawing sequence as one animated SVG 1.1 document: every frame a group of filled paths shown only
// during its slot of an endlessly repeating timeline. Groups of the drawing are flattened into paths; clear
// shapes are left out. Frames whose elements are not in memory are read from the source.
class SVGSerializer {
public:
    // Over the shared store.
    SVGSerializer();
    explicit SVGSerializer(DrawingGraphicsSource source);

    // The document text, without a final line break. Throws SVGSerializerException.
    [[nodiscard]] QString serialize(const model::DrawingSequence& drawingSequence);

private:
    [[nodiscard]] QString number(const SVGNumberFormatter& formatter, double value) const;
    [[nodiscard]] QString gradientId() const;
    [[nodiscard]] QString pathData(const model::Shape& shape) const;

    DrawingGraphicsSource source_;
    SVGNumberFormatter unsignedFormatter_ { false };
    SVGNumberFormatter signedFormatter_ { true };
    std::int64_t drawingIndex_ = 0;
    std::int64_t gradientIndex_ = 0;
};

} // namespace drawing
