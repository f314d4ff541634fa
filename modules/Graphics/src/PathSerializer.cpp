#include <Graphics/PathSerializer.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <QtEndian>

#include <cstring>
#include <mutex>

namespace graphics {

namespace archive = platform::archive;

namespace {

enum HandleBits : std::uint8_t { outBit = 1, inBit = 2 };

void appendFloat(QByteArray& bytes, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t little = qToLittleEndian(bits);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void appendPoint(QByteArray& bytes, const model::FloatPoint& p)
{
    appendFloat(bytes, p.x);
    appendFloat(bytes, p.y);
}

// Reads the floats of a byte list; a trailing partial float is ignored.
class FloatReader {
public:
    explicit FloatReader(const QByteArray& bytes)
        : bytes_(bytes)
        , count_(static_cast<std::size_t>(bytes.size()) / 4)
    {
    }

    std::optional<model::FloatPoint> point()
    {
        if (count_ - position_ < 2) {
            return std::nullopt;
        }
        const model::FloatPoint p { at(position_), at(position_ + 1) };
        position_ += 2;
        return p;
    }

private:
    float at(std::size_t index) const
    {
        const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(bytes_.constData() + index * 4);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    const QByteArray& bytes_;
    std::size_t count_;
    std::size_t position_ = 0;
};

} // namespace

PathSerializer::PathSerializer(model::Path path)
    : path_(std::move(path))
{
}

std::pair<QByteArray, QByteArray> PathSerializer::encodedNodes(const model::Path& path)
{
    QByteArray types;
    QByteArray points;
    for (const auto& node : path.nodes) {
        std::uint8_t code = 0;
        if (node.inHandle) {
            code |= inBit;
            appendPoint(points, *node.inHandle);
        }
        if (node.outHandle) {
            code |= outBit;
            appendPoint(points, *node.outHandle);
        }
        appendPoint(points, node.point);
        types.append(static_cast<char>(code));
    }
    return { types, points };
}

std::optional<model::Path> PathSerializer::decodedNodes(
    const QByteArray& types, const QByteArray& points, bool isClosed)
{
    model::Path path;
    path.isClosed = isClosed;
    path.nodes.reserve(static_cast<std::size_t>(types.size()));
    FloatReader reader(points);
    for (const char byte : types) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code > (inBit | outBit)) {
            return std::nullopt;
        }
        model::Node node;
        if (code & inBit) {
            node.inHandle = reader.point();
        }
        if (code & outBit) {
            node.outHandle = reader.point();
        }
        const auto point = reader.point();
        if (!point) {
            return std::nullopt;
        }
        node.point = *point;
        path.nodes.push_back(node);
    }
    return path;
}

void PathSerializer::encode(archive::KeyedEncoder& encoder) const
{
    const auto [types, points] = encodedNodes(path_);
    encoder.encodeObject(u"types", archive::ArchiveObject::data(types));
    encoder.encodeObject(u"points", archive::ArchiveObject::data(points));
    encoder.encodeBool(u"isClosed", path_.isClosed);
}

std::shared_ptr<const PathSerializer> PathSerializer::decode(archive::KeyedDecoder& decoder)
{
    const archive::ClassSet data { archive::class_names::data };
    const auto types = decoder.decodeObject(u"types", data);
    const auto points = decoder.decodeObject(u"points", data);
    const auto* typeBytes = types.get<QByteArray>();
    const auto* pointBytes = points.get<QByteArray>();
    if (!typeBytes || !pointBytes) {
        return nullptr;
    }
    auto path = decodedNodes(*typeBytes, *pointBytes, decoder.decodeBool(u"isClosed"));
    if (!path) {
        return nullptr;
    }
    return std::make_shared<const PathSerializer>(std::move(*path));
}

void PathSerializer::registerArchiveClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = archive::ClassRegistry::shared();
        registry.registerClass<PathSerializer>();
        registry.registerAlias(legacyClassName, className);
    });
}

} // namespace graphics
