#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/ClassSet.hpp>
#include <platform/geometry/Path.hpp>

#include <QByteArray>

#include <memory>
#include <optional>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
}

namespace rendering_model {

// The archived object that holds a motion path in the dictionary form, known to archives as "UIBezierPath".
// Its elements are kept under "UIBezierPathCGPathDataKey" as data: per element a 32-bit little-endian kind (0
// move, 1 line, 2 quad curve, 3 cubic curve, 4 close), a 32-bit little-endian point count that must match the
// kind, and each point as two 64-bit little-endian doubles, so no element or digit is lost. Data whose points are
// 32-bit floats in the same layout is read as well.
class BezierPathObject final : public platform::archive::Codable {
public:
    static constexpr std::string_view className = "UIBezierPath";

    explicit BezierPathObject(std::optional<platform::geometry::Path> path);

    // None when the archived element data could not be read.
    [[nodiscard]] const std::optional<platform::geometry::Path>& path() const { return path_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // Damaged element data (a wrong length, an unknown kind, a point that is not finite) gives an object without a
    // path, so that the archive around it still reads and the path alone is dropped.
    static std::shared_ptr<const BezierPathObject> decode(platform::archive::KeyedDecoder& decoder);

    [[nodiscard]] static QByteArray elementData(const platform::geometry::Path& path);
    [[nodiscard]] static std::optional<platform::geometry::Path> pathFromElementData(const QByteArray& data);

    // Registers the class with the process-wide archive registry (once; safe to call again).
    static void registerArchiveClass();
    // Every class an archived motion dictionary holds, for reading one back.
    [[nodiscard]] static platform::archive::ClassSet motionDictionaryClasses();

private:
    std::optional<platform::geometry::Path> path_;
};

} // namespace rendering_model
