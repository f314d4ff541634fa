#include "PropStream.hpp"

#include <ComposerView/PropLibraryV2.hpp>
#include <ComposerView/PropLibraryV2DeserializerError.hpp>

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <Model/Composition.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/DrawingSequence.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace composer_view {
namespace {

using namespace testing;
using Error = PropLibraryV2DeserializerError;

constexpr float infinity = std::numeric_limits<float>::infinity();

model::ComposableElementWrapper read(const QByteArray& data)
{
    return readPropLibraryV2(data, document_test_fixtures::RecordingDispatch());
}

std::optional<Error> readError(const QByteArray& data)
{
    try {
        static_cast<void>(read(data));
    } catch (const PropLibraryV2DeserializerException& error) {
        return error.code();
    }
    return std::nullopt;
}

// A sequence of `drawings` frames at 2 frames a second: 30 ticks a frame.
QByteArray sequence(int drawings = 2)
{
    return drawingSequenceRecord(2,
        std::vector<QByteArray>(
            static_cast<std::size_t>(drawings), drawingRecord({ shapeRecord({ squarePath(0, 0, 4) }, 0xFF8000) })));
}

QByteArray compositionOf(const std::vector<LayerSpec>& layers)
{
    std::vector<QByteArray> records;
    for (const LayerSpec& layer : layers) {
        records.push_back(layerRecord(layer));
    }
    return compositionRecord(records);
}

LayerSpec layerOver(const QByteArray& element)
{
    return LayerSpec { .content = embeddedContent(element) };
}

const rendering_model::KeyframeRenderingModel& motionOf(const model::ComposedElement& layer)
{
    return dynamic_cast<const rendering_model::KeyframeRenderingModel&>(*layer.renderingModel);
}

TEST(PropLibraryV2, StreamsStartWithAnElementAndClipsNeedAGuid)
{
    QByteArray halfZero(16, '\0');
    halfZero[12] = 1;
    const struct {
        const char* name;
        QByteArray data;
        Error error;
    } cases[] = {
        { "tag 99", PropStream().u16(99).data, Error::illegalTag },
        { "tag 103", PropStream().u16(103).data, Error::illegalTag },
        { "tag 104", PropStream().u16(104).data, Error::illegalTag },
        { "tag 131", layerRecord(layerOver(sequence())), Error::illegalTag },
        { "tag 134", PropStream().u16(134).data, Error::illegalTag },
        { "reference first", canvasClipReference(QUuid::createUuid()), Error::canvasClipWithGUIDNotFound },
        { "half-zero GUID", PropStream().u16(100).i32(1).bytes(halfZero).data, Error::nilGUID },
        { "empty", {}, Error::nilPointer },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(readError(row.data), row.error) << row.name;
    }
}

TEST(PropLibraryV2, DrawingSequenceWithShapesAndColours)
{
    const QByteArray data = drawingSequenceRecord(12,
        { drawingRecord(
              { shapeRecord({ squarePath(1, 2, 4) }, 0xFF8000), shapeRecord({ squarePath(10, 0, 1) }, 0x7FFF8000) }),
            drawingRecord({}) });
    const auto element = read(data);
    ASSERT_TRUE(element.isDrawingSequence());
    const model::DrawingSequence& sequence = *element.drawingSequence();
    EXPECT_EQ(sequence.framesPerSecond, 12);
    EXPECT_FALSE(sequence.propGuid);
    ASSERT_EQ(sequence.drawings.size(), 2U);
    const model::Drawing& drawing = sequence.drawings[0];
    EXPECT_EQ(drawing.bounds, QRectF(1, 0, 10, 6));
    EXPECT_EQ(drawing.version, 0);
    ASSERT_EQ(drawing.elements->size(), 2U);
    for (const auto& shapeElement : *drawing.elements) {
        const QColor color = *shapeElement.shape()->color.solidColor();
        EXPECT_FLOAT_EQ(color.redF(), 1.0F);
        EXPECT_NEAR(color.greenF(), 128.0 / 255.0, 1e-6);
        EXPECT_FLOAT_EQ(color.blueF(), 0.0F);
        EXPECT_FLOAT_EQ(color.alphaF(), 1.0F);
    }
    EXPECT_TRUE(std::isinf(sequence.drawings[1].bounds.x()));
    EXPECT_TRUE(sequence.drawings[1].elements->empty());
    EXPECT_NE(sequence.drawings[0].id, sequence.drawings[1].id);

    EXPECT_EQ(readError(drawingSequenceRecord(0, {})), Error::illegalValue);
}

TEST(PropLibraryV2, PathElementTypes)
{
    const auto shapeOf = [](const QByteArray& path) {
        return drawingSequenceRecord(1, { drawingRecord({ shapeRecord({ path }, 0) }) });
    };
    const auto curve
        = read(shapeOf(pathRecord(QByteArray("\x00\x03\x04", 3), { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } })));
    const auto& path = curve.drawingSequence()->drawings[0].elements->front().shape()->paths.front();
    EXPECT_TRUE(path.isClosed);

    const struct {
        const char* name;
        QByteArray path;
        Error error;
    } cases[] = {
        { "type 2", pathRecord(QByteArray("\x00\x02", 2), { { 0, 0 }, { 1, 1 }, { 2, 2 } }), Error::illegalPathType },
        { "missing points", pathRecord(QByteArray("\x00\x03", 2), { { 0, 0 }, { 1, 1 } }), Error::nilPath },
        { "two subpaths", pathRecord(QByteArray("\x00\x01\x00\x01", 4), { { 0, 0 }, { 1, 1 }, { 5, 5 }, { 6, 6 } }),
            Error::nilPath },
        { "NaN point", pathRecord(QByteArray("\x00\x01", 2), { { 0, 0 }, { std::nan(""), 1 } }), Error::illegalValue },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(readError(shapeOf(row.path)), row.error) << row.name;
    }
    const QByteArray greyShape = PropStream().u16(112).i32(0).u16(0).u16(122).i32(0).i32(0).data;
    EXPECT_EQ(readError(drawingSequenceRecord(1, { drawingRecord({ greyShape }) })), Error::illegalTag);
}

TEST(PropLibraryV2, CompositionRenumbersItsLayersFromTheLast)
{
    const QByteArray content = sequence();
    const auto order = [&](const std::vector<std::pair<std::int32_t, float>>& layers) {
        std::vector<LayerSpec> specs;
        for (const auto& [index, start] : layers) {
            LayerSpec spec = layerOver(content);
            spec.layerIndex = index;
            spec.start = start;
            specs.push_back(spec);
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> result;
        const auto element = read(compositionOf(specs));
        for (const auto& layer : element.composition()->composedElements) {
            result.emplace_back(layer.layerIndex, layer.startTick);
        }
        return result;
    };
    using Order = std::vector<std::pair<std::int64_t, std::int64_t>>;
    EXPECT_EQ(order({ { 0, 0 }, { 1, 1 }, { 2, 2 } }), (Order { { 0, 120 }, { 1, 60 }, { 2, 0 } }));
    EXPECT_EQ(order({ { 4, 2 }, { 4, 1 } }), (Order { { 0, 60 }, { 0, 120 } }));
    EXPECT_EQ(order({ { -3, 0 }, { -1, 1 } }), (Order { { 0, 60 }, { 2, 0 } }));
    EXPECT_EQ(order({}), Order {});

    const auto composition = read(compositionOf({}));
    EXPECT_EQ(composition.composition()->canvasFrame, QRectF(0, 0, 320, 240));
    EXPECT_EQ(readError(compositionRecord({}, { 0, 0, infinity, 1 })), Error::illegalValue);
}

TEST(PropLibraryV2, LayerTimesBecomeTicksAndRates)
{
    LayerSpec layer = layerOver(sequence(2));
    layer.duration = 2;
    layer.keyframes = { KeyframeSpec { .time = 0, .rate = 2 }, KeyframeSpec { .time = 0.5F, .rate = 1 } };
    const auto composed = read(compositionOf({ layer })).composition()->composedElements.front();
    const auto& keyframes = motionOf(composed).keyframes();
    ASSERT_EQ(keyframes.size(), 2U);
    // Two frames at 2 a second last 60 ticks, played over 2 seconds: at half the rate.
    EXPECT_EQ(keyframes[0]->rate(), 1.0F);
    EXPECT_EQ(keyframes[1]->rate(), 0.5F);
    EXPECT_EQ(keyframes[1]->tick(), 60);
    EXPECT_EQ(composed.audioLevel, 1.0F);
    EXPECT_EQ(composed.trimTick, 0);
    EXPECT_TRUE(composed.worker);

    const struct {
        float start;
        std::int64_t tick;
    } starts[] = { { 1.25F, 75 }, { 0.01F, 1 }, { 0.005F, 0 }, { -0.025F, -2 } };
    for (const auto& row : starts) {
        LayerSpec timed = layerOver(sequence());
        timed.start = row.start;
        EXPECT_EQ(read(compositionOf({ timed })).composition()->composedElements.front().startTick, row.tick)
            << row.start;
    }
}

TEST(PropLibraryV2, MatricesDecomposeIntoScaleAndRotation)
{
    const struct {
        float a, b, c, d;
        QPointF scale;
        double rotation;
    } cases[] = {
        { 1, 0, 0, 1, { 1, 1 }, 0 },
        { -1, 0, 0, -1, { -1, -1 }, 0 },
        { 0, 1, -1, 0, { 1, 1 }, M_PI / 2 },
    };
    for (const auto& row : cases) {
        LayerSpec layer = layerOver(sequence());
        layer.keyframes
            = { KeyframeSpec { .a = row.a, .b = row.b, .c = row.c, .d = row.d }, KeyframeSpec { .time = 1 } };
        const auto composed = read(compositionOf({ layer })).composition()->composedElements.front();
        const auto& keyframe = *motionOf(composed).keyframes().front();
        EXPECT_EQ(keyframe.scale(), row.scale) << row.a << row.b << row.c << row.d;
        EXPECT_NEAR(keyframe.rotation(), row.rotation, 1e-6) << row.a << row.b << row.c << row.d;
    }
}

TEST(PropLibraryV2, MotionPathsFromPowerForm)
{
    const auto pathOf = [](const QByteArray& body) {
        LayerSpec layer = layerOver(sequence());
        layer.keyframes = { KeyframeSpec { .motionPath = body }, KeyframeSpec { .time = 1 } };
        return motionOf(read(compositionOf({ layer })).composition()->composedElements.front())
            .keyframes()
            .front()
            ->path();
    };
    EXPECT_FALSE(pathOf(motionPathBody({})));

    platform::geometry::Path degenerate;
    degenerate.moveTo({ 5, 5 });
    degenerate.cubicTo({ 5, 5 }, { 5, 5 }, { 5, 5 });
    degenerate.lineTo({ 7, 9 });
    EXPECT_EQ(pathOf(motionPathBody({ { 3, { 0, 0, 0, 0, 0, 0, 5, 5 } }, { 1, { 2, 4, 5, 5 } } })), degenerate);

    LayerSpec badSegment = layerOver(sequence());
    badSegment.keyframes = { KeyframeSpec { .motionPath = motionPathBody({ { 2, {} } }) }, KeyframeSpec { .time = 1 } };
    EXPECT_EQ(readError(compositionOf({ badSegment })), Error::illegalPathType);
}

TEST(PropLibraryV2, RepeatedContentIsReadOnceAndShared)
{
    const QByteArray content = sequence();
    const QByteArray data = compositionOf({ layerOver(content), layerOver(content) }) + QByteArray("trailing");
    DataReader reader(data);
    const auto element = readPropLibraryV2(reader, document_test_fixtures::RecordingDispatch());
    EXPECT_EQ(reader.position(), static_cast<std::uint64_t>(data.size() - 8));
    const auto& layers = element.composition()->composedElements;
    ASSERT_EQ(layers.size(), 2U);
    EXPECT_EQ(layers[0].element, layers[1].element);
    EXPECT_EQ(layers[0].element.drawingSequence()->id(), layers[1].element.drawingSequence()->id());

    const QUuid guid = QUuid::createUuid();
    const auto clips = read(compositionOf({ LayerSpec { .content = clipContent(canvasClipRecord(guid, content)) },
        LayerSpec { .content = clipContent(canvasClipReference(guid)) } }));
    const auto& clipLayers = clips.composition()->composedElements;
    EXPECT_EQ(clipLayers[0].element.drawingSequence()->id(), clipLayers[1].element.drawingSequence()->id());
    EXPECT_EQ(readError(compositionOf({ LayerSpec { .content = clipContent(canvasClipReference(guid)) } })),
        Error::canvasClipWithGUIDNotFound);
}

TEST(PropLibraryV2, StringsAreSkippedByTheirLength)
{
    const auto clipWithStrings = [](const QByteArray& strings) {
        return PropStream().u16(100).i32(1).guid(QUuid::createUuid()).bytes(strings).bytes(sequence()).data;
    };
    EXPECT_TRUE(read(clipWithStrings(PropStream().i32(0).i32(-1).i32(std::numeric_limits<std::int32_t>::min()).data))
                    .isDrawingSequence());
    EXPECT_TRUE(
        read(clipWithStrings(PropStream().string("a").i32(3).bytes("xyz").string("").data)).isDrawingSequence());
    EXPECT_EQ(
        readError(clipWithStrings(PropStream().i32(std::numeric_limits<std::int32_t>::max()).data)), Error::nilPointer);
}

TEST(PropLibraryV2, DamagedValuesAreRefused)
{
    const QByteArray content = sequence();
    const auto layerWith = [&](auto change) {
        LayerSpec layer = layerOver(content);
        change(layer);
        return compositionOf({ layer });
    };
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        QByteArray data;
        Error error;
    } cases[] = {
        { "duration 0", layerWith([](LayerSpec& l) { l.duration = 0; }), Error::illegalComposedElementDuration },
        { "duration -1", layerWith([](LayerSpec& l) { l.duration = -1; }), Error::illegalComposedElementDuration },
        { "duration inf", layerWith([](LayerSpec& l) { l.duration = infinity; }),
            Error::illegalComposedElementDuration },
        { "duration NaN", layerWith([](LayerSpec& l) { l.duration = nan; }), Error::illegalComposedElementDuration },
        { "start NaN", layerWith([](LayerSpec& l) { l.start = nan; }), Error::illegalComposedElementStartTime },
        { "start inf", layerWith([](LayerSpec& l) { l.start = infinity; }), Error::illegalComposedElementStartTime },
        { "start past Int", layerWith([](LayerSpec& l) { l.start = 1e30F; }), Error::illegalComposedElementStartTime },
        { "tick past Int", layerWith([](LayerSpec& l) { l.keyframes[1].time = 1e30F; }),
            Error::illegalComposedElementDuration },
        { "NaN anchor", layerWith([](LayerSpec& l) { l.keyframes[0].anchor = QPointF(nan, 0); }), Error::illegalValue },
        { "NaN matrix", layerWith([](LayerSpec& l) { l.keyframes[0].c = nan; }), Error::illegalValue },
        { "NaN opacity", layerWith([](LayerSpec& l) { l.keyframes[0].opacity = nan; }), Error::illegalValue },
        { "infinite rate", layerWith([](LayerSpec& l) { l.keyframes[0].rate = infinity; }), Error::illegalValue },
        { "rotation style 4", layerWith([](LayerSpec& l) { l.keyframes[0].rotationStyle = 4; }),
            Error::illegalKeyframeRotationStyle },
        { "rotation style -1", layerWith([](LayerSpec& l) { l.keyframes[0].rotationStyle = -1; }),
            Error::illegalKeyframeRotationStyle },
        { "R < 20", layerWith([&](LayerSpec& l) { l.content = embeddedContent(content, 12); }), Error::nilPointer },
        { "R short", layerWith([&](LayerSpec& l) { l.content = embeddedContent(content, content.size()); }),
            Error::nilPointer },
        { "R past the end",
            layerWith([&](LayerSpec& l) { l.content = embeddedContent(content, content.size() + 1000); }),
            Error::nilPointer },
        { "content tag", layerWith([&](LayerSpec& l) { l.content = PropStream().u16(107).data; }), Error::illegalTag },
        { "clip content tag", layerWith([&](LayerSpec& l) { l.content = PropStream().u16(105).i32(0).u16(101).data; }),
            Error::illegalTag },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(readError(row.data), row.error) << row.name;
    }
}

TEST(PropLibraryV2, NestingAndCopiesAreBounded)
{
    const auto nested = [](int depth) {
        QByteArray element = sequence();
        for (int level = 0; level < depth; ++level) {
            element = compositionOf({ layerOver(element) });
        }
        return element;
    };
    EXPECT_EQ(readError(nested(31)), std::nullopt);
    EXPECT_EQ(readError(nested(32)), Error::limitExceeded);

    // Each level places the level below ten times, parsed once and copied: a few kilobytes, a million layers.
    QByteArray bomb = sequence();
    for (int level = 0; level < 6; ++level) {
        bomb = compositionOf(std::vector<LayerSpec>(10, layerOver(bomb)));
    }
    EXPECT_EQ(readError(bomb), Error::limitExceeded);
}

TEST(PropLibraryV2, AStreamCutAnywhereIsRefusedFromMemoryAndFromAFile)
{
    const QUuid guid = QUuid::createUuid();
    LayerSpec moving = LayerSpec { .content = clipContent(canvasClipRecord(guid, sequence())) };
    moving.keyframes[0].motionPath = motionPathBody({ { 1, { 1, 1, 0, 0 } } });
    const QByteArray data = compositionOf({ moving, layerOver(sequence()) });
    ASSERT_EQ(readError(data), std::nullopt);

    QTemporaryDir folder;
    const QString path = folder.filePath("prop");
    for (qsizetype length = 0; length < data.size(); ++length) {
        const QByteArray cut = data.left(length);
        EXPECT_EQ(readError(cut), Error::nilPointer) << length;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cut);
        file.close();
        try {
            static_cast<void>(readPropLibraryV2(path, document_test_fixtures::RecordingDispatch()));
            ADD_FAILURE() << length;
        } catch (const PropLibraryV2DeserializerException& error) {
            EXPECT_EQ(error.code(), Error::nilPointer) << length;
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.close();
    EXPECT_TRUE(readPropLibraryV2(path, document_test_fixtures::RecordingDispatch()).isComposition());
    EXPECT_THROW(
        static_cast<void>(readPropLibraryV2(folder.filePath("missing"), document_test_fixtures::RecordingDispatch())),
        std::system_error);
}

} // namespace
} // namespace composer_view
