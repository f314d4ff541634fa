#pragma once

#include <FennicModel/FennicObject.hpp>

#include <platform/geometry/Path.hpp>

#include <QPointF>

#include <memory>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
}

namespace fennic_model {

// One contour of a shape.
class FennicPath final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQUnmanagedPath";

    FennicPath(bool closed, QPointF leadingPoint, QPointF trailingPoint, platform::geometry::Path cgPath);

    [[nodiscard]] bool closed() const { return closed_; }
    // (+inf, +inf) when absent.
    [[nodiscard]] QPointF leadingPoint() const { return leadingPoint_; }
    [[nodiscard]] QPointF trailingPoint() const { return trailingPoint_; }
    [[nodiscard]] const platform::geometry::Path& cgPath() const { return cgPath_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // Nothing without a "path" Bezier path object whose elements read.
    static std::shared_ptr<const FennicPath> decode(platform::archive::KeyedDecoder& decoder);

private:
    bool closed_;
    QPointF leadingPoint_;
    QPointF trailingPoint_;
    platform::geometry::Path cgPath_;
};

} // namespace fennic_model
