#pragma once

#include <Model/Path.hpp>
#include <platform/archive/ArchiveObject.hpp>

#include <QByteArray>

#include <memory>
#include <optional>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace graphics {

// The archived form of a path inside shape archives: "types" (one handle code per node: 0 none, 1 out, 2 in,
// 3 both), "points" (little-endian 32-bit floats per node: in handle, out handle, point, as present) and
// "isClosed". The class names are fixed because stored archives name them.
class PathSerializer : public platform::archive::Codable {
public:
    static constexpr std::string_view className = "com_plumo_PathSerializer";
    static constexpr std::string_view legacyClassName = "plumo3.PathSerializer";

    explicit PathSerializer(model::Path path);

    const model::Path& path() const { return path_; }

    std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // nullptr when "types" or "points" is missing, a code is above 3 or the floats run out before a node's point.
    static std::shared_ptr<const PathSerializer> decode(platform::archive::KeyedDecoder& decoder);

    // The code bytes and float bytes of a path.
    static std::pair<QByteArray, QByteArray> encodedNodes(const model::Path& path);
    static std::optional<model::Path> decodedNodes(const QByteArray& types, const QByteArray& points, bool isClosed);

    // Registers the class and its earlier name; safe to call more than once and from any thread.
    static void registerArchiveClasses();

private:
    model::Path path_;
};

} // namespace graphics
