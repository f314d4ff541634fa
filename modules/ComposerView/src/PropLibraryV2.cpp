#include <ComposerView/PropLibraryV2.hpp>
#include <ComposerView/PropLibraryV2DeserializerError.hpp>

#include <Common/Constants.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Model/Composition.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/DrawingSequence.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>

#include <QCryptographicHash>

#include <cmath>
#include <limits>
#include <map>

namespace composer_view {

namespace {

using Error = PropLibraryV2DeserializerError;
using Exception = PropLibraryV2DeserializerException;
namespace geometry = platform::geometry;

enum Tag : std::uint16_t {
    canvasClipTag = 100,
    drawingSequenceTag = 101,
    compositionTag = 102,
    keyframeListTag = 103,
    clipContentTag = 105,
    embeddedContentTag = 106,
    drawingTag = 111,
    shapeTag = 112,
    pathTag = 113,
    solidColorTag = 121,
    layerTag = 131,
    keyframeTag = 132,
    motionPathTag = 133,
};

constexpr std::int32_t referenceKind = 20;
constexpr std::int64_t embeddedHeaderSize = 20;
constexpr std::int64_t digestPieceSize = 1024;
// A prop nests a few levels and holds some hundreds of drawings; these bounds keep a damaged or hostile stream
// from exhausting the stack or, through copies of shared content, memory.
constexpr int maxDepth = 32;
constexpr std::int64_t maxUnits = 100'000;

// 2^63: doubles at or beyond it, or below its negative, are no 64-bit integer.
constexpr double int64Limit = 9223372036854775808.0;

bool isFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

void requireFinite(bool finite, const char* what)
{
    if (!finite) {
        throw Exception(Error::illegalValue, what);
    }
}

struct Stored {
    model::ComposableElementWrapper element;
    // Layers, drawings and keyframes the element holds, copies included.
    std::int64_t units = 0;
};

// One read: the reader, the two tables, the nesting and the budget of layers, drawings and keyframes.
class Deserializer {
public:
    Deserializer(PropLibraryV2Reader& reader, const codable::ElementKindDispatch& dispatch)
        : reader_(reader)
        , dispatch_(dispatch)
    {
    }

    model::ComposableElementWrapper readElement()
    {
        if (++depth_ > maxDepth) {
            throw Exception(Error::limitExceeded, "elements nested too deep");
        }
        model::ComposableElementWrapper element = [this] {
            switch (reader_.readUInt16()) {
            case canvasClipTag:
                return readCanvasClip();
            case drawingSequenceTag:
                return readDrawingSequence();
            case compositionTag:
                return readComposition();
            default:
                throw Exception(Error::illegalTag, "no element");
            }
        }();
        --depth_;
        return element;
    }

private:
    void expectTag(std::uint16_t expected)
    {
        const std::uint16_t tag = reader_.readUInt16();
        if (tag != expected) {
            throw Exception(Error::illegalTag, std::to_string(tag) + " for " + std::to_string(expected));
        }
    }

    void count(std::int64_t units)
    {
        units_ += units;
        if (units_ > maxUnits) {
            throw Exception(Error::limitExceeded, "too many layers, drawings and keyframes");
        }
    }

    model::ComposableElementWrapper copyOf(const Stored& stored)
    {
        count(stored.units);
        return stored.element;
    }

    // Reads an element and notes how much it holds.
    Stored readCounted()
    {
        const std::int64_t before = units_;
        model::ComposableElementWrapper element = readElement();
        return Stored { std::move(element), units_ - before };
    }

    model::ComposableElementWrapper readCanvasClip()
    {
        const std::int32_t kind = reader_.readInt32();
        const std::optional<QUuid> guid = reader_.readGUID();
        if (!guid) {
            throw Exception(Error::nilGUID);
        }
        if (kind == referenceKind) {
            const auto found = clipsByGUID_.find(*guid);
            if (found == clipsByGUID_.end()) {
                throw Exception(Error::canvasClipWithGUIDNotFound, guid->toString().toStdString());
            }
            return copyOf(found->second);
        }
        for (int string = 0; string < 3; ++string) {
            reader_.skipString();
        }
        Stored stored = readCounted();
        clipsByGUID_.insert_or_assign(*guid, stored);
        return std::move(stored.element);
    }

