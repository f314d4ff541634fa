#include "UIBezierPathConvertBezier3.hpp"

#include "CubicFlatness.hpp"

namespace graphics {

namespace {
constexpr double flatEnough = 0.5;
// Halving stops after this many levels, so that non-finite coefficients cannot recurse without end.
constexpr int deepestHalving = 48;

} // namespace

UIBezierPathConvertBezier3::UIBezierPathConvertBezier3(
    double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
    : ax_(ax)
    , ay_(ay)
    , bx_(bx)
    , by_(by)
    , cx_(cx)
    , cy_(cy)
    , dx_(dx)
    , dy_(dy)
{
}

std::unique_ptr<UIBezierPathConvertBezier3> UIBezierPathConvertBezier3::fromControlPoints(
    const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    const Point c = 3.0 * (p1 - p0);
    const Point b = 3.0 * (p2 - p1) - c;
    const Point a = p3 - p0 - c - b;
    return std::make_unique<UIBezierPathConvertBezier3>(a.x, a.y, b.x, b.y, c.x, c.y, p0.x, p0.y);
}

UIBezierPathConvertBezier3::~UIBezierPathConvertBezier3()
{
    // Release the successors one after the other instead of recursively.
    auto next = std::move(nextBez3_);
    while (next) {
        next = std::move(next->nextBez3_);
    }
}

double UIBezierPathConvertBezier3::flatness() const
{
    return detail::cubicFlatness(ax_, ay_, bx_, by_, cx_, cy_);
}

std::unique_ptr<UIBezierPathConvertBezier3> UIBezierPathConvertBezier3::splitInHalf()
{
    auto second = std::make_unique<UIBezierPathConvertBezier3>(ax_ / 8.0, ay_ / 8.0, 3.0 * ax_ / 8.0 + bx_ / 4.0,
        3.0 * ay_ / 8.0 + by_ / 4.0, 3.0 * ax_ / 8.0 + bx_ / 2.0 + cx_ / 2.0, 3.0 * ay_ / 8.0 + by_ / 2.0 + cy_ / 2.0,
        ax_ / 8.0 + bx_ / 4.0 + cx_ / 2.0 + dx_, ay_ / 8.0 + by_ / 4.0 + cy_ / 2.0 + dy_);
    ax_ /= 8.0;
    ay_ /= 8.0;
    bx_ /= 4.0;
    by_ /= 4.0;
    cx_ /= 2.0;
    cy_ /= 2.0;
    return second;
}

void UIBezierPathConvertBezier3::subdivide()
{
    subdivide(0);
}

void UIBezierPathConvertBezier3::subdivide(int depth)
{
    if (!(flatness() > flatEnough) || depth >= deepestHalving) {
        return;
    }
    auto second = splitInHalf();
    second->nextBez3_ = std::move(nextBez3_);
    nextBez3_ = std::move(second);
    // Each recursion only inserts pieces between a record and its former successor.
    nextBez3_->subdivide(depth + 1);
    subdivide(depth + 1);
}

} // namespace graphics
