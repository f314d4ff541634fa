#include "CodableTestSupport.hpp"

namespace codable::testing {
namespace {

model::CompositionDocument compositionDocument(
    std::vector<model::ComposedElement> layers, std::optional<model::ComposedElement> selected)
{
    model::Composition composition({ 0, 0, 640, 480 }, std::move(layers), QUuid::createUuid());
    return model::CompositionDocument(std::move(composition), std::nullopt, model::CameraDevice::telephotoCamera,
        model::CameraPosition::front, model::CaptureType::gif, std::nullopt, model::GifFrameRate::cs20, std::nullopt,
        std::nullopt, false, false, 8, model::Orientation::portrait, model::OutputResolution::low, 42,
        std::move(selected), 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, { 1, 2 }, 2);
}

// The JSON object of a document with the given layer indexes, with one key replaced or removed.
QJsonObject documentJson(std::initializer_list<std::int64_t> layerIndexes)
{
    std::vector<model::ComposedElement> layers;
    for (const std::int64_t layerIndex : layerIndexes) {
        layers.push_back(makeLayer({ .layerIndex = layerIndex }));
    }
    return encodeObject(compositionDocument(std::move(layers), std::nullopt));
}

QByteArray text(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

TEST(CompositionDocumentCoding, SelectedLayerIsWrittenByItsPosition)
{
    const model::ComposedElement first = makeLayer({ .layerIndex = 0 });
    const model::ComposedElement second = makeLayer({ .layerIndex = 1 });
    const model::ComposedElement stranger = makeLayer({ .layerIndex = 1 });
    const std::pair<std::optional<model::ComposedElement>, std::optional<qint64>> cases[] = {
        { std::nullopt, std::nullopt },
        { first, 0 },
        { second, 1 },
        { stranger, std::nullopt },
    };
    for (const auto& [selected, position] : cases) {
        const model::CompositionDocument document = compositionDocument({ first, second }, selected);
        const QJsonObject json = encodeObject(document);
        const QJsonValue written = json.value(QStringLiteral("selectedComposedElementIndex"));
        EXPECT_EQ(written.isUndefined(), !position.has_value());
        if (position) {
            EXPECT_EQ(written.toInteger(), *position);
        }
        const auto read = decode<model::CompositionDocument>(text(json));
        EXPECT_EQ(read.selectedComposedElement.has_value(), position.has_value());
        if (position) {
            EXPECT_TRUE(*read.selectedComposedElement == *selected);
        }
    }
    EXPECT_FALSE(encodeObject(compositionDocument({}, first)).contains(QStringLiteral("selectedComposedElementIndex")));
}

TEST(CompositionDocumentCoding, SelectedPositionCountsInTheOrderedLayers)
{
    // Layers stored as layer index 2, 0, 1 are read as 0, 1, 2.
    QJsonObject json = documentJson({ 0, 1, 2 });
    QJsonObject composition = json[QStringLiteral("composition")].toObject();
    QJsonArray stored = composition[QStringLiteral("composedElements")].toArray();
    composition[QStringLiteral("composedElements")] = QJsonArray { stored[2], stored[0], stored[1] };
    json[QStringLiteral("composition")] = composition;

    const std::pair<qint64, std::optional<std::int64_t>> valid[] = { { 0, 0 }, { 2, 2 } };
    for (const auto& [position, layerIndex] : valid) {
        json[QStringLiteral("selectedComposedElementIndex")] = position;
        EXPECT_EQ(decode<model::CompositionDocument>(text(json)).selectedComposedElement->layerIndex, layerIndex);
    }
    for (const qint64 position : { qint64 { -1 }, qint64 { 3 }, qint64 { 1 } << 40 }) {
        SCOPED_TRACE(position);
        json[QStringLiteral("selectedComposedElementIndex")] = position;
        expectDecodingFailure<model::CompositionDocument>(
            text(json), { CodableError::selectedComposedElementIndexInvalid, "selectedComposedElementIndex" });
    }
    json[QStringLiteral("selectedComposedElementIndex")] = QJsonValue::Null;
    EXPECT_FALSE(decode<model::CompositionDocument>(text(json)).selectedComposedElement.has_value());
}

TEST(CompositionDocumentCoding, AbsentOptionalsStayAbsent)
{
    const model::CompositionDocument document = compositionDocument({}, std::nullopt);
    const QJsonObject json = encodeObject(document);
    for (const char* key : { "aspectRatio", "filename", "imageFormat", "imageQuality", "tags", "title",
             "videoCameraResolution", "videoFileFormat", "selectedComposedElementIndex" }) {
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    }
    EXPECT_EQ(json.size(), 14);
    const auto read = decode<model::CompositionDocument>(text(json));
    EXPECT_TRUE(read == document);
    EXPECT_EQ(encodeObject(read), json);
}

struct KeyCase {
    const char* key;
    QJsonValue value;
    std::optional<AnyError> error;
};

// Sets the value at a key, or at a key of the object under a key ("composition.canvasFrame").
void setAt(QJsonObject& json, const QString& path, const QJsonValue& value)
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) {
        json[path] = value;
        return;
    }
    QJsonObject inner = json[path.left(dot)].toObject();
    inner[path.mid(dot + 1)] = value;
    json[path.left(dot)] = inner;
}

QJsonArray rectJson(QJsonValue x, QJsonValue y, QJsonValue width, QJsonValue height)
{
    return { QJsonArray { x, y }, QJsonArray { width, height } };
}

TEST(CompositionDocumentCoding, SettingsReadOnlyTheirRawValues)
{
    const KeyCase cases[] = {
        { "gifFrameRate", 8, std::nullopt },
        { "gifFrameRate", 100, std::nullopt },
        { "gifFrameRate", QStringLiteral("cs8"), JsonCodingError::typeMismatch },
        { "gifFrameRate", 7, JsonCodingError::dataCorrupted },
        { "cameraDevice", QStringLiteral("ultraWideCamera"), std::nullopt },
        { "cameraDevice", QStringLiteral("UltraWideCamera"), JsonCodingError::dataCorrupted },
        { "aspectRatio", QStringLiteral("ar4x3"), std::nullopt },
        { "aspectRatio", QStringLiteral("4:3"), JsonCodingError::dataCorrupted },
        { "aspectRatio", QJsonValue::Null, std::nullopt },
        { "videoFileFormat", QStringLiteral("hevcWithAlpha"), std::nullopt },
        { "videoFileFormat", 1, JsonCodingError::typeMismatch },
        { "outputResolution", QStringLiteral("ultra"), JsonCodingError::dataCorrupted },
        { "maxLayerCount", 2.5, JsonCodingError::dataCorrupted },
        { "isLocked", 1, JsonCodingError::typeMismatch },
        { "viewCenter", QJsonArray { 1 }, JsonCodingError::valueNotFound },
        { "viewScale", QJsonValue::Null, JsonCodingError::valueNotFound },
        { "viewScale", 1e308, JsonCodingError::dataCorrupted },
        { "viewScale", -5, JsonCodingError::dataCorrupted },
        { "viewScale", 0, JsonCodingError::dataCorrupted },
        { "viewScale", model::CompositionDocument::largestViewScale, std::nullopt },
        { "viewScale", 1e-3, std::nullopt },
        { "composition.canvasFrame", rectJson(0, 0, 1e308, 1e308), JsonCodingError::dataCorrupted },
        { "composition.canvasFrame", rectJson(0, 0, 0, 0), JsonCodingError::dataCorrupted },
        { "composition.canvasFrame", rectJson(QStringLiteral("+Infinity"), QStringLiteral("+Infinity"), 0, 0),
            JsonCodingError::dataCorrupted },
        { "composition.canvasFrame", rectJson(0, 0, 65537, 1), JsonCodingError::dataCorrupted },
        { "composition.canvasFrame", rectJson(0, 0, 1, 0.5), JsonCodingError::dataCorrupted },
        { "composition.canvasFrame", rectJson(-1e308, 0, 1024, 576), JsonCodingError::dataCorrupted },
        { "composition.canvasFrame", rectJson(-32768, -32768, 65536, 65536), std::nullopt },
        { "composition.canvasFrame", rectJson(0, 0, 1, 1), std::nullopt },
    };
    for (const KeyCase& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.key) + " = "
            + QJsonDocument(QJsonArray { testCase.value }).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject json = documentJson({ 0 });
        setAt(json, QLatin1String(testCase.key), testCase.value);
        const std::optional<Failure> failure = decodingFailure<model::CompositionDocument>(text(json));
        ASSERT_EQ(failure.has_value(), testCase.error.has_value());
        if (failure) {
            EXPECT_EQ(describeError(failure->error), describeError(*testCase.error));
            EXPECT_EQ(failure->path, testCase.key);
        }
    }
}