    model::ComposableElementWrapper readComposition()
    {
        reader_.readInt32();
        reader_.readUInt16();
        const QRectF canvasFrame = reader_.readRect();
        requireFinite(std::isfinite(canvasFrame.x()) && std::isfinite(canvasFrame.y())
                && std::isfinite(canvasFrame.width()) && std::isfinite(canvasFrame.height()),
            "canvas frame");
        const std::uint16_t layerCount = reader_.readUInt16();
        std::vector<model::ComposedElement> layers;
        layers.reserve(layerCount);
        for (std::uint16_t index = 0; index < layerCount; ++index) {
            layers.push_back(readComposedElement());
        }
        std::int64_t highest = layers.empty() ? 0 : layers.front().layerIndex;
        for (const auto& layer : layers) {
            highest = std::max(highest, layer.layerIndex);
        }
        for (auto& layer : layers) {
            layer.layerIndex = highest - layer.layerIndex;
        }
        // The composition orders its layers by index, then start.
        return model::ComposableElementWrapper(model::Composition(canvasFrame, std::move(layers), QUuid::createUuid()));
    }

    model::ComposableElementWrapper readDrawingSequence()
    {
        reader_.readInt32();
        const std::uint16_t framesPerSecond = reader_.readUInt16();
        if (framesPerSecond == 0) {
            throw Exception(Error::illegalValue, "0 frames per second");
        }
        reader_.readRect();
        const std::uint16_t drawingCount = reader_.readUInt16();
        std::vector<model::Drawing> drawings;
        drawings.reserve(drawingCount);
        for (std::uint16_t index = 0; index < drawingCount; ++index) {
            drawings.push_back(readDrawing());
        }
        return model::ComposableElementWrapper(model::DrawingSequence(
            QUuid::createUuid(), std::move(drawings), framesPerSecond, std::nullopt, geometry::Offset {}));
    }

    model::ComposedElement readComposedElement()
    {
        expectTag(layerTag);
        count(1);
        reader_.readInt32();
        const float start = reader_.readFloat();
        const float duration = reader_.readFloat();
        const double startTicks = common::Constants::ticksPerSecond * static_cast<double>(start);
        if (!std::isfinite(startTicks) || std::abs(startTicks) >= int64Limit) {
            throw Exception(Error::illegalComposedElementStartTime);
        }
        if (!std::isfinite(duration) || !(duration > 0)) {
            throw Exception(Error::illegalComposedElementDuration);
        }
        const std::int64_t layerIndex = reader_.readInt32();

        expectTag(keyframeListTag);
        reader_.readInt32();
        const std::uint16_t keyframeCount = reader_.readUInt16();
        std::vector<rendering_model::KeyframePointer> keyframes;
        keyframes.reserve(keyframeCount);
        for (std::uint16_t index = 0; index < keyframeCount; ++index) {
            keyframes.push_back(readKeyframe(duration));
        }

        model::ComposableElementWrapper element = readContent();
        double naturalDuration = 0;
        if (const auto* sequence = element.drawingSequence()) {
            naturalDuration = sequence->duration();
        } else if (const auto* composition = element.composition()) {
            naturalDuration = composition->duration;
        } else {
            throw Exception(Error::illegalElementType);
        }
        const double rateFactor = naturalDuration / (common::Constants::ticksPerSecond * static_cast<double>(duration));
        std::vector<rendering_model::KeyframePointer> scaled;
        scaled.reserve(keyframes.size());
        for (const auto& keyframe : keyframes) {
            const float rate = static_cast<float>(rateFactor * static_cast<double>(keyframe->rate()));
            requireFinite(std::isfinite(rate), "rate");
            scaled.push_back(rendering_model::Keyframe::make(keyframe->tick(), keyframe->anchor(), keyframe->rotation(),
                keyframe->scale(), keyframe->opacity(), keyframe->path(), keyframe->rotationStyle(),
                keyframe->extraRotations(), rate));
        }
        const auto startTick = static_cast<std::int64_t>(std::round(startTicks));
        std::shared_ptr<model::Worker> worker = dispatch_.makeWorker(element);
        return model::ComposedElement(1.0F, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false,
            layerIndex, nullptr, nullptr, std::make_shared<rendering_model::KeyframeRenderingModel>(std::move(scaled)),
            startTick, std::nullopt, 0, std::move(worker));
    }

