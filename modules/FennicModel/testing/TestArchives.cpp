#include "TestArchives.hpp"

#include <FennicModel/FennicModelClasses.hpp>
#include <RenderingModel/BezierPathObject.hpp>

#include <QtEndian>

#include <cstring>

namespace fennic_model::testing {

namespace {

class FixtureObject final : public archive::Codable {
public:
    FixtureObject(std::string className, std::map<QString, Value> entries)
        : className_(std::move(className))
        , entries_(std::move(entries))
    {
    }

    [[nodiscard]] std::string_view archiveClassName() const override { return className_; }
    void encode(archive::KeyedEncoder& encoder) const override
    {
        for (const auto& [key, value] : entries_) {
            value(encoder, key);
        }
    }

private:
    std::string className_;
    std::map<QString, Value> entries_;
};

} // namespace

Value objectValue(archive::ArchiveObject object)
{
    return [object = std::move(object)](archive::KeyedEncoder& encoder, QStringView key) {
        encoder.encodeObject(key, object);
    };
}

Value intValue(std::int64_t value)
{
    return [value](archive::KeyedEncoder& encoder, QStringView key) { encoder.encodeInt(key, value); };
}

Value floatValue(float value)
{
    return [value](archive::KeyedEncoder& encoder, QStringView key) { encoder.encodeFloat(key, value); };
}

Value boolValue(bool value)
{
    return [value](archive::KeyedEncoder& encoder, QStringView key) { encoder.encodeBool(key, value); };
}

Value pointValue(QPointF point)
{
    return [point](archive::KeyedEncoder& encoder, QStringView key) { encoder.encodePoint(key, point); };
}

Value rectValue(QRectF rect)
{
    return [rect](archive::KeyedEncoder& encoder, QStringView key) { encoder.encodeRect(key, rect); };
}

Value stringValue(QString text)
{
    return objectValue(archive::ArchiveObject::string(std::move(text)));
}

Value colorValue(QColor color)
{
    return objectValue(archive::ArchiveObject::color(color));
}

Value dataValue(QByteArray bytes)
{
    return objectValue(archive::ArchiveObject::data(std::move(bytes)));
}

Fixture& Fixture::with(const QString& key, Value value)
{
    entries[key] = std::move(value);
    return *this;
}

Fixture& Fixture::without(const QString& key)
{
    entries.erase(key);
    return *this;
}

archive::ArchiveObject Fixture::object() const
{
    return archive::ArchiveObject::codable(std::make_shared<FixtureObject>(className, entries));
}

archive::ArchiveObject array(const std::vector<Fixture>& elements)
{
    archive::ObjectArray objects;
    for (const Fixture& element : elements) {
        objects.push_back(element.object());
    }
    return archive::ArchiveObject::array(std::move(objects));
}

QByteArray documentArchive(const std::vector<Fixture>& roots)
{
    return archive::archivedData(array(roots));
}

QByteArray pathRecords(const std::vector<PathRecord>& records)
{
    QByteArray bytes;
    const auto appendWord = [&bytes](std::uint32_t word) {
        char little[4];
        qToLittleEndian(word, little);
        bytes.append(little, 4);
    };
    for (const PathRecord& record : records) {
        appendWord(static_cast<std::uint32_t>(record.type));
        for (const float value : record.floats) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof(bits));
            appendWord(bits);
        }
    }
    return bytes;
}

Fixture keyframe(double tick)
{
    Fixture fixture { "ZQKeyframe", {} };
    fixture.with("tick", floatValue(static_cast<float>(tick)))
        .with("anchor", pointValue({ 10, 20 }))
        .with("rotation", floatValue(0.5F))
        .with("scale", pointValue({ 1, 2 }))
        .with("opacity", floatValue(0.75F))
        .with("rotationStyle", intValue(1))
        .with("extraRotations", intValue(2))
        .with("rate", floatValue(1.5F));
    return fixture;
}

Fixture renderingModel(const std::vector<double>& ticks)
{
    std::vector<Fixture> keyframes;
    for (const double tick : ticks) {
        keyframes.push_back(keyframe(tick));
    }
    Fixture fixture { "ZQMutableKeyframeRenderingModel", {} };
    fixture.with("keyframes", objectValue(array(keyframes)));
    return fixture;
}

