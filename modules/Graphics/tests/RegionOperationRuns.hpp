#pragma once

#include "RandomShapes.hpp"
#include "RasterOracle.hpp"

#include <Graphics/FillMerging.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSubtraction.hpp>
#include <Model/Shape.hpp>

#include <algorithm>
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

// Whether the operation's result should fill a point the shape and the other shape fill as given: the shape's
// filled area with the other shape's kept (fillInside) or removed (erase, fillRemovingInside).
inline bool expectedToFill(RegionOperationKind kind, bool inShape, bool inOther)
{
    return inShape && (kind == RegionOperationKind::fillInside ? inOther : !inOther);
}

inline bool expectedToFill(const RegionOperationInput& input, const Point& point)
{
    return expectedToFill(input.kind, fills(input.shape, point), fills(input.other, point));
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

// Two random shapes and, for the fill tool, a point of the area the fill keeps when one is found.
inline RegionOperationInput randomInput(ShapeRandom& random, RegionOperationKind kind)
{
    RegionOperationInput input { kind, randomShape(random), randomShape(random), {} };
    if (kind != RegionOperationKind::erase) {
        for (int attempt = 0; attempt < 64; ++attempt) {
            const Point point { random.between(5, 95), random.between(5, 95) };
            if (expectedToFill(input, point)) {
                input.point = point;
                break;
            }
        }
    }
    return input;
}

// The shapes and the result as Qt's winding fill of their paths sees them: a second opinion, independent of the
// kernel's containment test, on what each fills.
class WindingFills {
public:
    WindingFills(const RegionOperationInput& input, const RegionOperationOutcome& outcome)
        : kind_(input.kind)
        , shape_(raster::painterPath(input.shape.paths))
        , other_(raster::painterPath(input.other.paths))
    {
        for (const auto& piece : outcome.pieces) {
            pieces_.push_back(raster::painterPath(piece.paths));
        }
    }

    bool expected(const Point& point) const
    {
        return expectedToFill(kind_, shape_.contains(point.toQPointF()), other_.contains(point.toQPointF()));
    }

    bool filled(const Point& point) const
    {
        return std::any_of(pieces_.begin(), pieces_.end(),
            [&point](const QPainterPath& piece) { return piece.contains(point.toQPointF()); });
    }

private:
    RegionOperationKind kind_;
    QPainterPath shape_;
    QPainterPath other_;
    std::vector<QPainterPath> pieces_;
};

// Points of a grid over 0...100 where the result disagrees with the shapes' own filled areas, and the fill
// tool's point when its kept area holds it but the result does not. Points within a hair of an outline are left
// out, and so is a fill whose point lies there: there the answer depends on rounding, not on the operation. So
// are points where the kernel's containment test and Qt's winding fill disagree about what the shapes or the
// result fill (at a spike that folds back on itself, say): the filled area itself is in doubt there. The fill
// tool keeps one piece, so what it fills must be kept area, not all kept area.
inline int wrongPoints(const RegionOperationInput& input, const RegionOperationOutcome& outcome)
{
    const WindingFills windingFills(input, outcome);
    const auto isInDoubt = [&windingFills](const Point& point, bool expected, bool filled) {
        return expected != windingFills.expected(point) || filled != windingFills.filled(point);
    };
    const auto nearAnOutline = [&input](const Point& point) {
        for (const model::Shape* shape : { &input.shape, &input.other }) {
            for (const auto& path : shape->paths) {
                if (nearestSegment(path, point, 0.01)) {
                    return true;
                }
            }
        }
        return false;
    };
    // The fill tool keeps the piece around its point: with the point on an outline, either side may be that piece.
    if (input.kind != RegionOperationKind::erase && nearAnOutline(input.point)) {
        return 0;
    }
    int wrong = 0;
    for (double x = 1.3; x < 100; x += 6.1) {
        for (double y = 2.1; y < 100; y += 6.1) {
            const Point point { x, y };
            const bool filled = anyFills(outcome.pieces, point);
            const bool expected = expectedToFill(input, point);
            const bool mismatch = input.kind == RegionOperationKind::erase ? filled != expected : filled && !expected;
            wrong += mismatch && !nearAnOutline(point) && !isInDoubt(point, expected, filled) ? 1 : 0;
        }
    }
    if (input.kind != RegionOperationKind::erase && expectedToFill(input, input.point)
        && !anyFills(outcome.pieces, input.point) && !isInDoubt(input.point, true, false)) {
        ++wrong;
    }
    return wrong;
}

} // namespace graphics::testing
