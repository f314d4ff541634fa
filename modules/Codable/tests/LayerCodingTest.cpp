#include "CodableTestSupport.hpp"

#include <Model/MaskLoadable.hpp>

namespace codable::testing {
namespace {

namespace rm = rendering_model;

const char* const segmentedJson = R"({"anchor": [0, 0], "mirrored": false, "nodes": []})";
const char* const keyframeJson = R"({"keyframes": []})";

// A layer object with the given extra members; the element is a camera unless an "element" member is given.
QByteArray layerJson(const std::string& members)
{
    std::string json = R"({"audioLevel": 1, "id": "A0000000-0000-4000-8000-000000000001", "layerIndex": 0,
        "startTick": 0, "trimTick": 0)";
    if (members.find("\"element\"") == std::string::npos) {
        json += R"(, "element": {"cameraElement": {"id": "E0000000-0000-4000-8000-000000000001"}})";
    }
    return QByteArray::fromStdString(json + (members.empty() ? "" : ", " + members) + "}");
}

TEST(LayerCoding, MotionModelIsReadFromItsKeySegmentedFirst)
{
    const std::pair<std::string, model::RenderingModelType> cases[] = {
        { std::string(R"("segmentedRenderingModel": )") + segmentedJson, model::RenderingModelType::segmented },
        { std::string(R"("keyframeRenderingModel": )") + keyframeJson, model::RenderingModelType::keyframe },
        { std::string(R"("segmentedRenderingModel": )") + segmentedJson + R"(, "keyframeRenderingModel": )"
                + keyframeJson,
            model::RenderingModelType::segmented },
        { std::string(R"("segmentedRenderingModel": )") + segmentedJson + R"(, "keyframeRenderingModel": 5)",
            model::RenderingModelType::segmented },
        { std::string(R"("segmentedRenderingModel": null, "keyframeRenderingModel": )") + keyframeJson,
            model::RenderingModelType::keyframe },
    };
    for (const auto& [members, type] : cases) {
        SCOPED_TRACE(members);
        EXPECT_EQ(decode<model::ComposedElement>(layerJson(members)).renderingModel->type(), type);
    }
    for (const std::string members : { "", R"("segmentedRenderingModel": null, "keyframeRenderingModel": null)" }) {
        const std::optional<Failure> failure = decodingFailure<model::ComposedElement>(layerJson(members));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(describeError(failure->error), describe(CodableError::renderingModelNotFound));
    }
}

TEST(LayerCoding, OptionalFieldsAreLeftOutAndReadBackAbsent)
{
    const model::ComposedElement bare = makeLayer({});
    const QJsonObject json = encodeObject(bare);
    for (const char* key : { "chromaFilter", "cropInsets", "toolDocument", "keyframeRenderingModel" }) {
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    }
    EXPECT_EQ(json[QStringLiteral("isMasked")], QJsonValue(false));
    EXPECT_EQ(json[QStringLiteral("isPersonSegmentationEnabled")], QJsonValue(false));
    const model::ComposedElement read = roundTrip(bare);
    EXPECT_EQ(read, bare);
    EXPECT_FALSE(read.chromaFilter || read.cropInsets || read.toolDocument);

    model::ComposedElement full = makeLayer({
        .chromaFilter = common::ChromaFilter(true, rgba(0, 0, 1, 1), 0.2f, 0.3f),
        .cropInsets = platform::geometry::EdgeInsets { 0.125, 0, 0.25, 0.5 },
        .toolDocument = model::ToolDocument { model::CropDocument { false }, std::nullopt },
    });
    EXPECT_EQ(roundTrip(full), full);
}

TEST(LayerCoding, MaskIsAnnouncedButNotCarried)
{
    model::ComposedElement masked = makeLayer({});
    masked.maskLoadable = model::MaskLoadable::create(
        QUrl::fromLocalFile(QStringLiteral("/nonexistent/mask.png")), QUuid::createUuid(), QSizeF(4, 4));
    EXPECT_EQ(encodeObject(masked)[QStringLiteral("isMasked")], QJsonValue(true));
    EXPECT_EQ(roundTrip(masked).maskLoadable, nullptr);
    // "isMasked" is not read, whatever it holds.
    const QByteArray json = layerJson(std::string(R"("isMasked": "yes", "segmentedRenderingModel": )") + segmentedJson);
    EXPECT_EQ(decode<model::ComposedElement>(json).maskLoadable, nullptr);
}

TEST(LayerCoding, PersonSegmentationReachesTheWorkersThatHaveIt)
{
    const std::string video = R"("element": {"videoElement": {"id": "E0000000-0000-4000-8000-000000000002",
        "bounds": [[0, 0], [1, 1]], "duration": 1, "transform": [1, 0, 0, 1, 0, 0]}})";
    const std::string image = R"("element": {"imageElement": {"id": "E0000000-0000-4000-8000-000000000003",
        "bounds": [[0, 0], [1, 1]]}})";
    const std::string model = std::string(R"("segmentedRenderingModel": )") + segmentedJson;
    struct Case {
        std::string members;
        bool flag;
        std::optional<bool> workerSwitch;
    };
    const Case cases[] = {
        { model, false, false },
        { model + R"(, "isPersonSegmentationEnabled": null)", false, false },
        { model + R"(, "isPersonSegmentationEnabled": true)", true, true },
        { video + ", " + model + R"(, "isPersonSegmentationEnabled": true)", true, true },
        { image + ", " + model + R"(, "isPersonSegmentationEnabled": true)", true, std::nullopt },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.members);
        RecordingDispatch dispatch;
        const auto layer = decode<model::ComposedElement>(layerJson(testCase.members), dispatch);
        EXPECT_EQ(layer.isPersonSegmentationEnabled, testCase.flag);
        EXPECT_EQ(dispatch.madeCount, 1);
        ASSERT_NE(layer.worker, nullptr);
        EXPECT_EQ(dynamic_cast<const RecordingWorker&>(*layer.worker).personSegmentation, testCase.workerSwitch);
    }
}