Fixture composedClip(const QString& placedGuid, std::int64_t startTick, std::int64_t layerIndex,
    const std::vector<double>& keyframeTicks)
{
    Fixture fixture { "ZQUnmanagedCanvasComposedClip", {} };
    fixture.with("guid", stringValue(placedGuid))
        .with("startTick", intValue(startTick))
        .with("timelineLayerIndex", intValue(layerIndex))
        .with("renderingModel", objectValue(renderingModel(keyframeTicks).object()));
    return fixture;
}

Fixture composition(const QString& guid, const std::vector<Fixture>& composedClips)
{
    Fixture fixture { "ZQUnmanagedComposition", {} };
    fixture.with("guid", stringValue(guid))
        .with("canvasFrame", rectValue({ 0, 0, 640, 480 }))
        .with("bounds", rectValue({ 0, 0, 640, 480 }))
        .with("canvasComposedClips", objectValue(array(composedClips)));
    return fixture;
}

Fixture drawingSequence(const QString& guid, const std::vector<Fixture>& drawings, std::int64_t framesPerSecond)
{
    Fixture fixture { "ZQUnmanagedDrawingSequence", {} };
    fixture.with("guid", stringValue(guid))
        .with("drawings", objectValue(array(drawings)))
        .with("framesPerSecond", intValue(framesPerSecond));
    return fixture;
}

Fixture imageClip(const QString& guid)
{
    Fixture fixture { "ZQUnmanagedImageClip", {} };
    fixture.with("guid", stringValue(guid)).with("imageOrientation", intValue(3));
    return fixture;
}

Fixture textClip(const QString& guid)
{
    Fixture fixture { "ZQUnmanagedTextClip", {} };
    fixture.with("guid", stringValue(guid))
        .with("text", stringValue("Hello"))
        .with("fontName", stringValue("DejaVu Sans"))
        .with("fontSize", floatValue(24))
        .with("textColor", colorValue(Qt::black))
        .with("textWrapMode", intValue(1));
    return fixture;
}

Fixture drawing(const QString& guid, const std::vector<Fixture>& layers)
{
    Fixture fixture { "ZQUnmanagedDrawing", {} };
    fixture.with("guid", stringValue(guid)).with("drawingLayers", objectValue(array(layers)));
    return fixture;
}

Fixture drawingLayer(const std::vector<Fixture>& shapes)
{
    Fixture fixture { "ZQUnmanagedDrawingLayer", {} };
    fixture.with("shapes", objectValue(array(shapes)));
    return fixture;
}

Fixture shape(const std::vector<Fixture>& paths, const Fixture& fill)
{
    Fixture fixture { "ZQUnmanagedShape", {} };
    fixture.with("paths", objectValue(array(paths)));
    if (!fill.className.empty()) {
        fixture.with("fillColor", objectValue(fill.object()));
    }
    return fixture;
}

Fixture path(const platform::geometry::Path& path, bool closed)
{
    Fixture fixture { "ZQUnmanagedPath", {} };
    fixture.with("path", objectValue(archive::ArchiveObject::codable(std::make_shared<rendering_model::BezierPathObject>(path))));
    if (closed) {
        fixture.with("closed", boolValue(true));
    }
    return fixture;
}

Fixture solidColor(QColor color)
{
    Fixture fixture { "ZQSolidShapeColor", {} };
    fixture.with("color", colorValue(color));
    return fixture;
}

Fixture gradientColor(
    const std::vector<std::pair<QColor, float>>& nodes, std::int64_t type, QPointF point0, QPointF point1)
{
    std::vector<Fixture> nodeFixtures;
    for (const auto& [color, location] : nodes) {
        Fixture node { "ZQGradientColorNode", {} };
        node.with("c", colorValue(color)).with("x", floatValue(location));
        nodeFixtures.push_back(node);
    }
    Fixture fixture { "ZQGradientShapeColor", {} };
    fixture.with("nodes", objectValue(array(nodeFixtures)))
        .with("type", intValue(type))
        .with("pt0", pointValue(point0))
        .with("pt1", pointValue(point1));
    return fixture;
}

Fixture noFill()
{
    return Fixture {};
}

platform::geometry::Path square(double x, double y, double size, bool counterClockwise)
{
    platform::geometry::Path path;
    path.moveTo({ x, y });
    if (counterClockwise) {
        path.lineTo({ x + size, y });
        path.lineTo({ x + size, y + size });
        path.lineTo({ x, y + size });
    } else {
        path.lineTo({ x, y + size });
        path.lineTo({ x + size, y + size });
        path.lineTo({ x + size, y });
    }
    path.close();
    return path;
}

} // namespace fennic_model::testing
