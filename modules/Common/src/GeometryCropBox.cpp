#include <Common/GeometryCropBox.hpp>

namespace common {

double area(const platform::geometry::EdgeInsets& cropBox)
{
    return (cropBox.bottom - cropBox.top) * (cropBox.right - cropBox.left);
}

platform::geometry::EdgeInsets flippedVertically(const platform::geometry::EdgeInsets& cropBox)
{
    return { 1.0 - cropBox.bottom, cropBox.left, 1.0 - cropBox.top, cropBox.right };
}

} // namespace common