TEST(LayerCoding, LayersAreReadInKeyOrderAndFailAtTheFirstBadKey)
{
    // "audioLevel" comes before "element", which comes before "layerIndex"; the motion model before "startTick".
    const std::pair<QByteArray, Failure> cases[] = {
        { R"({"audioLevel": "loud", "layerIndex": "top"})", { JsonCodingError::typeMismatch, "audioLevel" } },
        { R"({"audioLevel": 1, "layerIndex": "top"})", { JsonCodingError::keyNotFound, "element" } },
        { R"({"audioLevel": 1, "element": {}, "id": "nope"})",
            { CodableError::composableElementWrapperDecoderFailed, "element" } },
        { R"({"audioLevel": 1, "element": {"cameraElement": {"id": "E0000000-0000-4000-8000-000000000001"}},
            "id": "A0000000-0000-4000-8000-000000000001", "layerIndex": 0, "startTick": "soon"})",
            { CodableError::renderingModelNotFound, "" } },
        { layerJson(std::string(R"("segmentedRenderingModel": )") + segmentedJson + R"(, "startTick": null)"),
            { JsonCodingError::valueNotFound, "startTick" } },
        { layerJson(std::string(R"("segmentedRenderingModel": )") + segmentedJson
              + R"(, "toolDocument": {"maskDocument": {"selectedTool": 9}})"),
            { JsonCodingError::keyNotFound, "toolDocument.ellipseOpacity" } },
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json.toStdString());
        expectDecodingFailure<model::ComposedElement>(json, expected);
    }
}

