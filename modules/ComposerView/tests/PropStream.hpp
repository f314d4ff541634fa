#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

// Writes prop streams for the tests: no prop file exists outside the prop library's service, so the tests make
// their own, field by field in the format's big-endian layout.
namespace composer_view::testing {

class PropStream {
public:
    PropStream& u8(std::uint8_t value);
    PropStream& u16(std::uint16_t value);
    PropStream& i32(std::int32_t value);
    PropStream& f32(float value);
    PropStream& point(QPointF value);
    PropStream& rect(QRectF value);
    PropStream& guid(const QUuid& value);
    // N = the text's length plus its NUL, then the text and the NUL.
    PropStream& string(const QByteArray& text);
    PropStream& bytes(const QByteArray& value);

    QByteArray data;
};

struct KeyframeSpec {
    float time = 0;
    QPointF anchor { 0, 0 };
    float a = 1, b = 0, c = 0, d = 1;
    // The motion path body after its tag.
    QByteArray motionPath = PropStream().i32(0).u16(0).data;
    float opacity = 1;
    std::int32_t rotationStyle = 0;
    std::int32_t extraRotations = 0;
    float rate = 1;
};

struct LayerSpec {
    float start = 0;
    float duration = 1;
    std::int32_t layerIndex = 0;
    std::vector<KeyframeSpec> keyframes { KeyframeSpec {}, KeyframeSpec { .time = 1 } };
    // A content record from clipContent or embeddedContent.
    QByteArray content;
};

[[nodiscard]] QByteArray keyframeRecord(const KeyframeSpec& keyframe);
[[nodiscard]] QByteArray layerRecord(const LayerSpec& layer);
[[nodiscard]] QByteArray pathRecord(const QByteArray& types, const std::vector<QPointF>& points);
// A counter-clockwise square as a closed path record.
[[nodiscard]] QByteArray squarePath(double x, double y, double size);
[[nodiscard]] QByteArray shapeRecord(const std::vector<QByteArray>& paths, std::int32_t color);
[[nodiscard]] QByteArray drawingRecord(const std::vector<QByteArray>& shapes);
// Element records, their tag included.
[[nodiscard]] QByteArray drawingSequenceRecord(std::uint16_t framesPerSecond, const std::vector<QByteArray>& drawings);
[[nodiscard]] QByteArray compositionRecord(
    const std::vector<QByteArray>& layers, QRectF canvasFrame = { 0, 0, 320, 240 });
[[nodiscard]] QByteArray canvasClipRecord(const QUuid& guid, const QByteArray& element);
[[nodiscard]] QByteArray canvasClipReference(const QUuid& guid);
// Layer contents, their tag included.
[[nodiscard]] QByteArray clipContent(const QByteArray& canvasClip);
// The record length is the element's size plus 20 unless given.
[[nodiscard]] QByteArray embeddedContent(const QByteArray& element, std::optional<std::int32_t> recordLength = {});
// A motion path body of power-form segments: per segment its type and floats.
[[nodiscard]] QByteArray motionPathBody(const std::vector<std::pair<std::uint8_t, std::vector<float>>>& segments);

} // namespace composer_view::testing
