#include "PropStream.hpp"

#include <QtEndian>

#include <cstring>

namespace composer_view::testing {

namespace {

template <typename T> void appendBigEndian(QByteArray& data, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    data.append(bytes, sizeof(T));
}

} // namespace

PropStream& PropStream::u8(std::uint8_t value)
{
    data.append(static_cast<char>(value));
    return *this;
}

PropStream& PropStream::u16(std::uint16_t value)
{
    appendBigEndian(data, value);
    return *this;
}

PropStream& PropStream::i32(std::int32_t value)
{
    appendBigEndian(data, value);
    return *this;
}

PropStream& PropStream::f32(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    appendBigEndian(data, bits);
    return *this;
}

PropStream& PropStream::point(QPointF value)
{
    return f32(static_cast<float>(value.x())).f32(static_cast<float>(value.y()));
}

PropStream& PropStream::rect(QRectF value)
{
    return f32(static_cast<float>(value.x()))
        .f32(static_cast<float>(value.y()))
        .f32(static_cast<float>(value.width()))
        .f32(static_cast<float>(value.height()));
}

PropStream& PropStream::guid(const QUuid& value)
{
    data.append(value.toRfc4122());
    return *this;
}

PropStream& PropStream::string(const QByteArray& text)
{
    i32(static_cast<std::int32_t>(text.size() + 1));
    data.append(text);
    data.append('\0');
    return *this;
}

PropStream& PropStream::bytes(const QByteArray& value)
{
    data.append(value);
    return *this;
}

QByteArray keyframeRecord(const KeyframeSpec& keyframe)
{
    return PropStream()
        .u16(132)
        .i32(0)
        .f32(keyframe.time)
        .point(keyframe.anchor)
        .f32(keyframe.a)
        .f32(keyframe.b)
        .f32(keyframe.c)
        .f32(keyframe.d)
        .f32(0)
        .f32(0)
        .u16(133)
        .bytes(keyframe.motionPath)
        .f32(keyframe.opacity)
        .i32(keyframe.rotationStyle)
        .i32(keyframe.extraRotations)
        .f32(keyframe.rate)
        .data;
}

QByteArray layerRecord(const LayerSpec& layer)
{
    PropStream stream;
    stream.u16(131).i32(0).f32(layer.start).f32(layer.duration).i32(layer.layerIndex);
    stream.u16(103).i32(0).u16(static_cast<std::uint16_t>(layer.keyframes.size()));
    for (const auto& keyframe : layer.keyframes) {
        stream.bytes(keyframeRecord(keyframe));
    }
    return stream.bytes(layer.content).data;
}

QByteArray pathRecord(const QByteArray& types, const std::vector<QPointF>& points)
{
    PropStream stream;
    stream.u16(113).i32(0).u16(static_cast<std::uint16_t>(types.size())).bytes(types);
    stream.u16(static_cast<std::uint16_t>(points.size()));
    for (const QPointF& point : points) {
        stream.point(point);
    }
    return stream.data;
}

QByteArray squarePath(double x, double y, double size)
{
    return pathRecord(
        QByteArray("\x00\x01\x01\x01\x04", 5), { { x, y }, { x + size, y }, { x + size, y + size }, { x, y + size } });
}

QByteArray shapeRecord(const std::vector<QByteArray>& paths, std::int32_t color)
{
    PropStream stream;
    stream.u16(112).i32(0).u16(static_cast<std::uint16_t>(paths.size()));
    for (const auto& path : paths) {
        stream.bytes(path);
    }
    return stream.u16(121).i32(0).i32(color).data;
}

QByteArray drawingRecord(const std::vector<QByteArray>& shapes)
{
    PropStream stream;
    stream.u16(111).i32(0).u16(static_cast<std::uint16_t>(shapes.size()));
    for (const auto& shape : shapes) {
        stream.bytes(shape);
    }
    return stream.data;
}

QByteArray drawingSequenceRecord(std::uint16_t framesPerSecond, const std::vector<QByteArray>& drawings)
{
    PropStream stream;
    stream.u16(101).i32(0).u16(framesPerSecond).rect({ 0, 0, 10, 10 }).u16(static_cast<std::uint16_t>(drawings.size()));
    for (const auto& drawing : drawings) {
        stream.bytes(drawing);
    }
    return stream.data;
}

QByteArray compositionRecord(const std::vector<QByteArray>& layers, QRectF canvasFrame)
{
    PropStream stream;
    stream.u16(102).i32(0).u16(0).rect(canvasFrame).u16(static_cast<std::uint16_t>(layers.size()));
    for (const auto& layer : layers) {
        stream.bytes(layer);
    }
    return stream.data;
}

QByteArray canvasClipRecord(const QUuid& guid, const QByteArray& element)
{
    return PropStream().u16(100).i32(1).guid(guid).string("name").string("").i32(-1).bytes(element).data;
}

QByteArray canvasClipReference(const QUuid& guid)
{
    return PropStream().u16(100).i32(20).guid(guid).data;
}

QByteArray clipContent(const QByteArray& canvasClip)
{
    return PropStream().u16(105).i32(0).bytes(canvasClip).data;
}

QByteArray embeddedContent(const QByteArray& element, std::optional<std::int32_t> recordLength)
{
    return PropStream()
        .u16(106)
        .i32(recordLength.value_or(static_cast<std::int32_t>(element.size() + 20)))
        .guid(QUuid::createUuid())
        .bytes(element)
        .data;
}

QByteArray motionPathBody(const std::vector<std::pair<std::uint8_t, std::vector<float>>>& segments)
{
    PropStream stream;
    stream.i32(0).u16(static_cast<std::uint16_t>(segments.size()));
    for (const auto& [type, floats] : segments) {
        stream.u8(type);
        for (const float value : floats) {
            stream.f32(value);
        }
    }
    return stream.data;
}

} // namespace composer_view::testing