TEST(CompositionDocumentCoding, FirstFailingKeyInReadingOrderIsReported)
{
    // The composition is read after the view scale; the selected position last.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        { { "captureType", "cameraDevice" }, "cameraDevice" },
        { { "composition", "viewScale" }, "viewScale" },
        { { "composition", "viewCenter", "selectedLayerIndex" }, "selectedLayerIndex" },
        { { "composition" }, "composition" },
        { { "outputResolution", "isLocked" }, "isLocked" },
    };
    for (const auto& [removed, reported] : cases) {
        SCOPED_TRACE(reported);
        QJsonObject json = documentJson({ 0 });
        for (const char* key : removed) {
            json.remove(QLatin1String(key));
        }
        json[QStringLiteral("selectedComposedElementIndex")] = 99;
        expectDecodingFailure<model::CompositionDocument>(text(json), { JsonCodingError::keyNotFound, reported });
    }
    // A failure deep inside names its whole path.
    QJsonObject json = documentJson({ 0, 1 });
    QJsonObject composition = json[QStringLiteral("composition")].toObject();
    QJsonArray layers = composition[QStringLiteral("composedElements")].toArray();
    QJsonObject layer = layers[1].toObject();
    layer[QStringLiteral("trimTick")] = QStringLiteral("later");
    layers[1] = layer;
    composition[QStringLiteral("composedElements")] = layers;
    json[QStringLiteral("composition")] = composition;
    const std::optional<Failure> failure = decodingFailure<model::CompositionDocument>(text(json));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, "composition.composedElements[1].trimTick");
}