    model::ComposableElementWrapper readContent()
    {
        const std::uint16_t tag = reader_.readUInt16();
        if (tag == clipContentTag) {
            reader_.readInt32();
            expectTag(canvasClipTag);
            return readCanvasClip();
        }
        if (tag != embeddedContentTag) {
            throw Exception(Error::illegalTag, std::to_string(tag) + " for layer content");
        }
        const std::int64_t length = static_cast<std::int64_t>(reader_.readInt32()) - embeddedHeaderSize;
        reader_.readData(16);
        if (length <= 0) {
            throw Exception(Error::nilPointer, "embedded content without bytes");
        }
        const std::uint64_t start = reader_.position();
        const std::uint64_t end = start + static_cast<std::uint64_t>(length);
        const QByteArray digest = digestOfNextBytes(length);
        if (const auto found = elementsByDigest_.find(digest); found != elementsByDigest_.end()) {
            return copyOf(found->second);
        }
        reader_.seek(start);
        Stored stored = [&] {
            const PropLibraryV2Reader::Window window(reader_, end);
            return readCounted();
        }();
        reader_.seek(end);
        elementsByDigest_.insert_or_assign(digest, stored);
        return std::move(stored.element);
    }

    QByteArray digestOfNextBytes(std::int64_t count)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (std::int64_t left = count; left > 0; left -= digestPieceSize) {
            hash.addData(reader_.readData(std::min(left, digestPieceSize)));
        }
        return hash.result();
    }

    rendering_model::KeyframePointer readKeyframe(float duration)
    {
        expectTag(keyframeTag);
        count(1);
        reader_.readInt32();
        const float time = reader_.readFloat();
        const float tickValue = std::floor(time * duration * static_cast<float>(common::Constants::ticksPerSecond));
        if (!std::isfinite(tickValue) || std::abs(static_cast<double>(tickValue)) >= int64Limit) {
            throw Exception(Error::illegalComposedElementDuration, "a keyframe tick out of range");
        }
        const QPointF anchor = reader_.readPoint();
        const double a = reader_.readFloat();
        const double b = reader_.readFloat();
        const double c = reader_.readFloat();
        const double d = reader_.readFloat();
        reader_.readFloat();
        reader_.readFloat();
        requireFinite(isFinite(anchor), "anchor");
        requireFinite(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d), "matrix");

        const double scaleX = std::copysign(std::sqrt(a * a + b * b), a);
        const double scaleY = std::copysign(std::sqrt(c * c + d * d), d);
        double angle = 0;
        if (std::abs(a) < std::abs(d)) {
            angle = std::atan2(d, c) - M_PI / 2;
        } else {
            angle = std::atan2(b, a) + (a * d < 0 ? M_PI : 0.0);
        }
        if (scaleY < 0) {
            angle += M_PI;
        }
        while (angle > M_PI) {
            angle -= 2 * M_PI;
        }
        while (angle < -M_PI) {
            angle += 2 * M_PI;
        }

        expectTag(motionPathTag);
        std::optional<geometry::Path> path = readMotionPath();
        const float opacity = reader_.readFloat();
        requireFinite(std::isfinite(opacity), "opacity");
        const auto style = rendering_model::keyframeRotationStyleFromRawValue(reader_.readInt32());
        if (!style) {
            throw Exception(Error::illegalKeyframeRotationStyle);
        }
        const std::int64_t extraRotations = reader_.readInt32();
        const float rate = reader_.readFloat();
        requireFinite(std::isfinite(rate), "rate");
        return rendering_model::Keyframe::make(static_cast<std::int64_t>(tickValue), anchor, static_cast<float>(angle),
            QPointF(scaleX, scaleY), opacity, std::move(path), *style, extraRotations, rate);
    }

    QPointF readFinitePoint()
    {
        const QPointF point = reader_.readPoint();
        requireFinite(isFinite(point), "point");
        return point;
    }

    std::optional<geometry::Path> readMotionPath()
    {
        reader_.readInt32();
        const std::uint16_t segmentCount = reader_.readUInt16();
        if (segmentCount == 0) {
            return std::nullopt;
        }
        geometry::Path path;
        for (std::uint16_t index = 0; index < segmentCount; ++index) {
            const std::uint8_t type = reader_.readUInt8();
            if (type == 1) {
                const QPointF a = readFinitePoint();
                const QPointF b = readFinitePoint();
                if (index == 0) {
                    path.moveTo(b);
                }
                path.lineTo(a + b);
            } else if (type == 3) {
                const QPointF a = readFinitePoint();
                const QPointF b = readFinitePoint();
                const QPointF c = readFinitePoint();
                const QPointF d = readFinitePoint();
                if (index == 0) {
                    path.moveTo(d);
                }
                const QPointF control1 = d + c / 3;
                path.cubicTo(control1, control1 + (b + c) / 3, a + b + c + d);
            } else {
                throw Exception(Error::illegalPathType, "motion segment " + std::to_string(type));
            }
        }
        return path;
    }

