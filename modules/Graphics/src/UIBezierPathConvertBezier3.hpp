#pragma once

#include <Graphics/Point.hpp>

#include <memory>

namespace graphics {

// One cubic piece in power form, B(t) = a t^3 + b t^2 + c t + d on [0, 1], linked to the next piece along the
// curve. Subdividing a record turns it into a list of pieces each within half a unit of its chord, whose end
// points can replace the curve. Each record owns its successor; dropping a list releases it iteratively.
class UIBezierPathConvertBezier3 {
public:
    UIBezierPathConvertBezier3(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
    static std::unique_ptr<UIBezierPathConvertBezier3> fromControlPoints(
        const Point& p0, const Point& p1, const Point& p2, const Point& p3);

    UIBezierPathConvertBezier3(const UIBezierPathConvertBezier3&) = delete;
    UIBezierPathConvertBezier3& operator=(const UIBezierPathConvertBezier3&) = delete;
    ~UIBezierPathConvertBezier3();

    // Greatest distance of the piece from its chord.
    double flatness() const;
    // Turns this record into the first half of its curve and returns the second half (with no successor).
    std::unique_ptr<UIBezierPathConvertBezier3> splitInHalf();
    // Halves until every piece has a flatness of at most 0.5, linking the pieces after this one in curve order.
    void subdivide();

    Point startPoint() const { return { dx_, dy_ }; }
    Point endPoint() const { return { ax_ + bx_ + cx_ + dx_, ay_ + by_ + cy_ + dy_ }; }
    UIBezierPathConvertBezier3* nextBez3() const { return nextBez3_.get(); }

private:
    void subdivide(int depth);

    double ax_, ay_, bx_, by_, cx_, cy_, dx_, dy_;
    std::unique_ptr<UIBezierPathConvertBezier3> nextBez3_;
};

} // namespace graphics