model::DrawingSequenceDocument drawingDocument()
{
    model::DrawingSequence sequence(QUuid::createUuid(), {}, 24, std::nullopt, {});
    return model::DrawingSequenceDocument(std::move(sequence), 1, 2, model::Color::clear(), 0.1f, 0.2f, 5, 0.3f, 0, 0,
        std::nullopt, std::nullopt, false, true, 0.4f, 6, 0, std::nullopt, std::nullopt, model::DrawingToolType::fill,
        std::nullopt, std::nullopt, std::nullopt, { 0, 0 }, 1);
}

TEST(DrawingSequenceDocumentCoding, ToolAndSelectionsReadTheirForms)
{
    const QJsonObject base = encodeObject(drawingDocument());
    EXPECT_EQ(base[QStringLiteral("locked")], QJsonValue(true));
    EXPECT_FALSE(base.contains(QStringLiteral("isLocked")));
    EXPECT_FALSE(base.contains(QStringLiteral("selectedElementIndexSet")));
    const KeyCase cases[] = {
        { "selectedTool", QStringLiteral("br"), std::nullopt },
        { "selectedTool", QStringLiteral("brush"), JsonCodingError::dataCorrupted },
        { "selectedTool", QStringLiteral("BR"), JsonCodingError::dataCorrupted },
        { "selectedElementIndexSet", QJsonObject { { QStringLiteral("indexes"), QJsonArray {} } }, std::nullopt },
        { "selectedElementIndexSet", QJsonArray { 1, 2 }, JsonCodingError::typeMismatch },
        { "selectedElementIndexSet", QJsonObject {}, JsonCodingError::keyNotFound },
        { "selectedNodeAddresses", QJsonArray { QJsonValue(QJsonArray { 1, 2 }), QJsonValue(QJsonArray {}) },
            std::nullopt },
        { "selectedNodeAddresses", QJsonArray { QJsonValue(QJsonArray { 1, 0.5 }) }, JsonCodingError::dataCorrupted },
        { "selectedNodeAddresses", QJsonArray { 1 }, JsonCodingError::typeMismatch },
        { "fillColor", QJsonObject {}, CodableError::colorDecoderFailed },
        { "viewScale", 1e6, JsonCodingError::dataCorrupted },
        { "viewScale", model::DrawingSequenceDocument::largestViewScale + 0.5, JsonCodingError::dataCorrupted },
        { "viewScale", 0, JsonCodingError::dataCorrupted },
        { "viewScale", -5, JsonCodingError::dataCorrupted },
        { "viewScale", model::DrawingSequenceDocument::largestViewScale, std::nullopt },
    };
    for (const KeyCase& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.key) + " = "
            + QJsonDocument(QJsonArray { testCase.value }).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject json = base;
        json[QLatin1String(testCase.key)] = testCase.value;
        const std::optional<Failure> failure = decodingFailure<model::DrawingSequenceDocument>(text(json));
        ASSERT_EQ(failure.has_value(), testCase.error.has_value());
        if (failure) {
            EXPECT_EQ(describeError(failure->error), describeError(*testCase.error));
            EXPECT_EQ(failure->path.rfind(testCase.key, 0), 0u) << failure->path;
        }
    }
    QJsonObject json = base;
    json[QStringLiteral("selectedTool")] = QStringLiteral("br");
    EXPECT_EQ(decode<model::DrawingSequenceDocument>(text(json)).selectedTool, model::DrawingToolType::brush);
}

TEST(DrawingSequenceDocumentCoding, IndexSetsAreWrittenAsTheirRuns)
{
    model::DrawingSequenceDocument document = drawingDocument();
    document.selectedElementIndexSet = std::set<std::int64_t> { 0, 1, 2, 7, 9, 10 };
    const QJsonObject json = encodeObject(document)[QStringLiteral("selectedElementIndexSet")].toObject();
    EXPECT_EQ(json,
        QJsonDocument::fromJson(R"({"indexes": [{"location": 0, "length": 3},
        {"location": 7, "length": 1}, {"location": 9, "length": 2}]})")
            .object());
    // Runs in any order and overlapping read as their union.
    QJsonObject whole = encodeObject(drawingDocument());
    whole[QStringLiteral("selectedElementIndexSet")] = QJsonDocument::fromJson(R"({"indexes": [
        {"location": 9, "length": 2}, {"location": 0, "length": 3}, {"location": 1, "length": 1},
        {"location": 7, "length": 1}, {"location": 4, "length": 0}]})")
                                                           .object();
    EXPECT_EQ(
        decode<model::DrawingSequenceDocument>(text(whole)).selectedElementIndexSet, document.selectedElementIndexSet);
}

} // namespace
} // namespace codable::testing
