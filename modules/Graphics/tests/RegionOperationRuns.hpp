#pragma once

#include <Graphics/FillMerging.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSubtraction.hpp>
#include <Model/Shape.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace graphics::testing {

// The three region operations of the drawing tools on two shapes: the eraser, and the fill tool keeping the
// part of the region inside the other shape or removing it.
enum class RegionOperationKind { erase, fillInside, fillRemovingInside };

struct RegionOperationInput {
    RegionOperationKind kind;
    model::Shape shape;
    model::Shape other;
    // Where the fill tool was used; unused by the eraser.
    Point point;
};

// What an operation gave: the shapes of its result, or the message of the error it refused the input with.
struct RegionOperationOutcome {
    std::vector<model::Shape> pieces;
    std::optional<std::string> refusal;
};

inline RegionOperationOutcome run(const RegionOperationInput& input)
{
    RegionOperationOutcome outcome;
    try {
        switch (input.kind) {
        case RegionOperationKind::erase:
            outcome.pieces = subtracting(input.shape, input.other);
            break;
        case RegionOperationKind::fillInside:
        case RegionOperationKind::fillRemovingInside: {
            const ChainList region = info(input.shape)->normalizedChains();
            const ChainList chains = info(input.other)->normalizedChains();
            const auto piece = input.kind == RegionOperationKind::fillInside
                ? shapeMergingChain(region, chains, input.shape.color, input.point)
                : shapeMergingChainReversed(region, chains, input.shape.color, input.point);
            if (piece) {
                outcome.pieces.push_back(*piece);
            }
            break;
        }
        }
    } catch (const ValidationException& error) {
        outcome.refusal = error.what();
    } catch (const ShapeException& error) {
        outcome.refusal = error.what();
    } catch (const ChainException& error) {
        outcome.refusal = error.what();
    } catch (const SegmentException& error) {
        outcome.refusal = error.what();
    } catch (const IntersectionException& error) {
        outcome.refusal = error.what();
    } catch (const LoopLeafException& error) {
        outcome.refusal = error.what();
    }
    return outcome;
}

// Whether the operation's result should fill the point: the shape's filled area with the other shape's kept
// (fillInside) or removed (erase, fillRemovingInside).
inline bool expectedToFill(const RegionOperationInput& input, const Point& point)
{
    const bool inOther = fills(input.other, point);
    return fills(input.shape, point) && (input.kind == RegionOperationKind::fillInside ? inOther : !inOther);
}

inline bool anyFills(const std::vector<model::Shape>& pieces, const Point& point)
{
    for (const auto& piece : pieces) {
        if (fills(piece, point)) {
            return true;
        }
    }
    return false;
}

} // namespace graphics::testing