TEST(LayerCoding, CountsAndIndexesNoDocumentCanHoldAreRefusedAtTheirKey)
{
    const std::string motion = std::string(R"("segmentedRenderingModel": )") + segmentedJson;
    const auto withElement = [&motion](const std::string& element) {
        return layerJson(R"("element": )" + element + ", " + motion);
    };
    const auto video = [&withElement](const char* duration) {
        return withElement(R"({"videoElement": {"id": "E0000000-0000-4000-8000-000000000003",
            "bounds": [[0, 0], [4, 3]], "transform": [1, 0, 0, 1, 0, 0], "duration": )"
            + std::string(duration) + "}}");
    };
    const auto pdf = [&withElement](const char* pageCount) {
        return withElement(R"({"pdfElement": {"id": "E0000000-0000-4000-8000-000000000005",
            "bounds": [[0, 0], [4, 3]], "pageCount": )"
            + std::string(pageCount) + "}}");
    };
    const auto indexed = [&motion](const char* layerIndex) {
        return QByteArray::fromStdString(
            R"({"audioLevel": 1, "id": "A0000000-0000-4000-8000-000000000001", "startTick": 0, "trimTick": 0,
            "element": {"cameraElement": {"id": "E0000000-0000-4000-8000-000000000001"}}, "layerIndex": )"
            + std::string(layerIndex) + ", " + motion + "}");
    };
    const Failure duration { JsonCodingError::dataCorrupted, "element.videoElement.duration" };
    const Failure pageCount { JsonCodingError::dataCorrupted, "element.pdfElement.pageCount" };
    const Failure layerIndex { JsonCodingError::dataCorrupted, "layerIndex" };
    const std::pair<QByteArray, Failure> cases[] = {
        { video("1e308"), duration },
        { video("18446744073709551616"), duration },
        { video("-9223372036854775808"), duration },
        { video("-0.5"), duration },
        { video("9007199254740994"), duration },
        { pdf("-9223372036854775808"), pageCount },
        { pdf("-1"), pageCount },
        { pdf("2147483648"), pageCount },
        { indexed("-9223372036854775808"), layerIndex },
        { indexed("-1"), layerIndex },
        { indexed("2147483648"), layerIndex },
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json.toStdString());
        expectDecodingFailure<model::ComposedElement>(json, expected);
    }

    // The ends of each range still read.
    const auto durationOf = [&video](const char* duration) {
        const auto layer = decode<model::ComposedElement>(video(duration));
        const auto* element = layer.element.videoElement();
        return element ? element->duration : -1;
    };
    EXPECT_EQ(durationOf("9007199254740992"), 9007199254740992.0);
    EXPECT_EQ(durationOf("0"), 0);
    const auto paged = decode<model::ComposedElement>(pdf("2147483647"));
    ASSERT_TRUE(paged.element.pdfElement());
    EXPECT_EQ(paged.element.pdfElement()->pageCount, 2147483647);
    EXPECT_EQ(decode<model::ComposedElement>(indexed("2147483647")).layerIndex, 2147483647);
    EXPECT_EQ(decode<model::ComposedElement>(indexed("0")).layerIndex, 0);
}

TEST(CompositionCoding, LayersComeBackInLayerOrderToAnyDepth)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QUuid third = QUuid::createUuid();
    model::Composition inner({ 0, 0, 10, 10 },
        { makeLayer({ .id = first, .layerIndex = 1 }), makeLayer({ .id = second, .layerIndex = 0, .startTick = 5 }) },
        QUuid::createUuid());
    model::Composition outer({ 0, 0, 100, 100 },
        { makeLayer({ .element = inner,
            .id = third,
            .layerIndex = 0,
            .renderingModel = segmentedModel({}, false, { node(0, {}), node(40, {}) }),
            .startTick = 10 }) },
        QUuid::createUuid(), QStringLiteral("guid"));
    // Store the inner layers in the wrong order, as a file may.
    QJsonObject json = encodeObject(outer);
    QJsonArray layers = json[QStringLiteral("composedElements")].toArray();
    QJsonObject layer = layers[0].toObject();
    QJsonObject element = layer[QStringLiteral("element")].toObject();
    QJsonObject composition = element[QStringLiteral("composition")].toObject();
    QJsonArray innerLayers = composition[QStringLiteral("composedElements")].toArray();
    const QJsonValue firstStored = innerLayers[0];
    innerLayers[0] = innerLayers[1];
    innerLayers[1] = firstStored;
    composition[QStringLiteral("composedElements")] = innerLayers;
    element[QStringLiteral("composition")] = composition;
    layer[QStringLiteral("element")] = element;
    layers[0] = layer;
    json[QStringLiteral("composedElements")] = layers;

    const auto read = decode<model::Composition>(QJsonDocument(json).toJson());
    EXPECT_EQ(read, outer);
    EXPECT_EQ(read.duration, 50);
    EXPECT_EQ(read.propGuid, QStringLiteral("guid"));
    const model::Composition* nested = read.composedElements[0].element.composition();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->composedElements[0].id, second);
    EXPECT_EQ(nested->composedElements[1].id, first);

    const char* const empty = R"({"canvasFrame": [[0, 0], [1, 1]], "composedElements": [],
        "id": "C0000000-0000-4000-8000-000000000001"})";
    const auto emptyRead = decode<model::Composition>(empty);
    EXPECT_EQ(emptyRead.duration, 0);
    EXPECT_FALSE(emptyRead.propGuid.has_value());
}

TEST(DrawingSequenceCoding, SequenceFieldsComeBackUnchecked)
{
    const model::DrawingSequence sequence(QUuid::createUuid(),
        { model::Drawing(QUuid::createUuid(), { 0, 0, 5, 5 }, std::nullopt, 0) }, 0, std::nullopt,
        platform::geometry::Offset { -3.5, 1e6 });
    const model::DrawingSequence read = roundTrip(sequence);
    EXPECT_EQ(read, sequence);
    EXPECT_FALSE(encodeObject(sequence).contains(QStringLiteral("propGuid")));
}

} // namespace
} // namespace codable::testing