    model::Drawing readDrawing()
    {
        expectTag(drawingTag);
        count(1);
        reader_.readInt32();
        const std::uint16_t shapeCount = reader_.readUInt16();
        std::vector<model::DrawingElementWrapper> elements;
        elements.reserve(shapeCount);
        graphics::BoundingBox box;
        for (std::uint16_t index = 0; index < shapeCount; ++index) {
            model::Shape shape = readShape();
            box = box.united(graphics::boundingBox(shape));
            elements.emplace_back(std::move(shape));
        }
        constexpr double infinity = std::numeric_limits<double>::infinity();
        const QRectF bounds = std::isfinite(box.minX) ? box.rect() : QRectF(infinity, infinity, 0, 0);
        return model::Drawing(QUuid::createUuid(), bounds, std::move(elements), 0);
    }

    model::Shape readShape()
    {
        expectTag(shapeTag);
        reader_.readInt32();
        const std::uint16_t pathCount = reader_.readUInt16();
        std::vector<model::Path> paths;
        paths.reserve(pathCount);
        for (std::uint16_t index = 0; index < pathCount; ++index) {
            paths.push_back(readPath());
        }
        expectTag(solidColorTag);
        return graphics::makeShape(std::move(paths), model::Color::solid(readSolidColor()), model::ShapeType::normal);
    }

    model::Path readPath()
    {
        expectTag(pathTag);
        reader_.readInt32();
        const QByteArray types = reader_.readData(reader_.readUInt16());
        const std::uint16_t pointCount = reader_.readUInt16();
        std::vector<QPointF> points;
        points.reserve(pointCount);
        for (std::uint16_t index = 0; index < pointCount; ++index) {
            points.push_back(readFinitePoint());
        }
        const auto point = [&points](std::size_t index) {
            if (index >= points.size()) {
                throw Exception(Error::nilPath, "a path element without its points");
            }
            return points[index];
        };
        geometry::Path path;
        std::size_t next = 0;
        for (const char type : types) {
            switch (type) {
            case 0:
                path.moveTo(point(next));
                next += 1;
                break;
            case 1:
                path.lineTo(point(next));
                next += 1;
                break;
            case 3:
                path.cubicTo(point(next), point(next + 1), point(next + 2));
                next += 3;
                break;
            case 4:
                path.close();
                break;
            default:
                throw Exception(Error::illegalPathType, "path element " + std::to_string(type));
            }
        }
        std::optional<model::Path> converted = graphics::pathFromPlatformPath(path, true);
        if (!converted) {
            throw Exception(Error::nilPath);
        }
        return std::move(*converted);
    }

    QColor readSolidColor()
    {
        reader_.readInt32();
        const auto packed = static_cast<std::uint32_t>(reader_.readInt32());
        const auto component = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0F; };
        return QColor::fromRgbF(component(16), component(8), component(0), 1.0F);
    }

    PropLibraryV2Reader& reader_;
    const codable::ElementKindDispatch& dispatch_;
    std::map<QUuid, Stored> clipsByGUID_;
    std::map<QByteArray, Stored> elementsByDigest_;
    int depth_ = 0;
    std::int64_t units_ = 0;
};

} // namespace

model::ComposableElementWrapper readPropLibraryV2(PropLibraryV2Reader& reader, const codable::ElementKindDispatch& dispatch)
{
    return Deserializer(reader, dispatch).readElement();
}

model::ComposableElementWrapper readPropLibraryV2(const QByteArray& data, const codable::ElementKindDispatch& dispatch)
{
    DataReader reader(data);
    return readPropLibraryV2(reader, dispatch);
}

model::ComposableElementWrapper readPropLibraryV2(const QString& path, const codable::ElementKindDispatch& dispatch)
{
    FileReader reader(path);
    return readPropLibraryV2(reader, dispatch);
}

} // namespace composer_view
