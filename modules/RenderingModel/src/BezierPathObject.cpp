#include <RenderingModel/BezierPathObject.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <mutex>

namespace rendering_model {

namespace archive = platform::archive;
using platform::geometry::Path;
using platform::geometry::PathElement;
using platform::geometry::PathElementKind;

namespace {

constexpr auto elementDataKey = u"UIBezierPathCGPathDataKey";

std::uint32_t kindCode(PathElementKind kind)
{
    switch (kind) {
    case PathElementKind::move:
        return 0;
    case PathElementKind::line:
        return 1;
    case PathElementKind::quadCurve:
        return 2;
    case PathElementKind::cubicCurve:
        return 3;
    case PathElementKind::close:
        return 4;
    }
    return 4;
}

std::optional<PathElementKind> kindFromCode(std::uint32_t code)
{
    static constexpr PathElementKind kinds[] = { PathElementKind::move, PathElementKind::line,
        PathElementKind::quadCurve, PathElementKind::cubicCurve, PathElementKind::close };
    return code < std::size(kinds) ? std::optional(kinds[code]) : std::nullopt;
}

void appendUInt32(QByteArray& data, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    data.append(bytes, 4);
}

void appendDouble(QByteArray& data, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    data.append(bytes, 8);
}

// Reads little-endian values from the front of a byte range; every read checks the bytes left.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& data)
        : data_(data)
    {
    }

    [[nodiscard]] bool atEnd() const { return offset_ == data_.size(); }

    std::optional<std::uint32_t> uint32()
    {
        if (data_.size() - offset_ < 4) {
            return std::nullopt;
        }
        const auto value = qFromLittleEndian<std::uint32_t>(data_.constData() + offset_);
        offset_ += 4;
        return value;
    }

    std::optional<double> real64()
    {
        if (data_.size() - offset_ < 8) {
            return std::nullopt;
        }
        const auto bits = qFromLittleEndian<std::uint64_t>(data_.constData() + offset_);
        offset_ += 8;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::optional<double> real32()
    {
        const auto bits = uint32();
        if (!bits) {
            return std::nullopt;
        }
        float value = 0;
        std::memcpy(&value, &*bits, sizeof value);
        return value;
    }

    std::optional<double> real(bool wide) { return wide ? real64() : real32(); }

private:
    const QByteArray& data_;
    qsizetype offset_ = 0;
};

PathElement makeElement(PathElementKind kind, const QPointF* points)
{
    switch (kind) {
    case PathElementKind::move:
        return PathElement::move(points[0]);
    case PathElementKind::line:
        return PathElement::line(points[0]);
    case PathElementKind::quadCurve:
        return PathElement::quadCurve(points[0], points[1]);
    case PathElementKind::cubicCurve:
        return PathElement::cubicCurve(points[0], points[1], points[2]);
    case PathElementKind::close:
        break;
    }
    return PathElement::close();
}

} // namespace

BezierPathObject::BezierPathObject(std::optional<Path> path)
    : path_(std::move(path))
{
}

QByteArray BezierPathObject::elementData(const Path& path)
{
    QByteArray data;
    for (const PathElement& element : path.elements()) {
        appendUInt32(data, kindCode(element.kind()));
        appendUInt32(data, static_cast<std::uint32_t>(element.points().size()));
        for (const QPointF& point : element.points()) {
            appendDouble(data, point.x());
            appendDouble(data, point.y());
        }
    }
    return data;
}

namespace {

// A path on a canvas lies within a few thousand units of it; a coordinate beyond this is damage, not drawing.
constexpr double largestCoordinate = 1e12;

bool plausibleCoordinate(double value)
{
    return std::isfinite(value) && std::abs(value) <= largestCoordinate;
}

// Element data with points of one width (8 or 4 bytes per coordinate); none unless it all reads.
std::optional<Path> pathFromElements(const QByteArray& data, bool wide)
{
    ByteReader reader(data);
    Path path;
    while (!reader.atEnd()) {
        const auto code = reader.uint32();
        const auto count = reader.uint32();
        const auto kind = code ? kindFromCode(*code) : std::nullopt;
        if (!kind || !count || *count != PathElement::pointCount(*kind)) {
            return std::nullopt;
        }
        QPointF points[3];
        for (std::uint32_t i = 0; i < *count; ++i) {
            const auto x = reader.real(wide);
            const auto y = reader.real(wide);
            if (!x || !y || !plausibleCoordinate(*x) || !plausibleCoordinate(*y)) {
                return std::nullopt;
            }
            points[i] = QPointF(*x, *y);
        }
        path.append(makeElement(*kind, points));
    }
    return path;
}

} // namespace

std::optional<Path> BezierPathObject::pathFromElementData(const QByteArray& data)
{
    // Paths archived elsewhere may carry 32-bit coordinates in the same layout.
    if (auto path = pathFromElements(data, true)) {
        return path;
    }
    return pathFromElements(data, false);
}

void BezierPathObject::encode(archive::KeyedEncoder& encoder) const
{
    encoder.encodeObject(elementDataKey, archive::ArchiveObject::data(elementData(path_.value_or(Path()))));
}

std::shared_ptr<const BezierPathObject> BezierPathObject::decode(archive::KeyedDecoder& decoder)
{
    const auto data = decoder.decodeData(elementDataKey);
    return std::make_shared<const BezierPathObject>(pathFromElementData(data.value_or(QByteArray())));
}

void BezierPathObject::registerArchiveClass()
{
    static std::once_flag once;
    std::call_once(once, [] { archive::ClassRegistry::shared().registerClass<BezierPathObject>(); });
}

archive::ClassSet BezierPathObject::motionDictionaryClasses()
{
    namespace n = archive::class_names;
    return { n::dictionary, n::array, n::string, n::number, n::value, className };
}

} // namespace rendering_model
